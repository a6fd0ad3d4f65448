#include "platform/PictureReader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <Magick++.h>
#include <mutex>
#include <tiffio.h>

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

// A TGA has no signature; its 18-byte header must describe a picture the format allows: a
// known image type (colour-mapped, true-colour or grey, each plain or run-length coded), a
// colour map only of a known entry size and always for a colour-mapped picture, a pixel
// depth that fits the type, a size, and more bytes in the file than the header,
// identification and colour map take.
bool SaneTgaHeader(const QByteArray &Start, qint64 FileSize)
{
    if (Start.size() < 18)
        return false;
    const auto u8 = [&Start](int at) { return int(uchar(Start.at(at))); };
    const auto u16 = [&u8](int at) { return u8(at) | u8(at + 1) << 8; };
    const int idLength = u8(0), mapType = u8(1), type = u8(2), mapLength = u16(5), mapEntry = u8(7),
              width = u16(12), height = u16(14), depth = u8(16);
    const int kind = type & ~8;  // 9, 10 and 11 are 1, 2 and 3 run-length coded
    if (mapType > 1 || kind < 1 || kind > 3 || width == 0 || height == 0)
        return false;
    if (mapType == 1
        && (mapLength == 0
            || (mapEntry != 15 && mapEntry != 16 && mapEntry != 24 && mapEntry != 32)))
        return false;
    const bool depthFits = kind == 2 ? depth == 15 || depth == 16 || depth == 24 || depth == 32
                                     : depth == 8 || depth == 16;
    if (!depthFits || (kind == 1 && mapType != 1))
        return false;
    const qint64 mapBytes = mapType == 1 ? qint64(mapLength) * ((mapEntry + 7) / 8) : 0;
    return FileSize > 18 + idLength + mapBytes;
}

// The types read through the imaging library when Qt's readers refuse a file: PCX and PCD,
// which Qt has no reader for, and the BMP, TIFF and TGA forms Qt does not read. A type with
// a signature is taken by it, whatever the file's name; a TGA, which has none, only by its
// extension and a sane header; PCX and PCD by their extension, or by their marks when the
// name says nothing.
QByteArray LibraryType(const QString &FileName, const QByteArray &Start, qint64 FileSize)
{
    if (Start.startsWith("BM"))
        return "BMP";
    for (const char *tiff : {"II*\0", "MM\0*", "II+\0", "MM\0+"}) {
        if (Start.startsWith(QByteArray(tiff, 4)))
            return "TIFF";
    }
    const QString ext = QFileInfo(FileName).suffix().toLower();
    if (ext == QLatin1String("tga"))
        return SaneTgaHeader(Start, FileSize) ? "TGA" : "";
    if (ext == QLatin1String("pcx"))
        return "PCX";
    if (ext == QLatin1String("pcd"))
        return "PCD";
    if (Start.size() > 128 && Start.at(0) == '\x0A' && uchar(Start.at(1)) <= 5
        && Start.at(2) == '\x01')
        return "PCX";
    if (Start.size() > 2048 + 7 && Start.mid(2048, 7) == "PCD_IPI")
        return "PCD";
    return {};
}

// libtiff's error and warning handlers are process-wide. The imaging library's TIFF coder puts
// its own in place when it is loaded; they report into the library's read in progress and,
// after it, into freed memory, where the next warning of Qt's TIFF reader would end the
// program. So the coder's handlers are set aside at start and in place only while the
// library reads.
TIFFErrorHandler LibraryTiffError = nullptr, LibraryTiffWarning = nullptr;

void StartLibrary()
{
    // The handlers before the library: libtiff's own, or Qt's. The library is used nowhere
    // else in the program, so its TIFF coder is loaded here first.
    const TIFFErrorHandler error = TIFFSetErrorHandler(nullptr);
    const TIFFErrorHandler warning = TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(error);
    TIFFSetWarningHandler(warning);
    Magick::InitializeMagick(nullptr);
    try {
        const Magick::CoderInfo tiff("TIFF");
    } catch (const Magick::Exception &) {
        // No TIFF coder: nothing to set aside.
    }
    LibraryTiffError = TIFFSetErrorHandler(error);
    LibraryTiffWarning = TIFFSetWarningHandler(warning);
}

// The library's TIFF handlers in place for the lifetime of the object.
class LibraryTiffHandlers {
public:
    LibraryTiffHandlers()
        : m_error(TIFFSetErrorHandler(LibraryTiffError)),
          m_warning(TIFFSetWarningHandler(LibraryTiffWarning))
    {
    }
    ~LibraryTiffHandlers()
    {
        TIFFSetErrorHandler(m_error);
        TIFFSetWarningHandler(m_warning);
    }
    LibraryTiffHandlers(const LibraryTiffHandlers &) = delete;
    LibraryTiffHandlers &operator=(const LibraryTiffHandlers &) = delete;

private:
    TIFFErrorHandler m_error, m_warning;
};

TPictureRead ReadWithLibrary(const QByteArray &Bytes, const QByteArray &Type)
{
    static std::once_flag started;
    std::call_once(started, StartLibrary);
    const LibraryTiffHandlers tiffHandlers;
    try {
        // Read from memory with the type fixed, so that neither the file's name nor its
        // content can choose another reader.
        const Magick::Blob blob(Bytes.constData(), size_t(Bytes.size()));
        Magick::Image image;
        image.quiet(true);
        // Only the first picture of a file that holds several (a TIFF's pages, BMPs one
        // after another), the one whose size is checked; a PCD's scenes are its resolutions,
        // and it keeps the coder's own.
        if (Type != "PCD") {
            image.subImage(0);
            image.subRange(1);
        }
        image.magick(Type.toStdString());
        image.ping(blob);
        if (image.columns() == 0 || image.rows() == 0)
            return Unreadable(QStringLiteral("the picture has no size"));
        // As large as Qt's own readers allow and within the library's own limits on width
        // and height, checked before the pixels are read.
        if (PastAllocationLimit(qint64(image.columns()), qint64(image.rows()), 32)
            || image.columns() > Magick::ResourceLimits::width()
            || image.rows() > Magick::ResourceLimits::height())
            return TooLarge(qint64(image.columns()), qint64(image.rows()));
        image.magick(Type.toStdString());
        image.read(blob);
        // A TGA's descriptor counts the alpha bits of each pixel; with none, the fourth byte of
        // a 32-bit pixel is no transparency (often zero), though the coder takes it for one.
        if (Type == "TGA" && (uchar(Bytes.at(17)) & 0x0F) == 0)
            image.matte(false);
        const qint64 width = qint64(image.columns()), height = qint64(image.rows());
        if (PastAllocationLimit(width, height, 32))
            return TooLarge(width, height);
        // A PCD holds its colours as luminance and chrominance, a print TIFF as CMYK.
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
    const QByteArray type = LibraryType(FileName, start, file.size());
    if (type.isEmpty())
        return Unreadable(qtProblem);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Unreadable(file.errorString());
    return ReadWithLibrary(bytes, type);
}
