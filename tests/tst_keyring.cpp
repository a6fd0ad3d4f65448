// A desktop keyring that answers late: a real keyring daemon on the suite's private bus, held
// still (SIGSTOP) while the program waits for it and let go (SIGCONT) afterwards. The start-up,
// the Server Wizard's save and the upload go on without it, and its late answers change and
// crash nothing.

#include <QtTest>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QListWidget>
#include <QProcess>
#include <QSettings>
#include <csignal>
#include <sys/types.h>

#include "FtpTestServer.h"
#include "TestEnv.h"
#include "engine/StringIds.h"
#include "engine/uRegistry.h"
#include "engine/uUtils.h"
#include "mainwin/Main.h"
#include "platform/Keyring.h"
#include "publish/WWWServer.h"
#include "publish/fUpload.h"
#include "publish/serverwiz.h"

namespace {

// The wait for the keyring, shortened so that the suite does not sit out 20 seconds.
constexpr int WaitMs = 400;

const QString Late = QStringLiteral("the keyring did not answer");

QString storeKey(const QString &Server, const QString &Value)
{
    return TTarvikReg::GroupOfPath("WWWServers\\" + Server) + "/" + TTarvikReg::EscapeName(Value);
}

tWWWServerType stored(const QString &Name, const QString &Address, const QString &Password)
{
    tWWWServerType s;
    s.Name = Name;
    s.Address = Address;
    s.Directory = "public_html";
    s.UserName = "webuser";
    s.Password = Password;
    return s;
}

}  // namespace

class TestKeyring : public QObject {
    Q_OBJECT

    QProcess m_daemon;
    bool m_stopped = false;

    // Holds the keyring still, or lets it go on.
    void stopKeyring()
    {
        QVERIFY(::kill(pid_t(m_daemon.processId()), SIGSTOP) == 0);
        m_stopped = true;
    }
    void continueKeyring()
    {
        if (m_stopped)
            QVERIFY(::kill(pid_t(m_daemon.processId()), SIGCONT) == 0);
        m_stopped = false;
    }

    // Stores the servers as the program does, the passwords in the keyring.
    void storeServers(const QList<tWWWServerType> &Servers)
    {
        ServerList.clear();
        for (const auto &s : Servers)
            ServerList.push_back(std::make_unique<tWWWServerType>(s));
        QVERIFY(SaveServerList().Ok());
        QSettings file(OpenSettingsStore()->fileName(), QSettings::IniFormat);
        for (const auto &s : Servers)
            QCOMPARE(file.value(storeKey(s.Name, "PasswordStore")).toString(), QString("Keyring"));
    }

private slots:
    void initTestCase()
    {
        TestEnv::resetUserData();
        // A keyring of our own on the suite's private bus, unlocked with a password on stdin.
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon.start("gnome-keyring-daemon",
                       {"--foreground", "--unlock", "--components=secrets"});
        QVERIFY2(m_daemon.waitForStarted(), "gnome-keyring-daemon cannot be started");
        m_daemon.write("test-keyring-password");
        m_daemon.closeWriteChannel();
        auto *bus = QDBusConnection::sessionBus().interface();
        QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered("org.freedesktop.secrets"), 10000);
        QCOMPARE(bus->servicePid("org.freedesktop.secrets").value(), uint(m_daemon.processId()));
        QVERIFY(Keyring::Write("probe", "value").Ok());
        Keyring::SetTimeoutForTests(WaitMs);
    }

    void cleanupTestCase()
    {
        continueKeyring();
        Keyring::SetTimeoutForTests(0);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }

    void init()
    {
        TestEnv::resetUserData();
        TestEnv::restoreDialogHooks();
        ServerList.clear();
    }

    // Whatever a test left, the keyring runs again and has answered everything.
    void cleanup()
    {
        continueKeyring();
        QTRY_VERIFY_WITH_TIMEOUT(!Keyring::Waiting(), 60000);
        TestEnv::restoreDialogHooks();
        ServerList.clear();
    }

    // Every request gives up after the wait; the answers that come later reach jobs that
    // still exist, and the keyring serves the next requests as before.
    void requestsGiveUpAndLateAnswersChangeNothing()
    {
        QVERIFY(Keyring::Write("WWWServers\\Kept", "the old secret").Ok());
        stopKeyring();
        const Keyring::ReadResult read = Keyring::Read("WWWServers\\Kept");
        QVERIFY(read.status == Keyring::Status::Unavailable);
        QCOMPARE(read.problem, Late);
        QVERIFY(read.secret.isEmpty());
        QVERIFY(Keyring::Waiting());
        // While the answer is due, the others are refused.
        const TResult written = Keyring::Write("WWWServers\\Other", "x");
        QCOMPARE(written.Problem(), Late);
        QCOMPARE(Keyring::Remove("WWWServers\\Kept").Problem(), Late);

        continueKeyring();
        QTRY_VERIFY_WITH_TIMEOUT(!Keyring::Waiting(), 60000);
        const Keyring::ReadResult after = Keyring::Read("WWWServers\\Kept");
        QVERIFY(after.status == Keyring::Status::Found);
        QCOMPARE(after.secret, QString("the old secret"));
        QVERIFY(Keyring::Read("WWWServers\\Other").status == Keyring::Status::NotFound);
    }

    // Start-up asks the keyring nothing: the window comes up while the keyring stands still,
    // without a message, and the password waits in the keyring until it is needed.
    void startUpDoesNotWaitForTheKeyring()
    {
        storeServers({stored("Home", "ftp.home.test", "secret")});
        ServerList.clear();
        stopKeyring();
        std::unique_ptr<TfrmMain> w(new TfrmMain);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(!Keyring::Waiting());  // no request was made
        QCOMPARE(ServerList.size(), size_t(1));
        QCOMPARE(ServerList[0]->Name, QString("Home"));
        QVERIFY(ServerList[0]->Password.isEmpty());
        QCOMPARE(ServerList[0]->KeyringKey, QString("WWWServers\\Home"));

        // Once the keyring answers, the password is there when it is needed.
        continueKeyring();
        QVERIFY(ReadServerPassword(*ServerList[0]).Ok());
        QCOMPARE(ServerList[0]->Password, QString("secret"));
        QVERIFY(ServerList[0]->KeyringKey.isEmpty());
    }

    // The upload needs the password: with the keyring standing still it ends with a message
    // and the server hears nothing.
    void uploadEndsWithAMessage()
    {
        FtpTestServer ftp;
        QVERIFY2(ftp.start(), qPrintable(ftp.problem()));
        storeServers({stored("Home", ftp.address(), ftp.password())});
        QVERIFY(LoadServerList(TPasswordReading::WhenNeeded).Ok());
        const QString settingsFile = OpenSettingsStore()->fileName();
        const QByteArray settings = TestEnv::readFile(settingsFile);
        QVERIFY(settings.contains("Keyring"));
        stopKeyring();

        QTemporaryDir html;
        const QString savedHtmlDir = HtmlDir;
        HtmlDir = html.path();
        QVERIFY(TestEnv::writeFile(html.path() + "/My Page.html", "<html></html>\r\n"));
        TfrmUpload upload;
        upload.Server = *ServerList[0];
        upload.DocumentFileName = html.path() + "/My Page.tkv";
        upload.ftp.SetTimeouts(5, 5, 5);
        Dialogs::setModalHook([](QDialog *f) { return f->exec(); });
        TestEnv::MessageAnswers answers({QMessageBox::Ok});
        Dialogs::ExecModal(&upload);
        TestEnv::restoreDialogHooks();
        HtmlDir = savedHtmlDir;
        QVERIFY(!upload.Succeeded);
        QCOMPARE(answers.texts(),
                 QStringList{LoadStr(StrId::ServerPasswordUnreadable).arg("Home", Late)});
        QCOMPARE(ftp.connections(), 0);
        QVERIFY(Keyring::Waiting());

        // The late answer reaches nothing of the closed form: its record still waits for the
        // keyring, the server has heard nothing, and the password is kept where it was.
        continueKeyring();
        QTRY_VERIFY_WITH_TIMEOUT(!Keyring::Waiting(), 60000);
        QVERIFY(upload.Server.Password.isEmpty());
        QCOMPARE(upload.Server.KeyringKey, QString("WWWServers\\Home"));
        QCOMPARE(ftp.connections(), 0);
        QCOMPARE(ftp.commands(), QStringList());
        QCOMPARE(TestEnv::readFile(settingsFile), settings);
        QCOMPARE(Keyring::Read("WWWServers\\Home").secret, ftp.password());
    }

    // The wizard opens with what it can read, and its save ends with the message that the
    // passwords went into the settings file; the password it could not read stays in the
    // keyring, untouched.
    void wizardSaveEndsWithAMessage()
    {
        storeServers({stored("Home", "ftp.home.test", "secret")});
        QVERIFY(LoadServerList(TPasswordReading::WhenNeeded).Ok());
        stopKeyring();
        TestEnv::MessageAnswers answers(
            {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Ok});  // unread, save?, file
        {
            TfrmServerWizard w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(answers.texts(),
                     QStringList{LoadStr(StrId::ServerPasswordUnreadable).arg("Home", Late)});
            QTest::mouseClick(w.ui.NextButt, Qt::LeftButton);
            QTest::mouseClick(w.ui.NextButt, Qt::LeftButton);
            QTest::keyClicks(w.ui.txtName, "Work");
            QTest::keyClicks(w.ui.txtAddress, "ftp.work.test");
            QTest::keyClicks(w.ui.txtLogin, "worker");
            QTest::keyClicks(w.ui.txtPassword, "pa55word");
            QTest::mouseClick(w.ui.FinishButt, Qt::LeftButton);
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(answers.remaining(), 0);
        QCOMPARE(answers.texts()[2], LoadStr(StrId::KeyringUnavailable).arg(Late));

        QSettings file(OpenSettingsStore()->fileName(), QSettings::IniFormat);
        QCOMPARE(file.value(storeKey("Home", "PasswordStore")).toString(), QString("Keyring"));
        QCOMPARE(file.value(storeKey("Work", "Password")).toString(),
                 CodePassword("pa55word", "ENC"));

        continueKeyring();
        QTRY_VERIFY_WITH_TIMEOUT(!Keyring::Waiting(), 60000);
        QCOMPARE(Keyring::Read("WWWServers\\Home").secret, QString("secret"));
        QVERIFY(LoadServerList().Ok());
        QCOMPARE(ServerList.size(), size_t(2));
        QCOMPARE(ServerList[0]->Password, QString("secret"));
        QCOMPARE(ServerList[1]->Password, QString("pa55word"));
    }

    // A server renamed while its password could not be read keeps that password: it stays
    // in its keyring entry and comes back under the new description.
    void renamedWhileUnreadKeepsItsPassword()
    {
        storeServers({stored("Home", "ftp.home.test", "secret")});
        QVERIFY(LoadServerList(TPasswordReading::WhenNeeded).Ok());
        stopKeyring();
        {
            TestEnv::MessageAnswers answers({QMessageBox::Ok, QMessageBox::Yes});
            TfrmServerWizard w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTest::mouseClick(w.ui.RadioButton2, Qt::LeftButton, {}, QPoint(8, 10));
            QTest::mouseClick(w.ui.NextButt, Qt::LeftButton);
            QListWidget *list = w.ui.lstServers;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(0)).center());
            QTest::mouseClick(w.ui.NextButt, Qt::LeftButton);
            QTest::mouseClick(w.ui.NextButt, Qt::LeftButton);
            QCOMPARE(w.ui.txtName->text(), QString("Home"));
            w.ui.txtName->selectAll();
            QTest::keyClicks(w.ui.txtName, "House");
            QTest::mouseClick(w.ui.FinishButt, Qt::LeftButton);
            QVERIFY(!w.isVisible());
            QCOMPARE(answers.remaining(), 0);
        }
        continueKeyring();
        QTRY_VERIFY_WITH_TIMEOUT(!Keyring::Waiting(), 60000);
        QVERIFY(LoadServerList().Ok());
        QCOMPARE(ServerList.size(), size_t(1));
        QCOMPARE(ServerList[0]->Name, QString("House"));
        QCOMPARE(ServerList[0]->Password, QString("secret"));

        // Saved again with the password read, it moves to the entry of its description.
        QVERIFY(SaveServerList().Ok());
        QCOMPARE(Keyring::Read("WWWServers\\House").secret, QString("secret"));
        QVERIFY(Keyring::Read("WWWServers\\Home").status == Keyring::Status::NotFound);
        QVERIFY(LoadServerList().Ok());
        QCOMPARE(ServerList[0]->Password, QString("secret"));
    }
};

TV_TEST_MAIN(TestKeyring)
#include "tst_keyring.moc"
