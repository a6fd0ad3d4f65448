/*
 * Draws a page off screen, shrinks it to the thumbnail size and stores it as a bitmap.
 * MakePageThumbnail runs the whole chain for the current page: it clears the chooser's list,
 * renders, shows the picture and saves it. Either failing step ends in the same warning and a
 * false result.
 */
#include "mainwin/Grab.h"
#include "engine/StringIds.h"

#include <QBuffer>
#include <QImageWriter>
#include <QListWidget>
#include <QUrl>

#include "platform/Dialogs.h"
#include "platform/HtmlViewer.h"
#include "mainwin/Main.h"
#include "mainwin/ChooseScreen.h"
#include "engine/SafeWrite.h"
#include "engine/uUtils.h"
#include "platform/TermSignal.h"

QImage RenderPageThumbnail(const QString &Html, const QString &BaseFolder)
{
    QString base = NativePath(BaseFolder);
    // Without the final slash a URL loses its last part when a relative name is resolved: "a.gif"
    // against /x/Pages gives /x/a.gif, against /x/Pages/ it gives /x/Pages/a.gif.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QImage page = THtmlViewer::RenderHtml(Html, QUrl::fromLocalFile(base),
                                                QSize(ThumbPageWidth, ThumbPageHeight),
                                                LoadStr(StrId::DefaultFont));
    if (page.isNull())
        return QImage();
    // The page height is rounded down (629 * 229 / 196 gives 734), so keeping the ratio could miss
    // the exact size by a pixel; ignoring it yields 196 x 229.
    return page.scaled(ThumbWidth, ThumbHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

TResult SaveThumbnail(const QImage &Image, const QString &ThumbFile)
{
    // The bitmap is encoded in memory first, so an encoding error returns before ThumbFile is
    // touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(Image))
        return TResult::Failure(writer.errorString());
    buffer.close();
    return WriteFileAtomic(ThumbFile, bytes);
}

bool TfrmMain::MakePageThumbnail(const QString &ThumbFile)
{
    // The list is filled again by GetTemplates (entering the Choose screen, Save As, ...).
    Choose->ui.lvTemplates->clear();
    // clear() deletes the list's items, so no pointer to one may be kept.
    Choose->PopupItem = nullptr;

    const auto failed = [&](const QString &Error) {
        // Asked to quit meanwhile: the render was cut short on purpose.
        if (!TermRequested())
            Dialogs::MessageDlg(FileProblemText(StrId::ThumbnailFailed, ThumbFile, Error),
                                Dialogs::MsgKind::Warning, QMessageBox::Ok, this);
        return false;
    };
    const QImage thumb = RenderPageThumbnail(CurrentPageHTML(), HtmlDir);
    if (thumb.isNull())
        return failed(LoadStr(StrId::PageNotDrawn));
    // The preview is set before saving, so it shows the new picture even when the file cannot be
    // written.
    Choose->ui.imgPreView->setPixmap(QPixmap::fromImage(thumb));

    if (const TResult saved = SaveThumbnail(thumb, ThumbFile); !saved)
        return failed(saved.Problem());
    return true;
}
