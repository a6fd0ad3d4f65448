// The server list's store (settings file and desktop keyring), password scrambling and the
// ISP presets.

#include <QtTest>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include "TestEnv.h"
#include "engine/SettingsKeys.h"
#include "engine/uRegistry.h"
#include "engine/uUtils.h"
#include "platform/Keyring.h"
#include "publish/WWWServer.h"

namespace {
// Set in the child run that has no keyring to reach.
const char *const NoKeyringEnv = "TV_TEST_NO_KEYRING";

// Only the presence of the variable counts, not its value. Most tests need the real keyring and
// skip themselves when this is true.
bool withoutKeyring() { return qEnvironmentVariableIsSet(NoKeyringEnv); }

// The path is asked for on each call, so a test that opens the file directly looks at the file the
// code under test uses.
QString storeFile() { return OpenSettingsStore()->fileName(); }

// Builds the key with the registry's own path and escaping functions, so a test finds a value even
// if the server name holds "/" or "\". Server is passed on as it is; only Value is escaped here.
QString storeKey(const QString &Server, const QString &Value)
{
    return TTarvikReg::GroupOfPath("WWWServers\\" + Server) + "/" + TTarvikReg::EscapeName(Value);
}

// Derives the fields from the name, so a value that ends up with the wrong server shows in a
// comparison: "Alpha" gives the address "ftp.alpha.test:2121" and the user "user Alpha". Spaces
// are taken out of the address only. ISP, FlatDir and the Extended fields are not set here.
tWWWServerType server(const QString &Name, const QString &Password)
{
    tWWWServerType s;
    s.Name = Name;
    s.Address = "ftp." + Name.toLower().remove(' ') + ".test:2121";
    s.Directory = "public_html";
    s.UserName = "user " + Name;
    s.Password = Password;
    s.URL = "http://www.test/~" + Name;
    return s;
}

// Replaces the global list that SaveServerList works on. The entries are copies, so the caller's
// list stays as it was and can be compared with what is loaded later.
void setList(const QList<tWWWServerType> &Servers)
{
    ServerList.clear();
    for (const auto &s : Servers)
        ServerList.push_back(std::make_unique<tWWWServerType>(s));
}

// Copies the entries by value, so the result stays valid when ServerList is cleared or loaded
// again.
QList<tWWWServerType> loadedList()
{
    QList<tWWWServerType> out;
    for (const auto &s : ServerList)
        out << *s;
    return out;
}

// A failing QCOMPARE returns from this helper, not from the test that called it. The test is still
// marked as failed, but the caller's loop goes on with the next server.
void compareServers(const tWWWServerType &A, const tWWWServerType &B)
{
    QCOMPARE(A.Name, B.Name);
    QCOMPARE(A.Address, B.Address);
    QCOMPARE(A.Directory, B.Directory);
    QCOMPARE(A.UserName, B.UserName);
    QCOMPARE(A.Password, B.Password);
    QCOMPARE(A.URL, B.URL);
    QCOMPARE(A.ISP, B.ISP);
    QCOMPARE(A.FlatDir, B.FlatDir);
    QCOMPARE(A.ExtendedA, B.ExtendedA);
    QCOMPARE(A.ExtendedB, B.ExtendedB);
    QCOMPARE(A.ExtendedC, B.ExtendedC);
    QCOMPARE(A.ExtendedD, B.ExtendedD);
    QCOMPARE(A.ExtendedE, B.ExtendedE);
}

// A list that touches every stored value: order not alphabetical, passwords of every kind,
// a description holding "/" and "\".
QList<tWWWServerType> richList()
{
    tWWWServerType b = server("Beta", "s3cr3t-Pass");
    b.FlatDir = 1;
    b.ISP = "Hosting with public_html";
    b.ExtendedA = "SiliconValley";
    b.ExtendedB = "1234";
    // In an INI file QSettings reads an unquoted comma as a list separator, so this value comes
    // back whole only if it was quoted on writing.
    b.ExtendedE = "spare, with a comma";
    tWWWServerType a = server("Alpha", "x");  // one character
    tWWWServerType c = server("My/Site\\Two", "");
    // Mixes letters outside ASCII with characters that have a meaning in INI syntax or its
    // escapes.
    tWWWServerType d = server("Delta", QString::fromUtf8("pässwörd€,;=\"%"));
    return {b, a, c, d};
}

// Text is raw bytes, so a test decides the line ends and the encoding of the preset itself.
QString writeIsp(const QString &File, const QByteArray &Text)
{
    const QString path = NativePath(JoinPath(JoinPath(AppDir, "servers"), File));
    TestEnv::writeFile(path, Text);
    return path;
}
}  // namespace

// The slots run in the order they are declared and share the globals ServerList, ISPList and
// TarvikReg. init() does not clear these, so a test fills or loads the list it needs first. The
// same class also runs in a child process, where withoutKeyring() is true and only the fallback
// test is asked for.
class TestServers : public QObject {
    Q_OBJECT

    QProcess m_keyring;

private slots:
    // Resets the user data in both runs, but starts the keyring only in the parent. The write,
    // read and remove of "probe" make an unusable keyring fail here and not as odd results in
    // later tests.
    void initTestCase()
    {
        TestEnv::resetUserData();
        if (withoutKeyring())
            return;
        // A keyring of our own on the suite's private bus, unlocked with a password on stdin.
        m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_keyring.start("gnome-keyring-daemon",
                        {"--foreground", "--unlock", "--components=secrets"});
        QVERIFY2(m_keyring.waitForStarted(), "gnome-keyring-daemon cannot be started");
        m_keyring.write("test-keyring-password");
        // The daemon reads the password up to the end of its input, so the channel has to be
        // closed before it can unlock.
        m_keyring.closeWriteChannel();
        auto *bus = QDBusConnection::sessionBus().interface();
        // A started process has not necessarily taken its bus name yet. This keeps the event loop
        // running until the name appears, for at most ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered("org.freedesktop.secrets"), 10000);
        QVERIFY(Keyring::Write("probe", "value").Ok());
        QCOMPARE(Keyring::Read("probe").secret, QString("value"));
        QVERIFY(Keyring::Remove("probe").Ok());
        // A missing entry has to give NotFound, since later tests use that status to prove that a
        // password was removed.
        QVERIFY(Keyring::Read("probe").status == Keyring::Status::NotFound);
    }

    // In the child run the daemon was never started, so there is nothing to stop.
    void cleanupTestCase()
    {
        if (m_keyring.state() != QProcess::NotRunning) {
            m_keyring.terminate();
            m_keyring.waitForFinished(5000);
        }
    }

    // Runs before each test and before each data row, so rows do not see each other's settings.
    // The child run relies on the reset in initTestCase() alone.
    void init()
    {
        if (!withoutKeyring())
            TestEnv::resetUserData();
    }

    void roundTripKeepsOrderAndValues()
    {
        if (withoutKeyring())
            QSKIP("runs with the keyring");
        // LastServer lies in the same key as the servers' own groups. It is written before the
        // save to show that replacing the list leaves it alone.
        TarvikReg->OpenProductKey("WWWServers", true);
        QVERIFY(TarvikReg->WriteString("LastServer", "Alpha"));
        const auto list = richList();
        setList(list);
        const TResult saved = SaveServerList();
        QVERIFY2(saved.Ok(), qPrintable(saved.Problem()));

        // Without this the comparison could pass on the entries still in memory.
        ServerList.clear();
        // The current folder belongs to the whole process, so loading must leave it as it was.
        const QString folder = QDir::currentPath();
        const TResult loaded = LoadServerList();
        QVERIFY2(loaded.Ok(), qPrintable(loaded.Problem()));
        QCOMPARE(QDir::currentPath(), folder);
        const auto back = loadedList();
        QCOMPARE(back.size(), list.size());
        for (int i = 0; i < list.size(); ++i)
            compareServers(back[i], list[i]);
        QCOMPARE(GetServerNames(), QStringList({"Beta", "Alpha", "My/Site\\Two", "Delta"}));
        // The key is opened again before reading, so the check does not depend on which key the
        // save and load left open.
        TarvikReg->OpenProductKey("WWWServers", false);
        QCOMPARE(TarvikReg->ReadString("LastServer"), QString("Alpha"));

        // The file holds no usable password: every one is in the keyring.
        const QByteArray file = TestEnv::readFile(storeFile());
        QVERIFY(!file.isEmpty());
        QSettings s(storeFile(), QSettings::IniFormat);
        for (const auto &srv : list) {
            QVERIFY(s.value(storeKey(srv.Name, "Password")).toString().isEmpty());
            // A one-character password cannot be searched for: the "x" of Alpha also occurs in
            // value names such as ExtendedA.
            if (srv.Password.size() > 1)
                QVERIFY(!file.contains(srv.Password.toUtf8()));
            // The keyring entry is named by the plain path with the unescaped server name, unlike
            // the key in the settings file.
            if (!srv.Password.isEmpty())
                QCOMPARE(Keyring::Read("WWWServers\\" + srv.Name).secret, srv.Password);
        }
        // "/" and "\" in a description make no nested keys.
        s.beginGroup("WWWServers");
        QCOMPARE(s.childGroups().size(), list.size());
    }

    void saveReplacesTheStoredList()
    {
        if (withoutKeyring())
            QSKIP("runs with the keyring");
        TarvikReg->OpenProductKey("WWWServers", true);
        QVERIFY(TarvikReg->WriteString("LastServer", "Gone"));
        tWWWServerType a = server("Alpha", "first");
        a.ExtendedB = "9";
        setList({a, server("Beta", "second")});
        QVERIFY(SaveServerList().Ok());

        // An emptied field must remove its stored value. If the save merely skipped it, the old
        // "9" would come back on the next load.
        a.ExtendedB.clear();
        a.Password = "changed";
        setList({a});
        QVERIFY(SaveServerList().Ok());
        QSettings s(storeFile(), QSettings::IniFormat);
        QVERIFY(!s.contains(storeKey("Alpha", "ExtendedB")));
        QCOMPARE(GetServerNames(), QStringList{"Alpha"});
        // Dropping a server from the list must also drop its secret, or the password would stay in
        // the keyring with no server to own it.
        QVERIFY(Keyring::Read("WWWServers\\Beta").status == Keyring::Status::NotFound);
        QCOMPARE(Keyring::Read("WWWServers\\Alpha").secret, QString("changed"));
        // LastServer stays, even naming a server that is gone.
        QCOMPARE(s.value("WWWServers/LastServer").toString(), QString("Gone"));

        // An empty list: the key stays, without servers, with LastServer.
        setList({});
        QVERIFY(SaveServerList().Ok());
        QVERIFY(GetServerNames().isEmpty());
        QVERIFY(TarvikReg->OpenProductKey("WWWServers", false));
        QCOMPARE(TarvikReg->ReadString("LastServer"), QString("Gone"));
        QVERIFY(Keyring::Read("WWWServers\\Alpha").status == Keyring::Status::NotFound);
    }

    // A save that fails (full disk) leaves the stored list as it was, also after later
    // settings writes of the same run.
    void failedSaveChangesNothingLater()
    {
        // The passwords are empty, so the outcome depends on the settings file and not on stored
        // secrets.
        setList({server("Alpha", ""), server("Beta", "")});
        QVERIFY(SaveServerList().Ok());
        QFile before(storeFile());
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray stored = before.readAll();
        before.close();

        setList({server("Gamma", "")});
        {
            // Sixteen bytes are too few for the list, so the write fails. The inner block ends the
            // limit before the next settings write, which has to succeed.
            TestEnv::FileSizeLimit full(16);
            QVERIFY(!SaveServerList().Ok());
        }
        // QSettings keeps unsaved changes in memory and shares them between objects on the same
        // file. If the failed save left "Gamma" pending there, this write would carry it to disk.
        QVERIFY(WriteSetting("General", "PlaySounds", "No"));  // another write of the same store
        QCOMPARE(GetServerNames(), QStringList({"Alpha", "Beta"}));
        QSettings s(storeFile(), QSettings::IniFormat);
        QVERIFY(s.childGroups().contains("WWWServers"));
        QCOMPARE(s.value("General/PlaySounds").toString(), QString("No"));
        QVERIFY(!QString::fromLatin1(stored).contains("Gamma"));
        // Reads the bytes from disk, because a QSettings object could answer from its memory.
        QFile after(storeFile());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QVERIFY(!after.readAll().contains("Gamma"));
    }

    // Four entries go in and two come back. The unnamed one is dropped, and the two called "Same"
    // end up as one server: the later address and password win, while ExtendedC, which the later
    // entry leaves unset, keeps the first one's value.
    void duplicateAndUnnamedServers()
    {
        if (withoutKeyring())
            QSKIP("runs with the keyring");
        tWWWServerType first = server("Same", "one");
        first.ExtendedC = "only the first";
        tWWWServerType later = server("Same", "two");
        later.Address = "later.test";
        setList({server("", "nobody"), first, later, server("Other", "three")});
        QVERIFY(SaveServerList().Ok());
        QVERIFY(LoadServerList().Ok());
        const auto back = loadedList();
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[0].Name, QString("Same"));
        QCOMPARE(back[0].Address, QString("later.test"));
        QCOMPARE(back[0].Password, QString("two"));
        QCOMPARE(back[0].ExtendedC, QString("only the first"));
        QCOMPARE(back[1].Name, QString("Other"));
    }

    // Values as another program, or a person, left them in the settings file.
    void storedValues_data()
    {
        // In the rows that do not load, the two expected values are fillers: the test returns
        // before it looks at them.
        QTest::addColumn<QString>("password");  // stored "Password"
        QTest::addColumn<QString>("flatDir");   // stored "FlatDir"; "-" for none
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("expectPassword");
        QTest::addColumn<int>("expectFlat");

        QTest::newRow("password in the clear") << "plain"
                                               << "0" << true << "plain" << 0;
        QTest::newRow("empty password") << ""
                                        << "1" << true << "" << 1;
        // With "-" no FlatDir is stored at all, and the server loads with 0.
        QTest::newRow("scrambled password")
            << CodePassword("hello", "ENC") << "-" << true << "hello" << 0;
        // A number other than 0 or 1 is accepted and becomes 1, here from "7".
        QTest::newRow("scrambled one character")
            << CodePassword("q", "ENC") << "7" << true << "q" << 1;
        // Looks like scrambled text, but "ab" is no number, so the server is refused and the
        // string is not taken as a password in the clear.
        QTest::newRow("damaged password") << "12,ab,7"
                                          << "0" << false << "" << 0;
        // One bad value is enough to refuse the whole server, although its password is fine.
        QTest::newRow("FlatDir not a number") << "plain"
                                              << "yes" << false << "" << 0;
    }

    void storedValues()
    {
        QFETCH(QString, password);
        QFETCH(QString, flatDir);
        QFETCH(bool, loads);
        QFETCH(QString, expectPassword);
        QFETCH(int, expectFlat);
        {
            // The block destroys the QSettings object, which writes its changes to the file before
            // LoadServerList reads it.
            QSettings s(storeFile(), QSettings::IniFormat);
            s.setValue(storeKey("First", "Address"), "first.test");
            s.setValue(storeKey("Odd", "Address"), "odd.test");
            s.setValue(storeKey("Odd", "Password"), password);
            if (flatDir != "-")
                s.setValue(storeKey("Odd", "FlatDir"), flatDir);
            // No order is stored with these servers, and they are expected in alphabetical order.
            // "First" and "Zeta" stand on both sides of "Odd", so a load that stopped at the bad
            // entry would lose "Zeta".
            s.setValue(storeKey("Zeta", "Address"), "zeta.test");
        }
        const TResult r = LoadServerList();
        QStringList names;
        for (const auto &s : ServerList)
            names << s->Name;
        if (!loads) {
            QVERIFY(!r.Ok());
            QVERIFY(r.Problem().contains("\"Odd\""));
            QCOMPARE(names, QStringList({"First", "Zeta"}));  // the others still load
            return;
        }
        QVERIFY2(r.Ok(), qPrintable(r.Problem()));
        QCOMPARE(names, QStringList({"First", "Odd", "Zeta"}));
        QCOMPARE(ServerList[1]->Password, expectPassword);
        QCOMPARE(int(ServerList[1]->FlatDir), expectFlat);
        QCOMPARE(ServerList[0]->Address, QString("first.test"));
    }

    void codePassword_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one character") << "x";
        QTest::newRow("two characters") << "ab";
        // These 42 characters run past the 19 of the key twice, so the key has to be repeated.
        QTest::newRow("longer than the key") << "a password longer than nineteen characters";
        // Plain text that itself looks like scrambled text must still survive the way there and
        // back.
        QTest::newRow("digits and commas") << "1,2,3";
        // "€" has the code 8364, which does not fit a number up to 255, so it must be spread over
        // several numbers.
        QTest::newRow("beyond ASCII") << QString::fromUtf8("é€ü");
    }

    void codePassword()
    {
        QFETCH(QString, text);
        const QString coded = CodePassword(text, "ENC");
        // Holds for a single character too. Since the text must not end in a comma either, even
        // "x" gives at least two numbers.
        QVERIFY(coded.contains(','));
        QVERIFY(!coded.contains(' '));
        QVERIFY(!coded.endsWith(','));
        for (const QString &n : coded.split(',')) {
            bool ok = false;
            const int v = n.toInt(&ok);
            QVERIFY(ok && v >= 0 && v <= 255);
            QCOMPARE(QString::number(v), n);  // no leading zeros
        }
        QCOMPARE(CodePassword(coded, "DEC"), text);
        // Applying the same key twice cancels out, as (c xor k) xor k is c, so one function serves
        // both directions.
        QCOMPARE(XorKeyPhrase(XorKeyPhrase(text)), text);
    }

    void codePasswordRules()
    {
        QCOMPARE(CodePassword("", "ENC"), QString());
        QCOMPARE(CodePassword("", "DEC"), QString());
        // Text that is not in the scrambled form passes through unchanged, which lets a password
        // stored in the clear load.
        QCOMPARE(CodePassword("kept as typed", "DEC"), QString("kept as typed"));
        QCOMPARE(DefaultPasswordKey().size(), 19);
        // The key is a setting; its built-in value is the default.
        const QString coded = CodePassword("abc", "ENC");
        QVERIFY(WriteSetting("General", SettingKey::PasswordKey, DefaultPasswordKey()));
        QCOMPARE(CodePassword("abc", "ENC"), coded);
        // The setting takes effect at the next call, for both directions. Text scrambled under one
        // key therefore needs the same key in the settings when it is read back.
        QVERIFY(WriteSetting("General", SettingKey::PasswordKey, "another key"));
        QVERIFY(CodePassword("abc", "ENC") != coded);
        QCOMPARE(CodePassword(CodePassword("abc", "ENC"), "DEC"), QString("abc"));
        // With the built-in key, "a" is 'a' xor 'Q' = 48 and "b" is 'b' xor 'v' = 20.
        QVERIFY(WriteSetting("General", SettingKey::PasswordKey, DefaultPasswordKey()));
        QCOMPARE(CodePassword("ab", "ENC"), QString("48,20"));
    }

    // The keyring cannot be reached: the suite runs this test once more in a child process
    // whose session bus does not exist.
    void fallbackWithoutKeyring()
    {
        // The parent only starts the child and judges its output. A separate process is needed
        // because Qt keeps one session bus connection per process, and here it already leads to
        // the running keyring.
        if (!withoutKeyring()) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(NoKeyringEnv, "1");
            env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + TestEnv::home() + "/no-bus");
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            // Naming the function makes QtTest run just this one, with initTestCase() and
            // cleanupTestCase() around it.
            child.start(QCoreApplication::applicationFilePath(), {"fallbackWithoutKeyring"});
            QVERIFY(child.waitForFinished(120000));
            const QByteArray out = child.readAll();
            QVERIFY2(child.exitCode() == 0, out.constData());
            // A skipped test also ends with exit code 0, so the PASS line is what proves that the
            // checks below ran.
            QVERIFY2(out.contains("PASS   : TestServers::fallbackWithoutKeyring"), out.constData());
            return;
        }
        // Supplies the answer to the message box that the save shows and records its text.
        TestEnv::MessageAnswers answers({QMessageBox::Ok});
        const auto list = richList();
        setList(list);
        QVERIFY(SaveServerList().Ok());
        QCOMPARE(answers.texts().size(), 1);  // told once
        QVERIFY(answers.texts()[0].contains("keyring"));
        // The passwords now lie in this file, so only its owner may read or write it. Qt reports
        // the owner's rights a second time as the User flags when the owner is the current user.
        QCOMPARE(QFile::permissions(storeFile()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

        QSettings s(storeFile(), QSettings::IniFormat);
        const QString stored = s.value(storeKey("Beta", "Password")).toString();
        // With no keyring the file holds the scrambled password, where the normal run leaves this
        // value empty.
        QCOMPARE(stored, CodePassword("s3cr3t-Pass", "ENC"));
        QVERIFY(!TestEnv::readFile(storeFile()).contains("s3cr3t-Pass"));

        QVERIFY(LoadServerList().Ok());
        const auto back = loadedList();
        QCOMPARE(back.size(), list.size());
        for (int i = 0; i < list.size(); ++i)
            compareServers(back[i], list[i]);

        // Saved again: not told a second time.
        QVERIFY(SaveServerList().Ok());
        QCOMPARE(answers.texts().size(), 1);
        // Writing the file again must not bring back read access for the group or others.
        QCOMPARE(QFile::permissions(storeFile()) & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
    }

    void ispPresets()
    {
        if (withoutKeyring())
            QSKIP("runs with the keyring");
        // The presets that come with the program are in place after the first start.
        LoadISPList();
        QVERIFY(ISPList.size() >= 3);
        QVERIFY(FindISP("Hosting with public_html") >= 0);

        // Clears the presets that came with the program, so that the expected list depends only on
        // the files written below.
        QDir(NativePath(JoinPath(AppDir, "servers"))).removeRecursively();
        writeIsp("a.inf", "[Server Details]\r\nName=One\r\nAddress=one.test\r\n");
        // A folder whose name ends in ".inf" must not be taken for a preset.
        QVERIFY(QDir().mkpath(NativePath(JoinPath(AppDir, "servers\\b.inf"))));
        writeIsp(
            "c.inf",
            "[Server Options]\r\nCreateDir=1\r\nLogin=0\r\n[Server Details]\r\nName=GeoCities\r\n"
            "Address=ftp.geo.test\r\nDirectory=\r\n"
            "URL=http://www.geo.test/%neighbourhood%/%geonumber%/\r\n");
        // The section name is in lower case, there are spaces around the name, and the directory
        // is in quotes; all three have to be tolerated. The preset repeats the name "One" from
        // a.inf to test the lookup of duplicates.
        writeIsp("d.inf", "[server details]\r\n name = One \r\nDirectory=\"www\"\r\n");
        writeIsp("e.inf", "[Server Options]\r\nCreateDir=1\r\n");  // no name: not offered
        writeIsp("f.txt", "[Server Details]\r\nName=Not a preset\r\n");
        // Covers an extension in capitals, a Login that is no number, an empty CreateDir, and a
        // name in a one-byte encoding, where 0xE9 is "é".
        writeIsp(
            "g.INF",
            "[Server Options]\r\nLogin=x\r\nCreateDir=\r\n[Server Details]\r\nName=Caf\xe9\r\n");

        const QString folder = QDir::currentPath();
        LoadISPList();
        QCOMPARE(QDir::currentPath(), folder);
        QStringList names;
        for (const auto &isp : ISPList)
            names << isp->Name;
        // The presets follow the file names: a, c, d and g take the indexes 0 to 3. Both called
        // "One" stay in the list.
        QCOMPARE(names, QStringList({"One", "GeoCities", "One", QString::fromUtf8("Café")}));
        QCOMPARE(FindISP("One"), 2);  // the later of two
        // Preset names are matched with case, unlike the section names in the files.
        QCOMPARE(FindISP("one"), -1);
        QCOMPARE(FindISP(""), -1);
        QCOMPARE(FindISP("GeoCities"), 1);

        const ISPDetails &geo = *ISPList[1];
        QCOMPARE(int(geo.CreateDir), 1);
        QCOMPARE(int(geo.Login), 0);
        QCOMPARE(geo.Address, QString("ftp.geo.test"));
        // The placeholders between percent signs stay in the loaded URL as they are.
        QCOMPARE(geo.URL, QString("http://www.geo.test/%neighbourhood%/%geonumber%/"));
        const ISPDetails &one = *ISPList[2];
        QCOMPARE(one.Directory, QString("www"));
        // d.inf has no options section, so this and Login show the values used when nothing is
        // given: 0 and 1.
        QCOMPARE(int(one.CreateDir), 0);  // defaults
        QCOMPARE(int(one.Login), 1);
        const ISPDetails &cafe = *ISPList[3];
        QCOMPARE(int(cafe.Login), 1);  // not a number: the default
        QCOMPARE(int(cafe.CreateDir), 0);

        // No presets folder at all.
        QDir(NativePath(JoinPath(AppDir, "servers"))).removeRecursively();
        LoadISPList();
        // Loading must empty the list even when there is nothing to read, or the four presets from
        // before would remain.
        QVERIFY(ISPList.empty());
        QCOMPARE(FindISP("One"), -1);
    }
};

TV_TEST_MAIN(TestServers)
#include "tst_servers.moc"
