#include "engine/Picture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include "engine/SafeWrite.h"
#include "engine/StringIds.h"
#include "engine/uUtils.h"
#include "platform/PictureReader.h"

namespace {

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

}  // namespace

TValueResult<TTakenPicture> TakePicture(const QString &Source)
{
    const QString shownName = QDir::toNativeSeparators(Source);

    // The type from the name first, then from the content (a ".jpg" that holds a PNG).
    // A converted picture is written upright: the JPEG keeps no orientation of its own.
    const TPictureRead read = ReadPicture(Source);
    switch (read.Failure()) {
    case TPictureFailure::None:
        break;
    case TPictureFailure::Unreadable:
        return TResult::Failure(LoadStr(StrId::PictureUnreadable).arg(shownName));
    case TPictureFailure::TooLarge:
        return TResult::Failure(LoadStr(StrId::PictureTooLarge).arg(shownName));
    }
    const QImage &picture = read.Value();

    const auto copyFailed = [&](const QString &reason) -> TValueResult<TTakenPicture> {
        return TResult::Failure(LoadStr(StrId::PictureCopyFailed).arg(shownName, reason));
    };
    const auto convertFailed = [&](const QString &reason) -> TValueResult<TTakenPicture> {
        return TResult::Failure(LoadStr(StrId::PictureConvertFailed).arg(shownName, reason));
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

    const QString copyPath = graphics + QLatin1Char('/') + copyName;
    // An existing file of the chosen names is the source itself or holds the same bytes.
    if (!isOwnCopy && !QFileInfo::exists(copyPath)) {
        if (const TResult copied = WriteFileAtomic(copyPath, sourceBytes); !copied)
            return copyFailed(copied.Problem());
    }
    const QString finalPath = graphics + QLatin1Char('/') + finalName;
    if (convert && !QFileInfo::exists(finalPath)) {
        if (const TResult converted = WriteFileAtomic(finalPath, jpeg); !converted)
            return convertFailed(converted.Problem());
    }

    // The size of the picture actually written, as browsers show it: they turn a photo by
    // its orientation tag.
    QImageReader written(finalPath);
    QSize size = written.size();
    if (!size.isValid())
        return convertFailed(written.errorString());
    if (written.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();

    return TTakenPicture{QStringLiteral("graphics\\") + finalName, size.height(), size.width()};
}
