#include "mainwin/quordlgs.h"

#include <QApplication>
#include <QImageReader>
#include <QSet>

#include "platform/Dialogs.h"
#include "engine/uUtils.h"

TfrmImagedlg::TfrmImagedlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImagedlg"));
    // The host itself never appears on the screen; only its file dialog does.
    setAttribute(Qt::WA_DontShowOnScreen);
    setGeometry(-100, -100, 0, 0);
    timDlg.setObjectName(QStringLiteral("timDlg"));
    timDlg.setSingleShot(true);
    timDlg.setInterval(1);
    connect(&timDlg, &QTimer::timeout, this, &TfrmImagedlg::timDlgTimer);
    timDlg.start();
}

QString TfrmImagedlg::PictureFilter()
{
    // No EPS: reading it needs a PostScript interpreter, which is not run on a user's file.
    static const char *const types[] = {"jpg", "bmp", "gif", "pcx", "png", "pcd", "tif", "tga"};
    QStringList all;
    for (const char *t : types)
        all << QStringLiteral("*.") + QLatin1String(t);
    // Every other type the picture readers of this system know (jpeg, tiff, webp, ...).
    for (const QByteArray &fmt : QImageReader::supportedImageFormats()) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(fmt).toLower();
        if (!all.contains(pattern))
            all << pattern;
    }
    QStringList entries;
    entries << QStringLiteral("All Graphic Files (%1)").arg(all.join(QLatin1Char(' ')));
    entries << QStringLiteral("jpeg (*.jpg)");
    for (const char *t : types) {
        if (qstrcmp(t, "jpg") != 0)
            entries << QStringLiteral("%1 (*.%1)").arg(QLatin1String(t));
    }
    return entries.join(QStringLiteral(";;"));
}

void TfrmImagedlg::timDlgTimer()
{
    timDlg.stop();
    Dialogs::FileRequest request;
    request.mode = Dialogs::FileRequest::Open;
    request.folder = NativePath(JoinPath(HtmlDir, QStringLiteral("graphics")));
    request.filter = PictureFilter();
    request.selectedFilter = request.filter.section(QStringLiteral(";;"), 0, 0);
    const QString file = Dialogs::FileDialog(request, parentWidget());
    QApplication::processEvents();
    Chosen = !file.isEmpty();
    if (Chosen)
        FileName = file;
    done(Chosen ? QDialog::Accepted : QDialog::Rejected);
}
