// The Send screen through the real main window: the server box, the files to upload, the
// flashing page, the upload to a real FTP server on 127.0.0.1 with its animation, the Done
// state, the success form and the upgrade count.

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QSettings>
#include <QtTest>

#include "tests/FtpTestServer.h"
#include "mainwin/Main.h"
#include "tests/TestEnv.h"
#include "engine/SettingsKeys.h"
#include "engine/StringIds.h"
#include "engine/Velmora.h"
#include "engine/uRegistry.h"
#include "engine/uResource.h"
#include "engine/uUtils.h"
#include "mainwin/PreviewScreen.h"
#include "mainwin/RotatingWeb.h"
#include "mainwin/SendScreen.h"
#include "publish/WWWServer.h"
#include "publish/fUpload.h"
#include "publish/joy.h"
#include "publish/serverwiz.h"
#include "ui_Main.h"

namespace {
// Fills the fields that the tests look at and leaves the others at their defaults. An empty Name
// gives the server without description that the box has to skip.
tWWWServerType serverRecord(const QString &Name, const QString &Address = "ftp.test")
{
    tWWWServerType s;
    s.Name = Name;
    s.Address = Address;
    s.Directory = "public_html";
    s.UserName = "webuser";
    s.Password = "pass word 1";
    return s;
}

// Replaces the records in memory and stores nothing; storeServers() does that. The old records are
// deleted, so a pointer got earlier from SelectedServer() must not be used after this.
void setServers(const QList<tWWWServerType> &Servers)
{
    ServerList.clear();
    for (const auto &s : Servers)
        ServerList.push_back(std::make_unique<tWWWServerType>(s));
}

// The key is opened first because WriteString() takes nothing but the value's name. The value is
// what the Send screen reads when it fills its box, so call this before entering the screen.
void setLastServer(const QString &Name)
{
    TarvikReg->OpenProductKey("WWWServers", true);
    QVERIFY(TarvikReg->WriteString("LastServer", Name));
}

QString lastServer()
{
    TarvikReg->OpenProductKey("WWWServers", false);
    return TarvikReg->ReadString("LastServer");
}

// Returns the texts in the order of the box, so a comparison covers order and number as well.
QStringList entries(QComboBox *Box)
{
    QStringList out;
    for (int i = 0; i < Box->count(); ++i)
        out << Box->itemText(i);
    return out;
}

QStringList listed(QListWidget *List)
{
    QStringList out;
    for (int i = 0; i < List->count(); ++i)
        out << List->item(i)->text();
    return out;
}
}  // namespace

// The tests work through the real window, the settings store and, for the uploads, a local FTP
// server. Dialogs pass through the hook set in answerForms(), which counts the forms of interest.
// init() resets the settings and the global lists before each window is built.
class TestSend : public QObject {
    Q_OBJECT

    TfrmMain *w = nullptr;
    // These counters are set to zero by answerForms() before each test, so a test can compare them
    // with plain numbers.
    int m_uploadForms = 0;
    int m_joyForms = 0;
    int m_wizards = 0;

    TSendScreen &send() { return *w->Send; }

    // The forms: the upload runs for real, the success form and the wizard are counted.
    void answerForms()
    {
        m_uploadForms = m_joyForms = m_wizards = 0;
        // Dialogs are told apart by their class. The upload form runs its own event loop through
        // exec(), because the transfer takes place there; the others return at once without being
        // shown.
        Dialogs::setModalHook([this](QDialog *form) {
            if (qobject_cast<TfrmUpload *>(form)) {
                ++m_uploadForms;
                return form->exec();
            }
            if (qobject_cast<TfrmJoy *>(form)) {
                ++m_joyForms;
                return int(QDialog::Accepted);
            }
            if (qobject_cast<TfrmServerWizard *>(form)) {
                ++m_wizards;
                // Plays a user who replaces the whole list in the wizard. This lets
                // editServerListOpensTheWizard() see whether the box is filled again afterwards.
                setServers({serverRecord("Made by the wizard")});
                return int(QDialog::Accepted);
            }
            return 0;  // the save information form
        });
    }

    // Saves the page under Name, so that Send can be entered without questions.
    void saveDocument(const QString &Name = "My Page.tkv")
    {
        const QString file = NativePath(JoinPath(JoinPath(AppDir, "save"), Name));
        QDir().mkpath(QFileInfo(file).path());
        // Answers for the file dialog and for possible messages must be queued before FileSaveAs()
        // runs.
        TestEnv::FileAnswers files({{file, {}}});
        TestEnv::MessageAnswers answers({QMessageBox::Ok, QMessageBox::Ok});
        QVERIFY(w->FileSaveAs());
        QVERIFY(!w->DocumentFileName.isEmpty());
    }

    // Stores ServerList; where the suite's bus offers no usable keyring, the passwords go to
    // the settings file and the user is told so.
    void storeServers()
    {
        // The answer is there for the notice about passwords. Where a keyring is usable no message
        // comes, so the number of messages is not checked.
        TestEnv::MessageAnswers answers({QMessageBox::Ok});
        QVERIFY(SaveServerList().Ok());
    }

    // The toolbar's Send step, clicked.
    void clickSendStep()
    {
        QTest::mouseClick(w->ui.picToolbar, Qt::LeftButton, {}, QPoint(450, 40));
        // Waits until the window reports Send. The screen fills its server box and file list on
        // entry, so the tests look at them after this.
        QTRY_COMPARE(w->CurrentState, TScreen::Send);
    }

    // Sent to the page picture itself, so it also arrives while the animation has that picture
    // hidden.
    void clickPage() { QTest::mouseClick(send().ui.imgUpload, Qt::LeftButton, {}, QPoint(30, 40)); }

    // A page with one picture, saved, and the Send screen entered.
    void toSendScreen()
    {
        saveDocument();
        clickSendStep();
    }

private slots:
    void initTestCase() { answerForms(); }
    void cleanupTestCase() { TestEnv::restoreDialogHooks(); }

    // Settings are reset before the window is built, since the window loads the stored servers
    // when it starts.
    void init()
    {
        TestEnv::resetUserData();
        ChunkList.clear();
        ServerList.clear();
        Modified = false;
        HtmlEditedByHand = false;
        LoadingBlock = false;
        answerForms();
        w = new TfrmMain;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    void cleanup()
    {
        Modified = false;
        delete w;
        w = nullptr;
        // Emptied after the window is gone, so the records outlast the screen that uses them.
        ServerList.clear();
    }

    // --- The server box ----------------------------------------------------------------------
    void serverBox_data()
    {
        QTest::addColumn<QStringList>("servers");  // "" = a server without description
        QTest::addColumn<QString>("last");         // "LastServer"; "-" for none
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("selected");

        QTest::newRow("first entry without LastServer")
            << QStringList{"Alpha", "Beta"} << "-" << QStringList{"Alpha", "Beta"} << "Alpha";
        // The stored name is compared without regard to case, and the box shows the name as it is
        // written in the record.
        QTest::newRow("LastServer in another case")
            << QStringList{"ALPHA", "BETA"} << "beta" << QStringList{"ALPHA", "BETA"} << "BETA";
        QTest::newRow("LastServer that is gone")
            << QStringList{"Alpha", "Beta"} << "Gamma" << QStringList{"Alpha", "Beta"} << "Alpha";
        // The box has fewer entries than ServerList here: Gamma is record 2 but entry 1.
        QTest::newRow("server without description skipped")
            << QStringList{"Alpha", "", "Gamma"} << "Gamma" << QStringList{"Alpha", "Gamma"}
            << "Gamma";
        QTest::newRow("empty list") << QStringList{} << "Alpha" << QStringList{} << "";
    }

    void serverBox()
    {
        QFETCH(QStringList, servers);
        QFETCH(QString, last);
        QFETCH(QStringList, entries);
        QFETCH(QString, selected);
        QList<tWWWServerType> list;
        // Each record gets its own address, so records with similar names stay distinct.
        for (const QString &name : servers)
            list << serverRecord(name, "host-of-" + (name.isEmpty() ? QString("nobody") : name));
        setServers(list);
        // With "-" the value is not written at all, which differs from storing an empty name.
        if (last != "-")
            setLastServer(last);
        toSendScreen();
        QComboBox *box = send().ui.cmbServers;
        // The leading :: is needed because the QFETCH variable of the same name hides the helper
        // function.
        QCOMPARE(::entries(box), entries);
        QCOMPARE(box->currentText(), selected);
        // With no entry there is no record either, and the test has to stop before the pointer is
        // followed.
        if (selected.isEmpty()) {
            QVERIFY(!send().SelectedServer());
            return;
        }
        QCOMPARE(send().SelectedServer()->Name, selected);
        // Filling the box wrote nothing.
        QCOMPARE(lastServer(), last == "-" ? QString() : last);
    }

    // The user's choice is remembered, and the entry stands for its own record also after a
    // server without description.
    void choosingAServer()
    {
        // Gamma follows the nameless server, so its place in the box is 1 while its place in the
        // list is 2. Using the box index directly would give the address nobody.test.
        setServers({serverRecord("Alpha", "a.test"), serverRecord("", "nobody.test"),
                    serverRecord("Gamma", "g.test")});
        toSendScreen();
        QComboBox *box = send().ui.cmbServers;
        // The key goes to the box as from a user. It moves from Alpha to the next entry shown, and
        // the choice is stored straight away.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentText(), QString("Gamma"));
        QCOMPARE(send().SelectedServer()->Address, QString("g.test"));
        QCOMPARE(lastServer(), QString("Gamma"));
    }

    void editServerListOpensTheWizard()
    {
        setServers({serverRecord("Alpha")});
        toSendScreen();
        QTest::mouseClick(send().ui.spdEditWWW, Qt::LeftButton);
        QCOMPARE(m_wizards, 1);
        // The box holds the wizard's list without the screen being left and entered again.
        QCOMPARE(::entries(send().ui.cmbServers), QStringList{"Made by the wizard"});
    }

    // Servers stored before the start are offered; a damaged one is named and left out.
    void serversLoadedAtStart()
    {
        setServers({serverRecord("Stored One"), serverRecord("Stored Two")});
        // The records must be in the settings before one of them is damaged below.
        storeServers();
        {
            // The block ends the life of this QSettings object, and that writes the change to the
            // file before the new window reads it.
            QSettings s(OpenSettingsStore()->fileName(), QSettings::IniFormat);
            s.setValue("WWWServers/Stored Two/FlatDir", "not a number");
        }
        // Emptied so that what is found later can have come from the settings alone.
        ServerList.clear();
        delete w;
        // Queued before the window is built, as the message about the damaged server comes while
        // it starts.
        TestEnv::MessageAnswers answers({QMessageBox::Ok});
        // Assigned to the same member, so cleanup() deletes the new window.
        w = new TfrmMain;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY(answers.texts()[0].contains("Stored Two"));
        // It is kept, not loaded: the message says so.
        QVERIFY(answers.texts()[0].contains(LoadStr(StrId::ServerKept)));
        // The damaged record stays known by name although it is not in ServerList, which holds the
        // readable one alone.
        QCOMPARE(KeptServerNames(), QStringList{"Stored Two"});
        QCOMPARE(ServerList.size(), size_t(1));
        QCOMPARE(ServerList[0]->Name, QString("Stored One"));
    }

    // --- The files to upload -----------------------------------------------------------------
    void fileList()
    {
        setServers({serverRecord("Alpha")});
        saveDocument("Plain Page.tkv");
        clickSendStep();
        // The logo box is checked on a new page: its picture comes before the page file.
        QCOMPARE(listed(send().ui.lstFiles),
                 QStringList({"graphics/button.gif", "Plain Page.html"}));
        // The list is for reading only; its contents follow from the page and the logo box.
        QVERIFY(!send().ui.lstFiles->isEnabled());
        // The position is near the left edge, where the check box draws its mark. Unchecking has
        // to remake the list at once, without the button picture.
        QTest::mouseClick(send().ui.chkLogo, Qt::LeftButton, {}, QPoint(5, 8));
        QVERIFY(!send().ui.chkLogo->isChecked());
        QCOMPARE(listed(send().ui.lstFiles), QStringList({"Plain Page.html"}));
    }

    // A picture outside the page's folder is named when the Send screen opens.
    void filesOutsideThePageFolderAreNamed()
    {
        setServers({serverRecord("Alpha")});
        saveDocument("Outside.tkv");
        {
            // The user's HTML text, edited by hand on the Preview screen.
            QTest::mouseClick(w->ui.picToolbar, Qt::LeftButton, {}, QPoint(300, 40));
            QTRY_COMPARE(w->CurrentState, TScreen::Preview);
            // One picture lies above the page's folder and one inside it. The message must name
            // the first, and the file list must contain the second.
            w->Preview->SetMemoText("<HTML><BODY><IMG SRC=\"../elsewhere.gif\">"
                                    "<IMG SRC=\"graphics/here.gif\"></BODY></HTML>");
        }
        TestEnv::MessageAnswers answers({QMessageBox::Ok, QMessageBox::Ok});
        clickSendStep();
        QVERIFY(answers.texts().join("\n").contains("../elsewhere.gif"));
        // The list is made from the HTML text in the memo. That text has no logo, so button.gif is
        // absent here, and the page file comes last.
        QCOMPARE(listed(send().ui.lstFiles), QStringList({"graphics/here.gif", "Outside.html"}));
    }

    // --- The flashing page and the upload ----------------------------------------------------
    void flashingPage()
    {
        setServers({serverRecord("Alpha")});
        toSendScreen();
        QVERIFY(send().timFlashPage->isActive());
        QVERIFY(send().ui.imgUpload->isVisible());
        const QImage page = ResourcePixmap("Web_Page").toImage();
        const QImage flash = ResourcePixmap("Web_PageFlash").toImage();
        QCOMPARE(send().FlashTag, 40);
        // The timer's handler is called directly, so the test does not depend on the clock. No
        // events are handled between the two calls, so no tick of the real timer can come in
        // between.
        send().timFlashPageTimer();  // the first tick shows the flashing picture
        QCOMPARE(send().ui.imgUpload->pixmap().toImage(), flash);
        send().timFlashPageTimer();
        QCOMPARE(send().ui.imgUpload->pixmap().toImage(), page);
        // Any screen change stops it.
        QTest::mouseClick(w->ui.picToolbar, Qt::LeftButton, {}, QPoint(300, 40));
        QTRY_COMPARE(w->CurrentState, TScreen::Preview);
        QVERIFY(!send().timFlashPage->isActive());
    }

    void clickRefused_data()
    {
        QTest::addColumn<bool>("withServer");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<int>("message");
        // With neither a server nor a file name, the message about the server wins, so that check
        // comes first.
        QTest::newRow("no server, untitled") << false << false << 35;
        QTest::newRow("no server, saved") << false << true << 35;
        QTest::newRow("untitled") << true << false << 34;
    }

    void clickRefused()
    {
        QFETCH(bool, withServer);
        QFETCH(bool, titled);
        QFETCH(int, message);
        if (withServer)
            setServers({serverRecord("Alpha")});
        if (titled)
            saveDocument();
        // The Send screen is not entered, because an untitled page would be asked to be saved on
        // the way. The box is therefore filled by hand.
        send().FillServerList();
        TestEnv::MessageAnswers answers({QMessageBox::Ok});
        // The handler is called directly for the same reason: its picture is on a screen that is
        // not on show.
        send().imgUploadClick();
        QCOMPARE(answers.texts(), QStringList{LoadStr(message)});
        // A refused click must not start the animation that leads to the upload.
        QVERIFY(!send().timUpload->isActive());
    }

    void uploadToTheServer_data()
    {
        QTest::addColumn<QString>("showJoy");    // "-" for no value
        QTest::addColumn<QString>("proBefore");  // "-" for no value
        QTest::addColumn<QString>("proAfter");
        QTest::addColumn<bool>("getPro");
        QTest::addColumn<int>("joyForms");

        // A missing count becomes 1 after the first upload, and the button needs 2. From 2 on the
        // count is left alone, so it does not grow with each upload.
        QTest::newRow("first upload") << "-"
                                      << "-"
                                      << "1" << false << 1;
        QTest::newRow("second upload shows the button") << "Yes"
                                                        << "1"
                                                        << "2" << true << 1;
        QTest::newRow("later uploads write nothing") << "-"
                                                     << "2"
                                                     << "2" << true << 1;
        // The count goes from 0 to 1 even though the success form is off; the two settings are
        // independent.
        QTest::newRow("success form switched off") << "No"
                                                   << "0"
                                                   << "1" << false << 0;
        // A value that is not a number is neither replaced nor counted, and the button stays
        // hidden.
        QTest::newRow("damaged count") << "-"
                                       << "many"
                                       << "many" << false << 1;
    }

    // A page opened from the command line goes to the real FTP server: the Send step, a click
    // on the flashing page, the animation, the upload form, the Done screen.
    void uploadToTheServer()
    {
        QFETCH(QString, showJoy);
        QFETCH(QString, proBefore);
        QFETCH(QString, proAfter);
        QFETCH(bool, getPro);
        QFETCH(int, joyForms);

        FtpTestServer ftp;
        // Without a running server nothing below makes sense, so the test ends here with the
        // server's own explanation.
        QVERIFY2(ftp.start(), qPrintable(ftp.problem()));
        tWWWServerType record = serverRecord("Test server", ftp.address());
        record.UserName = ftp.user();
        record.Password = ftp.password();
        record.URL = "http://www.site.test/~webuser";
        // The wanted server is the second one, and its stored name differs in case. The test would
        // fail at once if the first entry were simply taken.
        setServers({serverRecord("Other"), record});
        setLastServer("test SERVER");
        if (showJoy != "-")
            QVERIFY(WriteSetting("General", "ShowJoy", showJoy));
        if (proBefore != "-")
            QVERIFY(WriteSetting("General", "ProPrompt", proBefore));

        storeServers();  // the new window loads them
        saveDocument("Sent Page.tkv");
        // Copied before the window is deleted, because the new one needs the path.
        const QString document = w->DocumentFileName;
        delete w;
        w = new TfrmMain;
        // Set between building and showing the window, as for a file named on the command line.
        // The window then opens the page by itself and goes to Build.
        w->StartDocument = document;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_COMPARE(w->CurrentState, TScreen::Build);
        QCOMPARE(w->DocumentFileName, document);

        clickSendStep();
        QCOMPARE(send().ui.cmbServers->currentText(), QString("Test server"));
        int frames = 0;
        bool hiddenDuringAnimation = false;
        // Counts the animation's ticks and notes whether the page picture was hidden at some time.
        // The local variables are captured by reference, so the upload has to be over before this
        // function ends.
        connect(send().timUpload, &QTimer::timeout, this, [&] {
            ++frames;
            hiddenDuringAnimation = hiddenDuringAnimation || !send().ui.imgUpload->isVisible();
        });
        clickPage();
        clickPage();  // a second click during the animation starts no second one
        // The long limit covers the animation, the real transfer and the forms that follow it.
        QTRY_COMPARE_WITH_TIMEOUT(w->CurrentState, TScreen::Done, 30000);
        // Together with the ten frames below, this shows that the second click started neither
        // another animation nor another upload.
        QCOMPARE(m_uploadForms, 1);
        QCOMPARE(frames, 10);
        QVERIFY(hiddenDuringAnimation);
        QCOMPARE(send().UploadFrame, 0);
        QVERIFY(!send().timFlashPage->isActive());
        // The page is stored as "Sent Page" but uploaded without the space, and its address
        // further down uses the same name. The picture keeps its subfolder.
        QVERIFY(ftp.exists("public_html/SentPage.html"));
        QVERIFY(ftp.exists("public_html/graphics/button.gif"));
        QCOMPARE(m_joyForms, joyForms);
        // The user's page is under the magnifier.
        QVERIFY(send().Web->Uploaded);
        QCOMPARE(send().Web->PartnerIndex, YourPageIndex);
        QCOMPARE(send().Web->YourPageAddress,
                 QString("http://www.site.test/~webuser/SentPage.html"));
        QVERIFY(send().Web->imgYourPage->isVisible());
        // Read from the settings, so this checks the stored count and not a value held in memory.
        QCOMPARE(ReadSetting("General", "ProPrompt"), proAfter);
        QCOMPARE(w->ui.sbGetPro->isVisible(), getPro);
    }

    void failedUploadShowsThePageAgain()
    {
        FtpTestServer ftp;
        QVERIFY2(ftp.start(), qPrintable(ftp.problem()));
        tWWWServerType record = serverRecord("Test server", ftp.address());
        record.UserName = ftp.user();
        // The server is real and reachable, and the login alone fails. The upload therefore gets
        // as far as its form before it ends.
        record.Password = "not the password";
        setServers({record});
        toSendScreen();
        // The failure may be told in more than one message. The queued answers keep the test
        // running whatever their number, which is not checked.
        TestEnv::MessageAnswers answers({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok});
        clickPage();
        // Waiting for the form comes first. The page picture is also visible before the animation
        // hides it, so checking visibility alone could succeed too early.
        QTRY_COMPARE_WITH_TIMEOUT(m_uploadForms, 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(send().ui.imgUpload->isVisible(), 30000);
        QCOMPARE(w->CurrentState, TScreen::Send);
        // The page flashes again, so the user can try once more without leaving the screen.
        QVERIFY(send().timFlashPage->isActive());
        // ReadSetting() gives ERROR when no value is stored. A failed upload must not count
        // towards the upgrade button.
        QCOMPARE(ReadSetting("General", "ProPrompt"), QString("ERROR"));
        QVERIFY(ftp.files().isEmpty());
    }

    // --- A settings file that cannot be written ------------------------------------------------
    // What the user chose is told not to be kept, where the user chose it; the file keeps what
    // it held.
    void settingNotSavedIsTold_data()
    {
        // Each row names one place where a choice is stored, with the value that has to survive
        // the failed write.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("section");  // where the choice is stored
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("before");  // the stored value, unchanged afterwards
        QTest::newRow("server chosen") << "server"
                                       << "WWWServers"
                                       << "LastServer"
                                       << "Alpha";
        QTest::newRow("sounds switched off") << "sounds"
                                             << "General"
                                             << "PlaySounds"
                                             << "Yes";
        QTest::newRow("success form not again") << "joy"
                                                << "General"
                                                << "ShowJoy"
                                                << "Yes";
    }

    void settingNotSavedIsTold()
    {
        QFETCH(QString, action);
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, before);
        // The values to be protected are written first, while the settings file can still be
        // changed.
        setServers({serverRecord("Alpha", "a.test"), serverRecord("Gamma", "g.test")});
        setLastServer("Alpha");
        QVERIFY(WriteSetting("General", "ShowJoy", "Yes"));
        toSendScreen();
        QCOMPARE(lastServer(), QString("Alpha"));
        QCOMPARE(ReadSetting(section, name), before);
        // Made before the limit is set, so that building the form is not affected by it.
        TfrmJoy joy(w);

        TestEnv::MessageAnswers answers({QMessageBox::Ok});
        {
            // A full disk: the settings file cannot be replaced.
            TestEnv::FileSizeLimit full(1);
            // Each branch makes the choice as a user would, through the control, so the message
            // has to come from that control's own handler.
            if (action == "server") {
                QComboBox *box = send().ui.cmbServers;
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Down);
                QCOMPARE(box->currentText(), QString("Gamma"));
            } else if (action == "sounds") {
                QVERIFY(w->ui.Sounds->isChecked());
                w->ui.Sounds->trigger();
            } else {
                joy.ui.chkJoy->setChecked(true);
                QTest::mouseClick(joy.ui.btnJoy, Qt::LeftButton);
            }
        }
        // One message for one choice: a failure must not be reported twice, nor passed over.
        QCOMPARE(answers.texts().size(), 1);
        const QString told = answers.texts().first();
        // The text has a placeholder for the file name, so the part before "%1" is compared. For a
        // text such as "Not saved in %1." that part would be "Not saved in ".
        QVERIFY2(told.startsWith(LoadStr(StrId::SettingNotSaved).section("%1", 0, 0)),
                 qPrintable(told));
        // The message has to name the file concerned, written the way the platform writes paths.
        QVERIFY2(told.contains(NativePath(OpenSettingsStore()->fileName())), qPrintable(told));
        // The failed write must leave the old file whole, so the earlier value can still be read.
        QCOMPARE(ReadSetting(section, name), before);
        // The menu's check mark shows what is kept.
        QVERIFY(w->ui.Sounds->isChecked());
    }
};

// The moc code is included after the class because the Q_OBJECT class is declared in this source
// file.
TV_TEST_MAIN(TestSend)
#include "tst_send.moc"
