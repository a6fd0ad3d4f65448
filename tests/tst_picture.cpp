// The image panel's picture button in the real main window: real picture files are picked,
// copied (and converted) into the graphics folder, and the block gets their name and size.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <optional>

#include "mainwin/Main.h"
#include "mainwin/PanelsScreen.h"
#include "mainwin/quordlgs.h"
#include "ui_Main.h"
#include "tests/TestEnv.h"
#include "engine/StringIds.h"
#include "engine/Velmora.h"
#include "engine/uUtils.h"

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so equal bytes alone
// do not prove that a file exists; the tests check the folder listing through added() for that.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture with a left half of Colour and, when Transparent, a fully transparent right half.
QImage MakeImage(int w, int h, QColor colour, bool transparent)
{
    // The format needs an alpha channel, or the clear half set below would be lost before any file
    // is written.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(colour);
    if (transparent) {
        // With w = 40 this clears columns 20 to 39. The cleared pixels are black with alpha 0, so
        // a conversion that merely dropped the alpha would turn them black, and the white check in
        // pickConverts would catch it.
        for (int y = 0; y < h; ++y)
            for (int x = w / 2; x < w; ++x)
                img.setPixelColor(x, y, QColor(0, 0, 0, 0));
    }
    return img;
}

// Qt reads GIF but does not write it: a small GIF (left half red, right half blue), coded
// with a clear code after every two pixels so that all codes stay 3 bits wide.
QByteArray MakeGif(int w, int h)
{
    QByteArray out("GIF89a");
    // GIF stores its 16-bit numbers low byte first: 300 is 0x012C and goes out as 2C 01.
    auto le16 = [&out](int v) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    };
    le16(w);
    le16(h);
    out.append(char(0x91));  // global colour table of 4 entries
    out.append(char(0));
    out.append(char(0));
    // Entry 0 is red and entry 1 blue. The other two only fill the table up to the four entries
    // announced in the flags byte.
    const unsigned char palette[] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255};
    out.append(reinterpret_cast<const char *>(palette), sizeof palette);
    // The image descriptor: position 0, 0, the full size, then a flags byte of 0, meaning no
    // colour table of its own and no interlacing.
    out.append(char(0x2c));
    le16(0);
    le16(0);
    le16(w);
    le16(h);
    out.append(char(0));
    // Size 2 reserves codes 0 to 3 for colours, 4 for clear and 5 for end, and makes the first
    // codes 3 bits wide, which is what emit3 writes.
    out.append(char(2));  // minimum code size

    QByteArray data;
    quint32 acc = 0;
    int bits = 0;
    // Packs codes from the lowest bit up and hands out a byte as soon as eight bits are there. The
    // codes 4, 1, 1 give 4 + 8 + 64 = 76, so byte 0x4C goes out and one bit stays in acc for the
    // next code.
    auto emit3 = [&](int code) {
        acc |= quint32(code) << bits;
        bits += 3;
        while (bits >= 8) {
            data.append(char(acc & 0xff));
            acc >>= 8;
            bits -= 8;
        }
    };
    int n = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // After a clear, the first code adds nothing to the decoder's table and the second
            // adds entry 6. More pixels would fill entry 7 and push the code width to 4 bits, so
            // the table is reset before that. The counter runs on across rows, since the decoder
            // knows nothing of rows.
            if (n++ % 2 == 0)
                emit3(4);  // clear
            emit3(x < w / 2 ? 0 : 1);
        }
    }
    emit3(5);  // end
    // The end code seldom finishes on a byte boundary; the leftover bits go out in a last byte
    // padded with zeros.
    if (bits > 0)
        data.append(char(acc & 0xff));
    // Each data block starts with its length in one byte, so 255 is the most it can hold. 600
    // bytes would become blocks of 255, 255 and 90.
    for (int i = 0; i < data.size(); i += 255) {
        const QByteArray chunk = data.mid(i, 255);
        out.append(char(chunk.size()));
        out.append(chunk);
    }
    // A block of length 0 ends the picture data, and 0x3b after it ends the file.
    out.append(char(0));
    out.append(char(0x3b));
    return out;
}

// A JPEG whose orientation tag says "turn 90 degrees clockwise to show" (EXIF value 6), as
// cameras held upright write it.
QByteArray OrientedJpeg(const QImage &Raw)
{
    // The pixels are encoded as they lie in Raw and only the tag asks for the turn, so a reader
    // that ignores the tag sees the unturned size.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(Raw);
    // The length 0x22 counts itself but not the FF E1 marker: 2 + 6 for the Exif name + 8 for the
    // TIFF header + 2 for the entry count + 12 for the entry + 4 for the end = 34. The literal is
    // cut before "Exif" because the E would otherwise be read as another digit of \x22.
    const char exif[] = "\xFF\xE1\x00\x22"
                        "Exif\0\0"                    // APP1, 34 bytes
                        "MM\x00\x2A\x00\x00\x00\x08"  // big-endian TIFF, IFD at 8
                        "\x00\x01"                    // one entry
                        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                        "\x00\x00\x00\x00";  // no further IFD
    // Position 2 is right behind the two-byte start marker, where the EXIF segment belongs. The
    // size comes from sizeof because the data contains zero bytes; the 1 taken off is the
    // literal's own terminator.
    jpeg.insert(2, QByteArray(exif, sizeof exif - 1));
    return jpeg;
}

}  // namespace

// All tests share one main window and the program's global block list and flags, which init()
// resets before each test and each data row. A typical test writes a source picture, adds a block
// with newImageBlock(), calls pick() and then compares folder, block and panel. The block must
// exist before the pick, since the pick fills the selected one.
class TestPicture : public QObject {
    Q_OBJECT

    TfrmMain *w = nullptr;
    // Holds the pictures to be picked, apart from the graphics folder, so that a pick really has
    // to copy. init() empties it before each test.
    QTemporaryDir source;
    QStringList seeded;  // files in graphics after seeding

    QString graphics() const { return NativePath(JoinPath(HtmlDir, "graphics")); }
    QStringList graphicsFiles() const
    {
        // Hidden files are listed too, so a leftover whose name starts with a dot would show up.
        // The order by name is what lets tests compare the result with sorted lists.
        return QDir(graphics()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Files that picks added to the graphics folder.
    QStringList added() const
    {
        // Compares names only: a seeded file whose contents changed does not appear here, so
        // pickingTheCopyItself compares the bytes of button.gif itself.
        QStringList files = graphicsFiles();
        for (const QString &s : seeded)
            files.removeAll(s);
        return files;
    }

    // Writes a source picture and returns its path. A failed write only warns, and the test then
    // fails at a later check. A folder named in name must already exist. The format decides the
    // contents and the name has no say, so "scan" can hold a PNG.
    QString write(const QString &name, const QImage &img, const char *format)
    {
        const QString path = source.filePath(name);
        if (qstrcmp(format, "tga") == 0) {
            // Uncompressed true-colour TGA 2.0 with alpha, top-left origin.
            QByteArray tga(18, '\0');
            // Type 2 is uncompressed true colour. Bytes 12 to 15 hold width and height, low byte
            // first; 32 is the bits per pixel, and 0x28 combines 8 alpha bits with the flag for
            // rows running from the top down.
            tga[2] = 2;
            tga[12] = char(img.width() & 0xff);
            tga[13] = char(img.width() >> 8);
            tga[14] = char(img.height() & 0xff);
            tga[15] = char(img.height() >> 8);
            tga[16] = 32;
            tga[17] = 0x28;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    // TGA keeps its pixels in the order blue, green, red, alpha. Written as red
                    // first, the red half would come out blue.
                    tga.append(char(c.blue())).append(char(c.green()));
                    tga.append(char(c.red())).append(char(c.alpha()));
                }
            // The 26-byte footer that marks version 2.0: two empty 4-byte offsets, the
            // 17-character signature and a closing zero. The forms without it are tested in
            // pickConvertsOtherForms.
            tga.append(QByteArray(8, '\0')).append("TRUEVISION-XFILE.").append('\0');
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(tga) < 0)
                qWarning("cannot write %s", qPrintable(path));
            return path;
        }
        if (qstrcmp(format, "gif") == 0) {
            QFile f(path);
            // Only the size of img is used here; the picture is the red and blue one from MakeGif,
            // whatever colour the caller asked for.
            if (!f.open(QIODevice::WriteOnly) || f.write(MakeGif(img.width(), img.height())) < 0)
                qWarning("cannot write %s", qPrintable(path));
            return path;
        }
        QImageWriter writer(path, format);
        if (!writer.write(img))
            qWarning("cannot write %s: %s", qPrintable(path), qPrintable(writer.errorString()));
        return path;
    }

    // Adds an image block, selects it and returns it. The list holds pointers, so the reference
    // stays good when a test adds a second block, but not after init() has cleared the list.
    TWebChunk &newImageBlock()
    {
        ChunkList.push_back(NewChunk("imgBrImage"));
        TWebChunk &c = *ChunkList.back();
        // A text of its own, so that pickConverts can see that a pick leaves the description
        // alone.
        c.Image->AltText = "a description";
        SelectChunk(int(ChunkList.size()) - 1);
        // Cleared last, after adding and selecting, so that a later check of Modified speaks only
        // of the pick.
        Modified = false;
        return c;
    }

    // The picker's host form runs as it is (its file dialog is answered by FileAnswers); any
    // other form fails the test.
    static void runPicturePicker()
    {
        // Stays in force until another hook replaces it. hostFormAnsweredDirectly does that for a
        // while and then calls this method again.
        Dialogs::setModalHook([](QDialog *form) {
            if (qobject_cast<TfrmImagedlg *>(form))
                return form->exec();
            // qFail records the failure but does not leave the function, so the form is still
            // answered with Rejected and the click can return.
            QTest::qFail(qPrintable("unexpected form: " + form->objectName()), __FILE__, __LINE__);
            return int(QDialog::Rejected);
        });
    }

    // Picks File through the picture button as the user does.
    void pick(const QString &file)
    {
        // The answer is valid for this one pick, and an empty path stands for cancelling the
        // dialog. The count checked below also catches a dialog that opens twice or not at all.
        TestEnv::FileAnswers answers({{file, {}}});
        QTest::mouseClick(w->Panels->ui.spdImgFile, Qt::LeftButton);
        // A failed check in this helper returns from pick() only; the calling test is marked as
        // failed but runs on.
        QCOMPARE(answers.requests().size(), 1);
        const Dialogs::FileRequest &r = answers.requests().first();
        QCOMPARE(QDir::cleanPath(r.folder), QDir::cleanPath(graphics()));
        QCOMPARE(r.mode, Dialogs::FileRequest::Open);
        // Checked after every pick, so the paths that end in a message, a failed copy or a cancel
        // must give the wait cursor back just as a successful one does.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

private slots:
    void initTestCase()
    {
        // Without the temporary folder no source picture can be written, so nothing else is tried.
        // The hook is installed before the window exists, so forms opened from then on already go
        // through it.
        QVERIFY(source.isValid());
        runPicturePicker();
        w = TestEnv::shownMainWindow();
        QVERIFY(w);
        w->ui.pnlChoose->hide();
        w->ui.pnlBuild->show();
    }
    void cleanupTestCase()
    {
        TestEnv::restoreDialogHooks();
        // The flag is cleared before the window is destroyed, so it does not go down with a change
        // still marked as unsaved.
        Modified = false;
        delete w;
    }
    void init()
    {
        // The list is emptied and the current block and index are reset together; otherwise the
        // window would still refer to a block of the test before.
        ChunkList.clear();
        w->CurrentChunk = nullptr;
        CurrentChunkIndex = -1;
        LoadingBlock = false;
        // A fresh graphics folder holding only the shipped pictures.
        QDir(graphics()).removeRecursively();
        // failedCopyIsReported puts a file in the folder's place and may stop at a failed check
        // before removing it. With that file there, mkpath could not create the folder.
        if (QFileInfo(graphics()).isFile())
            QFile::remove(graphics());
        QDir().mkpath(graphics());
        QFile::copy(":/data/HTMLFiles/graphics/button.gif", graphics() + "/button.gif");
        // Taken after the shipped picture is in place, so added() reports only what comes later.
        seeded = graphicsFiles();
        // The folder is removed and made again under the same path, so source stays usable. A
        // leftover Sun.png from another test could otherwise be mixed up with a new one.
        QDir(source.path()).removeRecursively();
        QDir().mkpath(source.path());
    }

    void pickConverts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("jpeg");  // "" when the copy is used as it is

        // The copy's name is the picked name in lower case without blanks, and a converted picture
        // takes the same stem with .jpg. The copy stays beside its JPEG.
        QTest::newRow("png with transparency")
            << "Logo.png" << QByteArray("png") << true << "logo.png"
            << "logo.jpg";
        QTest::newRow("bmp, blank in name")
            << "Sea View.bmp" << QByteArray("bmp") << false << "seaview.bmp"
            << "seaview.jpg";
        QTest::newRow("gif kept") << "My Cat.GIF" << QByteArray("gif") << false << "mycat.gif"
                                  << "";
        QTest::newRow("jpeg, upper-case extension")
            << "PHOTO.JPG" << QByteArray("jpeg") << false << "photo.jpg"
            << "";
        // The contents are JPEG already, but the name does not end in .jpg, so a second file is
        // made, unlike in the row above.
        QTest::newRow("jpeg extension converted")
            << "beach.jpeg" << QByteArray("jpeg") << false << "beach.jpeg"
            << "beach.jpg";
        // Blanks are dropped, and every other character that is not kept becomes one underscore:
        // Ü, ï, ö and é each give one, and so do the brackets, # and &. The 1 between the brackets
        // survives, which gives _n_c_d__1___.
        QTest::newRow("odd characters") << QString::fromUtf8("Ünï cödé (1)#&.png")
                                        << QByteArray("png") << false << "_n_c_d__1___.png"
                                        << "_n_c_d__1___.jpg";
        // A name starting with a dot would make a hidden file, so "picture" is put in front of it.
        QTest::newRow("never hidden")
            << ".secret.png" << QByteArray("png") << false << "picture.secret.png"
            << "picture.secret.jpg";
        // With no extension to go by, the picture has to be recognised from its contents.
        QTest::newRow("no extension") << "scan" << QByteArray("png") << false << "scan"
                                      << "scan.jpg";
        QTest::newRow("tiff") << "Scan 2.tif" << QByteArray("tiff") << false << "scan2.tif"
                              << "scan2.jpg";
        QTest::newRow("tga with transparency")
            << "Shot.TGA" << QByteArray("tga") << true << "shot.tga"
            << "shot.jpg";
    }
    void pickConverts()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(bool, transparent);
        QFETCH(QString, copy);
        QFETCH(QString, jpeg);
        // GIF and TGA are left out of this check because write() builds them by hand. The other
        // formats depend on the installed Qt plugins, and a missing one is reported here with its
        // cause.
        QVERIFY2(format == "gif" || format == "tga"
                     || QImageWriter::supportedImageFormats().contains(format),
                 "this system cannot write the format (qt6-image-formats-plugins)");

        const QString file = write(name, MakeImage(40, 30, Qt::red, transparent), format);
        TWebChunk &block = newImageBlock();
        TestEnv::MessageAnswers noMessage;
        pick(file);
        QCOMPARE(noMessage.texts(), QStringList());

        const QString final = jpeg.isEmpty() ? copy : jpeg;
        QStringList expected{copy};
        if (!jpeg.isEmpty())
            expected << jpeg;
        // added() is sorted by name, and the order depends on the extension: seaview.bmp comes
        // before seaview.jpg, but logo.png after logo.jpg.
        expected.sort();
        QCOMPARE(added(), expected);
        // The copy holds the picked file's bytes.
        QCOMPARE(FileBytes(graphics() + "/" + copy), FileBytes(file));

        // The stored name has a backslash on every platform, while the file itself is reached with
        // a slash.
        QCOMPARE(block.Image->FileName, "graphics\\" + final);
        QCOMPARE(w->Panels->ui.txtImgFileName->text(), "graphics\\" + final);
        QCOMPARE(block.Image->Height, QString("30"));
        QCOMPARE(block.Image->Width, QString("40"));
        QCOMPARE(block.Image->AltText, QString("a description"));
        QCOMPARE(block.Image->LinkURL, QString("http://"));
        QVERIFY(Modified);

        if (!jpeg.isEmpty()) {
            QImageReader reader(graphics() + "/" + jpeg);
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            const QImage out = reader.read();
            QCOMPARE(out.size(), QSize(40, 30));
            // JPEG loses some precision, so colours are compared with a margin. Columns 5 and 35
            // lie well inside the halves 0 to 19 and 20 to 39, away from the edge at 20 where
            // compression blurs the colours.
            const QColor left = out.pixelColor(5, 15);
            QVERIFY(left.red() > 240 && left.green() < 20 && left.blue() < 20);
            if (transparent) {
                const QColor right = out.pixelColor(35, 15);
                QVERIFY2(right.red() > 245 && right.green() > 245 && right.blue() > 245,
                         "transparent areas are white");
            }
        }
    }

    // Both rows end as tall.jpg, by different ways: the first keeps the camera's file and its tag,
    // the second stores a newly written picture.
    void orientedPhoto_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("jpg kept with its tag") << "Tall.jpg"
                                               << "graphics\\tall.jpg";
        QTest::newRow("jpeg converted upright") << "Tall.jpeg"
                                                << "graphics\\tall.jpg";
    }
    void orientedPhoto()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        // Stored 40 x 30, shown 30 wide and 40 high.
        QImage raw(40, 30, QImage::Format_RGB32);
        raw.fill(Qt::red);
        QVERIFY(TestEnv::writeFile(source.filePath(name), OrientedJpeg(raw)));
        {
            // Tests the test's own picture: if Qt did not see the tag, the sizes below would prove
            // nothing about turning. The inner block closes the file before it is picked.
            QImageReader check(source.filePath(name));
            QVERIFY(check.transformation() & QImageIOHandler::TransformationRotate90);
        }
        TWebChunk &block = newImageBlock();
        TestEnv::MessageAnswers noMessage;
        pick(source.filePath(name));
        QCOMPARE(noMessage.texts(), QStringList());
        QCOMPARE(block.Image->FileName, stored);
        QCOMPARE(block.Image->Width, QString("30"));
        QCOMPARE(block.Image->Height, QString("40"));
        // The file the page shows appears 30 x 40 as well.
        QImageReader shown(graphics() + "/tall.jpg");
        // The reader ignores the tag unless told otherwise, and the kept file would then read as
        // 40 x 30.
        shown.setAutoTransform(true);
        QCOMPARE(shown.read().size(), QSize(30, 40));
    }

    void samePictureAgainStoresNothing()
    {
        const QString file = write("Sun.png", MakeImage(20, 10, Qt::blue, false), "png");
        TWebChunk &block = newImageBlock();
        pick(file);
        const QStringList after = added();
        const QByteArray jpg = FileBytes(graphics() + "/sun.jpg");
        // The first pick has set the flag; it is cleared so that the last check shows whether the
        // second pick changed anything.
        Modified = false;
        pick(file);
        QCOMPARE(added(), after);
        QCOMPARE(FileBytes(graphics() + "/sun.jpg"), jpg);
        QCOMPARE(block.Image->FileName, QString("graphics\\sun.jpg"));
        QVERIFY(!Modified);
    }

    void clashGetsUniqueName()
    {
        // A different picture already has the name: it stays, the new one gets a number.
        QDir().mkpath(source.filePath("other"));
        const QString first = write("Sun.png", MakeImage(20, 10, Qt::blue, false), "png");
        // Sun.png and sun.png both become sun.png in the graphics folder, so they clash there.
        // Separate source folders keep them apart even where file names ignore case.
        const QString second = write("other/sun.png", MakeImage(16, 12, Qt::green, false), "png");
        TWebChunk &a = newImageBlock();
        pick(first);
        const QByteArray firstCopy = FileBytes(graphics() + "/sun.png");
        const QByteArray firstJpeg = FileBytes(graphics() + "/sun.jpg");
        TWebChunk &b = newImageBlock();
        pick(second);

        QCOMPARE(a.Image->FileName, QString("graphics\\sun.jpg"));
        QCOMPARE(b.Image->FileName, QString("graphics\\sun-1.jpg"));
        QCOMPARE(b.Image->Width, QString("16"));
        QCOMPARE(FileBytes(graphics() + "/sun.png"), firstCopy);
        QCOMPARE(FileBytes(graphics() + "/sun.jpg"), firstJpeg);
        QCOMPARE(FileBytes(graphics() + "/sun-1.png"), FileBytes(second));
        // The copy and its JPEG share one number. The hyphen sorts before the dot, so the sun-1
        // files come first.
        QCOMPARE(added(), QStringList({"sun-1.jpg", "sun-1.png", "sun.jpg", "sun.png"}));
    }

    void clashWithJpegName()
    {
        // moon.jpg is another picture; converting moon.bmp must not overwrite it.
        const QString jpg = write("moon.jpg", MakeImage(10, 10, Qt::yellow, false), "jpeg");
        // moon.bmp itself is free in the graphics folder; only the JPEG made from it would clash.
        // Both files still take the number, so the pair keeps one stem: moon-1.bmp and moon-1.jpg.
        const QString bmp = write("Moon.bmp", MakeImage(12, 8, Qt::black, false), "bmp");
        TWebChunk &a = newImageBlock();
        pick(jpg);
        TWebChunk &b = newImageBlock();
        pick(bmp);
        QCOMPARE(a.Image->FileName, QString("graphics\\moon.jpg"));
        QCOMPARE(FileBytes(graphics() + "/moon.jpg"), FileBytes(jpg));
        QCOMPARE(b.Image->FileName, QString("graphics\\moon-1.jpg"));
        QCOMPARE(b.Image->Height, QString("8"));
        QCOMPARE(added(), QStringList({"moon-1.bmp", "moon-1.jpg", "moon.jpg"}));
    }

    void pickingTheCopyItself()
    {
        const QString file = write("leaf.png", MakeImage(24, 18, Qt::darkGreen, false), "png");
        TWebChunk &a = newImageBlock();
        pick(file);
        QCOMPARE(a.Image->FileName, QString("graphics\\leaf.jpg"));
        const QStringList before = added();
        const QByteArray copy = FileBytes(graphics() + "/leaf.png");

        // The copy in the graphics folder and the shipped button: nothing copied or deleted.
        TWebChunk &b = newImageBlock();
        // The picked file already lies in the graphics folder and has been converted before, so
        // the block gets the existing leaf.jpg instead of a numbered second one.
        pick(graphics() + "/leaf.png");
        QCOMPARE(b.Image->FileName, QString("graphics\\leaf.jpg"));
        QCOMPARE(b.Image->Height, QString("18"));
        QCOMPARE(added(), before);
        QCOMPARE(FileBytes(graphics() + "/leaf.png"), copy);

        TWebChunk &c = newImageBlock();
        const QByteArray button = FileBytes(graphics() + "/button.gif");
        pick(graphics() + "/button.gif");
        QCOMPARE(c.Image->FileName, QString("graphics\\button.gif"));
        QCOMPARE(FileBytes(graphics() + "/button.gif"), button);
        // The shipped button's size is not fixed by this test; it only has to be filled in.
        QVERIFY(!c.Image->Width.isEmpty());
        QCOMPARE(added(), before);
        // newImageBlock() cleared the flag for the third block, so it was the pick of the button
        // that set it, although no file was stored.
        QVERIFY(Modified);
    }

    // Pictures that Qt's readers refuse (PCX, which it has no reader for, and the TGA, BMP
    // and TIFF forms it does not read) are read all the same and converted like the rest.
    void pickConvertsOtherForms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("ext");
        QTest::newRow("pcx") << "Old Scan.PCX" << TestEnv::MakePcx(40, 30) << "oldscan"
                             << "pcx";
        // The last argument is the TGA image type: 2 is true colour and 1 colour-mapped, and 10
        // and 9 are their run-length coded forms.
        QTest::newRow("tga without footer") << "Logo.tga" << TestEnv::MakeTga(40, 30, 2) << "logo"
                                            << "tga";
        QTest::newRow("tga run-length coded")
            << "Run Length.TGA" << TestEnv::MakeTga(40, 30, 10) << "runlength"
            << "tga";
        QTest::newRow("tga colour-mapped") << "Map.tga" << TestEnv::MakeTga(40, 30, 1) << "map"
                                           << "tga";
        QTest::newRow("tga colour-mapped, run-length coded")
            << "Map Run.tga" << TestEnv::MakeTga(40, 30, 9) << "maprun"
            << "tga";
        QTest::newRow("bmp, version 3 header")
            << "Print.bmp" << TestEnv::MakeBmp(40, 30, 56) << "print"
            << "bmp";
        QTest::newRow("bmp, version 2 header")
            << "Masks.BMP" << TestEnv::MakeBmp(40, 30, 52) << "masks"
            << "bmp";
        QTest::newRow("tiff in CMYK")
            << "Print Shop.tif" << TestEnv::MakeCmykTiff(40, 30) << "printshop"
            << "tif";
    }
    void pickConvertsOtherForms()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, stem);
        QFETCH(QString, ext);
        const QString file = source.filePath(name);
        QVERIFY(TestEnv::writeFile(file, content));
        TWebChunk &block = newImageBlock();
        TestEnv::MessageAnswers noMessage;
        pick(file);
        QCOMPARE(noMessage.texts(), QStringList());
        const QString copy = stem + "." + ext, jpeg = stem + ".jpg";
        // The two names are given in any order and then sorted, since pcx and tga sort after jpg
        // but bmp sorts before it.
        QStringList expected{jpeg, copy};
        expected.sort();
        QCOMPARE(added(), expected);
        QCOMPARE(FileBytes(graphics() + "/" + copy), FileBytes(file));
        QCOMPARE(block.Image->FileName, "graphics\\" + jpeg);
        QCOMPARE(block.Image->Height, QString("30"));
        QCOMPARE(block.Image->Width, QString("40"));
        QImageReader reader(graphics() + "/" + jpeg);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage out = reader.read();
        QCOMPARE(out.size(), QSize(40, 30));
        // All rows show red on the left and blue on the right, so swapped colour channels or a
        // mirrored picture would fail. The limits are wider than in pickConverts and have to hold
        // for the CMYK picture as well.
        const QColor left = out.pixelColor(5, 15), right = out.pixelColor(35, 15);
        QVERIFY(left.red() > 200 && left.blue() < 60);
        QVERIFY(right.blue() > 200 && right.red() < 60);
    }

    // A picture larger than the readers allow is refused before its pixels are read, with
    // its own message.
    void tooLargePicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("png") << "Huge Poster.png" << TestEnv::MakePngHeader(20000, 20000);
        QByteArray tga = TestEnv::MakeTga(4, 4, 2);
        // 20000 is 0x4E20, so the low byte is 0x20 and the high byte 0x4E (78 x 256 + 32). Only
        // the size in the header is changed; the pixel data is still that of a 4 x 4 picture.
        tga[12] = tga[14] = char(20000 & 0xff);
        tga[13] = tga[15] = char(20000 >> 8);
        QTest::newRow("tga without footer") << "huge.tga" << tga;
    }
    void tooLargePicture()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString file = source.filePath(name);
        QVERIFY(TestEnv::writeFile(file, content));
        TWebChunk &block = newImageBlock();
        TestEnv::MessageAnswers messages({QMessageBox::Ok});
        pick(file);
        // The whole text is compared, so the general message for unreadable pictures would not
        // pass here.
        QCOMPARE(messages.texts(),
                 QStringList{LoadStr(StrId::PictureTooLarge).arg(QDir::toNativeSeparators(file))});
        QCOMPARE(added(), QStringList());
        QVERIFY(block.Image->FileName.isEmpty());
        QVERIFY(w->Panels->ui.txtImgHeight->text().isEmpty());
        QVERIFY(!Modified);
    }

    void notAPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text named png") << "notes.png" << QByteArray("just some text\n");
        QTest::newRow("empty jpg") << "empty.jpg" << QByteArray();
        // PCX as such can be read, as pickConvertsOtherForms shows; this file ends after four
        // bytes, too early to hold a picture.
        QTest::newRow("unknown format") << "old.pcx" << QByteArray("\x0a\x05\x01\x08", 4);
    }
    void notAPicture()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFile f(source.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();

        TWebChunk &block = newImageBlock();
        block.Image->FileName = "graphics\\old.jpg";
        block.Image->Height = "5";
        // The old name and height were set behind the panel's back, so the block is selected again
        // to load them into the fields. It has index 0 because init() emptied the list.
        SelectChunk(0);
        TestEnv::MessageAnswers messages({QMessageBox::Ok});
        pick(f.fileName());
        // The one prepared answer has been used, so the message did appear.
        QCOMPARE(messages.remaining(), 0);
        QVERIFY(messages.texts().first().contains(name));
        QCOMPARE(added(), QStringList());
        QCOMPARE(block.Image->FileName, QString("graphics\\old.jpg"));
        QCOMPARE(block.Image->Height, QString("5"));
        QCOMPARE(w->Panels->ui.txtImgFileName->text(), QString("graphics\\old.jpg"));
        QVERIFY(!Modified);
    }

    void failedCopyIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("folderIsFile");  // else the disk is full
        QTest::addColumn<int>("message");
        // The number says which step failed: 5091 for storing the copy, 5092 for writing the JPEG
        // after the copy was stored.
        QTest::newRow("graphics folder is a file") << "Sun.png"
                                                   << "png" << true << 5091;
        QTest::newRow("disk full, copy") << "Sun.bmp"
                                         << "bmp" << false << 5091;
        QTest::newRow("disk full, JPEG") << "Sun.png"
                                         << "png" << false << 5092;
    }
    void failedCopyIsReported()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(bool, folderIsFile);
        QFETCH(int, message);
        if (folderIsFile) {
            // The graphics folder cannot be written: a file stands in its place.
            QDir(graphics()).removeRecursively();
            QFile blocker(graphics());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
        }
        // At 300 x 200 the BMP is far larger than the 1000 bytes allowed below, while a PNG of a
        // single colour stays small.
        const QString file = write(name, MakeImage(300, 200, Qt::blue, false), qPrintable(format));
        // The PNG fits on the disk and its JPEG does not; the BMP itself does not.
        const qint64 room = format == "png" ? QFileInfo(file).size() : 1000;
        TWebChunk &block = newImageBlock();
        TestEnv::MessageAnswers messages({QMessageBox::Ok});
        {
            // The limit lives only in this block, so it covers the pick and is lifted before the
            // checks run.
            std::optional<TestEnv::FileSizeLimit> limit;
            if (!folderIsFile)
                limit.emplace(rlim_t(room));
            pick(file);
        }
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY(messages.texts().first().contains(name));
        // The message quotes the file name, so the comparison uses only the part before the first
        // quotation mark. That is enough to tell which message was shown.
        QVERIFY(messages.texts().first().startsWith(LoadStr(message).section('"', 0, 0)));
        QVERIFY(block.Image->FileName.isEmpty());
        QVERIFY(w->Panels->ui.txtImgFileName->text().isEmpty());
        QVERIFY(w->Panels->ui.txtImgHeight->text().isEmpty());
        QVERIFY(!Modified);
        // No cut-off picture is left behind.
        for (const QString &f : added())
            QCOMPARE(FileBytes(graphics() + "/" + f), FileBytes(file));
        // Removes the file that stood in for the folder. In the disk-full rows a real folder is
        // there, which this call leaves alone and init() clears. The loop above accepts a complete
        // copy such as sun.png, but a partly written sun.jpg would differ from the source and
        // fail.
        QFile::remove(graphics());
    }

    void cancelChangesNothing()
    {
        TWebChunk &block = newImageBlock();
        TestEnv::MessageAnswers messages;
        // An empty path is the answer of a user who cancels the file dialog.
        pick(QString());
        QVERIFY(messages.texts().isEmpty());
        QVERIFY(block.Image->FileName.isEmpty());
        QCOMPARE(added(), QStringList());
        QVERIFY(!Modified);
    }

    // The picker's host form goes through the dialog layer, so a test can answer it like
    // any other form: the answer it gives is what is taken.
    void hostFormAnsweredDirectly()
    {
        const QString file = write("answered.gif", MakeImage(12, 8, Qt::red, false), "gif");
        TWebChunk &block = newImageBlock();
        int hosts = 0;
        // The hook refers to local variables of this test, so it must not outlive it. That is why
        // runPicturePicker() follows right after the click, before any check that could return
        // early.
        Dialogs::setModalHook([&](QDialog *form) {
            auto *host = qobject_cast<TfrmImagedlg *>(form);
            if (!host)
                return int(QDialog::Rejected);
            ++hosts;
            // These two fields are the form's whole answer. Since exec() is not called, the form's
            // own file dialog does not open, which the empty request list confirms.
            host->Chosen = true;
            host->FileName = file;
            return int(QDialog::Accepted);
        });
        TestEnv::FileAnswers files;
        TestEnv::MessageAnswers messages;
        QTest::mouseClick(w->Panels->ui.spdImgFile, Qt::LeftButton);
        runPicturePicker();
        QCOMPARE(hosts, 1);
        QVERIFY(files.requests().isEmpty());
        QVERIFY(messages.texts().isEmpty());
        // A GIF is kept as it is, so one file is added and no JPEG.
        QCOMPARE(added(), QStringList{"answered.gif"});
        QCOMPARE(block.Image->FileName, QString("graphics\\answered.gif"));
        QCOMPARE(block.Image->Width, QString("12"));
        QCOMPARE(block.Image->Height, QString("8"));
    }

    void filterOffersEveryReadableType()
    {
        // The dialog is cancelled; only the request it made is of interest.
        TestEnv::FileAnswers answers({{QString(), {}}});
        newImageBlock();
        QTest::mouseClick(w->Panels->ui.spdImgFile, Qt::LeftButton);
        QCOMPARE(answers.requests().size(), 1);
        // Qt separates the entries of a filter list with two semicolons, so this is the first
        // entry, the one that covers all types.
        const QString first = answers.requests().first().filter.section(";;", 0, 0);
        QVERIFY(first.startsWith("All Graphic Files"));
        for (const char *ext :
             {"*.jpg", "*.png", "*.gif", "*.bmp", "*.tif", "*.tga", "*.pcx", "*.pcd"})
            QVERIFY2(first.contains(ext), ext);
        // EPS would need a PostScript interpreter: not offered.
        QVERIFY(!answers.requests().first().filter.contains("eps", Qt::CaseInsensitive));
        // The combined entry must also be the one selected when the dialog opens.
        QCOMPARE(answers.requests().first().selectedFilter, first);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included below,
// after the class, or its meta-object code would be missing when linking.
TV_TEST_MAIN(TestPicture)
#include "tst_picture.moc"
