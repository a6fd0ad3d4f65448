// The picture reader: the types Qt reads, PCX and PCD through the imaging library, and files
// that are no picture of a type we read (PostScript among them) refused without running
// anything.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>
#include <functional>

#include <Magick++.h>

#include "platform/PictureReader.h"
#include "tests/TestEnv.h"

namespace {

const QColor Red(255, 0, 0), Blue(0, 0, 255);

// A PCD (the library writes its fixed 768 x 512 base size): left half red, right half blue.
QByteArray MakePcd()
{
    Magick::Image image(Magick::Geometry(768, 512), Magick::Color("red"));
    image.fillColor(Magick::Color("blue"));
    image.draw(Magick::DrawableRectangle(384, 0, 767, 511));
    Magick::Blob blob;
    image.magick("PCD");
    image.write(&blob);
    return QByteArray(static_cast<const char *>(blob.data()), qsizetype(blob.length()));
}

// A small PostScript program that would write a file if a PostScript interpreter ran it.
QByteArray MakePostScript(const QString &marker)
{
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n(" + marker.toLocal8Bit()
        + ") (w) file dup (ran) writestring closefile\n0 0 moveto 10 10 lineto stroke\n"
          "showpage\n%%EOF\n";
}

using Maker = std::function<QByteArray()>;

bool nearColour(const QImage &img, int x, int y, const QColor &c)
{
    const QColor p = img.pixelColor(x, y);
    return qAbs(p.red() - c.red()) < 80 && qAbs(p.green() - c.green()) < 80
        && qAbs(p.blue() - c.blue()) < 80;
}

}  // namespace

Q_DECLARE_METATYPE(Maker)
Q_DECLARE_METATYPE(TPictureFailure)

class TestPictureReader : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.path() + "/" + name; }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // A stand-in PostScript interpreter that leaves the mark if anything starts it.
        const QString gs = path("bin/gs");
        QVERIFY(
            TestEnv::writeFile(gs, "#!/bin/sh\necho ran > '" + path("ran").toLocal8Bit() + "'\n"));
        QVERIFY(QFile::setPermissions(gs, QFile::ReadOwner | QFile::ExeOwner));
        qputenv("PATH", path("bin").toLocal8Bit() + ":" + qgetenv("PATH"));
    }

    void reads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Maker>("make");
        QTest::addColumn<QSize>("size");
        QTest::newRow("pcx") << "a.pcx" << Maker([] { return TestEnv::MakePcx(40, 30); })
                             << QSize(40, 30);
        QTest::newRow("pcx, capital extension, odd width")
            << "B.PCX" << Maker([] { return TestEnv::MakePcx(141, 3); }) << QSize(141, 3);
        QTest::newRow("pcx named otherwise")
            << "scan.dat" << Maker([] { return TestEnv::MakePcx(20, 10); }) << QSize(20, 10);
        QTest::newRow("pcd") << "photo.pcd" << Maker(MakePcd) << QSize(768, 512);
        // Only the first page is read, the one whose size is checked.
        QTest::newRow("tiff in CMYK, second page too large") << "two.tif" << Maker([] {
            return TestEnv::MakeCmykTiff(40, 30, {QSize(40, 30), QSize(20000, 20000)});
        }) << QSize(40, 30);
        QTest::newRow("png through Qt") << "c.png" << Maker([] {
            QImage img(16, 8, QImage::Format_RGB32);
            img.fill(Blue);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    img.setPixelColor(x, y, Red);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            img.save(&buffer, "PNG");
            return bytes;
        }) << QSize(16, 8);
    }
    void reads()
    {
        QFETCH(QString, name);
        QFETCH(Maker, make);
        QFETCH(QSize, size);
        QVERIFY(TestEnv::writeFile(path(name), make()));
        const TValueResult<QImage> read = ReadPicture(path(name));
        QVERIFY2(read.Ok(), qPrintable(read.Problem()));
        const QImage &img = read.Value();
        QCOMPARE(img.size(), size);
        const int w = size.width(), h = size.height();
        QVERIFY(nearColour(img, 0, 0, Red));
        QVERIFY(nearColour(img, w / 4, h - 1, Red));
        QVERIFY(nearColour(img, w - w / 4, 0, Blue));
        QVERIFY(nearColour(img, w - 1, h - 1, Blue));
    }

    // Nothing that is not a picture of a type we read is handed to anything else: a
    // PostScript file is refused under any name and never runs. A picture past the allocation
    // limit of Qt's readers is refused from its header, before its pixels are read, through
    // Qt and through the imaging library alike, and known as too large.
    void refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Maker>("make");
        QTest::addColumn<TPictureFailure>("failure");
        const auto unreadable = TPictureFailure::Unreadable;
        const QString marker = path("ran");
        QTest::newRow("eps") << "a.eps" << Maker([=] { return MakePostScript(marker); })
                             << unreadable;
        QTest::newRow("postscript named pcx")
            << "b.pcx" << Maker([=] { return MakePostScript(marker); }) << unreadable;
        QTest::newRow("postscript named pcd")
            << "c.pcd" << Maker([=] { return MakePostScript(marker); }) << unreadable;
        QTest::newRow("empty pcx") << "d.pcx" << Maker([] { return QByteArray(); }) << unreadable;
        QTest::newRow("pcx cut in its header")
            << "e.pcx" << Maker([] { return TestEnv::MakePcx(40, 30).left(60); }) << unreadable;
        QTest::newRow("pcx of huge size") << "f.pcx" << Maker([] {
            QByteArray pcx = TestEnv::MakePcx(4, 4);
            pcx[8] = pcx[9] = pcx[10] = pcx[11] = '\xff';
            return pcx;
        }) << TPictureFailure::TooLarge;
        QTest::newRow("text") << "g.txt" << Maker([] { return QByteArray("hello\n"); })
                              << unreadable;

        const auto sized = [](QByteArray header, int sizeAt, int w, int h, int bytes) {
            for (int i = 0; i < bytes; ++i) {
                header[sizeAt + i] = char((w >> (8 * i)) & 0xff);
                header[sizeAt + bytes + i] = char((h >> (8 * i)) & 0xff);
            }
            return header;
        };
        const auto tooLarge = TPictureFailure::TooLarge;
        QTest::newRow("png too large")
            << "h.png" << Maker([] { return TestEnv::MakePngHeader(20000, 20000); }) << tooLarge;
        QTest::newRow("tga without footer, too large") << "i.tga" << Maker([=] {
            return sized(TestEnv::MakeTga(4, 4, 2), 12, 20000, 20000, 2);
        }) << tooLarge;
        QTest::newRow("tga with footer, too large") << "j.tga" << Maker([=] {
            return sized(TestEnv::MakeTga(4, 4, 2), 12, 20000, 20000, 2) + QByteArray(8, '\0')
                + QByteArray("TRUEVISION-XFILE.", 18);
        }) << tooLarge;
        QTest::newRow("bmp with version 3 header, too large") << "k.bmp" << Maker([=] {
            return sized(TestEnv::MakeBmp(4, 4, 56), 18, 20000, 20000, 4);
        }) << tooLarge;
        QTest::newRow("tiff in CMYK, too large")
            << "l.tif" << Maker([] { return TestEnv::MakeCmykTiff(4, 4, {QSize(20000, 20000)}); })
            << tooLarge;
    }
    void refused()
    {
        QFETCH(QString, name);
        QFETCH(Maker, make);
        QFETCH(TPictureFailure, failure);
        QVERIFY(TestEnv::writeFile(path(name), make()));
        const TPictureRead read = ReadPicture(path(name));
        QVERIFY(!read.Ok());
        QVERIFY(!read.Problem().isEmpty());
        QVERIFY2(read.Failure() == failure, qPrintable(read.Problem()));
        QVERIFY(!QFile::exists(path("ran")));
    }

    // A 32-bit TGA is transparent only where its descriptor counts alpha bits: without them
    // the fourth byte of a pixel (zero here) is no transparency.
    void tgaAlphaFollowsItsDescriptor_data()
    {
        QTest::addColumn<int>("descriptor");
        QTest::addColumn<int>("alpha");
        QTest::newRow("no alpha bits") << 0x00 << 255;
        QTest::newRow("no alpha bits, top row first") << 0x20 << 255;
        QTest::newRow("eight alpha bits") << 0x08 << 0;
    }
    void tgaAlphaFollowsItsDescriptor()
    {
        QFETCH(int, descriptor);
        QFETCH(int, alpha);
        QByteArray tga("\0\0\x02\0\0\0\0\0\0\0\0\0\x04\0\x02\0\x20", 17);
        tga.append(char(descriptor));
        for (int i = 0; i < 8; ++i)
            tga.append("\x00\x00\xff\x00", 4);  // red, its fourth byte zero
        QVERIFY(TestEnv::writeFile(path("alpha.tga"), tga));
        const TPictureRead read = ReadPicture(path("alpha.tga"));
        QVERIFY2(read.Ok(), qPrintable(read.Problem()));
        QCOMPARE(read.Value().size(), QSize(4, 2));
        QVERIFY(nearColour(read.Value(), 3, 1, Red));
        QCOMPARE(read.Value().pixelColor(3, 1).alpha(), alpha);
    }

    // The imaging library's own limits on width and height count as too large as well.
    void pastLibraryWidthLimit()
    {
        QVERIFY(TestEnv::writeFile(path("wide.tga"), TestEnv::MakeTga(200, 2, 2)));
        Magick::InitializeMagick(nullptr);
        const MagickCore::MagickSizeType width = Magick::ResourceLimits::width();
        Magick::ResourceLimits::width(100);
        const TPictureRead read = ReadPicture(path("wide.tga"));
        Magick::ResourceLimits::width(width);
        QCOMPARE(read.Failure(), TPictureFailure::TooLarge);
        QVERIFY(ReadPicture(path("wide.tga")).Ok());
    }

    // libtiff's message handlers are process-wide: a TIFF the imaging library read leaves
    // none of its own behind for Qt's TIFF reader, which meets warnings in the next file.
    void tiffThroughBothReaders()
    {
        QVERIFY(TestEnv::writeFile(path("print.tif"), TestEnv::MakeCmykTiff(40, 30)));
        QVERIFY(TestEnv::writeFile(path("poster.tif"),
                                   TestEnv::MakeCmykTiff(4, 4, {QSize(20000, 20000)})));
        for (int round = 0; round < 2; ++round) {
            const TPictureRead print = ReadPicture(path("print.tif"));
            QVERIFY2(print.Ok(), qPrintable(print.Problem()));
            QCOMPARE(print.Value().size(), QSize(40, 30));
            QVERIFY(nearColour(print.Value(), 0, 0, Red));
            QVERIFY(nearColour(print.Value(), 39, 29, Blue));
            // Its strip's length is past the end of the file: libtiff warns.
            QCOMPARE(ReadPicture(path("poster.tif")).Failure(), TPictureFailure::TooLarge);
        }
    }

    void missingFile()
    {
        const TValueResult<QImage> read = ReadPicture(path("none.pcx"));
        QVERIFY(!read.Ok());
        QVERIFY(!read.Problem().isEmpty());
    }
};

TV_TEST_MAIN(TestPictureReader)
#include "tst_picturereader.moc"
