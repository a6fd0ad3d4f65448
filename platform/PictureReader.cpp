#include "platform/PictureReader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <Magick++.h>
#include <mutex>

namespace {

TPictureRead Unreadable(const QString &Problem)
{
    return {TPictureFailure::Unreadable, TResult::Failure(Problem)};
}

TPictureRead TooLarge(qint64 Width, qint64 Height)
{
    return {TPictureFailure::TooLarge,
            TResult::Failure(
                QStringLiteral("the picture is too large (%1 x %2)").arg(Width).arg(Height))};
}

// True when a picture of Width x Height pixels of Depth bits each needs more memory than Qt's
// readers allow (QImageReader::allocationLimit), counted as they count it: whole lines of
// 32-bit words.
bool PastAllocationLimit(qint64 Width, qint64 Height, int Depth)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    if (limit <= 0 || Width <= 0 || Height <= 0)
        return false;
    const qint64 bytesPerLine = (Width * Depth + 31) / 32 * 4;
    return bytesPerLine > limit / Height;
}

// The types read through the imaging library, by the extension or, for a misnamed file, by
// the bytes the type starts with.
QByteArray LibraryType(const QString &FileName, const QByteArray &Bytes)
{
    const QString ext = QFileInfo(FileName).suffix().toLower();
    if (ext == QLatin1String("pcx"))
        return "PCX";
    if (ext == QLatin1String("pcd"))
        return "PCD";
    if (Bytes.size() > 128 && Bytes.at(0) == '\x0A' && uchar(Bytes.at(1)) <= 5
        && Bytes.at(2) == '\x01')
        return "PCX";
    if (Bytes.size() > 2048 + 7 && Bytes.mid(2048, 7) == "PCD_IPI")
        return "PCD";
    return {};
}

TPictureRead ReadWithLibrary(const QByteArray &Bytes, const QByteArray &Type)
{
    static std::once_flag started;
    std::call_once(started, [] { Magick::InitializeMagick(nullptr); });
    try {
        // Read from memory with the type fixed, so that neither the file's name nor its
        // content can choose another reader.
        const Magick::Blob blob(Bytes.constData(), size_t(Bytes.size()));
        Magick::Image image;
        image.quiet(true);
        // Only the first picture, the one whose size is checked, so that a ping reads no
        // further than its header; a PCD's scenes are its resolutions, and it keeps the
        // coder's own.
        if (Type != "PCD") {
            image.subImage(0);
            image.subRange(1);
        }
        image.magick(Type.toStdString());
        image.ping(blob);
        if (image.columns() == 0 || image.rows() == 0)
            return Unreadable(QStringLiteral("the picture has no size"));
        // As large as Qt's own readers allow, checked before the pixels are read.
        if (PastAllocationLimit(qint64(image.columns()), qint64(image.rows()), 32))
            return TooLarge(qint64(image.columns()), qint64(image.rows()));
        image.magick(Type.toStdString());
        image.read(blob);
        const qint64 width = qint64(image.columns()), height = qint64(image.rows());
        if (PastAllocationLimit(width, height, 32))
            return TooLarge(width, height);
        // A PCD holds its colours as luminance and chrominance.
        if (image.colorSpace() != Magick::sRGBColorspace)
            image.colorSpace(Magick::sRGBColorspace);
        QImage picture(int(width), int(height), QImage::Format_RGBA8888);
        if (picture.isNull())
            return TooLarge(width, height);
        image.write(0, 0, image.columns(), image.rows(), "RGBA", Magick::CharPixel, picture.bits());
        return picture;
    } catch (const Magick::ErrorResourceLimit &e) {
        // Past the imaging library's limits on memory and disk for its pixels.
        return {TPictureFailure::TooLarge, TResult::Failure(QString::fromLocal8Bit(e.what()))};
    } catch (const Magick::Exception &e) {
        return Unreadable(QString::fromLocal8Bit(e.what()));
    } catch (const std::exception &e) {
        return Unreadable(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace

TPictureRead ReadPicture(const QString &FileName)
{
    QImageReader reader(FileName);
    reader.setAutoTransform(true);
    // A picture whose header says it is too large is refused before reading, as Qt's
    // readers would refuse it, but known as too large.
    if (reader.canRead()) {
        const QSize size = reader.size();
        const QImage::Format format = reader.imageFormat();
        const int depth = format == QImage::Format_Invalid
            ? 32
            : int(QImage::toPixelFormat(format).bitsPerPixel());
        if (!size.isEmpty() && PastAllocationLimit(size.width(), size.height(), depth))
            return TooLarge(size.width(), size.height());
    }
    QImage picture = reader.read();
    if (!picture.isNull())
        return picture;
    const QString qtProblem = reader.errorString();

    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return Unreadable(file.errorString());
    // Only the start decides the type; the whole file is read only for a type we read.
    const QByteArray start = file.peek(4096);
    const QByteArray type = LibraryType(FileName, start);
    if (type.isEmpty())
        return Unreadable(qtProblem);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Unreadable(file.errorString());
    return ReadWithLibrary(bytes, type);
}
