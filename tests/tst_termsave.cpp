// SIGTERM while a page is being saved: the thumbnail's off-screen render gives up at once,
// the document is still written whole, and no message is shown on the way out.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <csignal>

#include "mainwin/Main.h"
#include "engine/TavFile.h"
#include "tests/TestEnv.h"
#include "engine/Velmora.h"
#include "platform/TermSignal.h"
#include "engine/uUtils.h"

class TestTermSave : public QObject {
    Q_OBJECT

private slots:
    void saveEndsOnTerm()
    {
        TfrmMain *w = TestEnv::shownMainWindow();
        QVERIFY(w);
        InstallTermHandler([] { QCoreApplication::exit(0); });

        const QString file = NativePath(JoinPath(JoinPath(AppDir, "save"), "large.tkv"));
        TChunkList old;
        old.push_back(TWebChunk::ofKind(TBlockKind::Para));
        old.back()->Para->Text = "old";
        QVERIFY(TestEnv::writeFile(file, EncodeDocument("[None]", "Old", old)));

        // A large page whose drawing never finishes: its script never returns.
        ChunkList.clear();
        for (int i = 0; i < 2000; ++i) {
            ChunkList.push_back(TWebChunk::ofKind(TBlockKind::Para));
            ChunkList.back()->Para->Text = QString("Paragraph %1").arg(i);
        }
        ChunkList.back()->Para->Text = "<SCRIPT>for(;;){}</SCRIPT>";
        PageTitle = "New";
        Modified = true;

        TestEnv::MessageAnswers none;  // nothing may be asked or reported
        QTimer::singleShot(1500, [] { ::raise(SIGTERM); });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(w->SaveBuilder(file));
        // The render waits up to 15 s for the page; the signal ended it long before.
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(TermRequested());
        QVERIFY(none.texts().isEmpty());

        // The new document, whole.
        const TDocumentContent saved = DecodeDocument(TestEnv::readFile(file));
        QCOMPARE(saved.status, TDocumentContent::Loaded);
        QCOMPARE(saved.Title, QString("New"));
        QCOMPARE(saved.Chunks.size(), size_t(2000));
        QCOMPARE(saved.Chunks[1999]->Para->Text, QString("<SCRIPT>for(;;){}</SCRIPT>"));
        Modified = false;
        ChunkList.clear();
        delete w;
    }
};

TV_TEST_MAIN(TestTermSave)
#include "tst_termsave.moc"
