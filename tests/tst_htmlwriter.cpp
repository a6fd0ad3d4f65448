// The page HTML writer: fragments of every kind, the whole page, and export mode's copies.

#include <QtTest>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "tests/EngineEnv.h"
#include "engine/Velmora.h"
#include "engine/VelmoraHtml.h"
#include "engine/VelmoraStyles.h"
#include "engine/uUtils.h"

namespace {

using ChunkMaker = std::function<std::unique_ptr<TWebChunk>()>;

using TestEnv::email;
using TestEnv::heading;
using TestEnv::image;
using TestEnv::line;
using TestEnv::link;
using TestEnv::para;

// Picks the fragment function by the stored Kind and lets it fill c.HTML. There is no default
// branch, so None and any value outside the listed kinds leave c.HTML as it was. A new block kind
// needs a case here, or its rows would compare the old text.
void makeFragment(TWebChunk &c)
{
    switch (c.Kind) {
    case TBlockKind::Para:
        ParaHTML(c);
        break;
    case TBlockKind::Link:
        LinkHTML(c);
        break;
    case TBlockKind::Image:
        ImageHTML(c);
        break;
    case TBlockKind::Heading:
        HeadingHTML(c);
        break;
    case TBlockKind::Email:
        EmailHTML(c);
        break;
    case TBlockKind::Line:
        LineHTML(c);
        break;
    case TBlockKind::None:
        break;
    }
}

// A QString rather than a char literal, so that chains such as " <A HREF=" + Q + "news.html" turn
// into QString concatenation from the first plus on.
const QString Q = QStringLiteral("\"");
// The page start that the whole-page tests expect. The title "My Page" has to match what init()
// puts into PageTitle, so change the two together.
const QString Head = QStringLiteral(
    "<HTML>\r\n<HEAD>\r\n<TITLE>My Page</TITLE>\r\n"
    "<META NAME=\"Generator\" CONTENT=\"Tarvik Velmora V1.0 (Win95)\">\r\n"
    "<META NAME=\"Description\" CONTENT=\"Tarvik Velmora Document\">\r\n</HEAD>\r\n");

// A file that cannot be opened gives "<missing>", so a failed comparison tells an absent copy from
// an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, because QFile does not make them. QVERIFY returns from this
// helper only: on a failed open the test is marked failed, but the calling slot runs on. The file
// is closed when f goes out of scope, so the bytes are on disk before an export reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// Needed for addColumn<ChunkMaker> and QFETCH, which carry the value in a QVariant. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ChunkMaker)

class TestHtmlWriter : public QObject {
    Q_OBJECT

    QString savedHtmlDir;

private slots:
    // Qt Test calls this before each test function, and before each data row of one. The page
    // state is global, so each run starts with no blocks and a known title.
    void init()
    {
        ChunkList.clear();
        PageTitle = QStringLiteral("My Page");
        savedHtmlDir = HtmlDir;
    }
    // Also runs after a failed check. The export tests point HtmlDir into a temporary folder that
    // is deleted when the slot returns, so the old value must come back here.
    void cleanup()
    {
        ChunkList.clear();
        HtmlDir = savedHtmlDir;
    }

    // Each row holds a function that makes the block, not the block itself: blocks are owned by
    // unique_ptr, which cannot be copied into a test table. The last argument of para, link, image
    // and email is the break flag, where 1 asks for a closing <BR>.
    void fragments_data()
    {
        QTest::addColumn<ChunkMaker>("make");
        QTest::addColumn<QString>("expected");
        // Worked examples.
        QTest::newRow("para plain")
            << ChunkMaker([] { return para("Hello", TAlign::None, 0); }) << QString("Hello");
        // Two different breaks meet here: the line end inside the text becomes <BR> plus CR LF,
        // while the break flag adds its <BR> after the closing </P>.
        QTest::newRow("para centred two lines")
            << ChunkMaker([] { return para("One\r\nTwo", TAlign::Center, 1); })
            << QString("<P ALIGN=Center>\r\nOne<BR>\r\nTwo</P>\r\n<BR>\r\n");
        // The blanks on both sides of the anchor are written even when the texts before and after
        // it are empty.
        QTest::newRow("link bare")
            << ChunkMaker([] { return link("", "news.html", "News", "", TAlign::None, 0); })
            << " <A HREF=" + Q + "news.html" + Q + ">News</A> \r\n";
        // An aligned link is wrapped in a DIV, and the break comes after the DIV's own line end.
        QTest::newRow("link right")
            << ChunkMaker([] { return link("See", "a.html", "this", "page.", TAlign::Right, 1); })
            << "<DIV ALIGN=Right>\r\nSee <A HREF=" + Q + "a.html" + Q
                + ">this</A> page.\r\n</DIV>\r\n<BR>\r\n";
        QTest::newRow("image left") << ChunkMaker([] {
            return image("graphics\\sun.jpg", "40", "60", "Sun", "http://", TAlign::Left, 0);
        })
                                    << "<IMG SRC=" + Q + "graphics/sun.jpg" + Q
                + " HEIGHT=40 WIDTH=60 ALIGN=Left ALT=" + Q + "Sun" + Q + ">\r\n";
        // Centring uses a CENTER element around the anchor, where Left and Right use an ALIGN
        // attribute on the IMG tag. Empty sizes and an empty ALT text leave their attributes out
        // altogether.
        QTest::newRow("image centred link")
            << ChunkMaker([] {
                   return image("graphics\\sun.jpg", "", "", "", "home.html", TAlign::Center, 1);
               })
            << "<CENTER>\r\n<A HREF=" + Q + "home.html" + Q + ">\r\n<IMG SRC=" + Q
                + "graphics/sun.jpg" + Q + ">\r\n</A>\r\n</CENTER>\r\n<BR>\r\n";
        QTest::newRow("heading centred")
            << ChunkMaker([] { return heading("2 (Larger)", "Welcome", TAlign::Center); })
            << QString("<H2 ALIGN=Center>Welcome</H2>\r\n");
        // The flag that gives a paragraph its <BR> has no effect on a heading.
        QTest::newRow("heading break unused")
            << ChunkMaker([] { return heading("1 (Largest)", "Hi", TAlign::None, 1); })
            << QString("<H1>Hi</H1>\r\n");
        // Unlike a link, an aligned email block ends right after </DIV>, with no CR LF.
        QTest::newRow("email centred") << ChunkMaker(
            [] { return email("Write to", "info", "us", "today", TAlign::Center, 0); })
                                       << "<DIV ALIGN=Center>\r\nWrite to <A HREF=" + Q
                + "mailto:info" + Q + ">us</A> today\r\n</DIV>";
        QTest::newRow("line full")
            << ChunkMaker([] { return line("", "6 (Thickest)"); }) << QString("<HR SIZE=6>\r\n");
        // The width is stored as a bare number and the per cent sign is added on writing: "50"
        // gives WIDTH=50%.
        QTest::newRow("line half") << ChunkMaker([] { return line("50", "2 (Thinner)"); })
                                   << QString("<HR WIDTH=50% SIZE=2>\r\n");
        // Edge cases.
        QTest::newRow("image right, empty link")
            << ChunkMaker([] { return image("a.gif", "", "", "", "", TAlign::Right, 0); })
            << "<IMG SRC=" + Q + "a.gif" + Q + " ALIGN=Right>\r\n";
        // Since no line end follows </DIV> in an email block, the <BR> joins it on the same line.
        QTest::newRow("email aligned with break")
            << ChunkMaker([] { return email("", "a@b.c", "me", "", TAlign::Left, 1); })
            << "<DIV ALIGN=Left>\r\n <A HREF=" + Q + "mailto:a@b.c" + Q
                + ">me</A> \r\n</DIV><BR>\r\n";
        QTest::newRow("line thinnest")
            << ChunkMaker([] { return line("", "1 (Thinnest)"); }) << QString("<HR SIZE=1>\r\n");
        // A stored alignment that names none (a document may hold one) opens the tag
        // without a word.
        QTest::newRow("para, alignment 7") << ChunkMaker([] { return para("Hi", TAlign(7), 0); })
                                           << QString("<P ALIGN=>\r\nHi</P>\r\n");
        // Only the centre value selects the CENTER element, so an unknown alignment takes the
        // attribute form with an empty word.
        QTest::newRow("image, alignment 7")
            << ChunkMaker([] { return image("a.gif", "", "", "", "", TAlign(7), 0); })
            << "<IMG SRC=" + Q + "a.gif" + Q + " ALIGN=>\r\n";
        QTest::newRow("link, alignment 7")
            << ChunkMaker([] { return link("", "a.html", "A", "", TAlign(7), 0); })
            << "<DIV ALIGN=>\r\n <A HREF=" + Q + "a.html" + Q + ">A</A> \r\n</DIV>\r\n";
        // Visible text is written as typed.
        QTest::newRow("para text as typed")
            << ChunkMaker([] { return para("Say \"hi\" <b>&amp;", TAlign::None, 0); })
            << QString("Say \"hi\" <b>&amp;");
        // Attribute values cannot leave their quotes.
        QTest::newRow("link url quote")
            << ChunkMaker([] { return link("", "a\" onclick=\"x", "N\"o", "", TAlign::None, 0); })
            << " <A HREF=" + Q + "a&quot; onclick=&quot;x" + Q + ">N\"o</A> \r\n";
        // Quotes become &quot; in all three attributes: HREF, SRC and ALT. The visible link text
        // of the row above keeps its quote, as it stands outside any attribute.
        QTest::newRow("image quotes") << ChunkMaker(
            [] { return image("graphics\\a\"b.jpg", "", "", "x\"y", "h\"l", TAlign::None, 0); })
                                      << "<A HREF=" + Q + "h&quot;l" + Q + ">\r\n<IMG SRC=" + Q
                + "graphics/a&quot;b.jpg" + Q + " ALT=" + Q + "x&quot;y" + Q + ">\r\n</A>\r\n";
        QTest::newRow("email quote")
            << ChunkMaker([] { return email("", "a\"@b", "me", "", TAlign::None, 0); })
            << " <A HREF=" + Q + "mailto:a&quot;@b" + Q + ">me</A> \r\n";
        // Sizes only as whole numbers.
        QTest::newRow("image sizes not numbers") << ChunkMaker([] {
            // Sizes are written without quotes, so a blank inside the value would start a new
            // attribute. "40 onload=x" is dropped whole rather than cut down to 40, and the sign
            // in "-5" rules that value out too.
            return image("a.gif", "40 onload=x", "-5", "", "http://", TAlign::None, 0);
        }) << "<IMG SRC=" + Q + "a.gif" + Q + ">\r\n";
        // Blanks around a number are trimmed, so " 40 " still counts as 40.
        QTest::newRow("image sizes with blanks") << ChunkMaker([] {
            return image("a.gif", " 40 ", "60", "", "http://", TAlign::None, 0);
        }) << "<IMG SRC=" + Q + "a.gif" + Q + " HEIGHT=40 WIDTH=60>\r\n";
        QTest::newRow("image sizes in per cent") << ChunkMaker([] {
            // A picture size may carry one per cent sign at its end, and the sign is kept in the
            // output.
            return image("a.gif", "50%", " 100% ", "", "http://", TAlign::None, 0);
        }) << "<IMG SRC=" + Q + "a.gif" + Q + " HEIGHT=50% WIDTH=100%>\r\n";
        QTest::newRow("image sizes with stray per cent") << ChunkMaker([] {
            // The sign needs digits directly before it: "%" has none, and "50 %" has a blank in
            // between.
            return image("a.gif", "%", "50 %", "", "http://", TAlign::None, 0);
        }) << "<IMG SRC=" + Q + "a.gif" + Q + ">\r\n";
        QTest::newRow("image sizes with two per cent") << ChunkMaker([] {
            return image("a.gif", "50%%", "%50", "", "http://", TAlign::None, 0);
        }) << "<IMG SRC=" + Q + "a.gif" + Q + ">\r\n";
        // A line's width takes digits only, unlike a picture's size. The writer adds the sign
        // itself, so "50%" is refused and the line gets no WIDTH.
        QTest::newRow("line width not a number")
            << ChunkMaker([] { return line("50%", "2 (Thinner)"); }) << QString("<HR SIZE=2>\r\n");
        // Level and size from the first entry of their lists when not 1-6.
        QTest::newRow("heading empty size")
            << ChunkMaker([] { return heading("", "T", TAlign::None); })
            << QString("<H1>T</H1>\r\n");
        // 7 is just past the highest level, so the heading falls back to level 1, the same as for
        // an empty size.
        QTest::newRow("heading size 7")
            << ChunkMaker([] { return heading("7", "T", TAlign::None); })
            << QString("<H1>T</H1>\r\n");
        // The fallback thickness is 6, not 1, because the list of thicknesses starts with the
        // thickest.
        QTest::newRow("line empty thickness")
            << ChunkMaker([] { return line("", ""); }) << QString("<HR SIZE=6>\r\n");
        QTest::newRow("line thickness x")
            << ChunkMaker([] { return line("", "x>"); }) << QString("<HR SIZE=6>\r\n");
    }
    void fragments()
    {
        QFETCH(ChunkMaker, make);
        QFETCH(QString, expected);
        auto chunk = make();
        // The old text shows that the writer replaces HTML: appending would give "staleHello" in
        // the first row, and a kind without a case would leave "stale".
        chunk->HTML = QStringLiteral("stale");
        makeFragment(*chunk);
        QCOMPARE(chunk->HTML, expected);
        // A second run gives the same text (the buffer is reused, not appended to).
        makeFragment(*chunk);
        QCOMPARE(chunk->HTML, expected);
    }

    void alignWords()
    {
        // None and an unknown value both give an empty word, so the word alone cannot tell them
        // apart. The writers do treat them differently: None writes no alignment at all, while 7
        // writes "<P ALIGN=>".
        QCOMPARE(AlignWord(TAlign::None), QString());
        QCOMPARE(AlignWord(TAlign::Left), QString("Left"));
        QCOMPARE(AlignWord(TAlign::Center), QString("Center"));
        QCOMPARE(AlignWord(TAlign::Right), QString("Right"));
        QCOMPARE(AlignWord(TAlign(4)), QString());  // a stored value that names no alignment
    }

    void wholePagePreview()
    {
        // The list order is the order on the page.
        ChunkList.push_back(heading("2 (Larger)", "Welcome", TAlign::Center));
        ChunkList.push_back(para("Hello", TAlign::None, 1));
        // The page adds CR LF after each fragment. The heading already ends in one, which gives
        // the empty line before "Hello".
        const QString body =
            QStringLiteral("<H2 ALIGN=Center>Welcome</H2>\r\n\r\nHello<BR>\r\n\r\n");
        // The arguments are export mode, the chosen Style or null, and whether to add the logo.
        QCOMPARE(BuildPageHTML(false, nullptr, false),
                 Head + "<BODY>\r\n" + body + "</BODY>\r\n</HTML>\r\n");
        // The fragments were stored in the blocks.
        QCOMPARE(ChunkList[0]->HTML, QString("<H2 ALIGN=Center>Welcome</H2>\r\n"));
        QCOMPARE(ChunkList[1]->HTML, QString("Hello<BR>\r\n"));

        // With the logo; a chosen Style changes nothing in preview mode.
        const TStyleChunk style = NewStyle("Sea");
        // The logo comes after the last block and just before </BODY>, centred by the page and not
        // by LogoLine() itself.
        QCOMPARE(BuildPageHTML(false, &style, true),
                 Head + "<BODY>\r\n" + body + "<CENTER>" + LogoLine()
                     + "</CENTER>\r\n</BODY>\r\n</HTML>\r\n");
    }

    // Pages whose fragments grow far beyond their texts (every line end and quote is
    // written longer): the page is the blocks' own fragments, each followed by CR LF.
    void pageIsItsFragments_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("repeat");
        // Six blocks reach each case of the switch once. The 4000 line ends are 8000 characters as
        // typed and 24000 as <BR> plus CR LF, and each quote in an attribute grows from one
        // character to six.
        QTest::newRow("one block of each kind, long texts") << 6 << 4000;
        QTest::newRow("many blocks, short texts") << 3000 << 3;
    }
    void pageIsItsFragments()
    {
        QFETCH(int, blocks);
        QFETCH(int, repeat);
        const QString breaks = QString("\r\n").repeated(repeat);
        const QString quotes = QString("\"").repeated(repeat);
        for (int i = 0; i < blocks; ++i) {
            switch (i % 6) {
            case 0:
                // In the long row the alignment varies between blocks of one kind: paragraphs
                // stand at 0, 6, 12 and so get 0, 2, 0, while links stand at 1, 7, 13 and get 1,
                // 3, 1.
                ChunkList.push_back(para(breaks, TAlign(i % 4), 1));
                break;
            case 1:
                ChunkList.push_back(link(breaks, quotes, "t", quotes, TAlign(i % 4), 1));
                break;
            case 2:
                ChunkList.push_back(
                    image(quotes + "\\x.jpg", "1", "2", quotes, quotes, TAlign::Center, 1));
                break;
            case 3:
                ChunkList.push_back(heading("3 (Large)", quotes, TAlign::Left));
                break;
            case 4:
                ChunkList.push_back(email(quotes, quotes, quotes, quotes, TAlign::Center, 1));
                break;
            default:
                ChunkList.push_back(line("50", "1 (Thinnest)"));
                break;
            }
        }
        // Must run before the loop below, as it fills each block's HTML, which the loop then
        // checks.
        const QString page = BuildPageHTML(false, nullptr, false);
        QString body;
        for (const auto &c : ChunkList) {
            // Copied first, because makeFragment overwrites the text it is compared with.
            const QString stored = c->HTML;
            makeFragment(*c);
            QCOMPARE(stored, c->HTML);
            body += c->HTML + "\r\n";
        }
        QCOMPARE(page, Head + "<BODY>\r\n" + body + "</BODY>\r\n</HTML>\r\n");
        // One <BR> for each line end in the text and one more for the break flag: 4001 in the
        // first row, 4 in the second.
        QCOMPARE(ChunkList[0]->HTML.count("<BR>\r\n"), repeat + 1);
        // The link holds the quotes twice, as address and as the text after it. Only the address
        // is escaped, so the count is repeat and not twice that.
        QCOMPARE(ChunkList[1]->HTML.count("&quot;"), repeat);
    }

    void emptyPageAndOddBlocks()
    {
        QCOMPARE(BuildPageHTML(false, nullptr, false), Head + "<BODY>\r\n</BODY>\r\n</HTML>\r\n");
        auto odd = std::make_unique<TWebChunk>();
        odd->Kind = TBlockKind(9);  // a kind no file may hold
        // No fragment function handles this kind, so the text already stored in the block goes
        // into the page unchanged, followed by the usual CR LF.
        odd->HTML = QStringLiteral("kept");
        ChunkList.push_back(std::move(odd));
        ChunkList.push_back(para("Hello", TAlign::None, 0));
        QCOMPARE(BuildPageHTML(false, nullptr, false),
                 Head + "<BODY>\r\nkept\r\nHello\r\n</BODY>\r\n</HTML>\r\n");
    }

    void logoLine()
    {
        QCOMPARE(LogoLine(),
                 "<BR><BR><A HREF=" + Q + MakerSiteAddress() + Q + "><IMG SRC=" + Q
                     + "graphics/button.gif" + Q + "></A>");
        QVERIFY(MakerSiteAddress().startsWith("http://"));
        // cleanup() does not restore this setting. The slot ends with "ERROR" stored, which gives
        // the default address again.
        QVERIFY(WriteSetting("General", "MakerSiteAddress", "http://www.example.org"));
        // The new address is compared only if the setting reads back as written.
        if (ReadSetting("General", "MakerSiteAddress") == "http://www.example.org")
            QCOMPARE(MakerSiteAddress(), QString("http://www.example.org"));
        // A value that would break the line's quotes is not used.
        QVERIFY(WriteSetting("General", "MakerSiteAddress", "http://x\"><script>"));
        QCOMPARE(MakerSiteAddress(), QString(DefaultMakerSiteAddress));
        // The word "ERROR" counts as no address, so the default is used.
        QVERIFY(WriteSetting("General", "MakerSiteAddress", "ERROR"));
        QCOMPARE(MakerSiteAddress(), QString(DefaultMakerSiteAddress));
    }

    void exportBodyTag()
    {
        ChunkList.push_back(para("Hello", TAlign::None, 0));
        TStyleChunk style = NewStyle("Sea");
        // The mixed case is deliberate: the expected tag has backgrnd/sea.jpg, so a background is
        // written in lower case with forward slashes. A picture's name keeps its case, as
        // exportCopies() shows with Sun.JPG.
        style.Background = QStringLiteral("backgrnd\\Sea.JPG");
        // The colours are those that NewStyle() gives; the test changes only the background.
        const QString tag = "<BODY BACKGROUND=" + Q + "backgrnd/sea.jpg" + Q + " BGCOLOR=" + Q
            + "#C0C0C0" + Q + " TEXT=" + Q + "#000000" + Q + " LINK=" + Q + "#0000FF" + Q
            + " ALINK=" + Q + "#FF0000" + Q + " VLINK=" + Q + "#FF00FF" + Q + ">\r\n";
        // The Style's tag and one more line break.
        QCOMPARE(BuildPageHTML(true, &style, false),
                 Head + tag + "\r\nHello\r\n</BODY>\r\n</HTML>\r\n");
        // "[None]" in export mode: the bare tag.
        QCOMPARE(BuildPageHTML(true, nullptr, false),
                 Head + "<BODY>\r\nHello\r\n</BODY>\r\n</HTML>\r\n");
    }

    void exportCopies()
    {
        // Two separate folders, source and target, so a file found under editor can only have come
        // from a copy. Both are deleted when the slot ends.
        QTemporaryDir app, editor;
        HtmlDir = JoinPath(app.path(), "HTMLFiles");
        const QString html = app.path() + "/HTMLFiles";
        writeFile(html + "/graphics/sun.jpg", "SUN");
        writeFile(html + "/graphics/button.gif", "LOGO");
        writeFile(html + "/backgrnd/sea.jpg", "SEA");
        // Lies beside HTMLFiles, not in it. Seen from HTMLFiles/graphics, the path
        // ..\..\outside.jpg used below leads exactly here, so the file is there to be copied if
        // such a path were followed.
        writeFile(app.path() + "/outside.jpg", "OUT");

        ChunkList.push_back(image("graphics\\sun.jpg", "", "", "", "http://", TAlign::None, 0));
        ChunkList.push_back(
            image("C:\\My Pictures\\Sun.JPG", "", "", "", "http://", TAlign::None, 0));
        // This block and the next one are passed over silently: they add no entry to Failures and
        // never cause the editor's folder to be asked for.
        ChunkList.push_back(image("", "", "", "", "http://", TAlign::None, 0));
        ChunkList.push_back(image("..\\..\\outside.jpg", "", "", "", "http://", TAlign::None, 0));
        TStyleChunk style = NewStyle("Sea");
        style.Background = QStringLiteral("backgrnd\\sea.jpg");

        int asked = 0;
        const std::function<TValueResult<QString>()> folder = [&]() -> TValueResult<QString> {
            // Counts the calls, so the test can tell how often the export asks for the folder.
            ++asked;
            return editor.path();
        };
        // The first argument turns on copying of pictures and background, the third adds the logo
        // and its copy. The page uses only the file name of C:\My Pictures\Sun.JPG, under
        // graphics.
        const auto exported = ExportPageHTML(true, &style, true, folder);
        // Ends the slot on a failed export, so Value() below is read only from a successful one.
        QVERIFY(exported);
        const QString e = editor.path() + "/HTMLFiles";
        QCOMPARE(readAll(e + "/graphics/sun.jpg"), QByteArray("SUN"));
        // From the graphics folder under its lower-case name, to the name the page uses.
        QCOMPARE(readAll(e + "/graphics/Sun.JPG"), QByteArray("SUN"));
        QCOMPARE(readAll(e + "/graphics/button.gif"), QByteArray("LOGO"));
        QCOMPARE(readAll(e + "/backgrnd/sea.jpg"), QByteArray("SEA"));
        // Nothing outside the editor's folder, nothing for the empty name, nothing missing.
        QVERIFY(!QFile::exists(editor.path() + "/outside.jpg"));
        // Checks the other possible outcome, a copy under the bare file name in graphics.
        QVERIFY(!QFile::exists(e + "/graphics/outside.jpg"));
        QVERIFY2(exported.Value().Failures.isEmpty(),
                 qPrintable(exported.Value().Failures.join('\n')));
        QCOMPARE(asked, 4);  // two pictures, the logo, the background: asked anew each time

        // Copies overwrite.
        writeFile(html + "/graphics/sun.jpg", "SUN2");
        QVERIFY(ExportPageHTML(true, &style, false, folder));
        QCOMPARE(readAll(e + "/graphics/sun.jpg"), QByteArray("SUN2"));

        // Without CopyFiles only the logo is copied.
        QFile::remove(e + "/graphics/button.gif");
        // The copies from the earlier exports have to go first, or the checks below would find
        // those old files.
        QFile::remove(e + "/graphics/sun.jpg");
        QFile::remove(e + "/backgrnd/sea.jpg");
        QVERIFY(ExportPageHTML(false, &style, true, folder));
        QVERIFY(QFile::exists(e + "/graphics/button.gif"));
        QVERIFY(!QFile::exists(e + "/graphics/sun.jpg"));
        QVERIFY(!QFile::exists(e + "/backgrnd/sea.jpg"));
        // Preview mode copies nothing and never asks the editor.
        asked = 0;
        BuildPageHTML(false, &style, true);
        QCOMPARE(asked, 0);
    }

    void exportRefusesAndReports()
    {
        QTemporaryDir app, editor;
        HtmlDir = JoinPath(app.path(), "HTMLFiles");
        writeFile(app.path() + "/HTMLFiles/graphics/sun.jpg", "SUN");
        // The Style's background ..\evil.jpg leads from HTMLFiles to this file. As it exists, the
        // failure expected below comes from the path leaving the folder and not from a missing
        // source.
        writeFile(app.path() + "/evil.jpg", "EVIL");
        // The target cannot be written: a folder stands where the file should go.
        QVERIFY(QDir().mkpath(editor.path() + "/HTMLFiles/graphics/sun.jpg"));
        ChunkList.push_back(image("graphics\\sun.jpg", "", "", "", "http://", TAlign::None, 0));
        TStyleChunk style = NewStyle("Evil");
        style.Background = QStringLiteral("..\\evil.jpg");
        const auto folder = [&]() -> TValueResult<QString> { return editor.path(); };
        const auto exported = ExportPageHTML(true, &style, false, folder);
        // A single copy that fails does not fail the export: the page is still built whole, and
        // the problems are listed in Failures.
        QVERIFY(exported);
        const QString page = exported.Value().Page;
        const QStringList failures = exported.Value().Failures;
        QVERIFY(page.endsWith("</HTML>\r\n"));
        QCOMPARE(failures.size(), 2);
        // Failures come in the order of copying, pictures before the background.
        QVERIFY(failures[0].contains("sun.jpg"));
        QVERIFY(failures[1].contains("evil.jpg"));
        QVERIFY(!QFile::exists(editor.path() + "/evil.jpg"));

        // An empty background copies nothing and reports nothing.
        style.Background.clear();
        // The blocked sun.jpg would otherwise be reported again and hide what the empty background
        // does.
        ChunkList.clear();
        const auto again = ExportPageHTML(true, &style, false, folder);
        QVERIFY(again);
        QVERIFY(again.Value().Failures.isEmpty());
    }

    void exportStopsWhenEditorCannotBeAsked()
    {
        QTemporaryDir app;
        HtmlDir = JoinPath(app.path(), "HTMLFiles");
        // The source has to exist, so that the copy gets as far as asking for the folder.
        writeFile(app.path() + "/HTMLFiles/graphics/a.jpg", "A");
        ChunkList.push_back(image("graphics\\a.jpg", "", "", "", "http://", TAlign::None, 0));
        // The second picture is what makes the count below meaningful: if the export went on after
        // the first failure, it would ask twice.
        ChunkList.push_back(image("graphics\\a.jpg", "", "", "", "http://", TAlign::None, 0));
        int asked = 0;
        // With no Style and no logo, the pictures are the only reason to ask for the folder.
        const auto exported = ExportPageHTML(true, nullptr, false, [&]() -> TValueResult<QString> {
            ++asked;
            return TResult::Failure("editor gone");
        });
        QVERIFY(!exported);
        // The callback's own message reaches the caller unchanged. Compare a failed single copy,
        // which only adds a line to Failures.
        QCOMPARE(exported.Problem(), QString("editor gone"));
        QCOMPARE(asked, 1);  // the copies stop at the first
    }

    // The editor's folder comes from the caller only: with none given, no copy goes anywhere.
    void exportStopsWithoutEditorFolder()
    {
        QTemporaryDir app;
        HtmlDir = JoinPath(app.path(), "HTMLFiles");
        writeFile(app.path() + "/HTMLFiles/graphics/a.jpg", "A");
        // At least one picture to copy is needed, as the folder matters only once there is
        // something to copy.
        ChunkList.push_back(image("graphics\\a.jpg", "", "", "", "http://", TAlign::None, 0));
        // The empty braces stand for a callback that holds no function. The export has to notice
        // this and return a failure, since calling an empty std::function throws.
        QVERIFY(!ExportPageHTML(true, nullptr, false, {}));
        // Without an export the page copies nothing at all.
        QVERIFY(BuildPageHTML(true, nullptr, false).endsWith("</HTML>\r\n"));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc file is included at the very end, where
// the class is already complete.
TV_ENGINE_TEST_MAIN(TestHtmlWriter)
#include "tst_htmlwriter.moc"
