// Start-up and the main window's life: settings written at start, the close question, and
// the program ending at once on SIGTERM.

#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <QDBusConnection>
#include <QPlainTextEdit>

#include "Main.h"
#include "ProEditor.h"
#include "Splash.h"
#include "TavFile.h"
#include "TestEnv.h"
#include "Velmora.h"
#include "uRegistry.h"
#include "uUtils.h"

namespace {
struct ShowCounter : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++count;
        return false;
    }
};
}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

    static QString settingsFile()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + "/Quorvin/Tarvik Velmora.conf";
    }

private slots:
    void init()
    {
        TestEnv::resetUserData();
        ChunkList.clear();
        Modified = false;
    }

    void firstStartStoresPathAndSounds()
    {
        TfrmMain w;
        QCOMPARE(ReadSetting("General", "Path"), QCoreApplication::applicationFilePath());
        QCOMPARE(ReadSetting("General", "PlaySounds"), QString("Yes"));
        QVERIFY(w.ui.Sounds->isChecked());
        QVERIFY(QFileInfo::exists(settingsFile()));
    }

    void playSoundsSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("checked");
        QTest::newRow("No stays") << "No" << "No" << false;
        QTest::newRow("Yes") << "Yes" << "Yes" << true;
        QTest::newRow("lower-case no is rewritten") << "no" << "Yes" << true;
        QTest::newRow("anything else") << "Maybe" << "Yes" << true;
    }
    void playSoundsSetting()
    {
        QFETCH(QString, stored);
        QFETCH(QString, after);
        QFETCH(bool, checked);
        WriteSetting("General", "PlaySounds", stored);
        TfrmMain w;
        QCOMPARE(ReadSetting("General", "PlaySounds"), after);
        QCOMPARE(w.ui.Sounds->isChecked(), checked);
    }

    void upgradeButton_data()
    {
        QTest::addColumn<QString>("proPrompt");
        QTest::addColumn<bool>("shown");
        QTest::newRow("2") << "2" << true;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("3") << "3" << false;
        QTest::newRow("missing") << "" << false;
    }
    void upgradeButton()
    {
        QFETCH(QString, proPrompt);
        QFETCH(bool, shown);
        if (!proPrompt.isEmpty())
            WriteSetting("General", "ProPrompt", proPrompt);
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.ui.sbGetPro->isVisible(), shown);
    }

    void foldersFollowTheDataFolder()
    {
        TfrmMain w;
        QCOMPARE(HtmlDir, JoinPath(AppDir, "HTMLFiles"));
        QVERIFY(QFileInfo(NativePath(JoinPath(HtmlDir, "graphics"))).isDir());
        QVERIFY(!AppDir.endsWith('/') && !AppDir.endsWith('\\'));
    }

    void windowCaptionAndSize()
    {
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Tarvik Velmora"));
        QCOMPARE(w.centralWidget()->size(), QSize(633, 438));
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    void closingUnmodifiedPageAsksNothing()
    {
        TestEnv::MessageAnswers answers;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.close());
        QVERIFY(answers.texts().isEmpty());
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAsFile");  // "" cancels the Save As dialog
        QTest::addColumn<bool>("closes");
        QTest::newRow("No closes") << int(QMessageBox::No) << "" << true;
        QTest::newRow("Cancel stays") << int(QMessageBox::Cancel) << "" << false;
        QTest::newRow("Yes, Save As cancelled, stays") << int(QMessageBox::Yes) << "" << false;
    }
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QString, saveAsFile);
        QFETCH(bool, closes);
        WriteSetting("General", "SaveInfo", "No");
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ChunkList.push_back(NewChunk("imgBrPara"));
        Modified = true;
        TestEnv::MessageAnswers answers({QMessageBox::StandardButton(answer)});
        TestEnv::FileAnswers files({{saveAsFile, {}}});
        QCOMPARE(w.close(), closes);
        QCOMPARE(answers.texts().size(), 1);
        QCOMPARE(ChunkList.size(), size_t(1));  // nothing of the page was lost
        if (!closes)
            QVERIFY(w.isVisible());
        Modified = false;
    }

    // The document named on the command line opens before the window is used: the Build
    // screen with the first block selected and its panel taking edits at once.
    void startDocument_data()
    {
        QTest::addColumn<QString>("name");  // file in the data folder; "" none
        QTest::addColumn<int>("blocks");    // blocks written into it; -1: no file
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("titled");
        QTest::newRow("no document") << "" << -1 << 0 << false;
        QTest::newRow("saved page") << "save/start.tkv" << 2 << 1 << true;
        QTest::newRow("template") << "template/start.tkt" << 3 << 1 << false;
        QTest::newRow("missing file") << "save/missing.tkv" << -1 << 1 << false;
    }
    void startDocument()
    {
        QFETCH(QString, name);
        QFETCH(int, blocks);
        QFETCH(int, screen);
        QFETCH(bool, titled);
        const QString file = name.isEmpty() ? QString() : NativePath(JoinPath(AppDir, name));
        if (blocks >= 0) {
            TChunkList chunks;
            for (int i = 0; i < blocks; ++i) {
                chunks.push_back(TWebChunk::ofKind(KindPara));
                chunks.back()->Para->Text = QString("block %1").arg(i);
            }
            QVERIFY(TestEnv::writeFile(file, EncodeDocument("[None]", "T", chunks)));
        }
        TestEnv::MessageAnswers answers;  // nothing is asked or reported
        TfrmMain w;
        w.StartDocument = file;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.CurrentState, screen);
        QCOMPARE(w.TavSlot, screen);
        QVERIFY(!NavBusy && !LoadingBlock && !NoFocus);
        QCOMPARE(NativePath(w.DocumentFileName), titled ? file : QString());
        QCOMPARE(int(ChunkList.size()), std::max(blocks, 0));
        QVERIFY(answers.texts().isEmpty());
        if (blocks <= 0)
            return;
        QCOMPARE(CurrentChunkIndex, 0);
        QVERIFY(w.TileWidgets.at(0)->Highlighted);
        auto *text = w.findChild<QPlainTextEdit *>("txtParagraph");
        QVERIFY(text && text->isVisibleTo(&w));
        QCOMPARE(text->toPlainText(), QString("block 0"));
        QVERIFY(!Modified);
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, "!");
        QCOMPARE(ChunkList[0]->Para->Text, QString("block 0!"));
        QVERIFY(Modified);
        Modified = false;
    }

    void splashShowsThenMakesTheMainWindowOnce_data()
    {
        QTest::addColumn<bool>("editorRunning");
        QTest::newRow("alone") << false;
        QTest::newRow("larger editor running") << true;
    }
    void splashShowsThenMakesTheMainWindowOnce()
    {
        QFETCH(bool, editorRunning);
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (editorRunning) {
            if (!bus.isConnected())
                QSKIP("no session bus");
            QVERIFY(bus.registerService(ProEditor::ServiceName));
        }
        TfrmSplash splash;
        ShowCounter shows;
        splash.installEventFilter(&shows);
        splash.FormCreate();
        if (editorRunning)
            bus.unregisterService(ProEditor::ServiceName);
        QCOMPARE(shows.count, editorRunning ? 0 : 1);
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.timWait.isActive());
        QCOMPARE(splash.timWait.interval(), 1000);
        QVERIFY(splash.MainWindow());
        QVERIFY(splash.MainWindow()->isVisible());
        QCOMPARE(splash.MainWindow()->CurrentState, 0);
        QCOMPARE(splash.findChildren<TfrmMain *>().size() + (splash.MainWindow() ? 1 : 0), 1);
    }

    // The real program, started as a user would, ends at once with status 0 on SIGTERM,
    // even with the save question pending, and also when the signal comes while the main
    // window is still opening the document named on the command line.
    void sigtermEndsTheProgramAtOnce_data()
    {
        QTest::addColumn<int>("blocks");  // blocks of the start document; 0: none named
        QTest::newRow("no document") << 0;
        QTest::newRow("large start document") << 3000;
    }
    void sigtermEndsTheProgramAtOnce()
    {
        QFETCH(int, blocks);
        QStringList args;
        if (blocks > 0) {
            TChunkList chunks;
            for (int i = 0; i < blocks; ++i)
                chunks.push_back(TWebChunk::ofKind(KindPara));
            args << TestEnv::home() + "/start.tkv";
            QVERIFY(TestEnv::writeFile(args[0], EncodeDocument("[None]", "T", chunks)));
        }
        const QString home = TestEnv::home() + "/sigterm-" + QTest::currentDataTag();
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("XDG_DATA_HOME", home + "/.local/share");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(TV_PROGRAM, args);
        QVERIFY(program.waitForStarted());
        const QString conf = home + "/.config/Quorvin/Tarvik Velmora.conf";
        // The main window's creation writes "Path".
        QTRY_VERIFY_WITH_TIMEOUT(QSettings(conf, QSettings::IniFormat).contains("General/Path"),
                                 20000);
        program.terminate();  // SIGTERM
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QSettings(conf, QSettings::IniFormat).value("General/PlaySounds").toString(),
                 QString("Yes"));
    }
};

TV_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
