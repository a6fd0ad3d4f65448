// Styles: colour texts, the "Styles.data" layout and its damaged forms, the body tag, the
// shipped style list, and the styles bar of the real main window.

#include <QScrollBar>
#include <QtTest>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "mainwin/Main.h"
#include "mainwin/PreviewScreen.h"
#include "stylewiz/BackWiz.h"
#include "tests/TestEnv.h"
#include "engine/Velmora.h"
#include "engine/VelmoraHtml.h"
#include "engine/VelmoraStyles.h"
#include "engine/uUtils.h"

namespace {

using TestEnv::int32;
using TestEnv::lenstr;

// Builds the bytes of one Style as they stand in the file: seven length-prefixed texts, in the
// order name, background, page colour, text, link, active link and visited link. The defaults
// match NewStyle(), so entry("Sea") must equal what EncodeStyles() writes for NewStyle("Sea"). The
// colour stays a free text so that tests can plant an unreadable one.
QByteArray entry(const QByteArray &name, const QByteArray &bg = {},
                 const QByteArray &colour = "clSilver")
{
    return lenstr(name) + lenstr(bg) + lenstr(colour) + lenstr("clBlack") + lenstr("clBlue")
        + lenstr("clRed") + lenstr("clFuchsia");
}

// Colours come in unsigned and are cast one by one, because the fields are signed and brace
// initialisation refuses narrowing. The values are filled in by position, so the active link comes
// before the visited link here as well as in the file.
TStyleChunk style(const char *name, const char *bg, quint32 bgc, quint32 text, quint32 link,
                  quint32 alink, quint32 vlink)
{
    return {QString::fromLatin1(name),
            QString::fromLatin1(bg),
            qint32(bgc),
            qint32(text),
            qint32(link),
            qint32(alink),
            qint32(vlink)};
}

// The Styles shipped with the program (resources/data/Styles.data is made from these).
TStyleList ShippedStyles()
{
    // Colours hold blue in the high byte and red in the low one: Sea's 0x00F5E6C8 appears in a
    // page as #C8E6F5. The order counts, since whole lists are compared and memoBodyTag() takes
    // entry 0 as "Sea". Seven of the eight have a picture.
    return {
        style("Sea", "backgrnd\\sea.png", 0x00F5E6C8, 0x00800000, 0x00A06000, 0x000000FF,
              0x00803060),
        style("Parchment", "backgrnd\\parchment.png", 0x00C8E8F5, 0x00102840, 0x00003080,
              0x000000FF, 0x00204060),
        style("Forest", "backgrnd\\forest.png", 0x00204018, 0x00E0F0F0, 0x0000FFFF, 0x00FFFFFF,
              0x0080E0C0),
        style("Night Sky", "backgrnd\\night.png", 0x0030100C, 0x00FFE8E8, 0x0060D0FF, 0x00FFFFFF,
              0x00FFA0C0),
        style("Notebook", "backgrnd\\notebook.png", 0x00FFFFFF, 0x00401810, 0x00FF0000, 0x000000FF,
              0x00800080),
        style("Stone", "backgrnd\\stone.png", 0x00B0B4B4, 0x00000000, 0x00000080, 0x000000FF,
              0x00800080),
        style("Meadow", "backgrnd\\meadow.png", 0x00CEF2E2, 0x00104020, 0x00007000, 0x000000FF,
              0x00006060),
        style("Plain White", "", 0x00FFFFFF, 0x00000000, 0x00FF0000, 0x000000FF, 0x00800080),
    };
}

// Points into the source tree, not the program folder, so shippedStyles() checks, and can rewrite,
// the very file that is kept with the sources.
QString shippedFile() { return QStringLiteral(TV_SOURCE_DIR "/resources/data/Styles.data"); }

// Replaces the whole file and compares the byte count, so a short write is a failure too. The
// QFile closes on return, which lets callers read the file at once.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

// The tests work on program-wide state: AppDir decides which folder Styles.data is read from,
// StyleList holds the loaded Styles, and ChunkList and Modified describe the open page. A test
// that changes the page state resets it before it ends, while AppDir is put back by cleanup(). The
// first tests need only bytes and texts, the middle ones a folder, and the last ones a real window
// on screen.
class TestStyles : public QObject {
    Q_OBJECT

    QString savedAppDir;

private slots:
    void initTestCase() { savedAppDir = AppDir; }
    // QtTest calls this after each test function and each data row, also when a check failed and
    // returned early. Tests may therefore point AppDir at a temporary folder that is deleted when
    // they return.
    void cleanup() { AppDir = savedAppDir; }

    // --- Colour texts ------------------------------------------------------------------------
    void readColour_data()
    {
        // Where "ok" is false the value column is just a filler: readColour() then expects its own
        // starting value instead.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<quint32>("value");
        QTest::newRow("name") << "clSilver" << true << 0x00C0C0C0u;
        QTest::newRow("lower") << "clsilver" << true << 0x00C0C0C0u;
        QTest::newRow("upper") << "CLSILVER" << true << 0x00C0C0C0u;
        // 12632256 is 0xC0C0C0 in decimal, so name, decimal and hex forms must all give the same
        // colour.
        QTest::newRow("decimal") << "12632256" << true << 0x00C0C0C0u;
        QTest::newRow("hex lower") << "$c0c0c0" << true << 0x00C0C0C0u;
        QTest::newRow("leading blanks") << "  $00C0C0C0" << true << 0x00C0C0C0u;
        QTest::newRow("signed") << "+255" << true << 0x000000FFu;
        // Colours are signed 32-bit numbers, so -1 and $FFFFFFFF are the same bits.
        QTest::newRow("negative") << "-1" << true << 0xFFFFFFFFu;
        QTest::newRow("full hex") << "$FFFFFFFF" << true << 0xFFFFFFFFu;
        QTest::newRow("none") << "clNone" << true << 0x1FFFFFFFu;
        // System colours have the top bit set and an index in the low bits, here from 0 to 0x18.
        // They must come through as they are, not turned into a plain colour.
        QTest::newRow("system first") << "clScrollBar" << true << 0x80000000u;
        QTest::newRow("system btnface") << "clBtnFace" << true << 0x8000000Fu;
        QTest::newRow("system last") << "CLINFOBK" << true << 0x80000018u;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("dollar only") << "$" << false << 0u;
        QTest::newRow("sign only") << "-" << false << 0u;
        QTest::newRow("no dollar") << "C0C0C0" << false << 0u;
        // Blanks are skipped in front of a number but refused behind it.
        QTest::newRow("trailing blank") << "$C0C0C0 " << false << 0u;
        QTest::newRow("hex too big") << "$1FFFFFFFF" << false << 0u;
        // This is 2^31, one more than a signed 32-bit number holds. Hex may use all 32 bits, so it
        // reaches values that a positive decimal cannot.
        QTest::newRow("decimal too big") << "2147483648" << false << 0u;
        QTest::newRow("unknown name") << "clSky" << false << 0u;
    }
    void readColour()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(quint32, value);
        // A start value that no row expects: it shows that a refused text leaves the caller's
        // colour untouched.
        qint32 colour = 12345;
        QCOMPARE(TextToColor(text, colour), ok);
        QCOMPARE(quint32(colour), ok ? value : 12345u);
    }

    void writeColour()
    {
        // A colour with a name is written by that name. Others become a dollar sign and eight
        // upper-case hex digits, leading zeros included.
        QCOMPARE(ColorToText(0x00C0C0C0), QString("clSilver"));
        QCOMPARE(ColorToText(0x00FF0000), QString("clBlue"));
        QCOMPARE(ColorToText(0x004080FF), QString("$004080FF"));
        QCOMPARE(ColorToText(0x00abcdef), QString("$00ABCDEF"));
        QCOMPARE(ColorToText(qint32(0x8000000F)), QString("clBtnFace"));
        qint32 back = 0;
        QVERIFY(TextToColor(ColorToText(0x004080FF), back));
        QCOMPARE(back, 0x004080FF);
    }

    // --- Layout --------------------------------------------------------------------------------
    void seaExampleToTheByte()
    {
        const QByteArray bytes = EncodeStyles({NewStyle("Sea")});
        // Four bytes of count and 66 of entry: 7 for the name, 4 for the empty background, and 12,
        // 11, 10, 9 and 13 for the colour names, each with its four-byte prefix.
        QCOMPARE(bytes.size(), 70);
        QCOMPARE(bytes, int32(1) + entry("Sea"));
        // The prefix holds the length minus one, low byte first: 2 for the three letters of "Sea"
        // and -1 for an empty text. The explicit size of 11 is needed because the literal contains
        // zero bytes, where a plain C string would end.
        QCOMPARE(bytes.mid(4, 11), QByteArray("\x02\x00\x00\x00Sea\xff\xff\xff\xff", 11));
        const TStylesRead read = DecodeStyles(bytes);
        QCOMPARE(read.Problem, QString());
        QCOMPARE(read.Styles.size(), size_t(1));
        QCOMPARE(read.Styles[0], NewStyle("Sea"));
    }

    void emptyList()
    {
        // An empty list is still a file of four bytes, the zero count.
        QCOMPARE(EncodeStyles({}), QByteArray(4, '\0'));
        const TStylesRead read = DecodeStyles(QByteArray(4, '\0'));
        QVERIFY(read.Styles.empty());
        QCOMPARE(read.Problem, QString());
    }

    void roundTrip()
    {
        TStyleList list;
        // All of this name fits Windows-1252 except the last character, U+4E2D, which is 20013 in
        // decimal and so is stored as &#20013;.
        TStyleChunk odd = NewStyle(QString::fromUtf8("Öl & \"Wasser\" – café 中"));
        odd.Background = QStringLiteral("backgrnd\\Blue Tile.JPG");
        odd.BgColor = 0x004080FF;
        odd.VLinkColor = qint32(0x8000000F);
        list.push_back(odd);
        // Equal names and an empty name are legal: the list must come back with both twins, in
        // order, and nothing merged or dropped.
        list.push_back(NewStyle("Twin"));
        list.push_back(NewStyle("Twin"));
        list.push_back(NewStyle(""));
        const TStylesRead read = DecodeStyles(EncodeStyles(list));
        QCOMPARE(read.Problem, QString());
        QCOMPARE(read.Styles, list);
        // Text bytes as held, the character Windows-1252 lacks as a reference.
        QVERIFY(
            EncodeStyles(list).contains(QByteArray("\xD6l & \"Wasser\" \x96 caf\xE9 &#20013;")));
    }

    // Texts read from a file are written back byte for byte, whatever bytes they hold.
    void anyBytesKept_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The counter is an int because a char could never reach 256 and the loop would not end.
        QByteArray every;
        for (int b = 0; b < 256; ++b)
            every.append(char(b));
        QTest::newRow("every byte") << every;
        // These look like the references the encoder writes, but came from a file as plain bytes.
        // Turning &#65; into "A" would change the file on the next save. 55296 is the first
        // surrogate and 1114112 is one past the last Unicode code point, so neither is a
        // character.
        QTest::newRow("reference-like texts")
            << QByteArray("&#20013; &#65; &#0233; &#55296; &#1114112; &#12345678; &#;&#x41;&");
        // Windows-1252 assigns no character to these five bytes, so a strict decoder would lose
        // them.
        QTest::newRow("undefined code page bytes") << QByteArray("\x81\x8D\x8F\x90\x9D");
    }
    void anyBytesKept()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        AppDir = dir.path();
        // The text serves as a name, as a background and behind other letters, so it is tested
        // both alone and inside a longer text.
        const QByteArray bytes = int32(2) + entry(text, text) + entry("Twin " + text);
        QVERIFY(writeBytes(dir.path() + "/Styles.data", bytes));
        QCOMPARE(LoadStyles(), QString());
        QCOMPARE(StyleList.size(), size_t(2));
        // Saves what was just loaded, so the comparison below covers the full path from file to
        // StyleList and back.
        QVERIFY(WriteStylesFile(StyleList));
        QCOMPARE(TestEnv::readFile(dir.path() + "/Styles.data"), bytes);
    }

    void damaged_data()
    {
        // "kept" is the number of Styles that survive, and "warned" tells whether Problem must
        // hold a message.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("warned");
        const QByteArray two = entry("A") + entry("B");
        // The count decides, not the bytes behind it: with a count of 0 the entry that follows is
        // ignored without a warning.
        QTest::newRow("count 0") << int32(0) + entry("A") << 0 << false;
        QTest::newRow("count negative") << int32(-3) + entry("A") << 0 << true;
        QTest::newRow("count -1") << int32(-1) << 0 << true;
        QTest::newRow("trailing bytes ignored") << int32(1) + entry("A") + "junk" << 1 << false;
        // A file with no bytes is a quiet empty list, but one that ends inside the count is
        // damaged.
        QTest::newRow("no bytes") << QByteArray() << 0 << false;
        QTest::newRow("short count") << QByteArray("\x01\x00", 2) << 0 << true;
        // The count cannot be trusted for reserving memory. Reading goes on until the bytes run
        // out, and both whole entries are kept.
        QTest::newRow("count too big") << int32(0x7FFFFFFF) + two << 2 << true;
        // Three bytes are missing from the last colour of "B". A partly read Style is dropped, not
        // filled up with defaults.
        QTest::newRow("cut in an entry") << int32(2) + two.left(two.size() - 3) << 1 << true;
        // A prefix of 1000 announces 1001 bytes, but a single one follows.
        QTest::newRow("length past end") << int32(2) + entry("A") + int32(1000) + "B" << 1 << true;
        // Adding one to this prefix would overflow a signed 32-bit number, so the length must be
        // checked before it is used.
        QTest::newRow("huge length") << int32(1) + int32(0x7FFFFFFF) << 0 << true;
        // mid(4) cuts off B's own prefix so that -5 takes its place. Only -1, the empty text, is a
        // legal negative prefix.
        QTest::newRow("length below -1")
            << int32(2) + entry("A") + int32(-5) + entry("B").mid(4) << 1 << true;
        // Reading ends at the first bad entry: "C" is whole, yet it is not kept because it comes
        // after the damage.
        QTest::newRow("bad colour")
            << int32(3) + entry("A") + entry("B", "", "clSky") + entry("C") << 1 << true;
    }
    void damaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kept);
        QFETCH(bool, warned);
        const TStylesRead read = DecodeStyles(bytes);
        QCOMPARE(int(read.Styles.size()), kept);
        QCOMPARE(!read.Problem.isEmpty(), warned);
        if (kept > 0)
            QCOMPARE(read.Styles[0].Name, QString("A"));
    }

    // --- The file in the program folder ------------------------------------------------------
    void loadAndWriteFile()
    {
        QTemporaryDir dir;
        AppDir = dir.path();
        // No file: an empty list, no message.
        StyleList.push_back(NewStyle("old"));
        // The "old" entry added above must vanish: a missing file empties StyleList instead of
        // leaving the former Styles in it.
        QCOMPARE(ReloadStyles(), QString());
        QVERIFY(StyleList.empty());

        const TStyleList list = {NewStyle("One"), NewStyle("Two")};
        const TResult written = WriteStylesFile(list);
        QVERIFY2(written, qPrintable(written.Problem()));
        QCOMPARE(ReloadStyles(), QString());
        QCOMPARE(StyleList, list);
        QFile f(dir.path() + "/Styles.data");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is exactly the encoder's output, with nothing added before or after it.
        QCOMPARE(f.readAll(), EncodeStyles(list));
        f.close();

        // A damaged file: the Styles before the damage, one warning.
        QVERIFY(writeBytes(dir.path() + "/Styles.data",
                           int32(2) + entry("One") + entry("Two", "", "bad")));
        // StyleList still holds "One" and "Two" from the step before, so a size of one shows that
        // the load replaced it.
        const QString problem = LoadStyles();
        QVERIFY(!problem.isEmpty());
        QCOMPARE(StyleList.size(), size_t(1));
        QCOMPARE(StyleList[0].Name, QString("One"));
    }

    void failedWriteIsReportedAndLosesNothing()
    {
        QTemporaryDir dir;
        AppDir = dir.path();
        QVERIFY(WriteStylesFile({NewStyle("Kept")}));
        // The expected bytes of the old file, 71 in all. The full-disk case below uses them both
        // as the size limit and as the final comparison.
        const QByteArray before = EncodeStyles({NewStyle("Kept")});
        // A folder stands where the file's replacement would be renamed to.
        QVERIFY(QFile::remove(dir.path() + "/Styles.data"));
        // The folder is given content, so it cannot be swept away as an empty one, and "inside"
        // later shows that the failed write left it alone.
        QVERIFY(QDir().mkpath(dir.path() + "/Styles.data/inside"));
        QString error;
        {
            const TResult written = WriteStylesFile({NewStyle("New")});
            QVERIFY(!written);
            // The message is copied out because the result lives only in this block.
            error = written.Problem();
        }
        QVERIFY(error.contains("Styles.data"));
        QVERIFY(QFileInfo(dir.path() + "/Styles.data/inside").isDir());

        // A folder that cannot be made at all.
        QVERIFY(writeBytes(dir.path() + "/plain", "x"));
        // "plain" is a file, so no folder can be made below it, whatever rights the test runs
        // with.
        AppDir = dir.path() + "/plain/sub";
        // Cleared so that the message of the previous case cannot satisfy the check that follows.
        error.clear();
        {
            const TResult written = WriteStylesFile({NewStyle("New")});
            QVERIFY(!written);
            error = written.Problem();
        }
        QVERIFY(!error.isEmpty());

        // A full disk: the old list stays whole.
        AppDir = dir.path();
        // The folder from the first case still blocks the file's name and has to go before a
        // normal write can succeed.
        QVERIFY(QDir(dir.path() + "/Styles.data").removeRecursively());
        QVERIFY(WriteStylesFile({NewStyle("Kept")}));
        QCOMPARE(TestEnv::readFile(dir.path() + "/Styles.data"), before);
        TStyleList many;
        // Fifty Styles take 3544 bytes, far above the limit of 71, so the write must break off
        // partway.
        for (int i = 0; i < 50; ++i)
            many.push_back(NewStyle(QString("Style %1").arg(i)));
        error.clear();
        {
            TestEnv::FileSizeLimit limit(rlim_t(before.size()));
            const TResult written = WriteStylesFile(many);
            QVERIFY(!written);
            error = written.Problem();
        }
        QVERIFY(!error.isEmpty());
        // Comparing all bytes shows that the old file was neither shortened nor partly overwritten
        // by the failed attempt.
        QCOMPARE(TestEnv::readFile(dir.path() + "/Styles.data"), before);
    }

    // --- Body tag ----------------------------------------------------------------------------
    void bodyTag_data()
    {
        QTest::addColumn<QString>("background");
        QTest::addColumn<quint32>("bgColor");
        QTest::addColumn<QString>("expected");
        // The stored path has backslashes and mixed case, while the tag gets forward slashes and
        // lower case.
        QTest::newRow("background lower case, slashes")
            << "backgrnd\\Blue Tile.JPG" << 0x00C0C0C0u
            << "<BODY BACKGROUND=\"backgrnd/blue tile.jpg\" BGCOLOR=\"#C0C0C0\" TEXT=\"#000000\" "
               "LINK=\"#0000FF\" ALINK=\"#FF0000\" VLINK=\"#FF00FF\">\r\n";
        // An empty background leaves out the whole attribute. The colour turns round on its way
        // into the tag: 0x004080FF has red FF, green 80 and blue 40, giving #FF8040.
        QTest::newRow("no background")
            << "" << 0x004080FFu
            << "<BODY BGCOLOR=\"#FF8040\" TEXT=\"#000000\" LINK=\"#0000FF\" ALINK=\"#FF0000\" "
               "VLINK=\"#FF00FF\">\r\n";
        // A system colour is written as its usual colour (button face: silver).
        QTest::newRow("system colour")
            << "" << 0x8000000Fu
            << "<BODY BGCOLOR=\"#C0C0C0\" TEXT=\"#000000\" LINK=\"#0000FF\" ALINK=\"#FF0000\" "
               "VLINK=\"#FF00FF\">\r\n";
        // An unescaped quote would end the attribute value early, and the rest of the file name
        // would be read as a new attribute.
        QTest::newRow("quote in background")
            << "backgrnd\\a\" onload=\"x.gif" << 0x00C0C0C0u
            << "<BODY BACKGROUND=\"backgrnd/a&quot; onload=&quot;x.gif\" BGCOLOR=\"#C0C0C0\" "
               "TEXT=\"#000000\" LINK=\"#0000FF\" ALINK=\"#FF0000\" VLINK=\"#FF00FF\">\r\n";
    }
    void bodyTag()
    {
        QFETCH(QString, background);
        QFETCH(quint32, bgColor);
        QFETCH(QString, expected);
        TStyleChunk s = NewStyle("S");
        s.Background = background;
        s.BgColor = qint32(bgColor);
        QCOMPARE(BodyTagForStyle(s), expected);
        QCOMPARE(s.Background, background);  // the Style keeps its stored form
    }

    // --- Shipped Styles ------------------------------------------------------------------------
    void shippedStyles()
    {
        const QByteArray wanted = EncodeStyles(ShippedStyles());
        // After a change to ShippedStyles(), one run with this variable set rewrites the shipped
        // file. Without it the comparison below fails until the two agree again.
        if (qEnvironmentVariableIsSet("TV_WRITE_SHIPPED_STYLES"))
            QVERIFY(writeBytes(shippedFile(), wanted));
        QFile f(shippedFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes, wanted);
        const TStylesRead read = DecodeStyles(bytes);
        QCOMPARE(read.Problem, QString());
        QVERIFY(read.Styles.size() >= 6);
        int pictures = 0;
        for (const TStyleChunk &s : read.Styles) {
            if (s.Background.isEmpty())
                continue;
            ++pictures;
            // The body tag writes the path in lower case, so a picture stored with capitals would
            // not be found on a case-sensitive file system.
            QCOMPARE(s.Background, s.Background.toLower());
            const QString path = QStringLiteral(TV_SOURCE_DIR "/resources/data/HTMLFiles/")
                + NativePath(s.Background);
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
            // A file can exist and still not be a picture: QImage is null when it cannot decode
            // the content.
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
        }
        QVERIFY(pictures >= 6);
    }

    void seededIntoProgramFolder()
    {
        TestEnv::resetUserData();
        QCOMPARE(ReloadStyles(), QString());
        // After the reset the list must come from the shipped file, with no step in between that a
        // user would have to take. The loop then checks that the pictures have arrived in HtmlDir
        // as well.
        QCOMPARE(StyleList, ShippedStyles());
        for (const TStyleChunk &s : StyleList)
            if (!s.Background.isEmpty())
                QVERIFY(QFileInfo(NativePath(JoinPath(HtmlDir, s.Background))).isFile());
    }

    // --- The styles bar of the main window -------------------------------------------------
    // The chosen entry's tag replaces the memo's first "<BODY" up to the next ">" (exact
    // case); "{tag}" stands for the tag of the shipped "Sea".
    void memoBodyTag_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("style");  // "" : entry 0
        QTest::addColumn<QString>("expected");
        // The tag is followed by a line break and an "x", so a replacement that takes too much or
        // too little shows up.
        const QString page = "<HTML>\r\n<BODY BGCOLOR=#FFFFFF>\r\nx";
        QTest::newRow("entry 0") << page << ""
                                 << "<HTML>\r\n<BODY>\r\nx";
        QTest::newRow("shipped Style") << page << "Sea"
                                       << "<HTML>\r\n{tag}\r\nx";
        QTest::newRow("no body") << "<HTML>\r\n<P>x</P>"
                                 << "Sea"
                                 << "<HTML>\r\n<P>x</P>";
        // Only the first tag is replaced, and the second stays even though it is written the same
        // way.
        QTest::newRow("two body tags") << "<BODY TEXT=#000000>\r\n<BODY BGCOLOR=#FFFFFF>\r\nx"
                                       << ""
                                       << "<BODY>\r\n<BODY BGCOLOR=#FFFFFF>\r\nx";
        QTest::newRow("lower case stays") << "<html>\r\n<body bgcolor=#FFFFFF>\r\nx"
                                          << "Sea"
                                          << "<html>\r\n<body bgcolor=#FFFFFF>\r\nx";
        // Without a ">" there is no end to replace up to, so the memo stays as it is.
        QTest::newRow("tag not closed") << "<HTML>\r\n<BODY BGCOLOR=#FFFFFF"
                                        << ""
                                        << "<HTML>\r\n<BODY BGCOLOR=#FFFFFF";
    }
    void memoBodyTag()
    {
        QFETCH(QString, memo);
        QFETCH(QString, style);
        QFETCH(QString, expected);
        TestEnv::resetUserData();
        TfrmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(StyleList, ShippedStyles());
        main.ShowRedPill(TScreen::Preview);
        main.Preview->SetMemoText(memo);
        // Confirms that the memo returns the text with its line breaks unchanged, so a later
        // difference can only come from AddBodyDef().
        QCOMPARE(main.Preview->MemoText(), memo);
        main.SelectStyleByName(style.isEmpty() ? main.NoneStyleName : style);
        QCOMPARE(main.SelectedStyleName(), style.isEmpty() ? main.NoneStyleName : style);
        // Selecting by name moves only the list, so this separate call is what rewrites the memo.
        main.Preview->AddBodyDef();
        QString tag = main.Preview->BuildBodyWithStyle(ShippedStyles()[0]);
        QVERIFY(tag.endsWith("\r\n"));
        // The built tag ends with a line break, but the memo keeps the break that already follows
        // its ">". Leaving these two characters on would expect an extra empty line.
        tag.chop(2);
        QCOMPARE(main.Preview->MemoText(), QString(expected).replace("{tag}", tag));
        // Both are globals that outlive the window, so they are reset for the next test.
        Modified = false;
        ChunkList.clear();
    }

    // On the Preview screen every shipped Style is in sight, in rows of 14 pixels, with no
    // scroll bar in the way.
    void shippedStylesAllInSight()
    {
        TestEnv::resetUserData();
        TfrmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.ShowRedPill(TScreen::Preview);
        QListWidget *list = main.findChild<QListWidget *>("lstStyles");
        // Showing and layout pass through the event loop, so the check is repeated until it holds
        // or times out.
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->count(), int(StyleList.size()) + 1);
        // The eight shipped Styles plus the entry for no Style.
        QVERIFY(list->count() >= 9);
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        QSet<int> rows;
        for (int i = 0; i < list->count(); ++i) {
            const QRect r = list->visualItemRect(list->item(i));
            // The whole rectangle has to lie in the viewport, so an entry cut off at the edge
            // fails.
            QVERIFY2(list->viewport()->rect().contains(r), qPrintable(list->item(i)->text()));
            rows << r.top();
            QCOMPARE(r.top() % 14, 0);
        }
        // Two different top positions prove that the entries wrap, rather than stand in one long
        // line.
        QVERIFY(rows.size() >= 2);

        // More Styles than the list holds: the scroll bar reaches the rest.
        TStyleList many;
        for (int i = 0; i < 20; ++i)
            many.push_back(NewStyle(QString("Style %1").arg(i)));
        QVERIFY(WriteStylesFile(many));
        ReloadStyles();
        // The list is filled from StyleList, so the reload has to come first.
        main.Preview->ShowStyles();
        QTRY_VERIFY(list->horizontalScrollBar()->isVisible());
        // Entry 0 stands for no Style, so index 20 is the last of the twenty new ones.
        list->scrollToItem(list->item(20));
        QTRY_VERIFY(list->viewport()->rect().intersects(list->visualItemRect(list->item(20))));
        Modified = false;
        ChunkList.clear();
    }

    void stylesBarRewritesBodyTag()
    {
        TestEnv::resetUserData();
        // "Sea" and "sea" differ only in letter case, which the selection by name further down
        // relies on.
        QVERIFY(WriteStylesFile({NewStyle("Sea"), NewStyle("Sand"), NewStyle("sea")}));
        TfrmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        ReloadStyles();
        main.Preview->ShowStyles();
        QListWidget *list = main.findChild<QListWidget *>("lstStyles");
        QVERIFY(list);
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->item(0)->text(), main.NoneStyleName);
        QCOMPARE(list->item(2)->text(), QString("Sand"));
        // A freshly filled list has no current row, and that counts as no Style chosen.
        QCOMPARE(list->currentRow(), -1);
        QCOMPARE(main.SelectedStyleName(), main.NoneStyleName);

        auto *memo = main.findChild<QPlainTextEdit *>("memHTML");
        QVERIFY(memo);
        // A page built from blocks, on the Preview screen.
        ChunkList.clear();
        auto block = TWebChunk::ofKind(TBlockKind::Para);
        block->Para->Text = "Hello";
        // The list takes over the block, so its text has to be set before the move.
        ChunkList.push_back(std::move(block));
        PageTitle = "My Page";
        main.ShowRedPill(TScreen::Preview);
        QTRY_VERIFY(list->isVisible());
        main.Preview->SetMemoFromBlocks(BuildPageHTML(false, nullptr, false));
        // Gives the line with the body tag, or a text such as "2 body tags" when there is not
        // exactly one, so a failed comparison shows what went wrong.
        const auto bodyLine = [memo] {
            const QStringList lines = memo->toPlainText().split('\n');
            QStringList body = lines.filter("<BODY");
            return body.size() == 1 ? body[0].trimmed() : QString("%1 body tags").arg(body.size());
        };
        QCOMPARE(bodyLine(), QString("<BODY>"));
        // Cleared so that the check after the click shows that the click itself marked the page as
        // changed.
        Modified = false;

        // The user clicks "Sand".
        const QRect r = list->visualItemRect(list->item(2));
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(list->currentRow(), 2);
        QCOMPARE(bodyLine(),
                 QString("<BODY BGCOLOR=\"#C0C0C0\" TEXT=\"#000000\" LINK=\"#0000FF\" "
                         "ALINK=\"#FF0000\" VLINK=\"#FF00FF\">"));
        QVERIFY(memo->toPlainText().contains("Hello"));
        QVERIFY(Modified);
        QVERIFY(list->isEnabled());

        // Entry 0 puts back the bare tag.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        QCOMPARE(bodyLine(), QString("<BODY>"));

        // While a page is loading a click changes nothing.
        {
            // The flag is set by hand to imitate a page being loaded, and taken back at once
            // because the later steps need a list that responds.
            LoadingBlock = true;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(1)).center());
            LoadingBlock = false;
        }
        QCOMPARE(bodyLine(), QString("<BODY>"));

        // Selecting by name: any letter case, the first of two, no memo change.
        main.SelectStyleByName("SEA");
        // Row 1 is "Sea" and row 3 is "sea": both match, and the first one wins.
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(bodyLine(), QString("<BODY>"));
        main.SelectStyleByName("[NONE]");
        QCOMPARE(list->currentRow(), 0);
        main.SelectStyleByName("missing");
        QCOMPARE(list->currentRow(), 0);

        // Edit Styles (the wizard closed at once) after the chosen Style was renamed in the
        // file: entry 0, "<BODY>", and the page that lost its Style is marked changed.
        int wizards = 0;
        // Stands in for modal dialogs, which would otherwise wait for a user. It counts the Style
        // wizards and answers each dialog as if it had been cancelled. It refers to a local
        // counter, so it must not outlive this function.
        Dialogs::setModalHook([&wizards](QDialog *Form) {
            if (qobject_cast<TfrmStyleWiz *>(Form))
                ++wizards;
            return int(QDialog::Rejected);
        });
        main.SelectStyleByName("Sand");
        main.Preview->AddBodyDef();
        QVERIFY(bodyLine().startsWith("<BODY BGCOLOR"));
        // The file changes while the list in memory still has "Sand", as if the wizard had renamed
        // it. The button's handler has to read the file again to notice.
        QVERIFY(WriteStylesFile({NewStyle("Sea"), NewStyle("Dune")}));
        Modified = false;
        QTest::mouseClick(main.findChild<QPushButton *>("btnEditStyle"), Qt::LeftButton);
        QCOMPARE(wizards, 1);
        // The entry for no Style, "Sea" and "Dune".
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(bodyLine(), QString("<BODY>"));
        QVERIFY(Modified);
        Modified = false;
        // A Style kept under its name stays chosen.
        main.SelectStyleByName("sea");
        QTest::mouseClick(main.findChild<QPushButton *>("btnEditStyle"), Qt::LeftButton);
        // "Sea" is still in the file, so the row survives the reload and the page is not marked as
        // changed.
        QCOMPARE(list->currentRow(), 1);
        // The Style comes back with its stored spelling, although it was asked for as "sea".
        QCOMPARE(main.Preview->SelectedStyle()->Name, QString("Sea"));
        QCOMPARE(wizards, 2);
        QVERIFY(!Modified);
        TestEnv::restoreDialogHooks();
        ChunkList.clear();
    }
};

TV_TEST_MAIN(TestStyles)
#include "tst_styles.moc"
