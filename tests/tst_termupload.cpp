// SIGTERM while the page is being uploaded: the upload stops as on Cancel (nothing more is
// sent, no success is counted) and the program's event loop ends at once with status 0, the
// document and the settings whole.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <csignal>

#include "engine/TavFile.h"
#include "engine/Velmora.h"
#include "engine/uRegistry.h"
#include "engine/uUtils.h"
#include "mainwin/Main.h"
#include "mainwin/SendScreen.h"
#include "platform/TermSignal.h"
#include "publish/WWWServer.h"
#include "publish/fUpload.h"
#include "tests/FtpTestServer.h"
#include "tests/TestEnv.h"
#include "ui_Main.h"

class TestTermUpload : public QObject {
    Q_OBJECT

private slots:
    void uploadStopsOnTerm()
    {
        TfrmMain *w = TestEnv::shownMainWindow();
        QVERIFY(w);
        // As the program's main block does.
        InstallTermHandler([] { QCoreApplication::exit(0); });

        // A server that takes a long while over every file.
        FtpTestServer server;
        FtpTestServer::Options opts;
        opts.slowBytesPerSecond = 500;
        QVERIFY2(server.start(opts), qPrintable(server.problem()));
        tWWWServerType record;
        record.Name = "Slow server";
        record.Address = server.address();
        record.Directory = "public_html";
        record.UserName = server.user();
        record.Password = server.password();
        ServerList.clear();
        ServerList.push_back(std::make_unique<tWWWServerType>(record));
        QVERIFY(WriteSetting("General", "ProPrompt", "1"));

        ChunkList.push_back(TWebChunk::ofKind(TBlockKind::Para));
        ChunkList.back()->Para->Text = QString(4000, QLatin1Char('x'));
        PageTitle = "Sent";
        Modified = true;
        const QString file = NativePath(JoinPath(JoinPath(AppDir, "save"), "Sent Page.tkv"));
        {
            TestEnv::FileAnswers files({{file, {}}});
            TestEnv::MessageAnswers answers({QMessageBox::Ok, QMessageBox::Ok});
            TestEnv::answerSaveInfo();
            QVERIFY(w->FileSaveAs());
        }
        const QByteArray document = TestEnv::readFile(file);
        QTest::mouseClick(w->ui.picToolbar, Qt::LeftButton, {}, QPoint(450, 40));
        QTRY_COMPARE(w->CurrentState, TScreen::Send);

        int uploadForms = 0;
        Dialogs::setModalHook([&uploadForms](QDialog *form) {
            if (!qobject_cast<TfrmUpload *>(form))
                return 0;  // anything else is a fault, seen below
            ++uploadForms;
            return form->exec();
        });
        TestEnv::MessageAnswers none;  // nothing may be asked or reported

        // The signal comes once the page has begun to arrive.
        QElapsedTimer sinceTerm;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!sinceTerm.isValid() && server.exists("public_html/SentPage.html")) {
                sinceTerm.start();
                ::raise(SIGTERM);
            }
        });
        watch.start(20);
        QTest::mouseClick(w->Send->ui.imgUpload, Qt::LeftButton, {}, QPoint(30, 40));
        // The program's own loop, as its main block runs it: the upload runs inside it.
        const int status = QCoreApplication::exec();
        const qint64 ms = sinceTerm.elapsed();
        watch.stop();
        TestEnv::restoreDialogHooks();

        QVERIFY(sinceTerm.isValid());
        QVERIFY(TermRequested());
        QCOMPARE(status, 0);
        QVERIFY2(ms < 500, qPrintable(QString::number(ms)));
        QCOMPARE(uploadForms, 1);
        QVERIFY2(none.texts().isEmpty(), qPrintable(none.texts().join(" | ")));
        // Stopped: no success, nothing after the page sent.
        QCOMPARE(w->CurrentState, TScreen::Send);
        QCOMPARE(ReadSetting("General", "ProPrompt"), QString("1"));
        QVERIFY(!server.exists("public_html/graphics/button.gif"));

        delete w;
        // The document and the settings, whole.
        QCOMPARE(TestEnv::readFile(file), document);
        QCOMPARE(DecodeDocument(document).status, TDocumentContent::Loaded);
        QCOMPARE(ReadSetting("General", "ProPrompt"), QString("1"));
        QCOMPARE(ReadSetting("General", "Path"), QCoreApplication::applicationFilePath());
        Modified = false;
        ChunkList.clear();
        ServerList.clear();
    }
};

TV_TEST_MAIN(TestTermUpload)
#include "tst_termupload.moc"
