#include "platform/PictureReader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <Magick++.h>
#include <mutex>

namespace {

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

TValueResult<QImage> ReadWithLibrary(const QByteArray &Bytes, const QByteArray &Type)
{
    static std::once_flag started;
    std::call_once(started, [] { Magick::InitializeMagick(nullptr); });
    try {
        // Read from memory with the type fixed, so that neither the file's name nor its
        // content can choose another reader.
        const Magick::Blob blob(Bytes.constData(), size_t(Bytes.size()));
        Magick::Image image;
        image.quiet(true);
        image.magick(Type.toStdString());
        image.ping(blob);
        const qint64 width = qint64(image.columns()), height = qint64(image.rows());
        // As large as Qt's own readers allow.
        const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        if (width <= 0 || height <= 0 || (limit > 0 && width * height * 4 > limit))
            return TResult::Failure(
                QStringLiteral("the picture is too large (%1 x %2)").arg(width).arg(height));
        image.magick(Type.toStdString());
        image.read(blob);
        // A PCD holds its colours as luminance and chrominance.
        if (image.colorSpace() != Magick::sRGBColorspace)
            image.colorSpace(Magick::sRGBColorspace);
        QImage picture(int(image.columns()), int(image.rows()), QImage::Format_RGBA8888);
        if (picture.isNull())
            return TResult::Failure(QStringLiteral("not enough memory for the picture"));
        image.write(0, 0, image.columns(), image.rows(), "RGBA", Magick::CharPixel, picture.bits());
        return picture;
    } catch (const Magick::Exception &e) {
        return TResult::Failure(QString::fromLocal8Bit(e.what()));
    } catch (const std::exception &e) {
        return TResult::Failure(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace

TValueResult<QImage> ReadPicture(const QString &FileName)
{
    QImageReader reader(FileName);
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (!picture.isNull())
        return picture;
    const QString qtProblem = reader.errorString();

    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return TResult::Failure(file.errorString());
    // Only the start decides the type; the whole file is read only for a type we read.
    const QByteArray start = file.peek(4096);
    const QByteArray type = LibraryType(FileName, start);
    if (type.isEmpty())
        return TResult::Failure(qtProblem);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return TResult::Failure(file.errorString());
    return ReadWithLibrary(bytes, type);
}
