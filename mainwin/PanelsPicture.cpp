// The image panel's picture button: the chosen picture is copied into the graphics folder
// under a safe lower-case name (as a JPEG when it is neither JPEG nor GIF) and the panel's
// file name, height and width are filled from the file written.

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include "platform/Dialogs.h"
#include "engine/StringIds.h"
#include "mainwin/PanelsScreen.h"
#include "mainwin/Main.h"
#include "engine/SafeWrite.h"
#include "mainwin/quordlgs.h"
#include "engine/uUtils.h"

namespace {

// Busy cursor for the lifetime of the object.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// The name a picked file gets in the graphics folder: blanks removed, lower case, only
// letters, digits, ".", "-" and "_" (anything else becomes "_"), never empty or hidden.
QString SafePictureName(const QString &FileName)
{
    QString name;
    for (const QChar c : FileName) {
        if (c == QLatin1Char(' '))
            continue;
        const char16_t u = c.toLower().unicode();
        const bool keep =
            (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' || u == '-' || u == '_';
        name += keep ? QChar(u) : QLatin1Char('_');
    }
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QStringLiteral("picture"));
    return name;
}

bool SameFile(const QString &A, const QString &B)
{
    const QString a = QFileInfo(A).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(B).canonicalFilePath();
}

// True when Path does not exist or holds exactly Bytes.
bool FreeOrEqual(const QString &Path, const QByteArray &Bytes)
{
    const QFileInfo info(Path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isFile() || info.size() != Bytes.size())
        return false;
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) && f.readAll() == Bytes;
}

struct PickResult {
    QString storedName;  // "graphics\<name>"
    int height = 0;
    int width = 0;
    QString error;  // the message to show; empty on success
};

PickResult TakePicture(const QString &Source)
{
    PickResult r;
    const QString shownName = QDir::toNativeSeparators(Source);

    // The type from the name first, then from the content (a ".jpg" that holds a PNG).
    // A converted picture is written upright: the JPEG keeps no orientation of its own.
    QImageReader reader(Source);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        r.error = LoadStr(StrId::PictureUnreadable).arg(shownName);
        return r;
    }

    const auto copyFailed = [&](const QString &reason) {
        r.error = LoadStr(StrId::PictureCopyFailed).arg(shownName, reason);
        return r;
    };
    const auto convertFailed = [&](const QString &reason) {
        r.error = LoadStr(StrId::PictureConvertFailed).arg(shownName, reason);
        return r;
    };

    QFile sourceFile(Source);
    if (!sourceFile.open(QIODevice::ReadOnly))
        return copyFailed(sourceFile.errorString());
    const QByteArray sourceBytes = sourceFile.readAll();
    sourceFile.close();

    const QString graphics = NativePath(JoinPath(HtmlDir, QStringLiteral("graphics")));
    if (!QDir().mkpath(graphics))
        return copyFailed(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(graphics),
                                                       QStringLiteral("cannot be created")));

    const QString name = SafePictureName(QFileInfo(Source).fileName());
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    const bool convert =
        ext.toUpper() != QLatin1String(".JPG") && ext.toUpper() != QLatin1String(".GIF");

    QByteArray jpeg;
    if (convert) {
        // Transparent areas become white: JPEG has no transparency.
        QImage flat(picture.size(), QImage::Format_RGB32);
        flat.setDotsPerMeterX(picture.dotsPerMeterX());
        flat.setDotsPerMeterY(picture.dotsPerMeterY());
        flat.fill(Qt::white);
        {
            QPainter p(&flat);
            p.drawImage(0, 0, picture);
        }
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(100);
        if (!writer.write(flat))
            return convertFailed(writer.errorString());
    }

    // Picking the copy in the graphics folder itself copies nothing.
    const bool isOwnCopy = SameFile(graphics + QLatin1Char('/') + name, Source);

    // A different picture of the same name is never replaced: the new one gets a number.
    QString copyName, finalName;
    for (int n = 0;; ++n) {
        if (n > 9999)
            return copyFailed(QStringLiteral("no free file name"));
        const QString suffix = n == 0 ? QString() : QStringLiteral("-%1").arg(n);
        copyName = isOwnCopy ? name : stem + suffix + ext;
        const QString jpegName = stem + suffix + QStringLiteral(".jpg");
        const QString copyPath = graphics + QLatin1Char('/') + copyName;
        const bool copyFree =
            isOwnCopy || SameFile(copyPath, Source) || FreeOrEqual(copyPath, sourceBytes);
        const bool jpegFree = !convert || FreeOrEqual(graphics + QLatin1Char('/') + jpegName, jpeg);
        if (copyFree && jpegFree) {
            finalName = convert ? jpegName : copyName;
            break;
        }
    }

    QString error;
    const QString copyPath = graphics + QLatin1Char('/') + copyName;
    // An existing file of the chosen names is the source itself or holds the same bytes.
    if (!isOwnCopy && !QFileInfo::exists(copyPath)
        && !WriteFileAtomic(copyPath, sourceBytes, &error))
        return copyFailed(error);
    const QString finalPath = graphics + QLatin1Char('/') + finalName;
    if (convert && !QFileInfo::exists(finalPath) && !WriteFileAtomic(finalPath, jpeg, &error))
        return convertFailed(error);

    // The size of the picture actually written, as browsers show it: they turn a photo by
    // its orientation tag.
    QImageReader written(finalPath);
    QSize size = written.size();
    if (!size.isValid())
        return convertFailed(written.errorString());
    if (written.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();

    r.storedName = QStringLiteral("graphics\\") + finalName;
    r.height = size.height();
    r.width = size.width();
    return r;
}

}  // namespace

void TPanelsScreen::spdImgFileClick()
{
    QString source;
    {
        TfrmImagedlg host(Main);
        host.exec();
        if (!host.Chosen)
            return;
        source = host.FileName;
    }

    PickResult result;
    {
        BusyCursor busy;
        try {
            result = TakePicture(source);
        } catch (const std::exception &e) {
            result.error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            result.error = QStringLiteral("unknown error");
        }
    }
    if (!result.error.isEmpty()) {
        Dialogs::MessageDlg(result.error, Dialogs::MsgKind::Error, QMessageBox::Ok, Main);
        return;
    }

    // Each text change runs its change handler, which stores it; an unchanged text
    // stores nothing.
    ui.txtImgFileName->setText(result.storedName);
    ui.txtImgHeight->setText(QString::number(result.height));
    ui.txtImgWidth->setText(QString::number(result.width));
}
