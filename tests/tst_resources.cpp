// The scan of a saved page for the local files that are uploaded with it.

#include <QtTest>

#include <QDir>
#include <QFile>

#include "TestEnv.h"
#include "engine/uResource.h"
#include "engine/uUtils.h"

namespace {
const QString Document = QStringLiteral("/home/someone/save/My Page.tkv");

QString pageFile() { return NativePath(JoinPath(HtmlDir, QStringLiteral("My Page.html"))); }

QStringList listedNames()
{
    QStringList names;
    for (const auto &r : ResourceList)
        names << r->Name;
    return names;
}
}  // namespace

class TestResources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnv::resetUserData(); }

    void scan_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("problems");

        QTest::newRow("same picture twice is listed once")
            << R"(<img src="graphics/sun.jpg"><p>x</p><img src="graphics/sun.jpg">)"
            << QStringList{"graphics/sun.jpg"} << 0;
        QTest::newRow("names differing in case are two files")
            << R"(<img src="graphics/Sun.jpg"><img src="graphics/sun.jpg">)"
            << QStringList{"graphics/Sun.jpg", "graphics/sun.jpg"} << 0;
        QTest::newRow("one spelling of a file, however written")
            << R"(<img src="graphics\sun.jpg"><img src="./graphics//sun.jpg"><img src="x/../graphics/sun.jpg">)"
            << QStringList{"graphics/sun.jpg"} << 0;
        QTest::newRow("picture in a comment is not sent")
            << R"(<!-- <img src="graphics/a.gif"> --><img src="graphics/b.gif">)"
            << QStringList{"graphics/b.gif"} << 0;
        QTest::newRow("several comments; text between them scanned")
            << R"(<!--<img src="a.gif">--><img src="b.gif"><!-- plain note --><img src="c.gif"><!-- <img src="d.gif"> -->x<img src="e.gif">)"
            << QStringList{"b.gif", "c.gif", "e.gif"} << 0;
        QTest::newRow("unclosed comment hides nothing")
            << R"(<!-- <img src="graphics/a.gif"><img src="graphics/b.gif">)"
            << QStringList{"graphics/a.gif", "graphics/b.gif"} << 0;
        QTest::newRow("attribute names in any case; src before background")
            << R"(<BODY BACKGROUND="backgrnd/bg.jpg"><IMG SRC="graphics/a.gif"><table background=backgrnd/t.gif><td><img Src='graphics/b.gif'>)"
            << QStringList{"graphics/a.gif", "graphics/b.gif", "backgrnd/bg.jpg", "backgrnd/t.gif"}
            << 0;
        QTest::newRow("blanks around = and single quotes")
            << "<img alt=\"sun\" src = 'graphics/a.gif' "
               "><img\r\nsrc\r\n=\r\n\"graphics/b.gif\"><img src= graphics/c.gif>"
            << QStringList{"graphics/a.gif", "graphics/b.gif", "graphics/c.gif"} << 0;
        QTest::newRow("a > inside a quoted value")
            << R"(<img alt="a > b" src="graphics/a.gif">)" << QStringList{"graphics/a.gif"} << 0;
        QTest::newRow("web addresses of any scheme and case")
            << R"h(<img src="http://x.org/a.gif"><img src="HTTP://X.ORG/b.gif"><img src="https://x.org/c.gif"><img src="ftp://x.org/d.gif"><img src="//cdn.x.org/e.gif"><img src="data:image/gif;base64,R0lGOD"><img src="Javascript:void(0)"><body background="mailto:me@x.org">)h"
            << QStringList{} << 0;
        QTest::newRow("empty values and valueless attributes")
            << R"(<img src=""><img src=" "><img src><img src="graphics/a.gif">)"
            << QStringList{"graphics/a.gif"} << 0;
        QTest::newRow("links are not uploaded")
            << R"(<a href="graphics/big.jpg"><img src="graphics/small.jpg"></a>)"
            << QStringList{"graphics/small.jpg"} << 0;
        QTest::newRow("words in the text are no attributes")
            << R"(<p>Set the background= to src="x.gif" here</p><p background>background</p>)"
            << QStringList{} << 0;
        QTest::newRow("only whole attribute names")
            << R"(<img datasrc="graphics/x.gif" data-src="graphics/y.gif" srcset="graphics/w.gif" src="graphics/z.gif">)"
            << QStringList{"graphics/z.gif"} << 0;
        QTest::newRow("references outside the page's folder are left out")
            << R"(<img src="../secret.gif"><img src="/etc/passwd"><img src="C:\My Pictures\a.gif"><img src="\\server\share\b.gif"><img src="graphics/../../up.gif"><img src="graphics/ok.gif">)"
            << QStringList{"graphics/ok.gif"} << 5;
        QTest::newRow("file addresses are left out")
            << R"(<img src="file:///C|/My Pictures/logo.gif"><img src="FILE:///home/me/a.gif">)"
            << QStringList{} << 2;
        QTest::newRow("the same outside reference is named once")
            << R"(<img src="../a.gif"><img src="../a.gif">)" << QStringList{} << 1;
        QTest::newRow("control characters in a name")
            << "<img src=\"graphics/a\tb.gif\"><img src=\"graphics/c\x01.gif\">" << QStringList{}
            << 2;
        QTest::newRow("a folder named with a dot and a blank")
            << R"(<img src=". /a.gif">)" << QStringList{". /a.gif"} << 0;
        QTest::newRow("empty page") << "" << QStringList{} << 0;
    }

    void scan()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, names);
        QFETCH(int, problems);

        QVERIFY(TestEnv::writeFile(pageFile(), html.toLatin1()));
        const TResult r = CollectPageResources(Document);
        QVERIFY2(r.Ok(), qPrintable(r.Problem()));
        QCOMPARE(listedNames(), names);
        QCOMPARE(ResourceProblems.size(), problems);
        for (const auto &res : ResourceList) {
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
        QVERIFY(CollectPageResources(Document).Ok());
        QCOMPARE(ResourceProblems.size(), 2);
        QVERIFY(ResourceProblems[0].contains("../secret.gif"));
        QVERIFY(ResourceProblems[1].contains("file:///C|/My Pictures/logo.gif"));
        QVERIFY(ResourceProblems[1].contains("C:/My Pictures/logo.gif"));
    }

    void fileUrlToPath_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("path");
        QTest::newRow("drive with bar") << "file:///C|/My Pictures/logo.gif"
                                        << "C:\\My Pictures\\logo.gif";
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
        QCOMPARE(ResourceList.size(), size_t(1));

        // An untitled document collects nothing and keeps what was found.
        QVERIFY(CollectPageResources(QString()).Ok());
        QCOMPARE(listedNames(), QStringList{"graphics/a.gif"});
        QCOMPARE(ResourceProblems.size(), 1);

        // A page file that is gone gives an empty list, without a problem.
        QVERIFY(QFile::remove(pageFile()));
        QVERIFY(CollectPageResources(Document).Ok());
        QVERIFY(ResourceList.empty());
        QVERIFY(ResourceProblems.isEmpty());
    }

    void unreadablePageFile()
    {
        const QByteArray html = R"(<img src="graphics/a.gif">)";
        QVERIFY(TestEnv::writeFile(pageFile(), html));
        QVERIFY(CollectPageResources(Document).Ok());
        QVERIFY(QFile::remove(pageFile()));
        QVERIFY(QDir().mkpath(pageFile()));  // a folder where the page file should be
        const TResult r = CollectPageResources(Document);
        QVERIFY(!r.Ok());
        QVERIFY(r.Problem().contains("My Page.html"));
        QVERIFY(ResourceList.empty());
        QVERIFY(QDir(pageFile()).removeRecursively());
    }

    void isWebAddress_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://x.org/" << true;
        QTest::newRow("upper case") << "HTTP://X.ORG/A.GIF" << true;
        QTest::newRow("scheme with plus") << "svn+ssh://host/x" << true;
        QTest::newRow("no host") << "//host/x.gif" << true;
        QTest::newRow("drive letter") << "C:\\x.gif" << false;
        QTest::newRow("file address") << "file:///C|/x.gif" << false;
        QTest::newRow("relative") << "graphics/a.gif" << false;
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
