// The viewer's hidden copies of large pages: which files count as one, and that a copy the
// real viewer writes is one of them (so a copy left by a killed program is found at start).

#include <QDir>
#include <QFile>
#include <QtTest>

#include "tests/TestEnv.h"
#include "platform/HtmlViewer.h"
#include "platform/ViewerSpill.h"

class TestViewerSpill : public QObject {
    Q_OBJECT

private slots:
    void removesOnlyTheCopies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("copy") << ".~tkview-a1B2c3.html" << true;
        QTest::newRow("another copy") << ".~tkview-ZZZZZZ.html" << true;
        QTest::newRow("preview file") << "~tmpprvw.html" << false;
        QTest::newRow("a page") << "index.html" << false;
        QTest::newRow("page of a similar name") << "~tkview-a1B2c3.html" << false;
        QTest::newRow("other ending") << ".~tkview-a1B2c3.htm" << false;
        QTest::newRow("longer middle") << ".~tkview-a1B2c3d.html" << false;
        QTest::newRow("middle not letters") << ".~tkview-a1 2c3.html" << false;
    }
    void removesOnlyTheCopies()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString file = dir.path() + "/" + name;
        QVERIFY(TestEnv::writeFile(file, "<HTML></HTML>"));
        // A folder of a copy's name and the graphics folder's files stay.
        QVERIFY(QDir(dir.path()).mkdir(".~tkview-folder.html"));
        QVERIFY(TestEnv::writeFile(dir.path() + "/graphics/.~tkview-abcdef.html", "x"));
        QCOMPARE(RemoveViewerSpillFiles(dir.path()), removed ? 1 : 0);
        QCOMPARE(QFile::exists(file), !removed);
        QVERIFY(QFileInfo(dir.path() + "/.~tkview-folder.html").isDir());
        QVERIFY(QFile::exists(dir.path() + "/graphics/.~tkview-abcdef.html"));
    }

    void missingFolder()
    {
        QCOMPARE(RemoveViewerSpillFiles(TestEnv::home() + "/no such folder"), 0);
    }

    void viewersCopyIsFound()
    {
        QTemporaryDir dir;
        THtmlViewer viewer;
        viewer.resize(400, 300);
        // A page far above what the viewer hands over inline.
        QStringList lines{"<HTML><BODY>"};
        const QString line = QString(1000, u'x');
        for (int i = 0; i < 2000; ++i)
            lines << line;
        lines << "</BODY></HTML>";
        viewer.LoadStrings(lines, dir.path());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        QCOMPARE(RemoveViewerSpillFiles(dir.path()), 1);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.IsLoading(), 20000);
    }
};

TV_TEST_MAIN(TestViewerSpill)
#include "tst_viewerspill.moc"
