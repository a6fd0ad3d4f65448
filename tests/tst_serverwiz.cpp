// The Server Wizard: its page flow and list editing driven by scripts of user events, and the
// real dialog driven by keys and clicks, checked against the server list and the settings
// store.

#include <QtTest>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include "FtpTestServer.h"
#include "TestEnv.h"
#include "engine/StringIds.h"
#include "engine/uRegistry.h"
#include "engine/uUtils.h"
#include "platform/Keyring.h"
#include "publish/ServerWizardController.h"
#include "publish/WWWServer.h"
#include "publish/fUpload.h"
#include "publish/serverwiz.h"

using Ctl = TServerWizardController;

namespace {

// A server as one line: Name,Address,Directory,UserName,Password,URL,ISP,FlatDir,ExtendedA,
// ExtendedB; servers of a list are joined by "|".
QString ServerText(const tWWWServerType &s)
{
    // Nothing is escaped here, so a value that holds a comma or a "|" would not survive the way
    // back through ParseList. FlatDir goes out as a decimal number. Comparing two such texts
    // compares all ten fields at once.
    return QStringList{s.Name,      s.Address,  s.Directory, s.UserName,
                       s.Password,  s.URL,      s.ISP,       QString::number(s.FlatDir),
                       s.ExtendedA, s.ExtendedB}
        .join(u',');
}

// Keeps order and duplicates, so a changed order shows up as a different text. An empty list gives
// an empty text, and a single server gives its line without a bar.
QString ListText(const TServerList &List)
{
    QStringList lines;
    for (const auto &s : List)
        lines << ServerText(*s);
    return lines.join(u'|');
}

// The reverse of ServerText and ListText, and more lenient than they are: a line may stop early
// and the fields left off become empty. "Same,first" gives a server with Name "Same", Address
// "first", FlatDir 0 and seven empty texts.
TServerList ParseList(const QString &Text)
{
    TServerList list;
    // Skipping empty parts is what makes an empty text an empty list. A plain split of "" gives
    // one empty part, which would become a server without any values.
    for (const QString &line : Text.split(u'|', Qt::SkipEmptyParts)) {
        QStringList f = line.split(u',');
        // Pads the line to ten parts before f[0] to f[9] are read, as an index past the end is not
        // allowed. Parts after the tenth are ignored.
        while (f.size() < 10)
            f << QString();
        auto s = std::make_unique<tWWWServerType>();
        s->Name = f[0];
        s->Address = f[1];
        s->Directory = f[2];
        s->UserName = f[3];
        s->Password = f[4];
        s->URL = f[5];
        s->ISP = f[6];
        // toInt() gives 0 for a text that is empty or not a number, so a FlatDir left off means 0.
        s->FlatDir = quint8(f[7].toInt());
        s->ExtendedA = f[8];
        s->ExtendedB = f[9];
        list.push_back(std::move(s));
    }
    return list;
}

// The field names that scripts may use. "type" and "expect" both look them up here, so a new name
// works for typing and for checking at once.
const QHash<QString, Ctl::Field> FieldNames = {
    {"name", Ctl::fName},         {"address", Ctl::fAddress}, {"login", Ctl::fLogin},
    {"password", Ctl::fPassword}, {"dir", Ctl::fDirectory},   {"url", Ctl::fURL},
};
// Indexed with int(CurrentPage()), so the order must follow the values of Ctl::Page. A page added
// there needs its name at the same place here.
const QStringList PageNames = {"action", "isp", "details", "advanced", "list"};

// Runs one script of wizard events on a controller over its own list and records what the
// wizard asked and stored.
class ScriptRun {
public:
    // Builds the controller over this object's own list, with callbacks that record instead of
    // showing dialogs. The callbacks capture this, so the object has to stay where it was built
    // for as long as the controller lives.
    explicit ScriptRun(const QString &Servers) : target(ParseList(Servers))
    {
        Ctl::Prompts p;
        // Warnings and errors go into the same list, so the recorded order is the order in which
        // the wizard raised them, whatever their kind.
        p.Warn = [this](const QString &t) { messages << t; };
        p.Error = [this](const QString &t) { messages << t; };
        // Stands in for the save question. It counts the question first and then uses up the next
        // queued answer, so a question that gets Cancel is counted too.
        p.AskSave = [this] {
            ++asked;
            // With no answer queued the question is cancelled. takeFirst() must not be called on
            // an empty list, and Cancel keeps a script with a missing "answer" step from storing
            // anything.
            if (answers.isEmpty())
                return Ctl::SaveAnswer::Cancel;
            return answers.takeFirst();
        };
        ctl = std::make_unique<Ctl>(
            target, ISPList,
            [this]() -> TResult {
                // A failing store returns before the counter and the snapshot, so stored and
                // storedText tell of successful stores alone.
                if (failStore)
                    return TResult::Failure("disk full");
                ++stored;
                // A picture of the list at the moment of storing. scripts() compares it with the
                // expected result, which shows that the wizard had put its edits into the list
                // before it asked for the store.
                storedText = ListText(target);
                return TResult::Success();
            },
            p);
    }

    // False (with the reason in failure) at the first step that goes wrong.
    bool Run(const QString &Script)
    {
        // The semicolon separates steps and cannot be part of an argument. Steps are trimmed, so a
        // value cannot end in a space either; spaces inside it are kept.
        for (QString step : Script.split(u';', Qt::SkipEmptyParts)) {
            step = step.trimmed();
            const QString cmd = step.section(u' ', 0, 0);
            // Everything after the first space is the argument. "type name=Home 2" gives the
            // command "type" and the argument "name=Home 2".
            QString arg = step.section(u' ', 1);
            // A backslash followed by t in a script stands for a tab. This comes after the
            // trimming, and other backslashes stay as they are: "a\tb" written in a script becomes
            // a, tab, b, while "a\b" keeps its backslash.
            arg.replace("\\t", "\t");
            if (!Step(cmd, arg)) {
                // Expect and Check leave a reason in failure. Step itself returns false without
                // one for an unknown command, field or provider, and then this general reason is
                // used.
                if (failure.isEmpty())
                    failure = "bad step";
                failure = "step \"" + step + "\": " + failure;
                return false;
            }
        }
        return true;
    }

    // The list the controller works for, standing in for the program's server list. It is declared
    // before ctl, so it exists before the controller is built and outlives it.
    TServerList target;
    std::unique_ptr<Ctl> ctl;
    // Answers for the coming save questions, first in, first out. "answer" steps append to it and
    // so must come before the "finish" that asks.
    QList<Ctl::SaveAnswer> answers;
    QStringList messages;
    // The result of the latest "finish", as "close" or "stay"; empty until a script has finished
    // once.
    QString outcome;
    QString storedText;
    // Why the run stopped. Run() puts the text of the step in front, so the report names the place
    // in the script.
    QString failure;
    int asked = 0;
    int stored = 0;
    // While set, the store callback fails. "storefail" sets it and "storefail off" clears it, so
    // one script can fail a store and then repeat it.
    bool failStore = false;

private:
    // Compares texts exactly, case and spaces included. Numbers and flags are turned into text by
    // the callers, so one comparison serves every check.
    bool Expect(const QString &What, const QString &Actual, const QString &Wanted)
    {
        if (Actual == Wanted)
            return true;
        failure = What + " is \"" + Actual + "\", expected \"" + Wanted + "\"";
        return false;
    }

    // Carries out one step. False means that the script is wrong or a check failed, not that the
    // wizard refused something: a refused "next" still returns true, and the script has to notice
    // it with "expect page=" or through the recorded messages.
    bool Step(const QString &Cmd, const QString &Arg)
    {
        Ctl &c = *ctl;
        if (Cmd == "action") {
            // An argument other than "add" or "modify" chooses Delete, so a misspelt action does
            // not stop the script. The "answer" step treats unknown words the same way, as Cancel.
            c.ChooseAction(Arg == "add"          ? Ctl::Action::Add
                               : Arg == "modify" ? Ctl::Action::Modify
                                                 : Ctl::Action::Delete);
        } else if (Cmd == "next") {
            c.Next();
        } else if (Cmd == "back") {
            c.Back();
        } else if (Cmd == "advanced") {
            c.Advanced();
        } else if (Cmd == "finish") {
            outcome = c.Finish() == Ctl::Outcome::Close ? "close" : "stay";
        } else if (Cmd == "answer") {
            answers << (Arg == "yes"      ? Ctl::SaveAnswer::Yes
                            : Arg == "no" ? Ctl::SaveAnswer::No
                                          : Ctl::SaveAnswer::Cancel);
        } else if (Cmd == "storefail") {
            // Without an argument the text is empty and differs from "off", so a bare "storefail"
            // turns the failure on.
            failStore = Arg != "off";
        } else if (Cmd == "isp") {
            // The search respects case, which the scripts need: "GeoCities" and "GEOCITIES" are
            // two different entries. An unknown name gives -1 and stops the script instead of
            // reaching ChooseISP.
            const int i = c.ISPNames().indexOf(Arg);
            if (i < 0)
                return false;
            c.ChooseISP(i);
        } else if (Cmd == "type") {
            // The field name ends at the first "=", and later ones belong to the value. "type
            // name=" gives an empty value and so empties the field.
            const QString field = Arg.section(u'=', 0, 0);
            if (!FieldNames.contains(field))
                return false;
            c.EditField(FieldNames[field], Arg.section(u'=', 1));
        } else if (Cmd == "flat") {
            c.ClickFlatDir(Arg == "1");
        } else if (Cmd == "pick") {
            // The number is a row of the list as shown. That can differ from the place in the
            // wizard's servers, because a server without a description is not listed.
            c.ChooseServer(Arg.toInt());
        } else if (Cmd == "open") {
            c.OpenServer();
        } else if (Cmd == "up") {
            c.MoveUp();
        } else if (Cmd == "down") {
            c.MoveDown();
        } else if (Cmd == "delete") {
            c.DeleteServer();
        } else if (Cmd == "expect") {
            return Check(Arg);
        } else {
            return false;
        }
        return true;
    }

    // "what=value"
    bool Check(const QString &Arg)
    {
        // Read through a const reference, so a check can call const methods only and cannot move
        // the wizard on.
        const Ctl &c = *ctl;
        const QString what = Arg.section(u'=', 0, 0);
        // Keeps any further "=" of the wanted text, which web addresses such as "?m=mem" need in
        // "working" checks.
        const QString want = Arg.section(u'=', 1);
        auto flag = [](bool b) { return QString(b ? "1" : "0"); };
        if (what == "page")
            return Expect(what, PageNames[int(c.CurrentPage())], want);
        if (FieldNames.contains(what))
            return Expect(what, c.Text(FieldNames[what]), want);
        if (what == "flat")
            return Expect(what, flag(c.FlatDirChecked()), want);
        // value() gives an empty text for an index outside the list, so a script can check for "no
        // provider chosen" without an invalid access.
        if (what == "isp")
            return Expect(what, c.ISPNames().value(c.ISPIndex()), want);
        if (what == "list")
            return Expect(what, c.ListEntries().join(u'|'), want);
        if (what == "row")
            return Expect(what, QString::number(c.ListRow()), want);
        // Compares all ten fields of each server in the wizard's own copy, where "list" sees just
        // the entries shown. That is how two servers with the same description are told apart.
        if (what == "working")
            return Expect(what, ListText(c.WizardServers()), want);
        if (what == "edited")
            return Expect(what, ServerText(c.EditedServer()), want);
        if (what == "changed")
            return Expect(what, flag(c.ServersChanged()), want);
        if (what == "readonly")
            return Expect(what, flag(c.AddressReadOnly()), want);
        if (what == "loginenabled")
            return Expect(what, flag(c.LoginEnabled()), want);
        // One flag for both conditions: the group and the fields in it have to be enabled together
        // to give 1.
        if (what == "advancedenabled")
            return Expect(what, flag(c.AdvancedGroupEnabled() && c.AdvancedFieldsEnabled()), want);
        // The captions of login, password, folder and site address, as string numbers in that
        // order. Two sets occur in the scripts, 609,608,612,613 and, for GeoCities,
        // 623,624,625,626.
        if (what == "labels")
            return Expect(what,
                          QStringList{QString::number(c.LoginLabel()),
                                      QString::number(c.PasswordLabel()),
                                      QString::number(c.DirLabel()), QString::number(c.URLLabel())}
                              .join(u','),
                          want);
        // The four digits are read as one word. "1011" is a page with Back, Finish and Delete but
        // no Next, and "0100" is the first page, with Next alone.
        if (what == "buttons") {
            // Back enabled, Next shown, Finish shown, Delete shown.
            return Expect(what,
                          flag(c.BackEnabled()) + flag(c.NextVisible()) + flag(c.FinishVisible())
                              + flag(c.DeleteVisible()),
                          want);
        }
        if (what == "outcome")
            return Expect(what, outcome, want);
        // Checks the number of messages so far. Which messages they were is compared after the
        // run, through MessageIds.
        if (what == "messages")
            return Expect(what, QString::number(messages.size()), want);
        failure = "unknown check " + what;
        return false;
    }
};

// Messages as string numbers: the number of the table text each message begins with.
QString MessageIds(const QStringList &Messages)
{
    // Tried in this order and the first match wins. A text that begins like another one has to
    // stand after the longer one, and a text that starts with "%1" cannot be listed, as its empty
    // beginning would match any message.
    static const int ids[] = {620,
                              621,
                              622,
                              StrId::WizDuplicateName,
                              StrId::WizBadNameChars,
                              StrId::WizSaveFailed,
                              StrId::WizChooseToModify};
    QStringList out;
    for (const QString &m : Messages) {
        // A message that matches no listed text shows up as "?", so an unexpected message makes
        // the comparison fail instead of being dropped.
        QString found = "?";
        for (int id : ids)
            if (m.startsWith(LoadStr(id).section("%1", 0, 0))) {
                // The comparison used the text in front of "%1", as the rest depends on the values
                // put in. A text without a placeholder was compared as a whole.
                found = QString::number(id);
                break;
            }
        out << found;
    }
    return out.join(u',');
}

const QString FixtureServers = QStringLiteral(TV_TESTS_DIR "/fixtures/servers");

// The program folder's presets are the fixtures.
void UseFixturePresets()
{
    // Empties the folder before filling it, because QFile::copy does not replace an existing file
    // and a preset left from before would add an entry to the list.
    const QString folder = NativePath(JoinPath(AppDir, "servers"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (const QString &f : QDir(FixtureServers).entryList({"*.inf"}, QDir::Files))
        QFile::copy(FixtureServers + "/" + f, folder + "/" + f);
    // Comes after the copying, so that ISPList is built from the fixtures and not from what the
    // folder held before.
    LoadISPList();
}

// A server without a provider: the ISP field is empty, FlatDir is 0 and both extended fields are
// empty. Scripts cut this text with section(), so the order of the fields matters to them too.
const QString Home =
    "Home,ftp.home.example,public_html,hugo,secret,http://ftp.home.example/~hugo/,,0,,";
// A server of the OpenHost preset. The login appears twice in its web address, so a changed login
// has to change both places.
const QString Open =
    "Open,ftp.openhost.example,www,bob,pw,http://bob.openhost.example/~bob/,OpenHost,0,,";
// A server of the GeoCities preset, the one fixture that uses the extended fields: "SoHo" and
// "2564" stand at the end of the line and again inside the web address. FlatDir is 1.
const QString Geo = "Geo,ftp.geocities.example,members,mem,gpw,"
                    "http://www.geocities.example/SoHo/2564/?m=mem,GeoCities,1,SoHo,2564";

// A desktop keyring on this suite's private session bus, unlocked, in the temporary HOME.
bool StartKeyring()
{
    // False means that the suite goes on without a keyring. The started process has to end by
    // itself with code 0 within 20 seconds; if it does not, destroying the QProcess ends it.
    QProcess daemon;
    daemon.start("gnome-keyring-daemon", {"--unlock", "--components=secrets"});
    if (!daemon.waitForStarted())
        return false;
    daemon.write("test-password");
    // Closing the channel gives the daemon the end of its input. Without it the daemon could go on
    // waiting for more of the password.
    daemon.closeWriteChannel();
    return daemon.waitForFinished(20000) && daemon.exitCode() == 0;
}

// The settings file as text, read from the disk (a settings object would write out what it
// holds before).
QString StoreText()
{
    // Looked up once, at the first call, so the path of the settings file must stay the same for
    // the whole run.
    static const QString file = OpenSettingsStore()->fileName();
    return QString::fromUtf8(TestEnv::readFile(file));
}

// Stores a list as the program's server list.
void StoreServers(const QString &Servers)
{
    // Replaces the list in memory and then writes it, so both agree when a test starts. A failed
    // QVERIFY in here leaves just this helper: the test counts as failed but its next lines still
    // run.
    ServerList = ParseList(Servers);
    QVERIFY(SaveServerList().Ok());
}

// Shows the wizard on the program's lists as the Send screen opens it (without blocking).
std::unique_ptr<TfrmServerWizard> ShownWizard()
{
    // Call this after the lists have been filled, as the controller works on a copy of the server
    // list taken when it is built. A null pointer means that the window did not appear in time, so
    // each caller checks the result first.
    auto w = std::make_unique<TfrmServerWizard>();
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}

void ClickListRow(QListWidget *List, int Row)
{
    // visualItemRect() speaks in viewport coordinates, so the click goes to the viewport and not
    // to the list widget around it. The row has to exist and be in view, as nothing is scrolled
    // here.
    const QRect r = List->visualItemRect(List->item(Row));
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, r.center());
}

// Pastes Text into the field, as a user does with Ctrl+V.
void PasteInto(QLineEdit *Field, const QString &Text)
{
    // Replaces the content of the clipboard. A selection in the field is replaced by the pasted
    // text, which the directory case of unsendableValuesRefused uses to get rid of the proposed
    // folder.
    QGuiApplication::clipboard()->setText(Text);
    Field->setFocus();
    QTest::keyClick(Field, Qt::Key_V, Qt::ControlModifier);
}

// The lines of the settings file that hold the values of the server whose address is Address.
QStringList LinesOfServerAt(const QString &Address)
{
    // Takes the server's prefix from its address line and not from its description, so it works
    // however the file writes the sub-key. A line "Odd\Address=ftp.odd.example" gives the prefix
    // "Odd\", and the lines that start with it are the result, in file order.
    const QStringList lines = StoreText().split(u'\n');
    QString prefix;
    for (const QString &line : lines)
        if (line.endsWith("Address=" + Address))
            prefix = line.left(line.size() - Address.size() - QString("Address=").size());
    // An empty prefix means that no such address was found. Each line starts with an empty text,
    // so going on would return the whole file.
    if (prefix.isEmpty())
        return {};
    QStringList out;
    for (const QString &line : lines)
        if (line.startsWith(prefix))
            out << line;
    return out;
}

}  // namespace

// Two kinds of tests share the fixtures above. scripts() and openingCopiesTheList() run a bare
// controller over a list of their own, and the others work the dialog on the program's global
// lists and settings. init() puts those globals back before each test and each data row, so no
// test may count on what another one left behind.
class TestServerWizard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestEnv::resetUserData();
        UseFixturePresets();
        // Later checks rest on these four presets. The wizard puts "Common" in front of them, so
        // its box has five entries.
        QCOMPARE(ISPList.size(), size_t(4));
        m_keyring = StartKeyring();
        // A missing keyring is just a warning here. addWithTheKeyboard then leaves out its checks
        // of the settings file, while damagedServerKeptThroughSaves fails, as it needs the keyring
        // itself.
        if (!m_keyring)
            qWarning("no desktop keyring: passwords are not checked against the settings file");
    }

    // Runs before each data row as well. Restoring the dialog hooks here also covers a test that
    // left early at a failed check and did not reach its own clean-up.
    void init()
    {
        TestEnv::resetUserData();
        UseFixturePresets();
        ServerList.clear();
        TestEnv::restoreDialogHooks();
    }

    void scripts_data();
    void scripts();
    void openingCopiesTheList();

    void formLayoutAndKeys();
    void tabOrder_data();
    void tabOrder();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void addWithTheKeyboard();
    void modifyWithClicks();
    void reorderAndDeleteWithClicks();
    void listChoiceIsTheUsers_data();
    void listChoiceIsTheUsers();
    void disabledCaptionsShowOnSilver_data();
    void disabledCaptionsShowOnSilver();
    void cancelAndEscapeKeepEverything();
    void failedStoreKeepsTheEdits();
    void unsendableValuesRefused_data();
    void unsendableValuesRefused();
    void damagedServerKeptThroughSaves_data();
    void damagedServerKeptThroughSaves();
    void helpAndWhatsThis();
    void addedServerTakesAnUpload();
    void screenshots();

private:
    // Set once in initTestCase and read by the tests that look at stored passwords.
    bool m_keyring = false;
};

// Each script starts on the action page with "add" chosen, so "next; next" leads past the provider
// page with "Common" to the details. Result, asked, stored and messages are compared after the
// last step, while an "expect" inside the script looks at the state in between.
void TestServerWizard::scripts_data()
{
    QTest::addColumn<QString>("servers");   // the list the wizard opens on
    QTest::addColumn<QString>("script");    // events and checks, separated by ";"
    QTest::addColumn<QString>("result");    // the list afterwards ("=": unchanged)
    QTest::addColumn<int>("asked");         // save questions
    QTest::addColumn<int>("stored");        // stores of the list
    QTest::addColumn<QString>("messages");  // string numbers of the messages shown

    const QString both = Home + "|" + Open;

    // The last "advanced" comes with an empty description: it is refused with message 620 and the
    // details stay. The details page has no Next, which the third digit row, 1011, shows.
    QTest::newRow("pages of the add road")
        << ""
        << "expect buttons=0100; expect page=action; next; expect page=isp;"
           "expect buttons=1111; back; expect page=action; expect buttons=0100;"
           "next; next; expect page=details; expect buttons=1011; advanced;"
           "expect page=details"
        << "=" << 0 << 0 << "620";
    // The script ends without "finish", as closing the dialog with Cancel would. The edits went
    // into the wizard's copy, so the list must be untouched and nothing asked.
    QTest::newRow("cancel after changes leaves the list")
        << both << "action modify; next; pick 1; next; next; type login=zz; type name=New"
        << "=" << 0 << 0 << "";
    // Choosing a server loads its values into the fields. This row makes sure that such loading
    // does not count as an edit and bring up the save question.
    QTest::newRow("finish after only choosing entries asks nothing")
        << both
        << "action delete; next; expect buttons=1011; pick 0; pick 1; finish;"
           "expect changed=0"
        << "=" << 0 << 0 << "";

    QTest::newRow("common server without the advanced page")
        << Home
        << "next; next; type name=Work; type address=ftp.work.example; type login=u;"
           "type password=p; answer yes; finish"
        << Home + "|Work,ftp.work.example,public_html,u,p,http://ftp.work.example/~u/,,0,," << 1
        << 1 << "";
    // The advanced page opens with the proposed folder and web address. What is typed over them is
    // what gets stored, and no rule puts the proposals back at Finish.
    QTest::newRow("common server on the advanced page")
        << ""
        << "next; next; type name=Work; type address=ftp.work.example; type login=u;"
           "advanced; expect page=advanced; expect url=http://ftp.work.example/~u/;"
           "expect dir=public_html; type url=http://www.work.example/; type dir=htdocs;"
           "flat 1; answer yes; finish"
        << "Work,ftp.work.example,htdocs,u,,http://www.work.example/,,1,," << 1 << 1 << "";
    // The port 2121 belongs to the FTP address: it stays in the Address field and is cut from the
    // web address.
    QTest::newRow("common server with a port: the web address has none")
        << ""
        << "next; next; type name=Work; type address=ftp.work.example:2121; type login=u;"
           "answer yes; finish"
        << "Work,ftp.work.example:2121,public_html,u,,http://ftp.work.example/~u/,,0,," << 1 << 1
        << "";
    QTest::newRow("advanced page: the web address leaves the port out")
        << ""
        << "next; next; type name=Six; type address=[::1]:2121; type login=u; advanced;"
           "expect url=http://[::1]/~u/; answer yes; finish"
        << "Six,[::1]:2121,public_html,u,,http://[::1]/~u/,,0,," << 1 << 1 << "";
    // Deleting the chosen server resets the folder field. The new server then gets public_html,
    // and one question and one store cover the delete and the add together.
    QTest::newRow("folder of a new server after a delete is public_html")
        << Home
        << "action delete; next; pick 0; delete; expect dir=public_html;"
           "expect list=; back; action add; next; next; type name=N; type address=a;"
           "type login=u; answer yes; finish"
        << "N,a,public_html,u,,http://a/~u/,,0,," << 1 << 1 << "";

    // The provider supplies description, address and folder, and the address is locked. The login
    // bob is put into the site address in two places, as host name and as folder.
    QTest::newRow("preset: name, address locked, folder and site from the preset")
        << ""
        << "next; isp OpenHost; next; expect name=OpenHost; expect readonly=1;"
           "expect address=ftp.openhost.example; expect loginenabled=1; type login=bob;"
           "type password=pw; answer yes; finish"
        << "OpenHost,ftp.openhost.example,www,bob,pw,http://bob.openhost.example/~bob/,"
           "OpenHost,0,,"
        << 1 << 1 << "";
    // With no login to ask for, the advanced page opens without one, where a common server would
    // be refused with 622. The preset's values are shown there but cannot be edited.
    QTest::newRow("preset without login: no login asked, folder rule kept")
        << ""
        << "next; isp AnonHost; next; expect loginenabled=0; advanced;"
           "expect page=advanced; expect advancedenabled=0; expect dir=incoming;"
           "expect flat=1; expect url=http://anonhost.example/pages/; answer yes; finish"
        << "AnonHost,ftp.anonhost.example,incoming,,,http://anonhost.example/pages/,AnonHost,1,,"
        << 1 << 1 << "";
    // The same preset values as in the row before, FlatDir 1 included, must arrive when the
    // advanced page is skipped.
    QTest::newRow("preset's folder rule without the advanced page")
        << ""
        << "next; isp AnonHost; next; type name=Anon; answer yes; finish"
        << "Anon,ftp.anonhost.example,incoming,,,http://anonhost.example/pages/,AnonHost,1,," << 1
        << 1 << "";
    // Each try reports one problem and stays on the details: first the description (620), then the
    // address (621), then the login (622). An empty password does not hold the user back.
    QTest::newRow("advanced page refuses empty fields in turn")
        << ""
        << "next; next; advanced; type name=N; advanced; type address=a; advanced;"
           "expect page=details; type login=u; advanced; expect page=advanced"
        << "=" << 0 << 0 << "620,621,622";

    // For this preset the folder and site fields take the neighbourhood and the member number.
    // They are stored in ExtendedA and ExtendedB, the Directory stays "members" from the preset,
    // and the web address is put together from them: /SoHo/Studios/2564/?m=mem.
    QTest::newRow("GeoCities: labels, neighbourhood and member number")
        << ""
        << "next; isp GeoCities; next; expect labels=623,624,625,626; type login=mem;"
           "type password=gpw; advanced; expect advancedenabled=1; expect flat=1;"
           "type dir=SoHo/Studios; type url=2564; answer yes; finish"
        << "GeoCities,ftp.geocities.example,members,mem,gpw,"
           "http://www.geocities.example/SoHo/Studios/2564/?m=mem,GeoCities,1,SoHo/Studios,2564"
        << 1 << 1 << "";
    QTest::newRow("a preset named geocities in other letters keeps the usual labels")
        << ""
        << "next; isp GEOCITIES; next; expect labels=609,608,612,613; type login=m;"
           "advanced; type dir=Area; type url=7; expect flat=0; answer yes; finish"
        << "GEOCITIES,ftp.geo2.example,geo2,m,,http://geo2.example/Area/7/m,GEOCITIES,0,Area,7" << 1
        << 1 << "";
    // Edits just the field that goes into ExtendedA. The change has to be noticed, and the web
    // address rebuilt from Area51 and the old number 2564.
    QTest::newRow("GeoCities: changing only the neighbourhood is saved")
        << Geo
        << "action modify; next; pick 0; next; expect isp=GeoCities; next;"
           "expect dir=SoHo; advanced; type dir=Area51; answer yes; finish"
        << "Geo,ftp.geocities.example,members,mem,gpw,"
           "http://www.geocities.example/Area51/2564/?m=mem,GeoCities,1,Area51,2564"
        << 1 << 1 << "";
    // The counterpart of the row above: showing the neighbourhood and number in the fields and
    // reading them back must not count as a change.
    QTest::newRow("GeoCities: passing through the pages changes nothing")
        << Geo << "action modify; next; pick 0; next; next; finish; expect changed=0"
        << "=" << 0 << 0 << "";

    // The expected line is cut from Home: fields 0 to 3, the new password in place of field 4, and
    // then field 5 to the end. The list page in the modify action shows Next but no Delete, hence
    // 1110.
    QTest::newRow("modify: edits go into the chosen server")
        << both
        << "action modify; next; expect buttons=1110; pick 0; next; expect isp=Common;"
           "next; expect name=Home; type password=new; expect url=http://ftp.home.example/~hugo/;"
           "answer yes; finish"
        << Home.section(',', 0, 3) + ",new," + Home.section(',', 5) + "|" + Open << 1 << 1 << "";
    QTest::newRow("modify: the shown site address is the stored one")
        << Home + "|Other,ftp.o.example,,x,,http://www.o.example/,,0,,"
        << "action modify; next; pick 0; pick 1; expect url=http://www.o.example/"
        << "=" << 0 << 0 << "";
    // Just the provider field is emptied; address, folder and the site address stay as they were.
    // Going back to the list and choosing the server again shows that the change is already in the
    // wizard's copy.
    QTest::newRow("modify: switching to Common clears the preset name")
        << Open
        << "action modify; next; pick 0; next; expect isp=OpenHost; isp Common; next;"
           "expect readonly=0; back; back; expect page=list; pick 0; next;"
           "expect isp=Common; next; answer yes; finish"
        << "Open,ftp.openhost.example,www,bob,pw,http://bob.openhost.example/~bob/,,0,," << 1 << 1
        << "";
    QTest::newRow("modify: Next without a chosen server is refused")
        << both << "action modify; next; next; expect page=list"
        << "=" << 0 << 0 << "7303";
    // After changing over to "add", the fields must no longer belong to Home. If they did, typing
    // "Third" would rename Home instead of making a new server.
    QTest::newRow("modify, back, add: the chosen server keeps its values")
        << both
        << "action modify; next; pick 0; back; action add; next; expect name=;"
           "next; type name=Third; type address=t; type login=u; answer yes; finish"
        << both + "|Third,t,public_html,u,,http://t/~u/,,0,," << 1 << 1 << "";

    // A move past either end neither wraps around nor counts as a change, so Finish has nothing to
    // ask.
    QTest::newRow("up on the first and down on the last do nothing")
        << both
        << "action delete; next; pick 0; up; expect row=0; pick 1; down; expect row=1;"
           "expect changed=0; finish"
        << "=" << 0 << 0 << "";
    // After two moves the order is second, first, Other. Deleting row 1 must take away
    // "Same,first", and a search by description would hit the other "Same". ParseList and ListText
    // fill the short lines up to ten fields, as "working" prints all of them.
    QTest::newRow("a move keeps the moved record chosen, duplicates included")
        << "Same,first|Other,o|Same,second"
        << "action delete; next; pick 2; up; expect list=Same|Same|Other; expect row=1;"
           "up; expect row=0; expect working="
            + ListText(ParseList("Same,second|Same,first|Other,o"))
            + "; pick 1; delete; expect list=Same|Other; expect dir=public_html; expect name=;"
              "expect working="
            + ListText(ParseList("Same,second|Other,o"))
        << "=" << 0 << 0 << "";
    // After a delete no row is chosen (-1), so the second "delete" has nothing to act on and Open
    // stays. Both steps together lead to one question.
    QTest::newRow("delete, no question until Finish")
        << both
        << "action delete; next; pick 0; delete; expect list=Open; expect row=-1;"
           "delete; expect list=Open; answer yes; finish"
        << Open << 1 << 1 << "";
    // Opening a server from the delete action skips the list's own Next. On this road Back leaves
    // the provider page in place although the button is enabled.
    QTest::newRow("double click in the delete action opens the ISP page; Back stays")
        << both
        << "action delete; next; pick 1; open; expect page=isp; expect isp=OpenHost;"
           "back; expect page=isp; expect buttons=1100"
        << "=" << 0 << 0 << "";

    // The first Finish has already taken the new server into the wizard's copy when the question
    // is cancelled. The second must recognise it, or Work would be stored twice; hence two
    // questions and one store.
    QTest::newRow("Finish, Cancel at the question, Finish, Yes: added once")
        << Home
        << "next; next; type name=Work; type address=w; type login=u; answer cancel;"
           "finish; expect page=details; answer yes; finish"
        << Home + "|Work,w,public_html,u,,http://w/~u/,,0,," << 2 << 1 << "";
    // Shows where the new server is after a cancelled question: in the wizard's list, which
    // "modify" then offers, but not in the program's list.
    QTest::newRow("a server added while open is listed")
        << Home
        << "next; next; type name=Work; type address=w; type login=u; answer cancel;"
           "finish; back; back; back; action modify; next; expect list=Home|Work"
        << "=" << 1 << 0 << "";
    QTest::newRow("Finish refuses an empty description")
        << ""
        << "next; next; type address=a; type login=u; finish; expect outcome=stay;"
           "expect page=details; type name=Fine; answer yes; finish"
        << "Fine,a,public_html,u,,http://a/~u/,,0,," << 1 << 1 << "620";
    // Refused while the advanced page is shown, and the wizard goes to the details, where the
    // description can be changed. HOME and Home count as the same description.
    QTest::newRow("Finish refuses a description taken, ignoring case")
        << Home
        << "next; next; type name=HOME; type address=a; type login=u; advanced;"
           "finish; expect page=details; type name=Home 2; answer yes; finish"
        << Home + "|Home 2,a,public_html,u,,http://a/~u/,,0,," << 1 << 1 << "7300";
    // The doubled backslashes are C++ spelling: the script holds "a\b", which stays a backslash,
    // and "a\tb", which Run() turns into a tab. The answer "no" at the end gives one question and
    // no store.
    QTest::newRow("Finish refuses \\, / and control characters")
        << ""
        << "next; next; type name=a/b; type address=a; type login=u; finish;"
           "type name=a\\b; finish; type name=a\\tb; finish; type name=ab; answer no;"
           "finish"
        << "=" << 1 << 0 << "7301,7301,7301";
    // While Home has no description the list shows just Open, so row 0 is Open although it is the
    // second server. Finish then stops at the nameless server, not at the one last edited, and
    // "edited" shows all its other values still there.
    QTest::newRow("Finish shows another server whose description was emptied")
        << both
        << "action modify; next; pick 0; next; next; type name=; back; back;"
           "expect list=Open; pick 0; next; next; type login=x; finish;"
           "expect outcome=stay; expect page=details; expect edited=,"
            + Home.section(',', 1) + "; type name=Home; answer yes; finish"
        << Home + "|Open,ftp.openhost.example,www,x,pw,http://x.openhost.example/~x/,OpenHost,0,,"
        << 1 << 1 << "620";
    // The wanted result is an empty text, an empty list, and not "=", which would mean unchanged.
    // The failed try counts as a question but not as a store: asked 2, stored 1.
    QTest::newRow("a failed store is reported and keeps the edits")
        << Home
        << "action delete; next; pick 0; delete; storefail; answer yes; finish;"
           "expect changed=1; expect list=; storefail off; answer yes; finish"
        << "" << 2 << 1 << "7302";
}

// Runs one row. The checks inside the script come first, as a step that failed makes the totals
// below meaningless.
void TestServerWizard::scripts()
{
    QFETCH(QString, servers);
    QFETCH(QString, script);
    QFETCH(QString, result);
    QFETCH(int, asked);
    QFETCH(int, stored);
    QFETCH(QString, messages);

    ScriptRun run(servers);
    // Taken before the run, because a successful "finish" changes the target and "=" stands for
    // the list as it was.
    const QString before = ListText(run.target);
    const bool ok = run.Run(script);
    QVERIFY2(ok, qPrintable(run.failure));

    QCOMPARE(MessageIds(run.messages), messages);
    QCOMPARE(run.asked, asked);
    QCOMPARE(run.stored, stored);
    // Sending the wanted text through ParseList and ListText fills lines that stop early, so a row
    // may leave off empty fields at the end.
    const QString wanted = result == "=" ? before : ListText(ParseList(result));
    QCOMPARE(ListText(run.target), wanted);
    if (stored > 0)
        QCOMPARE(run.storedText, wanted);
}

// The wizard has to work on copies of the servers and not on shared ones: different pointers with
// equal values. Cancel could not leave the program's list alone otherwise.
void TestServerWizard::openingCopiesTheList()
{
    ScriptRun run(Home + "|Open");
    const Ctl &c = *run.ctl;
    QCOMPARE(c.WizardServers().size(), size_t(2));
    QVERIFY(c.WizardServers()[0].get() != run.target[0].get());
    QCOMPARE(ListText(c.WizardServers()), ListText(run.target));
    // "Common" stands first, at index 0, followed by the four presets. The two spellings of
    // GeoCities stay separate entries.
    QCOMPARE(c.ISPNames(),
             QStringList({"Common", "OpenHost", "AnonHost", "GeoCities", "GEOCITIES"}));
    QCOMPARE(c.ListEntries(), QStringList({"Home", "Open"}));
    QCOMPARE(c.CurrentPage(), Ctl::Page::Action);
    QVERIFY(!c.ServersChanged());
}

// Checks the dialog as it first appears and the way through it by keyboard, up to closing it with
// Esc.
void TestServerWizard::formLayoutAndKeys()
{
    auto w = ShownWizard();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Edit WWW Server List Wizard"));
    QCOMPARE(w->size(), QSize(417, 287));
    // Allows two pixels, as halving odd widths rounds the centre of the window and of the screen.
    QVERIFY(qAbs(w->frameGeometry().center().x() - w->screen()->availableGeometry().center().x())
            <= 2);
    QCOMPARE(w->ui.cmbServerType->count(), 5);
    QCOMPARE(w->ui.lbl1->text(), LoadStr(600));
    QCOMPARE(w->ui.NextButt->text(), LoadStr(0));
    QVERIFY(w->ui.RadioButton1->isChecked());
    QVERIFY(!w->ui.BackButt->isEnabled());
    QVERIFY(!w->ui.FinishButt->isVisible());
    // The Tag property carries the number that the What's This handler receives; helpAndWhatsThis
    // sees the same 105 arrive.
    QCOMPARE(w->ui.tabISP->property("Tag").toInt(), 105);
    QCOMPARE(w->ui.lblISP->property("Tag").toInt(), 105);

    // Enter is Next: to the ISP page, then to the details, where Tab walks the fields.
    QTest::keyClick(w.get(), Qt::Key_Return);
    QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tabISP);
    // The focus widget is asked for anew before each key, since a change of page moves the focus
    // to another control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab2);
    QCOMPARE(QApplication::focusWidget(), w->ui.txtName);
    // Starts with the field after txtName, which already has the focus. Next is missing from the
    // order because it is hidden on the details page.
    const QWidget *order[] = {w->ui.txtAddress,  w->ui.txtLogin,  w->ui.txtPassword,
                              w->ui.butAdvanced, w->ui.butHelp,   w->ui.BackButt,
                              w->ui.FinishButt,  w->ui.CancelButt};
    for (const QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QVERIFY(w->ui.txtPassword->echoMode() == QLineEdit::Password);

    // Esc closes without a question.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

// The chains name controls by their object names. They differ in the buttons at the end as well:
// Next is in the chain of the provider page but not of the advanced page or of the list page in
// the delete action.
void TestServerWizard::tabOrder_data()
{
    QTest::addColumn<QString>("road");   // clicks that lead to the page
    QTest::addColumn<QString>("chain");  // the controls Tab reaches, from the first one
    QTest::newRow("ISP page") << "next"
                              << "cmbServerType butHelp BackButt FinishButt NextButt CancelButt";
    QTest::newRow("advanced page")
        << "next next fill advanced"
        << "txtDirectory txtURL chkDir butHelp BackButt FinishButt CancelButt";
    QTest::newRow("list page")
        << "delete next"
        << "lstServers spbUp spbDown butDelete butHelp BackButt FinishButt CancelButt";
}

// Each page's controls in reading order, then the buttons below.
void TestServerWizard::tabOrder()
{
    QFETCH(QString, road);
    QFETCH(QString, chain);
    // The list page needs a server in it, and the list has to be stored before the wizard is
    // built.
    StoreServers(Home);
    auto w = ShownWizard();
    QVERIFY(w);
    // Radio buttons are clicked at a point near their left edge, where the round mark is. A click
    // in the middle, the default, can miss a wide radio button with a short caption.
    for (const QString &step : road.split(u' ')) {
        if (step == "next")
            QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
        else if (step == "advanced")
            QTest::mouseClick(w->ui.butAdvanced, Qt::LeftButton);
        else if (step == "delete")
            QTest::mouseClick(w->ui.RadioButton3, Qt::LeftButton, {}, QPoint(8, 10));
        else if (step == "fill") {
            // The least that the details page accepts before it opens the advanced page:
            // description, address and login.
            QTest::keyClicks(w->ui.txtName, "n");
            QTest::keyClicks(w->ui.txtAddress, "a");
            QTest::keyClicks(w->ui.txtLogin, "l");
        }
    }
    const QStringList names = chain.split(u' ');
    QWidget *first = w->findChild<QWidget *>(names.first());
    first->setFocus(Qt::TabFocusReason);
    // Makes sure that the chain begins where it should. From a wrong start each following
    // comparison would fail with a misleading name.
    QCOMPARE(QApplication::focusWidget(), first);
    // Each Tab goes to the control that was just checked, so the loop walks the chain one step at
    // a time and the first gap stops it.
    for (const QString &name : names.mid(1)) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

void TestServerWizard::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("road");    // as in tabOrder, and "row": click the first server
    QTest::addColumn<QString>("button");  // reached with Tab, then Enter
    QTest::addColumn<QString>("after");   // the page shown then, or "closed"
    QTest::newRow("Cancel") << ""
                            << "CancelButt"
                            << "closed";
    QTest::newRow("Help") << ""
                          << "butHelp"
                          << "tab1";
    QTest::newRow("Back") << "next"
                          << "BackButt"
                          << "tab1";
    // On the provider page Next is the default button and Finish stands beside it. Enter on Finish
    // has to close the wizard; if it pressed Next, the details page would appear. The server was
    // chosen but not changed, so no question comes up.
    QTest::newRow("Finish behind Next") << "modify next row next"
                                        << "FinishButt"
                                        << "closed";
    QTest::newRow("Advanced") << "next next fill"
                              << "butAdvanced"
                              << "tab3";
    // The wizard stays on the list page, and the test body checks that the entry is gone from the
    // list.
    QTest::newRow("Delete") << "delete next row"
                            << "butDelete"
                            << "tab4";
}

// Enter presses the button that has the focus, not the default one.
void TestServerWizard::enterPressesTheFocusedButton()
{
    QFETCH(QString, road);
    QFETCH(QString, button);
    QFETCH(QString, after);
    StoreServers(Home);
    QList<int> help;
    // The handler writes into a local list, so it is taken away again further down, before that
    // list goes out of scope.
    TfrmServerWizard::HelpHandler = [&help](int context) { help << context; };
    auto w = ShownWizard();
    QVERIFY(w);
    for (const QString &step : road.split(u' ', Qt::SkipEmptyParts)) {
        if (step == "next")
            QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
        else if (step == "modify")
            QTest::mouseClick(w->ui.RadioButton2, Qt::LeftButton, {}, QPoint(8, 10));
        else if (step == "delete")
            QTest::mouseClick(w->ui.RadioButton3, Qt::LeftButton, {}, QPoint(8, 10));
        else if (step == "row")
            ClickListRow(w->ui.lstServers, 0);
        else if (step == "fill") {
            QTest::keyClicks(w->ui.txtName, "n");
            QTest::keyClicks(w->ui.txtAddress, "a");
            QTest::keyClicks(w->ui.txtLogin, "l");
        }
    }
    auto *target = w->findChild<QPushButton *>(button);
    // Checks for null first: a wrong button name in the data then fails here instead of crashing
    // on the next line.
    QVERIFY(target && target->isVisible() && target->isEnabled());
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_Return);
    TfrmServerWizard::HelpHandler = nullptr;
    if (after == "closed") {
        QVERIFY(!w->isVisible());
        // Cancel and Finish both close the dialog, so the result code is what tells that the right
        // one was pressed.
        QCOMPARE(w->result(), int(button == "CancelButt" ? QDialog::Rejected : QDialog::Accepted));
    } else {
        QVERIFY(w->isVisible());
        QCOMPARE(w->ui.PageControl1->currentWidget()->objectName(), after);
    }
    // Help must have been called exactly once with context 79 for the Help button, and not at all
    // for the others.
    QCOMPARE(help, button == "butHelp" ? QList<int>({79}) : QList<int>());
    if (button == "butDelete")
        QCOMPARE(w->ui.lstServers->count(), 0);
    QCOMPARE(ListText(ServerList), Home);  // nothing was saved
}

// The common way through the wizard without the mouse, from the first page to the store and back.
// The address with a port is typed as such, and the web address comes out without it.
void TestServerWizard::addWithTheKeyboard()
{
    StoreServers(Home);
    auto w = ShownWizard();
    QVERIFY(w);
    QTest::keyClick(w.get(), Qt::Key_Return);                      // add: Next
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // "Common": Next
    QTest::keyClicks(QApplication::focusWidget(), "Test server");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "127.0.0.1:2121");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "tester");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "pa55word");
    // Has to exist before the key that brings up the question, since the key click does not return
    // until the question has been answered.
    TestEnv::MessageAnswers answers({QMessageBox::Yes});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Finish, the default now
    // Exactly one message with the text of string 618: the save question, and no warning before
    // it.
    QCOMPARE(answers.texts(), QStringList({LoadStr(618)}));
    QVERIFY(!w->isVisible());

    QCOMPARE(ListText(ServerList),
             Home
                 + "|Test server,127.0.0.1:2121,public_html,tester,pa55word,"
                   "http://127.0.0.1/~tester/,,0,,");
    QVERIFY(GetServerNames().contains("Test server"));
    // With a keyring, no password is in the settings file, in the clear or scrambled.
    if (m_keyring) {
        // Looks at the file itself, for the passwords of both servers as typed and for the new one
        // as CodePassword writes it. The keyring marker has to be there as well, so that an absent
        // password does not just mean a lost one.
        const QString text = StoreText();
        QVERIFY2(!text.contains("pa55word") && !text.contains("secret"), qPrintable(text));
        QVERIFY2(!text.contains(CodePassword("pa55word", "ENC")), qPrintable(text));
        QVERIFY2(text.contains("PasswordStore=Keyring"), qPrintable(text));
    }
    // What was stored comes back.
    QVERIFY(LoadServerList().Ok());
    UseFixturePresets();
    QCOMPARE(ListText(ServerList),
             Home
                 + "|Test server,127.0.0.1:2121,public_html,tester,pa55word,"
                   "http://127.0.0.1/~tester/,,0,,");
}

// Changes the login of a server with a preset and follows it through the dialog, the list in
// memory and the store.
void TestServerWizard::modifyWithClicks()
{
    StoreServers(Home + "|" + Open);
    auto w = ShownWizard();
    QVERIFY(w);
    QTest::mouseClick(w->ui.RadioButton2, Qt::LeftButton, {}, QPoint(8, 10));
    QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
    QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab4);
    QVERIFY(w->ui.lblModify->isVisible() && !w->ui.butDelete->isVisible());
    ClickListRow(w->ui.lstServers, 1);
    QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
    // The provider page opens on the preset of the chosen server, not on "Common", so passing
    // through it keeps the provider.
    QCOMPARE(w->ui.cmbServerType->currentText(), QString("OpenHost"));
    QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
    QVERIFY(w->ui.txtAddress->isReadOnly());
    QCOMPARE(w->ui.txtName->text(), QString("Open"));
    // Selects the old login so that typing replaces it. Without this the letters would be added to
    // "bob".
    w->ui.txtLogin->selectAll();
    QTest::keyClicks(w->ui.txtLogin, "carol");
    QTest::mouseClick(w->ui.butAdvanced, Qt::LeftButton);
    QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab3);
    // With this preset the site address cannot be edited, yet it follows the login: bob is
    // replaced by carol in the host name and in the folder.
    QVERIFY(!w->ui.txtURL->isEnabled());
    QCOMPARE(w->ui.txtURL->text(), QString("http://carol.openhost.example/~carol/"));
    TestEnv::MessageAnswers answers({QMessageBox::Yes});
    QTest::mouseClick(w->ui.FinishButt, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(ListText(ServerList),
             Home
                 + "|Open,ftp.openhost.example,www,carol,pw,"
                   "http://carol.openhost.example/~carol/,OpenHost,0,,");
    // Reads the list back from the store, so the last comparison is about what was written and not
    // about what is still in memory.
    QVERIFY(LoadServerList().Ok());
    QCOMPARE(ServerList[1]->UserName, QString("carol"));
}

// Follows one list through its changes: Home, Open, Geo becomes Geo, Home, Open after two moves
// up, then Geo, Open, Home after one move down, and Geo, Open after the delete.
void TestServerWizard::reorderAndDeleteWithClicks()
{
    StoreServers(Home + "|" + Open + "|" + Geo);
    auto w = ShownWizard();
    QVERIFY(w);
    QTest::mouseClick(w->ui.RadioButton3, Qt::LeftButton, {}, QPoint(8, 10));
    QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
    QVERIFY(w->ui.butDelete->isVisible() && w->ui.FinishButt->isVisible());
    ClickListRow(w->ui.lstServers, 2);
    QTest::mouseClick(w->ui.spbUp, Qt::LeftButton);
    QTest::mouseClick(w->ui.spbUp, Qt::LeftButton);
    QCOMPARE(w->ui.lstServers->currentItem()->text(), QString("Geo"));
    // The choice moves along with the server. The second click on Up needs this, as it acts on the
    // chosen row.
    QCOMPARE(w->ui.lstServers->currentRow(), 0);
    ClickListRow(w->ui.lstServers, 1);  // Home
    QTest::mouseClick(w->ui.spbDown, Qt::LeftButton);
    QCOMPARE(w->ui.lstServers->currentRow(), 2);
    QTest::mouseClick(w->ui.butDelete, Qt::LeftButton);
    QCOMPARE(w->ui.lstServers->count(), 2);
    // The fields are cleared after a delete, and the folder goes back to its usual proposal.
    QCOMPARE(w->ui.txtDirectory->text(), QString("public_html"));
    TestEnv::MessageAnswers answers({QMessageBox::Yes});
    QTest::mouseClick(w->ui.FinishButt, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(ListText(ServerList), Geo + "|" + Open);
    QVERIFY(LoadServerList().Ok());
    QCOMPARE(ListText(ServerList), Geo + "|" + Open);  // the order is kept
}

// "chosen" is the row before the button is pressed, counted from 0. The first Down on a list
// without a choice takes row 0, so "down 2" ends on row 1. Up and down are offered in the modify
// action too, which one row uses.
void TestServerWizard::listChoiceIsTheUsers_data()
{
    QTest::addColumn<QString>("action");  // "modify" or "delete"
    QTest::addColumn<QString>("choice");  // "" (none), "click N" or "down N" (Down key N times)
    QTest::addColumn<QString>("button");  // delete, up, down or next
    QTest::addColumn<int>("chosen");      // the row chosen before the button
    QTest::addColumn<QString>("list");    // the entries afterwards
    QTest::addColumn<QString>("isp");     // the ISP page's entry after Next ("": still the list)

    const QString all = "Home|Open|Geo";
    QTest::newRow("delete, nothing chosen") << "delete"
                                            << ""
                                            << "delete" << -1 << all << "";
    QTest::newRow("up, nothing chosen") << "delete"
                                        << ""
                                        << "up" << -1 << all << "";
    QTest::newRow("down, nothing chosen") << "delete"
                                          << ""
                                          << "down" << -1 << all << "";
    QTest::newRow("next, nothing chosen") << "modify"
                                          << ""
                                          << "next" << -1 << all << "";
    QTest::newRow("delete, clicked") << "delete"
                                     << "click 1"
                                     << "delete" << 1 << "Home|Geo"
                                     << "";
    QTest::newRow("delete, keyed") << "delete"
                                   << "down 2"
                                   << "delete" << 1 << "Home|Geo"
                                   << "";
    QTest::newRow("up, clicked") << "delete"
                                 << "click 1"
                                 << "up" << 1 << "Open|Home|Geo"
                                 << "";
    QTest::newRow("down, clicked") << "modify"
                                   << "click 1"
                                   << "down" << 1 << "Home|Geo|Open"
                                   << "";
    QTest::newRow("down, first row keyed") << "delete"
                                           << "down 1"
                                           << "down" << 0 << "Open|Home|Geo"
                                           << "";
    QTest::newRow("next, clicked") << "modify"
                                   << "click 2"
                                   << "next" << 2 << all << "GeoCities";
    QTest::newRow("next, keyed") << "modify"
                                 << "down 2"
                                 << "next" << 1 << all << "OpenHost";
}

// On the list page, the list takes the keyboard focus without choosing a server; only a
// click or a key of the user chooses one, and the buttons act on that choice alone.
void TestServerWizard::listChoiceIsTheUsers()
{
    QFETCH(QString, action);
    QFETCH(QString, choice);
    QFETCH(QString, button);
    QFETCH(int, chosen);
    QFETCH(QString, list);
    QFETCH(QString, isp);

    StoreServers(Home + "|" + Open + "|" + Geo);
    auto w = ShownWizard();
    QVERIFY(w);
    QListWidget *servers = w->ui.lstServers;
    QTest::mouseClick(action == "modify" ? w->ui.RadioButton2 : w->ui.RadioButton3, Qt::LeftButton,
                      {}, QPoint(8, 10));
    QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
    QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab4);
    // The list has the focus but no selection. Qt can make the first row current when a list gets
    // the focus, and the wizard must not take that for a choice.
    QCOMPARE(QApplication::focusWidget(), servers);
    QVERIFY(servers->selectedItems().isEmpty());
    QCOMPARE(w->Controller().ListRow(), -1);

    const QString how = choice.section(u' ', 0, 0);
    // With no choice the text is empty and n is 0. The loop below also looks at the word, so
    // "click 2" does not press any keys.
    const int n = choice.section(u' ', 1).toInt();
    if (how == "click")
        ClickListRow(servers, n);
    for (int i = 0; how == "down" && i < n; ++i)
        QTest::keyClick(servers, Qt::Key_Down);
    QCOMPARE(w->Controller().ListRow(), chosen);
    const QList<QListWidgetItem *> selected = servers->selectedItems();
    // The controller's row and the selection on the screen are compared with the same number, so
    // the two cannot drift apart unnoticed.
    QCOMPARE(selected.isEmpty() ? -1 : servers->row(selected.first()), chosen);
    if (chosen >= 0)
        QCOMPARE(w->ui.txtName->text(), servers->item(chosen)->text());

    TestEnv::MessageAnswers answers;
    // Next without a choice brings up one message, which needs an answer. In the other cases
    // nothing is queued and the texts are compared with an empty list further down.
    if (button == "next" && chosen < 0)
        answers.push(QMessageBox::Ok);
    const QHash<QString, QAbstractButton *> buttons = {{"delete", w->ui.butDelete},
                                                       {"up", w->ui.spbUp},
                                                       {"down", w->ui.spbDown},
                                                       {"next", w->ui.NextButt}};
    QAbstractButton *target = buttons.value(button);
    // Guards the data: a row that asks for Delete in the modify action is a mistake in the table,
    // as the button is hidden there.
    if (button == "delete" && action != "delete")
        QFAIL("Delete is shown in the delete action only");
    QVERIFY(target->isVisible());
    QTest::mouseClick(target, Qt::LeftButton);

    QStringList entries;
    for (int i = 0; i < servers->count(); ++i)
        entries << servers->item(i)->text();
    QCOMPARE(entries.join(u'|'), list);
    // The flag has to follow the content: set exactly when the entries differ from the order at
    // the start.
    QCOMPARE(w->Controller().ServersChanged(), list != "Home|Open|Geo");
    if (isp.isEmpty()) {
        QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab4);
    } else {
        QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tabISP);
        QCOMPARE(w->ui.cmbServerType->currentText(), isp);
    }
    QCOMPARE(answers.texts(),
             button == "next" && chosen < 0 ? QStringList{LoadStr(StrId::WizChooseToModify)}
                                            : QStringList{});
    QCOMPARE(ServerList.size(), size_t(3));  // nothing is stored before Finish
}

// "preset" counts Down presses from "Common", so 0 stays on it. The enabled caption in the first
// row is there for comparison, as it has no shadow to look for.
void TestServerWizard::disabledCaptionsShowOnSilver_data()
{
    QTest::addColumn<int>("preset");       // Down presses in the ISP box (1 OpenHost, 2 AnonHost)
    QTest::addColumn<bool>("advanced");    // the caption is on the advanced page
    QTest::addColumn<QString>("caption");  // the control's object name
    QTest::addColumn<bool>("enabled");

    QTest::newRow("description, enabled") << 0 << false << "lblName" << true;
    QTest::newRow("login, preset without login") << 2 << false << "lblLogin" << false;
    QTest::newRow("password, preset without login") << 2 << false << "lblPassword" << false;
    QTest::newRow("group title, plain preset") << 1 << true << "grpAdvanced" << false;
    QTest::newRow("folder, plain preset") << 1 << true << "lblDir" << false;
    QTest::newRow("site address, plain preset") << 1 << true << "lblURL" << false;
    QTest::newRow("no directories, plain preset") << 1 << true << "chkDir" << false;
}

// A caption drawn on the wizard's silver: where its text is, pixels clearly darker than the
// page show the letters, and a disabled caption also has the white of its shadow.
void TestServerWizard::disabledCaptionsShowOnSilver()
{
    QFETCH(int, preset);
    QFETCH(bool, advanced);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);

    auto w = ShownWizard();
    QVERIFY(w);
    QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w->ui.cmbServerType);
    for (int i = 0; i < preset; ++i)
        QTest::keyClick(w->ui.cmbServerType, Qt::Key_Down);
    QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
    QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab2);
    if (advanced) {
        // This preset asks for a login before it opens the advanced page. Description and address
        // are already filled in from the preset.
        QTest::keyClicks(w->ui.txtLogin, "bob");
        QTest::mouseClick(w->ui.butAdvanced, Qt::LeftButton);
        QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab3);
    }
    auto *control = w->findChild<QWidget *>(caption);
    QVERIFY(control && control->isVisible());
    QCOMPARE(control->isEnabled(), enabled);

    // Where the control draws its text.
    QRect area = control->contentsRect();
    // A check box and a group box draw more than their caption, a mark or a frame, which would
    // spoil the pixel count. The style is asked for the rectangle of the text alone, with an
    // option filled in like the control; a plain label uses its contents rectangle.
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        area = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
    } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.textAlignment = group->alignment();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        area = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel,
                                              group);
    }
    // In an empty rectangle no pixel would be counted, and the failure would look like a missing
    // caption.
    QVERIFY(!area.isEmpty());
    // The picture is of the whole dialog, so the rectangle is moved into the dialog's coordinates.
    // They are used as pixel positions, which fits as long as one unit is one pixel.
    area.moveTopLeft(control->mapTo(w.get(), area.topLeft()));
    const QImage shot = w->grab().toImage();
    const QColor silver(0xC0, 0xC0, 0xC0);
    // At least two fifths of the area has to be the page's silver, within the given tolerance.
    // That makes sure the dark and light pixels counted next are letters on silver and not another
    // background.
    QVERIFY2(TestEnv::colourShare(shot, area, silver, 4) > 0.4, "the page is not silver");
    int dark = 0, light = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int grey = qGray(shot.pixel(x, y));
            // Adds 1 or 0 for each pixel. Silver has the grey value 192 and counts on neither
            // side: dark is 144 or less, light is 240 or more.
            dark += grey <= 0x90;
            light += grey >= 0xF0;
        }
    QVERIFY2(dark >= 15, qPrintable(QString("%1 dark pixels").arg(dark)));
    if (!enabled)
        QVERIFY2(light >= 15, qPrintable(QString("%1 light pixels").arg(light)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// Deletes a server in the dialog and leaves without Finish, once with the Cancel button and once
// with Esc. The list in memory and the text of the settings file must both be as before.
void TestServerWizard::cancelAndEscapeKeepEverything()
{
    StoreServers(Home + "|" + Open);
    // Taken once before both rounds, so a write in the first round would also show in the second.
    const QString stored = StoreText();
    for (const bool escape : {false, true}) {
        auto w = ShownWizard();
        QVERIFY(w);
        QTest::mouseClick(w->ui.RadioButton3, Qt::LeftButton, {}, QPoint(8, 10));
        QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
        ClickListRow(w->ui.lstServers, 0);
        QTest::mouseClick(w->ui.butDelete, Qt::LeftButton);
        QCOMPARE(w->ui.lstServers->count(), 1);
        if (escape)
            QTest::keyClick(w->ui.lstServers, Qt::Key_Escape);
        else
            QTest::mouseClick(w->ui.CancelButt, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(ListText(ServerList), Home + "|" + Open);
        QCOMPARE(StoreText(), stored);
    }
}

// The dialog's side of the failed store: program list and file keep their old state, the wizard
// stays open with the edit in it, and a second Finish succeeds without repeating the delete.
void TestServerWizard::failedStoreKeepsTheEdits()
{
    StoreServers(Home + "|" + Open);
    const QString stored = StoreText();
    auto w = ShownWizard();
    QVERIFY(w);
    QTest::mouseClick(w->ui.RadioButton3, Qt::LeftButton, {}, QPoint(8, 10));
    QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
    ClickListRow(w->ui.lstServers, 0);
    QTest::mouseClick(w->ui.butDelete, Qt::LeftButton);
    {
        // The limit holds until the end of this block. The block closes before the second Finish,
        // which has to be able to write again.
        TestEnv::FileSizeLimit full(16);  // the disk is full
        // Two messages are expected in this order: the save question, answered with Yes, and then
        // the report of the failure.
        TestEnv::MessageAnswers answers({QMessageBox::Yes, QMessageBox::Ok});
        QTest::mouseClick(w->ui.FinishButt, Qt::LeftButton);
        QCOMPARE(answers.texts().size(), 2);
        QVERIFY(answers.texts()[1].startsWith(LoadStr(StrId::WizSaveFailed)));
    }
    QVERIFY(w->isVisible());
    QCOMPARE(ListText(ServerList), Home + "|" + Open);
    QCOMPARE(StoreText(), stored);
    // The deleted entry has not come back, so the user does not have to repeat the work after
    // making room.
    QCOMPARE(w->ui.lstServers->count(), 1);

    TestEnv::MessageAnswers answers({QMessageBox::Yes});
    QTest::mouseClick(w->ui.FinishButt, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(ListText(ServerList), Open);
    QCOMPARE(GetServerNames(), QStringList({"Open"}));
}

// A line break or a NUL in a value that goes into an FTP command is refused at Finish, with
// the server shown for mending; nothing is stored until it is mended.
void TestServerWizard::unsendableValuesRefused_data()
{
    QTest::addColumn<QString>("field");  // "login", "password" or "directory"
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("name");  // the value's name in the message
    // Built from a QChar, because a NUL inside a string literal would end the text at that point.
    // The result is a text of length one that can be added to others.
    const QString nul(QChar(0));
    QTest::newRow("login name, CR LF and a command")
        << "login"
        << "u\r\nDELE index.html" << int(StrId::ValueLoginName);
    QTest::newRow("login name, LF") << "login"
                                    << "u\n"
                                    << int(StrId::ValueLoginName);
    QTest::newRow("login name, NUL") << "login"
                                     << "u" + nul << int(StrId::ValueLoginName);
    QTest::newRow("password, CR LF and a command")
        << "password"
        << "p\r\nDELE index.html" << int(StrId::ValuePassword);
    QTest::newRow("password, CR") << "password"
                                  << "p\r" << int(StrId::ValuePassword);
    QTest::newRow("password, NUL") << "password" << nul + "p" << int(StrId::ValuePassword);
    QTest::newRow("directory, CR LF and a command")
        << "directory"
        << "www\r\nDELE index.html" << int(StrId::ValueDirectory);
    QTest::newRow("directory, LF") << "directory"
                                   << "www\nx" << int(StrId::ValueDirectory);
    QTest::newRow("directory, NUL") << "directory"
                                    << "www" + nul << int(StrId::ValueDirectory);
}

// Puts one bad value into a server that is fine otherwise, so the message can come from that value
// alone. Then the same field is mended and the store has to succeed.
void TestServerWizard::unsendableValuesRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(int, name);
    StoreServers(Home);
    const QString stored = StoreText();
    auto w = ShownWizard();
    QVERIFY(w);
    QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
    QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
    QTest::keyClicks(w->ui.txtName, "Work");
    QTest::keyClicks(w->ui.txtAddress, "ftp.work.example");
    // The login field is the default case. The two others type a login first, as the advanced page
    // does not open without one and the server should be complete.
    QLineEdit *edit = w->ui.txtLogin;
    if (field == "password") {
        QTest::keyClicks(w->ui.txtLogin, "u");
        edit = w->ui.txtPassword;
    } else if (field == "directory") {
        QTest::keyClicks(w->ui.txtLogin, "u");
        QTest::mouseClick(w->ui.butAdvanced, Qt::LeftButton);
        edit = w->ui.txtDirectory;
        // The folder field already holds a proposal. Selecting it lets the paste replace it, so
        // that the text equals the pasted value exactly.
        edit->selectAll();
    }
    PasteInto(edit, pasted);
    // Makes sure that the field really holds the line break or NUL. If it had been dropped on the
    // way in, the refusal below would not be tested.
    QCOMPARE(edit->text(), pasted);
    {
        TestEnv::MessageAnswers answers({QMessageBox::Ok});
        QTest::mouseClick(w->ui.FinishButt, Qt::LeftButton);
        // The message names the kind of value and the server's description, so the user can find
        // the place.
        QCOMPARE(answers.texts(),
                 QStringList{LoadStr(StrId::WizUnsendable).arg(LoadStr(name), "Work")});
    }
    QVERIFY(w->isVisible());
    QCOMPARE(ListText(ServerList), Home);
    QCOMPARE(StoreText(), stored);

    // Mended, it is stored.
    edit->selectAll();
    QTest::keyClicks(edit, field == "directory" ? "www" : "ok");
    TestEnv::MessageAnswers answers({QMessageBox::Yes});
    QTest::mouseClick(w->ui.FinishButt, Qt::LeftButton);
    QVERIFY2(!w->isVisible(), qPrintable(answers.texts().join(" | ")));
    QCOMPARE(GetServerNames(), QStringList({"Home", "Work"}));
}

// A server the load left out for a damaged value stays in the store as it was, with its
// keyring entry, through the wizard's saves; its description is not given to another server.
void TestServerWizard::damagedServerKeptThroughSaves_data()
{
    // "group" is the sub-key written into the file and "name" the description expected in messages
    // and in the keyring key. In the last row the sub-key itself is odd: "%zz" is not a valid
    // percent code, and the text is kept as it stands.
    QTest::addColumn<QString>("group");  // the sub-key as stored
    QTest::addColumn<QString>("name");   // the description it stands for
    QTest::addColumn<QString>("value");  // the damaged value
    QTest::addColumn<QString>("text");
    QTest::newRow("FlatDir not a number") << "Odd"
                                          << "Odd"
                                          << "FlatDir"
                                          << "yes";
    QTest::newRow("damaged password") << "Odd"
                                      << "Odd"
                                      << "Password"
                                      << "12,ab,7";
    QTest::newRow("damaged stored name") << "Odd%zz"
                                         << "Odd%zz"
                                         << "ISP"
                                         << "";
}

// Goes through three stages with a damaged entry next to Home: load, add a server, delete all
// listed servers. After each save the lines of the damaged entry and its keyring secret are
// compared with the state at the start.
void TestServerWizard::damagedServerKeptThroughSaves()
{
    QFETCH(QString, group);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QVERIFY2(m_keyring, "the desktop keyring did not start");
    StoreServers(Home);
    const QString key = "WWWServers\\" + name;
    QVERIFY(Keyring::Write(key, "kept secret").Ok());
    {
        // Writes past the program's own code, as that would not produce a damaged value. The block
        // ends the settings object, whose destructor writes the file, before the lines are read
        // from the disk.
        QSettings s(OpenSettingsStore()->fileName(), QSettings::IniFormat);
        const QString g = "WWWServers/" + group + "/";
        s.setValue(g + "Address", "ftp.odd.example");
        s.setValue(g + "UserName", "odd user");
        s.setValue(g + "Order", 7);
        // In the row with the damaged password the value stands in the file itself, so it is not
        // marked as kept in the keyring.
        if (value != "Password")
            s.setValue(g + "PasswordStore", "Keyring");
        s.setValue(g + value, text);
    }
    const QStringList lines = LinesOfServerAt("ftp.odd.example");
    // Address, UserName, Order and the damaged value make four lines; the rows with a
    // PasswordStore marker have five. Fewer would mean that the entry was not written as intended,
    // and the later comparisons would prove little.
    QVERIFY2(lines.size() >= 4, qPrintable(StoreText()));

    const TResult loaded = LoadServerList();  // as at start-up
    // The load reports a problem and still delivers what it could read: Home is in the list, and
    // the left-out name is found in KeptServerNames().
    QVERIFY(!loaded);
    QVERIFY2(loaded.Problem().contains("\"" + name + "\""), qPrintable(loaded.Problem()));
    QVERIFY2(loaded.Problem().contains(LoadStr(StrId::ServerKept)), qPrintable(loaded.Problem()));
    QCOMPARE(ListText(ServerList), Home);
    QCOMPARE(KeptServerNames(), QStringList{name});
    UseFixturePresets();

    {
        // Adding a server: the kept one's description is taken.
        auto w = ShownWizard();
        QVERIFY(w);
        QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
        QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
        // Typed in capitals, as a kept description is taken whatever its case, just like that of a
        // listed server.
        QTest::keyClicks(w->ui.txtName, name.toUpper());
        QTest::keyClicks(w->ui.txtAddress, "ftp.work.example");
        QTest::keyClicks(w->ui.txtLogin, "u");
        QTest::keyClicks(w->ui.txtPassword, "new secret");
        {
            // These answers end with their own block, before the answers for the second Finish are
            // set up.
            TestEnv::MessageAnswers answers({QMessageBox::Ok});
            QTest::mouseClick(w->ui.FinishButt, Qt::LeftButton);
            QCOMPARE(answers.texts(),
                     QStringList{LoadStr(StrId::WizDuplicateName).arg(name.toUpper())});
        }
        QVERIFY(w->isVisible());
        w->ui.txtName->selectAll();
        QTest::keyClicks(w->ui.txtName, "Work");
        TestEnv::MessageAnswers answers({QMessageBox::Yes});
        QTest::mouseClick(w->ui.FinishButt, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }
    // The same lines in the same order: the save neither dropped nor rewrote the entry it could
    // not read.
    QCOMPARE(LinesOfServerAt("ftp.odd.example"), lines);
    QCOMPARE(Keyring::Read(key).secret, QString("kept secret"));
    QCOMPARE(Keyring::Read("WWWServers\\Work").secret, QString("new secret"));

    {
        // Deleting the others.
        auto w = ShownWizard();
        QVERIFY(w);
        QTest::mouseClick(w->ui.RadioButton3, Qt::LeftButton, {}, QPoint(8, 10));
        QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
        // Home and Work. The kept server is not offered in the list, so it cannot be deleted from
        // here.
        QCOMPARE(w->ui.lstServers->count(), 2);
        for (int i = 0; i < 2; ++i) {
            // Row 0 has to be clicked again for each round, because after a delete no server is
            // chosen.
            ClickListRow(w->ui.lstServers, 0);
            QTest::mouseClick(w->ui.butDelete, Qt::LeftButton);
        }
        TestEnv::MessageAnswers answers({QMessageBox::Yes});
        QTest::mouseClick(w->ui.FinishButt, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }
    QVERIFY(ServerList.empty());
    QCOMPARE(LinesOfServerAt("ftp.odd.example"), lines);
    QCOMPARE(Keyring::Read(key).secret, QString("kept secret"));
    // The keyring entries of deleted servers go away with them, which makes the kept secret above
    // a deliberate exception.
    QVERIFY(Keyring::Read("WWWServers\\Home").status == Keyring::Status::NotFound);
    QVERIFY(Keyring::Read("WWWServers\\Work").status == Keyring::Status::NotFound);
    // The list in memory is empty and the name is still reported, so GetServerNames() does not go
    // by ServerList alone.
    QCOMPARE(GetServerNames(), QStringList{name});
}

void TestServerWizard::helpAndWhatsThis()
{
    // Both handlers write into these local lists and are taken away at the end of the test, before
    // the lists are gone.
    QList<int> help;
    QList<QPair<QObject *, int>> whatsThis;
    TfrmServerWizard::HelpHandler = [&help](int context) { help << context; };
    TfrmServerWizard::WhatsThisHandler = [&whatsThis](QWidget *control, const QPoint &) {
        whatsThis << qMakePair(static_cast<QObject *>(control), control->property("Tag").toInt());
    };
    auto w = ShownWizard();
    QVERIFY(w);
    QTest::mouseClick(w->ui.butHelp, Qt::LeftButton);
    QCOMPARE(help, QList<int>({79}));
    // The click leaves the focus where it was, so Enter is still Next.
    QCOMPARE(QApplication::focusWidget(), w->ui.RadioButton1);
    QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
    QTest::mouseClick(w->ui.Label1, Qt::RightButton);
    QTest::mouseClick(w->ui.lblISP, Qt::RightButton);
    QTest::mouseClick(w->ui.Label1, Qt::LeftButton);
    // Three clicks and two reports: the right clicks ask for What's This, and the left click on
    // the same label does not.
    QCOMPARE(whatsThis.size(), 2);
    QCOMPARE(whatsThis[0], qMakePair(static_cast<QObject *>(w->ui.Label1), 105));
    QCOMPARE(whatsThis[1], qMakePair(static_cast<QObject *>(w->ui.lblISP), 105));
    TfrmServerWizard::HelpHandler = nullptr;
    TfrmServerWizard::WhatsThisHandler = nullptr;
}

// A server added through the wizard, as a user types it, takes the page to a real FTP server.
void TestServerWizard::addedServerTakesAnUpload()
{
    FtpTestServer ftp;
    QVERIFY2(ftp.start(), qPrintable(ftp.problem()));
    {
        auto w = ShownWizard();
        QVERIFY(w);
        QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
        QTest::mouseClick(w->ui.NextButt, Qt::LeftButton);
        QTest::keyClicks(w->ui.txtName, "Local test server");
        QTest::keyClicks(w->ui.txtAddress, ftp.address());
        QTest::keyClicks(w->ui.txtLogin, ftp.user());
        QTest::keyClicks(w->ui.txtPassword, ftp.password());
        TestEnv::MessageAnswers answers({QMessageBox::Yes});
        QTest::mouseClick(w->ui.FinishButt, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }
    // Replaces the list in memory with what was stored, so the upload does not work on values left
    // over from the wizard.
    QVERIFY(LoadServerList().Ok());  // as at the next start
    QCOMPARE(ServerList.size(), size_t(1));
    const tWWWServerType server = *ServerList.front();
    QCOMPARE(server.Address, ftp.address());

    QTemporaryDir html;
    // HtmlDir is shared by the whole program. It is put back before the checks at the end, as a
    // failed check leaves the test at once.
    const QString savedHtmlDir = HtmlDir;
    HtmlDir = html.path();
    const QByteArray page = "<html>\r\n<body>\r\n<p>Hello</p>\r\n</body>\r\n</html>\r\n";
    QVERIFY(TestEnv::writeFile(html.path() + "/My Page.html", page));
    TfrmUpload upload;
    upload.Server = server;
    // The page is found through the document's name: "My Page.tkv" belongs to "My Page.html" in
    // HtmlDir. The document itself does not have to exist for this test.
    upload.DocumentFileName = html.path() + "/My Page.tkv";
    upload.ftp.SetTimeouts(5, 5, 5);
    // Lets the upload dialog really run until it closes by itself. The hooks are restored right
    // after it.
    Dialogs::setModalHook([](QDialog *f) { return f->exec(); });
    TestEnv::MessageAnswers answers;
    Dialogs::ExecModal(&upload);
    TestEnv::restoreDialogHooks();
    HtmlDir = savedHtmlDir;
    // Any message would mean trouble during the upload, so its text is shown as the reason of the
    // failure.
    QVERIFY2(answers.texts().isEmpty(), qPrintable(answers.texts().join(" | ")));
    QVERIFY(upload.Succeeded);
    QCOMPARE(ftp.logins(), QStringList({ftp.user() + " plain"}));
    // The page goes as text: the server keeps its own line ends.
    QCOMPARE(ftp.file("public_html/MyPage.html"), QByteArray(page).replace("\r\n", "\n"));
}

// With TV_SCREENSHOTS set to a folder, saves a picture of each page of the wizard there.
void TestServerWizard::screenshots()
{
    // Unset and empty are treated alike, so an ordinary run skips the test and writes no files.
    const QString folder = qEnvironmentVariable("TV_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("set TV_SCREENSHOTS to a folder to save the wizard's pictures");
    QDir().mkpath(folder);
    StoreServers(Home + "|" + Open + "|" + Geo);
    auto w = ShownWizard();
    QVERIFY(w);
    // Layout changes are posted as events and would otherwise still be waiting when the picture is
    // taken. A failed save leaves just this lambda, and the remaining pictures are still tried.
    auto grab = [&](const QString &name) {
        QCoreApplication::sendPostedEvents();  // pending layouts
        QVERIFY(w->grab().save(folder + "/serverwiz-" + name + ".png"));
    };
    grab("action");
    // Calls the handlers directly instead of clicking, as the pictures are the point here and not
    // the buttons.
    w->NextButtClick();
    grab("isp");
    w->NextButtClick();
    grab("details");
    QTest::keyClicks(w->ui.txtName, "My Web Server");
    QTest::keyClicks(w->ui.txtAddress, "ftp.example.net");
    QTest::keyClicks(w->ui.txtLogin, "me");
    w->butAdvancedClick();
    grab("advanced");
    // Three steps back, from the advanced page over details and provider to the action page, where
    // the delete action can be chosen for the last picture.
    w->BackButtClick();
    w->BackButtClick();
    w->BackButtClick();
    QTest::mouseClick(w->ui.RadioButton3, Qt::LeftButton, {}, QPoint(8, 10));
    w->NextButtClick();
    ClickListRow(w->ui.lstServers, 1);
    grab("list");
}

// Provides the main function that runs the class above. The moc file is included after it because
// the class with Q_OBJECT is declared in a source file and not in a header.
TV_TEST_MAIN(TestServerWizard)
#include "tst_serverwiz.moc"
