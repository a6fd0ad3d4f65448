// Picture taking and the page files' delete and rename, without a window.

#include <QtTest>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "engine/PageFiles.h"
#include "engine/Picture.h"
#include "engine/StringIds.h"
#include "engine/uUtils.h"
#include "tests/EngineEnv.h"

using TestEnv::readFile;
using TestEnv::writeFile;

// Each test writes small files into temporary folders, calls the engine's picture or page-file
// functions, and checks both the returned result and what is on disk afterwards. The folder in dir
// lasts as long as the test object, so files left by one test are still there for the next. The
// tests keep apart by using different file names, and a new test needs names of its own.
class TestPageFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString graphics() const { return dir.path() + "/HTMLFiles/graphics/"; }

    // Builds the picture in memory, so the tests need no image files of their own. Size and colour
    // decide the bytes, which lets takePictureNeverReplaces make two different pictures with the
    // same file name.
    static QByteArray png(int W, int H, QColor C = Qt::red)
    {
        QImage img(W, H, QImage::Format_ARGB32);
        img.fill(C);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "png");
        return bytes;
    }

private slots:
    // QtTest runs this before each test function and each data row. TakePicture gets no target
    // folder; it stores below the global HtmlDir, so that must point into dir first.
    void init() { HtmlDir = JoinPath(dir.path(), "HTMLFiles"); }

    void takePicture_data()
    {
        // The expected names are lower case and lose their blanks, and other odd characters become
        // underscores: in "a&b(1).png" the "&", "(" and ")" are replaced, giving "a_b_1_".
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("stored");
        QTest::newRow("png becomes a jpeg") << "My Photo.PNG"
                                            << "graphics\\myphoto.jpg";
        QTest::newRow("gif is copied") << "pic.gif"
                                       << "graphics\\pic.gif";
        QTest::newRow("odd characters") << "a&b(1).png"
                                        << "graphics\\a_b_1_.jpg";
    }
    void takePicture()
    {
        QFETCH(QString, source);
        QFETCH(QString, stored);
        QTemporaryDir from;
        const QString file = from.path() + "/" + source;
        if (source.endsWith(".gif"))  // a GIF the program ships (Qt writes none)
            QVERIFY(
                QFile::copy(TV_SOURCE_DIR "/resources/data/HTMLFiles/graphics/button.gif", file));
        else
            QVERIFY(writeFile(file, png(30, 20)));
        // Read from the file itself, because the copied GIF does not have the 30 by 20 size of the
        // generated picture.
        const QSize size = QImageReader(file).size();
        const TValueResult<TTakenPicture> taken = TakePicture(file);
        QVERIFY2(taken.Ok(), qPrintable(taken.Problem()));
        QCOMPARE(taken.Value().StoredName, stored);
        QCOMPARE(taken.Value().Width, size.width());
        QCOMPARE(taken.Value().Height, size.height());
        if (source.endsWith(".gif"))
            QCOMPARE(readFile(graphics() + "pic.gif"), readFile(file));
        // The stored name holds a backslash on any platform, so NativePath has to turn it into a
        // path that can be opened here.
        QVERIFY(QImageReader(NativePath(JoinPath(HtmlDir, stored))).canRead());
    }

    // A different picture of a name already in the folder gets a number; the same one does not.
    void takePictureNeverReplaces()
    {
        QTemporaryDir a, b;
        QVERIFY(writeFile(a.path() + "/sun.png", png(10, 10, Qt::red)));
        QVERIFY(writeFile(b.path() + "/sun.png", png(12, 8, Qt::green)));
        QCOMPARE(TakePicture(a.path() + "/sun.png").Value().StoredName, "graphics\\sun.jpg");
        const auto second = TakePicture(b.path() + "/sun.png");
        QCOMPARE(second.Value().StoredName, "graphics\\sun-1.jpg");
        QCOMPARE(second.Value().Width, 12);
        // The first source is taken again after sun-1.jpg exists, and must be matched to its
        // earlier copy, not stored as a third file.
        QCOMPARE(TakePicture(a.path() + "/sun.png").Value().StoredName, "graphics\\sun.jpg");
    }

    // The content decides, not the extension: a text file named .png is refused, with its path in
    // the message.
    void takePictureRefusesNonPicture()
    {
        QTemporaryDir from;
        QVERIFY(writeFile(from.path() + "/notes.png", "not a picture"));
        const auto taken = TakePicture(from.path() + "/notes.png");
        QVERIFY(!taken.Ok());
        QCOMPARE(taken.Problem(),
                 LoadStr(StrId::PictureUnreadable)
                     .arg(QDir::toNativeSeparators(from.path() + "/notes.png")));
        QVERIFY(!QDir(graphics()).exists("notes.png"));
    }

    // A thumbnail is named after the whole page file name plus ".bmp", so Home.tkv goes with
    // Home.tkv.bmp.
    void deleteTakesTheThumbnail()
    {
        const QString page = dir.path() + "/save/Home.tkv";
        QVERIFY(writeFile(page, "page"));
        QVERIFY(writeFile(page + ".bmp", "thumb"));
        QVERIFY(DeletePageFile(page).Ok());
        QVERIFY(!QFile::exists(page));
        QVERIFY(!QFile::exists(page + ".bmp"));
        QVERIFY(DeletePageFile(page).Ok());  // nothing left to delete
    }

    void renameMovesPageAndThumbnail()
    {
        const QString from = dir.path() + "/save/Old.tkv", to = dir.path() + "/save/New.tkv";
        QVERIFY(writeFile(from, "page"));
        QVERIFY(writeFile(from + ".bmp", "thumb"));
        const auto moved = RenamePageFile(from, to);
        QVERIFY(moved.Ok());
        QVERIFY(moved.Value());
        QCOMPARE(readFile(to), QByteArray("page"));
        QCOMPARE(readFile(to + ".bmp"), QByteArray("thumb"));
        QVERIFY(!QFile::exists(from) && !QFile::exists(from + ".bmp"));

        // A page that does not exist is no error: the result is Ok and its value false, while a
        // real move gives true. Callers have to look at both.
        const auto none = RenamePageFile(dir.path() + "/save/Gone.tkv", dir.path() + "/save/X.tkv");
        QVERIFY(none.Ok());
        QVERIFY(!none.Value());
    }

    void renameNeverReplacesAnotherPage()
    {
        const QString a = dir.path() + "/save/A.tkv", b = dir.path() + "/save/B.tkv";
        QVERIFY(writeFile(a, "a"));
        QVERIFY(writeFile(b, "b"));
        QVERIFY(PageNameTaken(a, b));
        // A page does not stand in its own way, so a name compared with itself is not taken.
        QVERIFY(!PageNameTaken(a, a));
        const auto refused = RenamePageFile(a, b);
        QVERIFY(!refused.Ok());
        QCOMPARE(refused.Problem(), LoadStr(StrId::NameTaken));
        // Both contents are checked, since a refused rename must leave the source in place as well
        // as the target.
        QCOMPARE(readFile(a), QByteArray("a"));
        QCOMPARE(readFile(b), QByteArray("b"));
    }
};

TV_ENGINE_TEST_MAIN(TestPageFiles)
#include "tst_pagefiles.moc"
