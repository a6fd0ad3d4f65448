// The scan of a saved page for the local files that are uploaded with it.

#include <QtTest>

#include <QDir>
#include <QFile>

#include "TestEnv.h"
#include "engine/uResource.h"
#include "engine/uUtils.h"

namespace {
// The tests write pageFile() and then pass this name to CollectPageResources, so the base name "My
// Page" has to be the same in both. The folder in the path plays no part in where the test page is
// written; that is HtmlDir.
const QString Document = QStringLiteral("/home/someone/save/My Page.tkv");

QString pageFile() { return NativePath(JoinPath(HtmlDir, QStringLiteral("My Page.html"))); }

// Keeps the order of the global ResourceList, so a comparison with this list checks the order of
// the files as well as their names.
QStringList listedNames()
{
    QStringList names;
    for (const auto &r : ResourceList)
        names << r->Name;
    return names;
}
}  // namespace

// Each scan test writes one page to pageFile(), calls CollectPageResources and then looks at two
// results: the global ResourceList with the files to send, and the returned list of references
// that were left out. The list and the page file outlive a test function, so a test has to write
// its own page before it scans.
class TestResources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnv::resetUserData(); }

    void scan_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("names");
        // Counts the different references that were left out, not how often they occur.
        QTest::addColumn<int>("problems");

        QTest::newRow("same picture twice is listed once")
            << R"(<img src="graphics/sun.jpg"><p>x</p><img src="graphics/sun.jpg">)"
            << QStringList{"graphics/sun.jpg"} << 0;
        QTest::newRow("names differing in case are two files")
            << R"(<img src="graphics/Sun.jpg"><img src="graphics/sun.jpg">)"
            << QStringList{"graphics/Sun.jpg", "graphics/sun.jpg"} << 0;
        // A backslash becomes a slash, "./" and the doubled slash fall away, and "x/.." cancels
        // itself, so all three end as graphics/sun.jpg.
        QTest::newRow("one spelling of a file, however written")
            << R"(<img src="graphics\sun.jpg"><img src="./graphics//sun.jpg"><img src="x/../graphics/sun.jpg">)"
            << QStringList{"graphics/sun.jpg"} << 0;
        QTest::newRow("picture in a comment is not sent")
            << R"(<!-- <img src="graphics/a.gif"> --><img src="graphics/b.gif">)"
            << QStringList{"graphics/b.gif"} << 0;
        // A comment ends at the first "-->" after it opens. That removes a.gif and d.gif, while
        // the tags between and after the comments still count.
        QTest::newRow("several comments; text between them scanned")
            << R"(<!--<img src="a.gif">--><img src="b.gif"><!-- plain note --><img src="c.gif"><!-- <img src="d.gif"> -->x<img src="e.gif">)"
            << QStringList{"b.gif", "c.gif", "e.gif"} << 0;
        // Without a "-->" the opening mark is taken as ordinary text. Otherwise one forgotten end
        // mark would drop the rest of the page's pictures from the upload.
        QTest::newRow("unclosed comment hides nothing")
            << R"(<!-- <img src="graphics/a.gif"><img src="graphics/b.gif">)"
            << QStringList{"graphics/a.gif", "graphics/b.gif"} << 0;
        // bg.jpg comes first in the page but third in the list: the src references are collected
        // first, the backgrounds after them, each group in page order.
        QTest::newRow("attribute names in any case; src before background")
            << R"(<BODY BACKGROUND="backgrnd/bg.jpg"><IMG SRC="graphics/a.gif"><table background=backgrnd/t.gif><td><img Src='graphics/b.gif'>)"
            << QStringList{"graphics/a.gif", "graphics/b.gif", "backgrnd/bg.jpg", "backgrnd/t.gif"}
            << 0;
        // The last tag has a blank before a value without quotes; that value ends at the ">".
        QTest::newRow("blanks around = and single quotes")
            << "<img alt=\"sun\" src = 'graphics/a.gif' "
               "><img\r\nsrc\r\n=\r\n\"graphics/b.gif\"><img src= graphics/c.gif>"
            << QStringList{"graphics/a.gif", "graphics/b.gif", "graphics/c.gif"} << 0;
        // Blanks, tabs and line ends are trimmed at both ends of a value. Inside a name a tab is a
        // problem instead, as a later row shows.
        QTest::newRow("blanks inside the quotes")
            << "<img src=\" graphics/a.gif\t\"><img src=' graphics/b.gif\r\n'>"
            << QStringList{"graphics/a.gif", "graphics/b.gif"} << 0;
        QTest::newRow("a > inside a quoted value")
            << R"(<img alt="a > b" src="graphics/a.gif">)" << QStringList{"graphics/a.gif"} << 0;
        // These are passed over silently, with 0 problems, because they need no upload. The raw
        // string has the delimiter h since void(0)" contains the )" that would end a plain one.
        QTest::newRow("web addresses of any scheme and case")
            << R"h(<img src="http://x.org/a.gif"><img src="HTTP://X.ORG/b.gif"><img src="https://x.org/c.gif"><img src="ftp://x.org/d.gif"><img src="//cdn.x.org/e.gif"><img src="data:image/gif;base64,R0lGOD"><img src="Javascript:void(0)"><body background="mailto:me@x.org">)h"
            << QStringList{} << 0;
        // An empty reference is neither a file nor a problem.
        QTest::newRow("empty values and valueless attributes")
            << R"(<img src=""><img src=" "><img src><img src="graphics/a.gif">)"
            << QStringList{"graphics/a.gif"} << 0;
        QTest::newRow("links are not uploaded")
            << R"(<a href="graphics/big.jpg"><img src="graphics/small.jpg"></a>)"
            << QStringList{"graphics/small.jpg"} << 0;
        QTest::newRow("words in the text are no attributes")
            << R"(<p>Set the background= to src="x.gif" here</p><p background>background</p>)"
            << QStringList{} << 0;
        // srcset does not end in src, so w.gif is not taken, while datasrc and data-src are.
        QTest::newRow("whole attribute names, those ending in src among them")
            << R"(<img datasrc="graphics/x.gif" data-src="graphics/y.gif" srcset="graphics/w.gif" src="graphics/z.gif">)"
            << QStringList{"graphics/x.gif", "graphics/y.gif", "graphics/z.gif"} << 0;
        QTest::newRow("low-resolution first pictures, any case, in page order")
            << R"(<img LOWSRC="graphics/a-low.gif" SRC="graphics/a.gif"><img src="graphics/b.gif" lowsrc='graphics/b-low.gif'><body background="backgrnd/t.gif">)"
            << QStringList{"graphics/a-low.gif", "graphics/a.gif", "graphics/b.gif",
                           "graphics/b-low.gif", "backgrnd/t.gif"}
            << 0;
        // Both spellings of graphics/a.gif give one entry and the web address is skipped, which
        // leaves ../up.gif as the one problem. Unlike src, background has to be the whole
        // attribute name, so data-background does not count.
        QTest::newRow("names ending in src follow the rules of src")
            << R"(<img data-src="graphics/a.gif" src="./graphics/a.gif"><img lowsrc="http://x.org/l.gif" data-src="../up.gif"><img data-background="backgrnd/no.gif" srcx="graphics/no.gif">)"
            << QStringList{"graphics/a.gif"} << 1;
        QTest::newRow("a lazy picture in a comment is not sent")
            << R"(<!-- <img data-src="graphics/old.gif"> --><img data-src="graphics/new.gif">)"
            << QStringList{"graphics/new.gif"} << 0;
        // Parent folder, root path, drive path, server share and a path that climbs out make the
        // 5. In graphics/../../up.gif the first ".." cancels graphics and the second leaves the
        // page's folder.
        QTest::newRow("references outside the page's folder are left out")
            << R"(<img src="../secret.gif"><img src="/etc/passwd"><img src="C:\My Pictures\a.gif"><img src="\\server\share\b.gif"><img src="graphics/../../up.gif"><img src="graphics/ok.gif">)"
            << QStringList{"graphics/ok.gif"} << 5;
        // A file address has a scheme too, but it names a local file that will be missing from the
        // upload, so it is reported and not skipped like a web address.
        QTest::newRow("file addresses are left out")
            << R"(<img src="file:///C|/My Pictures/logo.gif"><img src="FILE:///home/me/a.gif">)"
            << QStringList{} << 2;
        QTest::newRow("the same outside reference is named once")
            << R"(<img src="../a.gif"><img src="../a.gif">)" << QStringList{} << 1;
        // The escape \x01 takes as many hex digits as follow; the dot after it ends it, so the
        // name holds the single character 1 before ".gif".
        QTest::newRow("control characters in a name")
            << "<img src=\"graphics/a\tb.gif\"><img src=\"graphics/c\x01.gif\">" << QStringList{}
            << 2;
        // The folder is called dot-blank, which is not the current folder. Trimming each part of
        // the path would wrongly turn this into a.gif.
        QTest::newRow("a folder named with a dot and a blank")
            << R"(<img src=". /a.gif">)" << QStringList{". /a.gif"} << 0;
        QTest::newRow("empty page") << "" << QStringList{} << 0;

        // Many files, each named again later in other spellings: listed once each, in the
        // order of their first reference.
        QString many;
        QStringList manyNames;
        for (int i = 0; i < 3000; ++i) {
            many += QStringLiteral("<img src=\"graphics/p%1.gif\">").arg(i);
            manyNames << QStringLiteral("graphics/p%1.gif").arg(i);
        }
        // Runs backwards so that the order of the repeats cannot pass for the order of the first
        // references. The 6000 tags add no file, and i % 7 gives x0.gif to x6.gif, hence 7
        // problems.
        for (int i = 2999; i >= 0; --i)
            many += QStringLiteral("<img src=\"./graphics\\p%1.gif\"><img src=\"../x%2.gif\">")
                        .arg(i)
                        .arg(i % 7);
        // Differs from p5.gif in case, so it is a new file and goes to the end, as entry 3001.
        many += R"(<img src="graphics/P5.gif">)";
        // The brackets make the last name join manyNames first; without them it would be streamed
        // into the row as a value of its own.
        QTest::newRow("many files, many repeats") << many << (manyNames << "graphics/P5.gif") << 7;
    }

    void scan()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, names);
        QFETCH(int, problems);

        QVERIFY(TestEnv::writeFile(pageFile(), html.toLatin1()));
        // Left-out references do not make the result a failure: Ok() stays true and Value()
        // carries their messages.
        const TValueResult<QStringList> r = CollectPageResources(Document);
        QVERIFY2(r.Ok(), qPrintable(r.Problem()));
        QCOMPARE(listedNames(), names);
        QCOMPARE(r.Value().size(), problems);
        for (const auto &res : ResourceList) {
            // Name keeps forward slashes for the page, LocalPath uses backslashes:
            // graphics/sun.jpg lies at graphics\sun.jpg under HtmlDir. The copy is needed because
            // replace() changes the string it is called on.
            QCOMPARE(res->LocalPath, JoinPath(HtmlDir, QString(res->Name).replace('/', '\\')));
            QCOMPARE(res->FileKind, QString("gif/jpg"));
            QVERIFY(res->Folder.isEmpty());
        }
    }

    void problemsNameTheReference()
    {
        const QByteArray html =
            R"(<img src="../secret.gif"><img src="file:///C|/My Pictures/logo.gif">)";
        QVERIFY(TestEnv::writeFile(pageFile(), html));
        const TValueResult<QStringList> r = CollectPageResources(Document);
        QVERIFY(r.Ok());
        const QStringList &problems = r.Value();
        QCOMPARE(problems.size(), 2);
        QVERIFY(problems[0].contains("../secret.gif"));
        // The messages follow the page order, and a file address is quoted as it was written.
        QVERIFY(problems[1].contains("file:///C|/My Pictures/logo.gif"));
        // The same message also gives the path the address stands for, with the bar turned into a
        // colon.
        QVERIFY(problems[1].contains("C:/My Pictures/logo.gif"));
    }

    void fileUrlToPath_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("path");
        QTest::newRow("drive with bar") << "file:///C|/My Pictures/logo.gif"
                                        << "C:\\My Pictures\\logo.gif";
        // Without a drive the leading slash stays, and the path still comes back with backslashes.
        QTest::newRow("root of this system") << "file:///home/me/a.gif"
                                             << "\\home\\me\\a.gif";
    }

    void fileUrlToPath()
    {
        QFETCH(QString, url);
        QFETCH(QString, path);
        QCOMPARE(FileURLToPath(url), path);
    }

    void eachCollectionStartsAfresh()
    {
        const QByteArray html = R"(<img src="graphics/a.gif"><img src="../b.gif">)";
        QVERIFY(TestEnv::writeFile(pageFile(), html));
        QVERIFY(CollectPageResources(Document).Ok());
        // ResourceList counts in size_t, and QCOMPARE wants the same type on both sides.
        QCOMPARE(ResourceList.size(), size_t(1));

        // An untitled document collects nothing and keeps what was found.
        const TValueResult<QStringList> kept = CollectPageResources(QString());
        QVERIFY(kept.Ok());
        QCOMPARE(listedNames(), QStringList{"graphics/a.gif"});
        // The earlier problem about ../b.gif is returned again along with the kept files.
        QCOMPARE(kept.Value().size(), 1);

        // A page file that is gone gives an empty list, without a problem.
        QVERIFY(QFile::remove(pageFile()));
        const TValueResult<QStringList> gone = CollectPageResources(Document);
        QVERIFY(gone.Ok());
        QVERIFY(ResourceList.empty());
        QVERIFY(gone.Value().isEmpty());
    }

    void listChangedFromOutside()
    {
        QVERIFY(
            TestEnv::writeFile(pageFile(), R"(<img src="graphics/a.gif"><img src="../b.gif">)"));
        // Fills the list and the record of what was left out, so that clearing the list below puts
        // the two out of step.
        QVERIFY(CollectPageResources(Document).Ok());
        // Emptied by hand: what was listed before does not count as listed any more.
        ResourceList.clear();
        AddResource("graphics/a.gif", pageFile(), "gif/jpg");
        // The scan has already reported this reference, so adding it again must not give a second
        // message.
        AddResource("../b.gif", pageFile(), "gif/jpg");
        QCOMPARE(listedNames(), QStringList{"graphics/a.gif"});
        // The left-out reference is named once, however often it comes.
        QCOMPARE(CollectPageResources(QString()).Value().size(), 1);
        // AddResource brings the name into its one spelling itself, so a direct call cannot list a
        // file twice either.
        AddResource("./graphics/a.gif", pageFile(), "gif/jpg");
        QCOMPARE(ResourceList.size(), size_t(1));
    }

    void unreadablePageFile()
    {
        const QByteArray html = R"(<img src="graphics/a.gif">)";
        QVERIFY(TestEnv::writeFile(pageFile(), html));
        // A good scan first, so the empty list at the end shows that a failed scan drops the
        // former page's files.
        QVERIFY(CollectPageResources(Document).Ok());
        QVERIFY(QFile::remove(pageFile()));
        // Something has to exist under this name that cannot be read as a file; a page that is
        // merely missing counts as an empty result, not as a failure.
        QVERIFY(QDir().mkpath(pageFile()));  // a folder where the page file should be
        const TValueResult<QStringList> r = CollectPageResources(Document);
        QVERIFY(!r.Ok());
        QVERIFY(r.Problem().contains("My Page.html"));
        QVERIFY(ResourceList.empty());
        // Frees the name again, since a page file cannot be written while a folder has it.
        QVERIFY(QDir(pageFile()).removeRecursively());
    }

    void isWebAddress_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://x.org/" << true;
        QTest::newRow("upper case") << "HTTP://X.ORG/A.GIF" << true;
        QTest::newRow("scheme with plus") << "svn+ssh://host/x" << true;
        // Such an address takes over the scheme of the page it stands in, so it still points to
        // the web.
        QTest::newRow("no host") << "//host/x.gif" << true;
        // A single letter before the colon is a drive, not a scheme.
        QTest::newRow("drive letter") << "C:\\x.gif" << false;
        // Kept apart from web addresses so that the scan can report it.
        QTest::newRow("file address") << "file:///C|/x.gif" << false;
        QTest::newRow("relative") << "graphics/a.gif" << false;
        // A colon after the first slash belongs to a file name and does not end a scheme.
        QTest::newRow("colon later in a name") << "graphics/a:b.gif" << false;
    }

    void isWebAddress()
    {
        QFETCH(QString, value);
        QFETCH(bool, web);
        QCOMPARE(IsWebAddress(value), web);
    }
};

TV_TEST_MAIN(TestResources)
#include "tst_resources.moc"
