// The upload form against a real FTP server on 127.0.0.1, the FTP client under it, and the
// success form.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "FtpTestServer.h"
#include "TestEnv.h"
#include "engine/StringIds.h"
#include "engine/uResource.h"
#include "engine/uUtils.h"
#include "publish/fUpload.h"
#include "publish/joy.h"

namespace {

// The same size and seed give the same bytes on every run, so a test can make a file, forget it
// and still compare what arrived. The size is kept exactly: the line ends replace four bytes with
// four. Below nine bytes they are left out.
QByteArray randomBytes(int Size, quint32 Seed)
{
    // Seeded on purpose: a generator seeded by the system would give other bytes at each run, and
    // a failure could not be repeated.
    QRandomGenerator gen(Seed);
    // The bytes start undefined, which is harmless only because the loop below writes each index
    // from 0 to Size - 1. Any early exit added to it would leave garbage in the result.
    QByteArray b(Size, Qt::Uninitialized);
    for (int i = 0; i < Size; ++i)
        b[i] = char(gen.bounded(256));
    // Line ends inside: a text-mode transfer would change them.
    if (Size > 8)
        b.replace(2, 4, "\r\n\r\n");
    return b;
}

// Takes its argument by value, because replace edits in place. Only the pair CR LF changes and a
// lone CR stays: "a\rb\r\nc\r\rd" becomes "a\rb\nc\r\rd". That is what a server with LF line ends
// stores after a text transfer.
QByteArray unixLines(QByteArray B) { return B.replace("\r\n", "\n"); }

// The values of the "src" and "background" attributes (in double quotes), in text order.
QStringList references(const QString &Page)
{
    // Group 1 is the value without its quotes. Nothing anchors the front of the name, so the end
    // of "lowsrc=" would match as well; values in single quotes or without quotes are not found,
    // so the pages of the name clash test use double quotes.
    static const QRegularExpression re("(?:src|background)=\"([^\"]*)\"",
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QRegularExpressionMatch &m : re.globalMatch(Page))
        out << m.captured(1);
    return out;
}

// The text after the last dot, without the dot: "graphics/MyPage.html" gives "html" and
// "graphics/sea" gives an empty string.
QString extension(const QString &File)
{
    const qsizetype dot = File.lastIndexOf('.');
    // Without the test for -1, mid(0) would return the whole name, and a file named "txt" would
    // count as having the extension "txt".
    return dot < 0 ? QString() : File.mid(dot + 1);
}

// What is left of one run of the form. runUpload copies these values out before the form is
// destroyed, so a test can look at them after the dialog is gone.
struct Outcome {
    bool succeeded = false;
    // The texts of the message boxes shown during the run, in the order the answers object reports
    // them. An empty list means that the form stayed quiet, which a success and a cancelled upload
    // both must do.
    QStringList messages;
    int progressMax = -1;
    int progressValue = -1;
    QString status;
    // Milliseconds from the click on Cancel to the end of the form's loop. It stays -1 when Cancel
    // was not clicked, so a test has to check for >= 0 as well: -1 alone would pass any upper
    // bound.
    qint64 msAfterCancel = -1;
};

// What an operation of the client ended with, as its result and the client tell it; a result
// and a kind that disagree on success read as no kind at all.
TFtpFailure kind(const TFtpClient &Ftp, const TResult &Result)
{
    // Failure() is read here, in the body, after the operation passed as the second argument has
    // finished. So kind(ftp, ftp.SendFile()) sees the failure of that very call, in whatever order
    // the compiler evaluates the arguments.
    if (Result.Ok() != (Ftp.Failure() == TFtpFailure::None))
        return TFtpFailure(-1);
    return Ftp.Failure();
}

// The client set to log in to the test server, with short timeouts.
void pointAt(TFtpClient &Ftp, FtpTestServer &Server)
{
    // This only prepares the client; the caller still has to call Connect. The certificate file is
    // not set either, so a test against a TLS server adds SetCAFile itself.
    Ftp.SetTimeouts(5, 5, 5);
    Ftp.SetHostAddress(Server.address());
    Ftp.SetUserName(Server.user());
    Ftp.SetPassword(Server.password());
}

}  // namespace

// Each test writes a page and its pictures below a temporary HTML folder, lists the pictures in
// the global ResourceList (by addRecord, or by the program's own scan of the page), runs the real
// form through runUpload and then compares the Outcome with what the test server holds and which
// commands it heard. Qt Test calls init before and cleanup after every test function and every
// data row, so no folder is shared between rows.
class TestUpload : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv::TempHtmlDir> m_html;

    // Takes a path with forward slashes relative to the HTML folder and gives the native one, for
    // direct file access. The global HtmlDir names the same folder in the program's own notation,
    // with backslashes.
    QString htmlPath(const QString &Rel) const { return m_html->path(Rel); }

    // The page "My Page.html" showing the given pictures (as the page writes them), with a
    // text that mentions "graphics/" without referring to a file.
    QByteArray writePage(const QStringList &Pictures, const QString &Background = {})
    {
        // Lines end in CR LF, as the text transfer expects to meet them; the server's copy is then
        // compared through unixLines. The bytes are returned so that a test can derive the
        // expected copy without reading the file back.
        QByteArray page = "<html>\r\n<head><title>My Page</title></head>\r\n<body";
        // With no background the attribute is left out altogether, so a page without pictures
        // holds no reference at all.
        if (!Background.isEmpty())
            page += " background=\"" + Background.toUtf8() + "\"";
        page += ">\r\n<p>Keep your pictures in graphics/ and backgrnd/ folders.</p>\r\n";
        for (const QString &p : Pictures)
            page += "<img src=\"" + p.toUtf8() + "\" width=\"10\" height=\"10\">\r\n";
        page += "</body>\r\n</html>\r\n";
        // The name has a space. The form finds this file from the document's name "My Page.tkv"
        // and sends it as "MyPage.html", without the space.
        TestEnv::writeFile(htmlPath("My Page.html"), page);
        return page;
    }

    // A picture file below the HTML folder, listed in ResourceList.
    QByteArray addPicture(const QString &Name, int Size, quint32 Seed)
    {
        // Size and Seed decide the content. Tests give each picture of a page its own seed, so
        // that two files stored under each other's names are noticed when the bytes are compared.
        const QByteArray bytes = randomBytes(Size, Seed);
        TestEnv::writeFile(htmlPath(Name), bytes);
        // The record keeps the name as a page writes it, with slashes, and the local path in the
        // program's notation: "graphics/sun.jpg" is listed with HtmlDir followed by
        // "graphics\sun.jpg". The name is copied first because replace would change it in place.
        addRecord(Name, JoinPath(HtmlDir, QString(Name).replace('/', '\\')));
        return bytes;
    }

    // The page showing graphics/moon.gif, graphics/sun.jpg and graphics/star.gif, listed.
    void writeThreePicturePage()
    {
        // The order matters: the page goes first and the pictures follow in the order of the list,
        // so moon.gif uses the second data connection, sun.jpg the third and star.gif the fourth.
        // Tests that make the server fail at a given connection count on it.
        addPicture("graphics/moon.gif", 100, 1);
        addPicture("graphics/sun.jpg", 100, 2);
        addPicture("graphics/star.gif", 100, 3);
        writePage({"graphics/moon.gif", "graphics/sun.jpg", "graphics/star.gif"});
    }

    // Appends to the list without looking at the disk, so a test can also list a file that is
    // missing, that lies outside the HTML folder or that is spelled otherwise there.
    void addRecord(const QString &Name, const QString &LocalPath)
    {
        auto r = std::make_unique<ResourceDetail>();
        r->Name = Name;
        r->LocalPath = LocalPath;
        r->FileKind = "gif/jpg";
        ResourceList.push_back(std::move(r));
    }

    // The address, user and password are those the running server reports, so the server has to be
    // started before this is called. An empty Directory means the folder the log-in leads to; Flat
    // stands for a server on which no folders are made.
    tWWWServerType record(const FtpTestServer &Server, const QString &Directory = "public_html",
                          bool Flat = false)
    {
        tWWWServerType s;
        s.Name = "Test server";
        s.Address = Server.address();
        s.Directory = Directory;
        s.UserName = Server.user();
        s.Password = Server.password();
        s.FlatDir = Flat;
        return s;
    }

    // Runs the form as the Send screen does; once CancelWhen (asked while the form runs)
    // holds, clicks Cancel (or presses Esc when ByEscape).
    Outcome runUpload(const tWWWServerType &Server, const QString &CaFile = {},
                      const std::function<bool()> &CancelWhen = {}, bool ByEscape = false,
                      int Timeout = 2)
    {
        // The call returns when the form has closed. The upload, the watch timer and the server's
        // answers all run in the event loop inside ExecModal, so nothing here needs a thread.
        // Without CancelWhen the upload runs to its own end.
        Outcome out;
        TestEnv::MessageAnswers answers({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok});
        TfrmUpload form;
        // The form gets its own copy of the record. Later changes the upload makes to a remembered
        // server are therefore looked for in ServerList, not in the argument.
        form.Server = Server;
        // Only the file's name counts here: "My Page" leads to "My Page.html" in the HTML folder.
        // No test creates the document itself or its folder.
        form.DocumentFileName = "/home/someone/pages/My Page.tkv";
        // Certificate file and timeouts have to be in place before the form runs, since it
        // connects as part of its run. With the empty default the test server's own certificate is
        // not accepted.
        form.ftp.SetCAFile(CaFile);
        form.ftp.SetTimeouts(Timeout, Timeout, Timeout);
        QElapsedTimer sinceCancel;
        // Declared after the form, so it is destroyed before it; the form is also the context of
        // the connection, so the handler cannot run on a form that is gone.
        QTimer watch;
        connect(&watch, &QTimer::timeout, &form, [&] {
            if (!CancelWhen())
                return;
            // Stopped before the click: if the click makes the event loop spin, another tick would
            // otherwise click again and restart the clock, and the measured time would come out
            // too short.
            watch.stop();
            sinceCancel.start();
            if (ByEscape)
                QTest::keyClick(&form, Qt::Key_Escape);
            else
                form.ui.butCancel->click();
        });
        // The timer runs only when there is a condition to ask. Calling an empty std::function in
        // the handler would throw std::bad_function_call.
        if (CancelWhen)
            watch.start(20);
        // The hook makes Dialogs::ExecModal really run the form. It must be set before the call
        // and is taken away right after it, so that dialogs of later steps meet the normal test
        // hooks again.
        Dialogs::setModalHook([](QDialog *f) { return f->exec(); });
        Dialogs::ExecModal(&form);
        // Still ticking when the upload ended before the condition came true.
        watch.stop();
        TestEnv::restoreDialogHooks();
        // An invalid clock means that Cancel was not clicked, and the result keeps its -1.
        if (sinceCancel.isValid())
            out.msAfterCancel = sinceCancel.elapsed();
        out.succeeded = form.Succeeded;
        out.messages = answers.texts();
        out.progressMax = form.ui.pbProgress->maximum();
        out.progressValue = form.ui.pbProgress->value();
        out.status = form.ui.lblFTPStatus->text();
        return out;
    }

private slots:
    void init() { m_html = std::make_unique<TestEnv::TempHtmlDir>(); }

    // Runs also when a check failed and left the test function early, so the folder and a hook
    // that was still set do not reach the next row.
    void cleanup()
    {
        m_html.reset();
        TestEnv::restoreDialogHooks();
    }

    // --- A whole upload --------------------------------------------------------------------

    void uploadsPageAndPictures_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<bool>("flat");
        QTest::addColumn<bool>("dirExists");
        QTest::addColumn<bool>("pictures");
        QTest::newRow("folder made") << "public_html" << false << false << true;
        QTest::newRow("folder exists") << "public_html" << false << true << true;
        // The folder exists beforehand because a flat server gets no folders made: without it the
        // upload could not enter public_html.
        QTest::newRow("flat server") << "public_html" << true << true << true;
        // The empty directory leaves the base of all remote names empty, so the page is expected
        // as "MyPage.html" and not as "/MyPage.html".
        QTest::newRow("log-in folder") << "" << false << false << true;
        QTest::newRow("no pictures") << "public_html" << false << false << false;
    }
    // One whole upload in each kind of target folder. The exact list of files on the server is
    // compared at the end, so a file too many fails the test just as a missing one does.
    void uploadsPageAndPictures()
    {
        QFETCH(QString, directory);
        QFETCH(bool, flat);
        QFETCH(bool, dirExists);
        QFETCH(bool, pictures);
        FtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.problem()));
        // This makes public_html and graphics but not backgrnd. The upload has to accept folders
        // that are already there and still make the one that is not.
        if (dirExists)
            QDir().mkpath(server.root() + "/public_html/graphics");

        QList<QPair<QString, QByteArray>> files;  // name as the page writes it, bytes
        if (pictures) {
            files << qMakePair(QString("graphics/sun.jpg"),
                               addPicture("graphics/sun.jpg", 70000, 1));
            files << qMakePair(QString("graphics/blue sky.gif"),
                               addPicture("graphics/blue sky.gif", 3000, 2));
            files << qMakePair(QString("backgrnd/tile.gif"),
                               addPicture("backgrnd/tile.gif", 500, 3));
        }
        // The order of the references in the page is not the order of the list: the background
        // stands first in the page but is listed last.
        const QByteArray page = writePage(
            pictures ? QStringList{"graphics/sun.jpg", "graphics/blue sky.gif"} : QStringList{},
            pictures ? "backgrnd/tile.gif" : "");

        const Outcome out = runUpload(record(server, directory, flat));
        QVERIFY2(out.messages.isEmpty(), qPrintable(out.messages.join(" | ")));
        QVERIFY(out.succeeded);
        // One step for each picture and one for the page: with three pictures the bar ends at 4 of
        // 4, and without pictures at 1 of 1.
        QCOMPARE(out.progressMax, files.size() + 1);
        QCOMPARE(out.progressValue, files.size() + 1);
        QCOMPARE(out.status, " " + LoadStr(211));
        // A single entry shows that everything went over one log-in. The second word tells whether
        // that session was encrypted.
        QCOMPARE(server.logins(), QStringList{"webuser plain"});

        // Carries its own slash, so that it can be put before a name without a special case for
        // the log-in folder.
        const QString base = directory.isEmpty() ? "" : directory + "/";
        QStringList expected{base + "MyPage.html"};
        if (flat) {
            // The local copy, with only the references to the sent files changed.
            QByteArray copy = page;
            copy.replace("src=\"graphics/sun.jpg\"", "src=\"sun.jpg\"");
            copy.replace("src=\"graphics/blue sky.gif\"", "src=\"blue sky.gif\"");
            copy.replace("background=\"backgrnd/tile.gif\"", "background=\"tile.gif\"");
            QCOMPARE(TestEnv::readFile(htmlPath("My Page.nodir.html")), copy);
            QCOMPARE(server.file(base + "MyPage.html"), unixLines(copy));
            for (const auto &f : files) {
                // The folder is dropped: "backgrnd/tile.gif" is expected as
                // "public_html/tile.gif". The bytes must be equal to the last one, since pictures
                // go in binary mode.
                const QString remote = base + NameOnly(f.first);
                expected << remote;
                QCOMPARE(server.file(remote), f.second);
            }
        } else {
            // The "nodir" copy belongs to flat servers alone; on any other server the page itself
            // is sent and nothing is left beside it.
            QVERIFY(!QFile::exists(htmlPath("My Page.nodir.html")));
            // Text transfer: the server stores the page with its own line ends.
            QCOMPARE(server.file(base + "MyPage.html"), unixLines(page));
            for (const auto &f : files) {
                expected << base + f.first;
                QCOMPARE(server.file(base + f.first), f.second);
            }
            // Checked for the row without pictures too: the upload makes both folders whatever the
            // page refers to.
            QVERIFY(QFileInfo(server.root() + "/" + base + "backgrnd").isDir());
            QVERIFY(QFileInfo(server.root() + "/" + base + "graphics").isDir());
        }
        // The list is compared as a whole, so it is put in the plain sorted order in which the
        // server reports its files.
        expected.sort();
        QCOMPARE(server.files(), expected);
    }

    // The flat copy, from the real scan of the page: every reference the scan takes, in any
    // spelling, points at the name its file was sent under; nothing else changes.
    void flatCopy_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("pictures");  // files below the HTML folder
        QTest::addColumn<QString>("copy");          // the body in the flat copy
        // Four ways to write one file: with a dot folder, with a backslash, in capitals without
        // quotes, and with spaces and a doubled slash. All must lead to the single file sent as
        // a.gif. The quoting of each attribute stays, but the spaces inside the quotes go.
        QTest::newRow("folder spellings")
            << R"(<img src="./graphics/a.gif"><img src="graphics\a.gif"><img src=GRAPHICS/a.gif><img src=" graphics//a.gif ">)"
            << QStringList{"graphics/a.gif"}
            << R"(<img src="a.gif"><img src="a.gif"><img src=a.gif><img src="a.gif">)";
        // Backgrounds count on body, table and td alike. Only the value changes: the capitals of
        // BACKGROUND and the kind of quotes stay as the page has them.
        QTest::newRow("backgrounds")
            << R"(<body BACKGROUND='./backgrnd/tile.gif'><table background="Backgrnd\tile.gif"><td background=backgrnd/tile.gif>)"
            << QStringList{"backgrnd/tile.gif"}
            << R"(<body BACKGROUND='tile.gif'><table background="tile.gif"><td background=tile.gif>)";
        // Attributes whose names end in src, such as lowsrc and DATA-SRC, are references and their
        // files are sent. srcset is not one of them, so its value keeps the folder although the
        // same file is on the server.
        QTest::newRow("names ending in src")
            << R"(<img lowsrc="graphics/a-low.gif" src="./graphics/a.gif"><img DATA-SRC='graphics\b.gif' srcset="graphics/a.gif 2x">)"
            << QStringList{"graphics/a.gif", "graphics/a-low.gif", "graphics/b.gif"}
            << R"(<img lowsrc="a-low.gif" src="a.gif"><img DATA-SRC='b.gif' srcset="graphics/a.gif 2x">)";
        // The same words in plain text, in an alt text and in a link stay untouched, and so does a
        // web address. The picture gone.gif is not on the disk: its reference is still shortened,
        // and the run counts as failed.
        QTest::newRow("only what the scan takes")
            << R"(<p>See graphics/a.gif or src="graphics/a.gif"</p><a href="./graphics/a.gif"><img alt="graphics/a.gif" src="graphics/a.gif"></a><img src="http://x.org/graphics/a.gif"><img src="graphics/gone.gif">)"
            << QStringList{"graphics/a.gif"}
            << R"(<p>See graphics/a.gif or src="graphics/a.gif"</p><a href="./graphics/a.gif"><img alt="graphics/a.gif" src="a.gif"></a><img src="http://x.org/graphics/a.gif"><img src="gone.gif">)";
        // References inside a comment stay as they are. The comment holding a tag of its own
        // checks that the scan finds the real end of the comment and still changes the picture
        // after it.
        QTest::newRow("comments")
            << R"(<!-- <img src="./graphics/old.gif"> --><!-- graphics/a.gif --><img src="./graphics/a.gif"><!-- <b> --><img src='./graphics/a.gif'>)"
            << QStringList{"graphics/a.gif"}
            << R"(<!-- <img src="./graphics/old.gif"> --><!-- graphics/a.gif --><img src="a.gif"><!-- <b> --><img src='a.gif'>)";
    }
    // Here the list is filled by CollectPageResources, not by hand, so scan and copy are tested
    // together: a reference that one of them reads differently from the other shows up as a wrong
    // name in the copy.
    void flatCopy()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, pictures);
        QFETCH(QString, copy);
        FtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.problem()));
        QVERIFY(QDir().mkpath(server.root() + "/public_html"));  // a flat server creates none
        QMap<QString, QByteArray> sent;                          // name on the server -> bytes
        quint32 seed = 1;
        for (const QString &p : pictures) {
            // A new seed for each file keeps the contents apart, so a file stored under another's
            // name fails the comparison below.
            const QByteArray bytes = randomBytes(200, seed++);
            QVERIFY(TestEnv::writeFile(htmlPath(p), bytes));
            sent.insert(NameOnly(p), bytes);
        }
        const QString head = "<html>\r\n<body>\r\n";
        QVERIFY(TestEnv::writeFile(htmlPath("My Page.html"), (head + body + "\r\n").toLatin1()));
        // The scan reads the page from the disk, so it has to come after the page and its pictures
        // are written and before the form runs.
        QVERIFY(CollectPageResources("/home/someone/pages/My Page.tkv").Ok());

        const Outcome out = runUpload(record(server, "public_html", true));
        // The expected file is built from the same head and tail as the page, so any change
        // outside the references makes the comparison fail.
        const QByteArray flat = (head + copy + "\r\n").toLatin1();
        QCOMPARE(TestEnv::readFile(htmlPath("My Page.nodir.html")), flat);
        QCOMPARE(server.file("public_html/MyPage.html"), unixLines(flat));
        for (auto it = sent.cbegin(); it != sent.cend(); ++it)
            QCOMPARE(server.file("public_html/" + it.key()), it.value());
        // A missing picture is named; its reference points where it would have gone.
        QCOMPARE(out.succeeded, !body.contains("gone.gif"));
        // Only the row with gone.gif comes here: one message for the whole run, naming the picture
        // as the page spells it.
        if (!out.succeeded) {
            QCOMPARE(out.messages.size(), 1);
            QVERIFY2(out.messages[0].contains("graphics/gone.gif"), qPrintable(out.messages[0]));
        }
    }

    // On a flat server two different files whose names lose their folders to one name are
    // both sent, the later under a name of its own, and each reference of the copy on the
    // server names a file that holds its own picture's bytes. One file that the page spells
    // twice keeps its spellings.
    void flatNameClashes_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("pictures");  // files below the HTML folder
        QTest::addColumn<QStringList>("copy");      // the copy's references, in page order
        // The background stands first in the page and still gets the number, since the picture is
        // taken before it. "Later" is thus a matter of the order of the resources, not of the
        // place in the page.
        QTest::newRow("picture and background")
            << R"(<body background="backgrnd/sea.png"><img src="graphics/sea.png">)"
            << QStringList{"graphics/sea.png", "backgrnd/sea.png"}
            << QStringList{"sea-2.png", "sea.png"};
        // Sea.png and sea.png would be two files on a server that tells cases apart, but one on a
        // server that does not. They are treated as a clash, and the second becomes sea-2.png.
        QTest::newRow("letter case")
            << R"(<img src="graphics/Sea.png"><img src="backgrnd/sea.png">)"
            << QStringList{"graphics/Sea.png", "backgrnd/sea.png"}
            << QStringList{"Sea.png", "sea-2.png"};
        // The second picture cannot become sea-2.png, because the third has that name by right,
        // although it comes later. All plain names are reserved before numbers are given out, so
        // the second goes on to sea-3.png.
        QTest::newRow("numbered name taken")
            << R"(<img src="graphics/sea.png"><img src="backgrnd/sea.png"><img src="graphics/sea-2.png">)"
            << QStringList{"graphics/sea.png", "backgrnd/sea.png", "graphics/sea-2.png"}
            << QStringList{"sea.png", "sea-3.png", "sea-2.png"};
        // The page itself arrives as MyPage.html, so a framed page of that name has to give way;
        // otherwise one would overwrite the other. The number goes before the extension.
        QTest::newRow("the page's name")
            << R"(<iframe src="graphics/MyPage.html"></iframe><img src="graphics/sea.png">)"
            << QStringList{"graphics/MyPage.html", "graphics/sea.png"}
            << QStringList{"MyPage-2.html", "sea.png"};
        // With no dot in the name the number goes at the very end: "sea" becomes "sea-2".
        QTest::newRow("no extension")
            << R"(<img src="graphics/sea"><img src="backgrnd/sea">)"
            << QStringList{"graphics/sea", "backgrnd/sea"} << QStringList{"sea", "sea-2"};
        // Both spellings lead to the one file sun.jpg, so this is no clash and no number is given.
        // The server must hold the file under Sun.JPG and under sun.jpg, for it may tell cases
        // apart.
        QTest::newRow("one file, two spellings")
            << R"(<img src="graphics/Sun.JPG"><img src="graphics/sun.jpg">)"
            << QStringList{"graphics/sun.jpg"} << QStringList{"Sun.JPG", "sun.jpg"};
    }
    // It is not enough that the names in the copy differ. The loop at the end follows each
    // reference to the server and compares the bytes there with the local file the original
    // reference meant, so two swapped names fail as well.
    void flatNameClashes()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, pictures);
        QFETCH(QStringList, copy);
        FtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.problem()));
        QVERIFY(QDir().mkpath(server.root() + "/public_html"));
        quint32 seed = 1;
        for (const QString &p : pictures) {
            // A page goes in text mode: its lines end as the server's do.
            const QByteArray bytes = TfrmUpload::IsTextExtension(extension(p))
                ? "<p>" + p.toLatin1() + "</p>\n"
                : randomBytes(200, seed++);
            QVERIFY(TestEnv::writeFile(htmlPath(p), bytes));
        }
        const QString page = "<html>\r\n" + body + "\r\n</html>\r\n";
        QVERIFY(TestEnv::writeFile(htmlPath("My Page.html"), page.toLatin1()));
        QVERIFY(CollectPageResources("/home/someone/pages/My Page.tkv").Ok());

        const Outcome out = runUpload(record(server, "public_html", true));
        QVERIFY2(out.messages.isEmpty(), qPrintable(out.messages.join(" | ")));
        QVERIFY(out.succeeded);
        const QByteArray arrived = server.file("public_html/MyPage.html");
        // The page on the server is the local flat copy, line ends aside; the references can then
        // be checked on either.
        QCOMPARE(arrived, unixLines(TestEnv::readFile(htmlPath("My Page.nodir.html"))));
        // The references of the page and those of its copy correspond by position, which is why
        // both are taken in text order with the same pattern.
        const QStringList original = references(page);
        QCOMPARE(references(QString::fromLatin1(arrived)), copy);
        for (qsizetype i = 0; i < original.size(); ++i) {
            QString local = htmlPath(original[i]);
            // "graphics/Sun.JPG" is not on the disk under that spelling, only "graphics/sun.jpg"
            // is, so the lower-case name is tried next.
            if (!QFile::exists(local))
                local = htmlPath(original[i].toLower());  // the program's copies
            QVERIFY2(server.file("public_html/" + copy[i]) == TestEnv::readFile(local),
                     qPrintable(copy[i]));
        }
    }

    // The flat copy is ASCII whether the page holds references or, written by an older
    // version, Windows-1252 bytes; only the picture's reference changes. Scripts and styles
    // keep their own escapes, where a reference would be text.
    void flatCopyIsAscii_data()
    {
        // The text columns are used twice in the page, in a paragraph and in an alt attribute; the
        // script columns once, behind the picture. Each pair holds what the page has and what its
        // flat copy must have.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("textCopy");
        QTest::addColumn<QByteArray>("scripts");  // a script and a style in the page
        QTest::addColumn<QByteArray>("scriptsCopy");
        // Already plain ASCII, so the first row expects it back unchanged. In particular the
        // ampersands must not be escaped a second time.
        const QByteArray refs = "Caf&#233; &#8364;5 &#8220;x&#8221; &#20013;";
        QTest::newRow("references") << refs << refs << QByteArray() << QByteArray();
        // The old bytes turn into the references of the characters they stand for in Windows-1252:
        // 0xE9 into &#233; and 0x80 into &#8364;, not into &#128;. The literal writes the digit 5
        // as \x35, because a plain 5 after \x80 would be read as part of that escape.
        QTest::newRow("windows-1252") << QByteArray("Caf\xe9 \x80\x35 \x93x\x94 &#20013;") << refs
                                      << QByteArray() << QByteArray();
        // Raw string literals, so the backslashes reach the page as they are. Inside a script or a
        // style even "&#233;" is plain text and must come back unchanged.
        const QByteArray escaped = R"(<script>t = "Caf\u00E9 \uD83D\uDE00 &#233;";</script>)"
                                   R"(<style>p::before { content: "\20AC " }</style>)";
        QTest::newRow("scripts and styles with escapes")
            << QByteArray("Caf&#233;") << QByteArray("Caf&#233;") << escaped << escaped;
        QTest::newRow("scripts and styles in windows-1252")
            << QByteArray("Caf\xe9") << QByteArray("Caf&#233;")
            << QByteArray("<script>t = \"Caf\xe9 \x80\";</script>"
                          "<style>p::before { content: \"\x80\" }</style>")
            << QByteArray(R"(<script>t = "Caf\u00E9 \u20AC";</script>)"
                          R"(<style>p::before { content: "\20AC " }</style>)");
    }
    // The picture is sent along so that one reference has to change: the test then shows that
    // converting the characters and shortening the reference work in the same pass.
    void flatCopyIsAscii()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, textCopy);
        QFETCH(QByteArray, scripts);
        QFETCH(QByteArray, scriptsCopy);
        FtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.problem()));
        QVERIFY(QDir().mkpath(server.root() + "/public_html"));
        const QByteArray picture = addPicture("graphics/sun.jpg", 900, 5);
        const QByteArray head = "<html>\r\n<body>\r\n<p>";
        const QByteArray tail = "</body>\r\n</html>\r\n";
        TestEnv::writeFile(htmlPath("My Page.html"),
                           head + text + "</p>\r\n<img src=\"graphics/sun.jpg\" alt=\"" + text
                               + "\">\r\n" + scripts + tail);
        const Outcome out = runUpload(record(server, "public_html", true));
        QVERIFY2(out.succeeded, qPrintable(out.messages.join(" | ")));
        const QByteArray copy = head + textCopy + "</p>\r\n<img src=\"sun.jpg\" alt=\"" + textCopy
            + "\">\r\n" + scriptsCopy + tail;
        // The whole file is compared with its CR LF line ends; only the copy on the server has the
        // server's own.
        QCOMPARE(TestEnv::readFile(htmlPath("My Page.nodir.html")), copy);
        QCOMPARE(server.file("public_html/MyPage.html"), unixLines(copy));
        QCOMPARE(server.file("public_html/sun.jpg"), picture);
    }

    // Covers a name whose capitals differ from the file on the disk, and a folder whose capitals
    // differ from the usual "graphics".
    void pictureNamesKeepThePagesSpelling()
    {
        FtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.problem()));
        // The program's copy is in lower case; the page may write the name otherwise, and the
        // server, telling cases apart, must have it as the page writes it.
        const QByteArray bytes = randomBytes(900, 7);
        TestEnv::writeFile(htmlPath("graphics/sun.jpg"), bytes);
        // There is no file of this spelling on the disk. The upload has to fall back to sun.jpg
        // for reading, yet send it under the name the page uses.
        addRecord("graphics/Sun.JPG", JoinPath(HtmlDir, "graphics\\Sun.JPG"));
        // A folder in another spelling is made on the server.
        const QByteArray other = randomBytes(300, 8);
        // This file does exist in the spelling listed, capitals and space included, so the exact
        // name has to be tried before the lower-case one.
        TestEnv::writeFile(htmlPath("Graphics/Big Moon.PNG"), other);
        addRecord("Graphics/Big Moon.PNG", JoinPath(HtmlDir, "Graphics\\Big Moon.PNG"));
        writePage({"graphics/Sun.JPG", "Graphics/Big Moon.PNG"});
        const Outcome out = runUpload(record(server));
        QVERIFY2(out.succeeded, qPrintable(out.messages.join(" | ")));
        QCOMPARE(server.file("public_html/graphics/Sun.JPG"), bytes);
        QCOMPARE(server.file("public_html/Graphics/Big Moon.PNG"), other);
        QCOMPARE(server.files(),
                 (QStringList{"public_html/Graphics/Big Moon.PNG", "public_html/MyPage.html",
                              "public_html/graphics/Sun.JPG"}));
    }

    // --- Refusals and failures -------------------------------------------------------------

    void connectionRefused_data()
    {
        // An empty address or password means that the server's real one is used, so each row
        // spoils one value only.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("detail");
        QTest::newRow("wrong password") << ""
                                        << "wrong"
                                        << "530 Authentication failed.";
        // An address with a path is refused with the same opening text as a failed log-in; the
        // detail under it names the address.
        QTest::newRow("address with a path")
            << "127.0.0.1/x"
            << "" << LoadStr(StrId::UploadBadAddress).arg("127.0.0.1/x");
    }
    // However the connection fails, there is one message, it does not contain the real password,
    // and nothing is stored on the server.
    void connectionRefused()
    {
        QFETCH(QString, address);
        QFETCH(QString, password);
        QFETCH(QString, detail);
        FtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.problem()));
        addPicture("graphics/sun.jpg", 100, 1);
        writePage({"graphics/sun.jpg"});
        tWWWServerType s = record(server);
        if (!address.isEmpty())
            s.Address = address;
        if (!password.isEmpty())
            s.Password = password;
        const Outcome out = runUpload(s);
        QVERIFY(!out.succeeded);
        QCOMPARE(out.messages.size(), 1);
        QVERIFY2(out.messages[0].startsWith(LoadStr(212)), qPrintable(out.messages[0]));
        QVERIFY(!out.messages[0].contains(server.password()));
        if (!detail.isEmpty())
            QVERIFY2(out.messages[0].contains(detail), qPrintable(out.messages[0]));
        QCOMPARE(server.files(), QStringList());
        // The server lists a log-in only when it succeeded, so the refused attempt with the wrong
        // password does not appear.
        QCOMPARE(server.logins(), QStringList());
    }

    // The log-in works here and only the folder is missing, so the message is another one: two
    // strings on two lines, and not the text for a refused connection.
    void directoryCannotBeEntered()
    {
        FtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.problem()));
        writePage({});
        // A flat server creates no folder, so a missing one cannot be entered.
        const Outcome out = runUpload(record(server, "missing", true));
        QVERIFY(!out.succeeded);
        QCOMPARE(out.messages.size(), 1);
        QVERIFY(out.messages[0].startsWith(LoadStr(205) + CRLF + LoadStr(206)));
        QCOMPARE(server.files(), QStringList());
    }

    // A value that goes into a command and holds a line break or a NUL ends the upload with a
    // message before the server hears anything: none of the user's text reaches it as a
    // command of its own.
    void unsendableValues_data()
    {
        // The bad text is added to a value that would work by itself, so the only thing wrong is
        // the character that cannot be sent.
        QTest::addColumn<QString>("field");  // "user", "password" or "directory"
        QTest::addColumn<QString>("value");  // added to the field's value
        QTest::addColumn<int>("name");       // the value's name in the message
        // Built from a QChar, since a NUL written in a plain string literal would end the string
        // there and the row would test nothing.
        const QString nul(QChar(0));
        QTest::newRow("password, CR LF and a command")
            << "password"
            << "\r\nDELE keep.html" << int(StrId::ValuePassword);
        QTest::newRow("password, LF") << "password"
                                      << "\nDELE keep.html" << int(StrId::ValuePassword);
        QTest::newRow("password, NUL")
            << "password" << nul + "DELE keep.html" << int(StrId::ValuePassword);
        QTest::newRow("login name, CR LF and a command")
            << "user"
            << "\r\nDELE keep.html" << int(StrId::ValueLoginName);
        // A single CR is refused as well as LF and CR LF, because a server may take either of them
        // as the end of a command.
        QTest::newRow("login name, CR") << "user"
                                        << "\rDELE keep.html" << int(StrId::ValueLoginName);
        QTest::newRow("login name, NUL") << "user" << nul << int(StrId::ValueLoginName);
        QTest::newRow("directory, CR LF and a command")
            << "directory"
            << "\r\nDELE keep.html" << int(StrId::ValueDirectory);
        QTest::newRow("directory, LF") << "directory"
                                       << "\n"
                                       << int(StrId::ValueDirectory);
        QTest::newRow("directory, NUL") << "directory" << nul << int(StrId::ValueDirectory);
    }
    void unsendableValues()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, name);
        FtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.problem()));
        // The bait for the DELE in the values: if any of them were run as a command, this file
        // would be gone from the list at the end.
        TestEnv::writeFile(server.root() + "/keep.html", "kept");
        addPicture("graphics/sun.jpg", 100, 1);
        writePage({"graphics/sun.jpg"});
        tWWWServerType s = record(server);
        // A reference into the record, so that the text is appended to the chosen field itself and
        // not to a copy.
        QString &target = field == "user" ? s.UserName
            : field == "password"         ? s.Password
                                          : s.Directory;
        target += value;
        const Outcome out = runUpload(s);
        QVERIFY(!out.succeeded);
        // The message names which value it was and which server, but does not repeat the value.
        // For a password that matters.
        QCOMPARE(out.messages,
                 QStringList{LoadStr(StrId::UploadUnsendable).arg(LoadStr(name), s.Name)});
        // Zero connections shows that the values are checked before the client connects, and not
        // when each command is about to be sent.
        QCOMPARE(server.connections(), 0);
        QCOMPARE(server.commands(), QStringList());
        QCOMPARE(server.files(), QStringList{"keep.html"});
    }

    void refusedFile_data()
    {
        // refused is the name the server turns down, arrived is all that it may hold afterwards,
        // and named is the file the message must list, empty where no list is expected.
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QStringList>("arrived");
        QTest::addColumn<QString>("named");
        // When the page itself is refused nothing else is sent, so nothing arrives and there is no
        // list of files.
        QTest::newRow("page") << "MyPage.html" << QStringList{} << "";
        // The picture after the refused one still arrives: a single refusal does not end the
        // upload.
        QTest::newRow("picture in the middle")
            << "sun.jpg"
            << QStringList{"public_html/MyPage.html", "public_html/graphics/moon.gif",
                           "public_html/graphics/star.gif"}
            << "graphics/sun.jpg";
        QTest::newRow("last picture")
            << "star.gif"
            << QStringList{"public_html/MyPage.html", "public_html/graphics/moon.gif",
                           "public_html/graphics/sun.jpg"}
            << "graphics/star.gif";
    }
    void refusedFile()
    {
        QFETCH(QString, refused);
        QFETCH(QStringList, arrived);
        QFETCH(QString, named);
        FtpTestServer server;
        FtpTestServer::Options opts;
        opts.refuse = QStringList{refused};
        QVERIFY2(server.start(opts), qPrintable(server.problem()));
        writeThreePicturePage();

        const Outcome out = runUpload(record(server));
        QVERIFY(!out.succeeded);
        QCOMPARE(out.messages.size(), 1);
        QVERIFY(out.messages[0].startsWith(LoadStr(208)));
        if (!named.isEmpty()) {
            QVERIFY2(out.messages[0].contains(LoadStr(StrId::UploadFilesFailed) + CRLF + named),
                     qPrintable(out.messages[0]));
        }
        QCOMPARE(server.files(), arrived);
        // The refusal is an ordinary reply on a working connection, so the upload goes on over the
        // same log-in and does not connect again.
        QCOMPARE(server.logins().size(), 1);
    }

    // Each file that could not be sent is named with the server's reply to its own commands,
    // every line of it, or the network library's account where the server said nothing.
    void failedFileLines_data()
    {
        // Entries have the form "file=reply". The first column is the answer to the STOR command,
        // the second the one after the file's bytes have been taken. refuseData counts data
        // connections from 1, the page's being the first; 0 refuses none.
        QTest::addColumn<QStringList>("storReplies");
        QTest::addColumn<QStringList>("endReplies");
        QTest::addColumn<int>("refuseData");
        QTest::addColumn<QString>("after");  // the message after string 208, as a pattern
        // Escaped, because names and replies hold characters with a meaning in a pattern: the
        // brackets in "[sun.jpg]" would otherwise be a character class.
        const auto line = [](const QString &Name, const QString &Reply) {
            return QRegularExpression::escape(Name + " (" + Reply + ")");
        };
        // No reply code: the library's words.
        const auto libraryLine = [](const QString &Name) {
            // The library's wording may change between its releases, so only its shape is checked:
            // some text in brackets, on one line, that does not begin with a three-digit reply
            // code.
            return QRegularExpression::escape(Name) + R"( \((?![0-9]{3}\b)[^\r\n]+\))";
        };
        // The heading and then one line for each file. The joined text is used as a pattern for
        // everything after string 208, so it has to account for every character of it.
        const auto list = [](const QStringList &Lines) {
            return QRegularExpression::escape(LoadStr(StrId::UploadFilesFailed) + CRLF)
                + Lines.join(QRegularExpression::escape(CRLF));
        };
        const QString quota = "552 Quota exceeded: [sun.jpg] won't be saved";
        const QString twoLines = "451-Error during write to file\n451 Transfer aborted";
        // The reply's code is shown once at the front, and the lines follow with " / " between
        // them, so that each file keeps to one line of the message.
        const QString twoLinesShown = "451 Error during write to file / Transfer aborted";
        QTest::newRow("552 to the STOR") << QStringList{"sun.jpg=" + quota} << QStringList{} << 0
                                         << list({line("graphics/sun.jpg", quota)});
        // The server accepts the STOR and fails only at the end, when all the bytes are sent. The
        // file still counts as not sent.
        QTest::newRow("452 at the end")
            << QStringList{} << QStringList{"sun.jpg=452 Transfer aborted. No space left on device"}
            << 0
            << list({line("graphics/sun.jpg", "452 Transfer aborted. No space left on device")});
        QTest::newRow("451 of two lines at the end")
            << QStringList{} << QStringList{"sun.jpg=" + twoLines} << 0
            << list({line("graphics/sun.jpg", twoLinesShown)});
        // The middle line has no code of its own, only a leading space. It belongs to the reply
        // all the same and is shown without the space.
        QTest::newRow("553 with a line of plain text")
            << QStringList{"sun.jpg=553-Could not create file.\n Check the rights.\n553 End."}
            << QStringList{} << 0
            << list({line("graphics/sun.jpg",
                          "553 Could not create file. / Check the rights. / End.")});
        // The replies come at different stages of the transfer. Each must stay with its own file;
        // showing the last reply heard for both would fail here.
        QTest::newRow("two files, each its own reply")
            << QStringList{"moon.gif=552 Quota exceeded."} << QStringList{"star.gif=" + twoLines}
            << 0
            << list({line("graphics/moon.gif", "552 Quota exceeded."),
                     line("graphics/star.gif", twoLinesShown)});
        // moon.gif gets a reply, then the third data connection, that of sun.jpg, is refused
        // without a word. The earlier 552 must not be shown again as the reason for sun.jpg.
        QTest::newRow("silence after another file's reply")
            << QStringList{"moon.gif=552 Quota exceeded."} << QStringList{} << 3
            << list({line("graphics/moon.gif", "552 Quota exceeded."),
                     libraryLine("graphics/sun.jpg")});
        // The second data connection is that of moon.gif. After it fails the upload logs in anew,
        // and the reply to sun.jpg comes over the new connection; it must be picked up there too.
        QTest::newRow("a reply after the new log-in")
            << QStringList{"sun.jpg=" + quota} << QStringList{} << 2
            << list({libraryLine("graphics/moon.gif"), line("graphics/sun.jpg", quota)});
        // For the page there is no list: the reply alone stands under string 208.
        QTest::newRow("the page, two lines")
            << QStringList{} << QStringList{"MyPage.html=" + twoLines} << 0
            << QRegularExpression::escape(twoLinesShown);
    }
    // The part of the message after string 208 and a blank line is matched as a whole, so a line
    // too many, a wrong order or a stale reply fails the test.
    void failedFileLines()
    {
        QFETCH(QStringList, storReplies);
        QFETCH(QStringList, endReplies);
        QFETCH(int, refuseData);
        QFETCH(QString, after);
        FtpTestServer server;
        FtpTestServer::Options opts;
        opts.storReplies = storReplies;
        opts.endReplies = endReplies;
        opts.refuseData = refuseData;
        QVERIFY2(server.start(opts), qPrintable(server.problem()));
        writeThreePicturePage();

        const Outcome out = runUpload(record(server));
        QVERIFY(!out.succeeded);
        QCOMPARE(out.messages.size(), 1);
        const QString msg = out.messages[0];
        const QString head = LoadStr(208) + CRLF + CRLF;
        QVERIFY2(msg.startsWith(head), qPrintable(msg));
        // anchoredPattern makes the expression cover the full text. Without it a match anywhere
        // inside would do, and additional lines would go unnoticed.
        const QRegularExpression expected(QRegularExpression::anchoredPattern(after));
        QVERIFY2(expected.match(msg.mid(head.size())).hasMatch(), qPrintable(msg));
        QVERIFY(!msg.contains(server.password()));
    }

    // The small picture has arrived before the server dies. The one under way and the one after it
    // are both lost, and both have to be named in one message.
    void serverDiesMidFile()
    {
        FtpTestServer server;
        FtpTestServer::Options opts;
        opts.dieDuring = "big.jpg";
        QVERIFY2(server.start(opts), qPrintable(server.problem()));
        addPicture("graphics/small.gif", 100, 1);
        // 4 << 20 is 4,194,304 bytes, large beside its neighbours of 100, so that the transfer is
        // still going on when the server goes away.
        addPicture("graphics/big.jpg", 4 << 20, 2);
        addPicture("graphics/after.gif", 100, 3);
        writePage({"graphics/small.gif", "graphics/big.jpg", "graphics/after.gif"});

        const Outcome out = runUpload(record(server));
        QVERIFY(!out.succeeded);
        QCOMPARE(out.messages.size(), 1);
        const QString msg = out.messages[0];
        QVERIFY2(msg.contains("graphics/big.jpg") && msg.contains("graphics/after.gif")
                     && !msg.contains("graphics/small.gif"),
                 qPrintable(msg));
        QTRY_VERIFY(!server.running());  // its end reaches us through the event loop
        QCOMPARE(server.file("public_html/graphics/small.gif").size(), 100);
        QVERIFY(!server.exists("public_html/graphics/after.gif"));
    }

    // The server accepts the connection and says nothing, so only the client's timeout can end the
    // wait. runUpload sets it to 2, which keeps the test short.
    void serverNeverGreets()
    {
        FtpTestServer server;
        FtpTestServer::Options opts;
        opts.silent = true;
        QVERIFY2(server.start(opts), qPrintable(server.problem()));
        writePage({});
        const Outcome out = runUpload(record(server));
        QVERIFY(!out.succeeded);
        QCOMPARE(out.messages.size(), 1);
        QVERIFY2(out.messages[0].startsWith(LoadStr(StrId::UploadUnreachable)),
                 qPrintable(out.messages[0]));
    }

    // What the user is told, and the server's own last words under it.
    void failureMessages_data()
    {
        // server chooses the kind of peer. The reply columns mean something only to the scripted
        // one, where replies are "COMMAND=reply". text is the number of the string the message
        // must begin with.
        QTest::addColumn<QString>("server");  // "ftp", "scripted", "silent", "full" or "none"
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QString>("muteAfter");
        QTest::addColumn<QString>("garbageAfter");
        QTest::addColumn<QString>("password");
        // An int and not a StrId, since some rows use a plain string number, such as 212, and
        // others a named one.
        QTest::addColumn<int>("text");
        QTest::addColumn<QString>("detail");  // the server's reply line shown ("" = none)
        QTest::addColumn<QString>("hidden");  // a reply that is no reason, not shown
        const QStringList none;
        QTest::newRow("log-in refused") << "ftp" << none << ""
                                        << ""
                                        << "wrong" << 212 << "530 Authentication failed."
                                        << "";
        QTest::newRow("nothing listening") << "none" << none << ""
                                           << ""
                                           << "" << int(StrId::UploadUnreachable) << ""
                                           << "";
        QTest::newRow("no greeting") << "silent" << none << ""
                                     << ""
                                     << "" << int(StrId::UploadUnreachable) << ""
                                     << "";
        // The failure comes in answer to PASS, but a 500 is not a refused log-in. The user must
        // not be told to look for a wrong password, so the general text is expected, with the
        // server's own line under it.
        QTest::newRow("server configuration error")
            << "scripted"
            << QStringList{"PASS=500 OOPS: refusing to run with writable root inside chroot()"}
            << ""
            << ""
            << "" << int(StrId::UploadFailed)
            << "500 OOPS: refusing to run with writable root inside chroot()"
            << "";
        // The server agrees to TLS and then sends something that is no handshake. Its last reply
        // was a friendly 234, which explains nothing and must not be shown as the reason.
        QTest::newRow("TLS handshake fails")
            << "scripted" << QStringList{"AUTH=234 Proceed with negotiation."} << ""
            << "AUTH"
            << "" << int(StrId::UploadSecureFailed) << ""
            << "234 Proceed with negotiation.";
        // The last thing the server said was that PWD succeeded. Shown under a stalled upload it
        // would mislead, so it has to be left out.
        QTest::newRow("stall after log-in") << "scripted" << none << "PWD"
                                            << ""
                                            << "" << int(StrId::UploadStalled) << ""
                                            << "257 \"/\" is the current directory.";
        // The server's line is shown, but with three stars where the password stood. The user name
        // before it stays.
        QTest::newRow("a reply that repeats the password")
            << "scripted" << QStringList{"PASS=530 Login incorrect: webuser/pass word 1."} << ""
            << ""
            << "" << 212 << "530 Login incorrect: webuser/***."
            << "";
        // The refusal comes as a 421 in place of the greeting, before any log-in, so again it is
        // not the text for a refused log-in.
        QTest::newRow("no room for another session")
            << "full" << none << ""
            << ""
            << "" << int(StrId::UploadFailed)
            << "421 Too many connections from the same IP address."
            << "";
        // Both commands that open a data connection are refused, since a client turned down on
        // EPSV may try PASV next.
        QTest::newRow("permission refused")
            << "scripted"
            << QStringList{"EPSV=550 Permission denied.", "PASV=550 Permission denied."} << ""
            << ""
            << "" << int(StrId::UploadFailed) << "550 Permission denied."
            << "";
    }
    void failureMessages()
    {
        QFETCH(QString, server);
        QFETCH(QStringList, replies);
        QFETCH(QString, muteAfter);
        QFETCH(QString, garbageAfter);
        QFETCH(QString, password);
        QFETCH(int, text);
        QFETCH(QString, detail);
        QFETCH(QString, hidden);
        FtpTestServer ftpServer;
        FtpTestServer::Options opts;
        opts.silent = server == "silent";
        opts.scripted = server == "scripted";
        opts.replies = replies;
        opts.muteAfter = muteAfter;
        opts.garbageAfter = garbageAfter;
        // With one place on the server, the client below takes it and the form's connection is the
        // one too many. 0 sets no limit.
        opts.maxConnectionsPerAddress = server == "full" ? 1 : 0;
        QVERIFY2(ftpServer.start(opts), qPrintable(ftpServer.problem()));
        writePage({});
        // Another session holds the one place the server has.
        TFtpClient other;
        // This session has to be open before the form runs and stay open until it has ended. It
        // lives to the end of the test function, and it is gone before the server, which is
        // declared earlier.
        if (server == "full") {
            pointAt(other, ftpServer);
            QVERIFY(other.Connect());
        }
        tWWWServerType s = record(ftpServer);
        // Replaces the address of the running server by a port on which nothing is expected to
        // listen. The server is then idle, and its empty list of files is still checked.
        if (server == "none")
            s.Address = "127.0.0.1:1";
        if (!password.isEmpty())
            s.Password = password;
        const Outcome out = runUpload(s);
        QVERIFY(!out.succeeded);
        QCOMPARE(out.messages.size(), 1);
        const QString msg = out.messages[0];
        QVERIFY2(msg.startsWith(LoadStr(text)), qPrintable(msg));
        // String 212 is the one for a refused log-in. Any other failure that mentioned it would
        // send the user after the wrong fault.
        if (text != 212)
            QVERIFY2(!msg.contains(LoadStr(212)), qPrintable(msg));
        // No row has a bad certificate, not even the one where the handshake fails, and none gets
        // as far as entering the folder, which string 205 is about.
        QVERIFY2(!msg.contains(LoadStr(StrId::UploadCertificateFailed)), qPrintable(msg));
        QVERIFY2(!msg.contains(LoadStr(205)), qPrintable(msg));
        // The reply stands at the very end, after a blank line, with nothing behind it.
        if (!detail.isEmpty())
            QVERIFY2(msg.endsWith(CRLF + CRLF + detail), qPrintable(msg));
        if (!hidden.isEmpty())
            QVERIFY2(!msg.contains(hidden), qPrintable(msg));
        QVERIFY(!msg.contains(s.Password));
        QCOMPARE(ftpServer.files(), QStringList());
    }

    // A failed data connection costs that file only: the upload closes the connection and
    // connects again for the rest, also on a server that takes one session per address.
    void dataConnectionRefusedMidList_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("replyRefuses");  // else the server names a closed data port
        // One session per address: "connection" refuses a second at its greeting (421), "log-in"
        // refuses its USER (530); "" takes any number.
        QTest::addColumn<QString>("onePer");
        QTest::newRow("closed data port") << false << false << "";
        QTest::newRow("closed data port, one connection per address")
            << false << false << "connection";
        QTest::newRow("closed data port, one log-in per address") << false << false << "log-in";
        QTest::newRow("550, one connection per address") << false << true << "connection";
        QTest::newRow("550, one log-in per address") << false << true << "log-in";
        // With TLS the data connection is protected too, and the client has to log in securely a
        // second time after the failure.
        QTest::newRow("TLS, closed data port, one connection per address")
            << true << false << "connection";
        QTest::newRow("TLS, 550, one connection per address") << true << true << "connection";
        QTest::newRow("TLS, 550, one log-in per address") << true << true << "log-in";
    }
    // The third data connection is that of sun.jpg. Only this file may be named as failed,
    // star.gif must arrive after a new log-in, and exactly two connections may have been made.
    void dataConnectionRefusedMidList()
    {
        QFETCH(bool, tls);
        QFETCH(bool, replyRefuses);
        QFETCH(QString, onePer);
        FtpTestServer server;
        FtpTestServer::Options opts;
        opts.tls = tls;
        // The page, moon.gif, then sun.jpg.
        (replyRefuses ? opts.denyPassive : opts.refuseData) = 3;
        (onePer == "log-in" ? opts.maxLoginsPerAddress : opts.maxConnectionsPerAddress) =
            onePer.isEmpty() ? 0 : 1;
        // The server goes on counting the old session for 300 ms after it was closed. Where it
        // takes one session per address, a client that connects again has to get past that time.
        opts.closeDelayMs = onePer.isEmpty() ? 0 : 300;  // and its sessions take a while to end
        QVERIFY2(server.start(opts), qPrintable(server.problem()));
        const QByteArray moon = addPicture("graphics/moon.gif", 100, 1);
        addPicture("graphics/sun.jpg", 100, 2);
        const QByteArray star = addPicture("graphics/star.gif", 100, 3);
        writePage({"graphics/moon.gif", "graphics/sun.jpg", "graphics/star.gif"});

        const Outcome out = runUpload(record(server), server.caFile());
        QVERIFY(!out.succeeded);
        QCOMPARE(out.messages.size(), 1);
        const QString msg = out.messages[0];
        QVERIFY2(msg.startsWith(LoadStr(208)), qPrintable(msg));
        // Directly after the heading comes the lost file, so it is the first in the list; the
        // check below shows that neither of the other two is in the message.
        QVERIFY2(msg.contains(LoadStr(StrId::UploadFilesFailed) + CRLF + "graphics/sun.jpg"),
                 qPrintable(msg));
        QVERIFY2(!msg.contains("graphics/star.gif") && !msg.contains("graphics/moon.gif"),
                 qPrintable(msg));
        QCOMPARE(server.files(),
                 (QStringList{"public_html/MyPage.html", "public_html/graphics/moon.gif",
                              "public_html/graphics/star.gif"}));
        QCOMPARE(server.file("public_html/graphics/star.gif"), star);
        QCOMPARE(server.file("public_html/graphics/moon.gif"), moon);
        QCOMPARE(server.logins().size(), 2);
        const QString login = server.user() + (tls ? " tls" : " plain");
        // With TLS both log-ins must be encrypted: connecting again may not fall back to a plain
        // session.
        QCOMPARE(server.logins(), (QStringList{login, login}));
        QCOMPARE(server.connections(), 2);
        if (replyRefuses) {
            // The first connection still answered: its goodbye came before the second log-in.
            const QStringList commands = server.commands();
            // Searching from one place after the first USER finds the second. Were there none, the
            // result would be -1, which the check for second > 0 catches.
            const qsizetype second = commands.indexOf("USER", commands.indexOf("USER") + 1);
            QVERIFY2(second > 0 && commands.mid(0, second).contains("QUIT"),
                     qPrintable(commands.join(' ')));
        }
    }

    // A connection lost mid-list that cannot be opened again inside the Directory (the folder
    // or the log-in refused) is closed: nothing more is sent, and every file after the lost
    // one is named.
    void reconnectOutsideTheDirectory_data()
    {
        // In every row the third data connection fails and the server is less willing the second
        // time. The log-in folder, where a session stands before it enters the Directory, holds
        // files that must not be overwritten.
        QTest::addColumn<bool>("flat");
        QTest::addColumn<bool>("loginRefused");  // else the Directory cannot be entered
        QTest::newRow("folder refused") << false << false;
        QTest::newRow("folder refused, flat server") << true << false;
        QTest::newRow("log-in refused") << false << true;
    }
    // The risk tested is a file sent from the wrong place: after a new log-in the session is in
    // the log-in folder, and a name like "graphics/star.gif" would land there if the change of
    // folder failed and the upload went on.
    void reconnectOutsideTheDirectory()
    {
        QFETCH(bool, flat);
        QFETCH(bool, loginRefused);
        FtpTestServer server;
        FtpTestServer::Options opts;
        opts.refuseData = 3;  // the page, moon.gif, then sun.jpg: its connection is given up
        if (loginRefused)
            opts.refuseLoginLater = true;
        else
            opts.refuseCwdLater = "public_html";
        QVERIFY2(server.start(opts), qPrintable(server.problem()));
        // On a flat server the upload does not make the folder, so it has to be there for the
        // first log-in to enter.
        if (flat)
            QVERIFY(QDir().mkpath(server.root() + "/public_html"));
        // Another site's pictures in the log-in folder, under the names the later files have.
        const QByteArray other = "another site's picture";
        QVERIFY(TestEnv::writeFile(server.root() + "/graphics/star.gif", other));
        QVERIFY(TestEnv::writeFile(server.root() + "/star.gif", other));
        QVERIFY(TestEnv::writeFile(server.root() + "/tile.gif", other));
        const QByteArray moon = addPicture("graphics/moon.gif", 100, 1);
        addPicture("graphics/sun.jpg", 100, 2);
        addPicture("graphics/star.gif", 100, 3);
        addPicture("backgrnd/tile.gif", 100, 4);
        writePage({"graphics/moon.gif", "graphics/sun.jpg", "graphics/star.gif"},
                  "backgrnd/tile.gif");

        const Outcome out = runUpload(record(server, "public_html", flat));
        QVERIFY(!out.succeeded);
        QCOMPARE(out.messages.size(), 1);
        const QString msg = out.messages[0];
        QVERIFY2(msg.startsWith(LoadStr(208)), qPrintable(msg));
        // Each file from the lost one on, one line each, with its reason.
        const QStringList lines = msg.split(CRLF);
        const qsizetype list = lines.indexOf(LoadStr(StrId::UploadFilesFailed));
        // The heading is followed by exactly three lines up to the end of the message: its size is
        // the heading's index plus four.
        QVERIFY2(list > 0 && lines.size() == list + 4, qPrintable(msg));
        const QStringList named{"graphics/sun.jpg", "graphics/star.gif", "backgrnd/tile.gif"};
        for (int i = 0; i < named.size(); ++i)
            QVERIFY2(lines[list + 1 + i].startsWith(named[i] + " (")
                         && lines[list + 1 + i].endsWith(")"),
                     qPrintable(msg));
        QVERIFY2(!msg.contains("graphics/moon.gif"), qPrintable(msg));
        // The page and four pictures make five steps. The bar goes to its end although three files
        // failed, since a file given up counts as dealt with.
        QCOMPARE(out.progressValue, 5);

        const QString moonAt = flat ? "public_html/moon.gif" : "public_html/graphics/moon.gif";
        // The files of the other site are in the list as well, beside the page and the one picture
        // that got through before the connection was lost.
        QStringList expected{"graphics/star.gif", "public_html/MyPage.html", moonAt, "star.gif",
                             "tile.gif"};
        expected.sort();
        QCOMPARE(server.files(), expected);
        QCOMPARE(server.file(moonAt), moon);
        // Compared by content, since an overwritten file would still be in the list under the same
        // name. On a flat server star.gif and tile.gif are the ones at risk, otherwise
        // graphics/star.gif.
        for (const char *f : {"graphics/star.gif", "star.gif", "tile.gif"})
            QCOMPARE(server.file(f), other);
        // One attempt to connect again, closed where it did not end in the Directory.
        QCOMPARE(server.connections(), 2);
        // A refused log-in is not in the list, so that row has only the first one, although two
        // connections were made.
        QCOMPARE(server.logins().size(), loginRefused ? 1 : 2);
        if (!loginRefused)
            QCOMPARE(server.commands().constLast(), QString("QUIT"));
    }

    // Cancel does not wait for the goodbye of a server that stopped answering.
    void cancelWhenServerStopsAnswering_data()
    {
        QTest::addColumn<QString>("muteAfter");
        QTest::newRow("after log-in") << "PASS";
        QTest::newRow("in the folder commands") << "PWD";
    }
    // The timeouts are raised from 2 to 30 for this run, so an end within a second can only come
    // from Cancel. An upload that first waited for the server to answer a QUIT would miss the
    // limit.
    void cancelWhenServerStopsAnswering()
    {
        QFETCH(QString, muteAfter);
        FtpTestServer server;
        FtpTestServer::Options opts;
        opts.scripted = true;
        opts.muteAfter = muteAfter;
        QVERIFY2(server.start(opts), qPrintable(server.problem()));
        writePage({});
        // Once the server has gone quiet.
        const Outcome out = runUpload(
            record(server), {}, [&] { return server.commands().contains(muteAfter); }, false, 30);
        QVERIFY(!out.succeeded);
        QVERIFY2(out.messages.isEmpty(), qPrintable(out.messages.join(" | ")));
        // The status shows string 203 after a space, the same as for any cancelled upload; no
        // message appears, for the user asked for the end.
        QCOMPARE(out.status, " " + LoadStr(203));
        QVERIFY2(out.msAfterCancel >= 0 && out.msAfterCancel < 1000,
                 qPrintable(QString::number(out.msAfterCancel)));
        QVERIFY(server.commands().contains(muteAfter));
    }

    void cancel_data()
    {
        // byEscape presses Esc on the form instead of clicking the button; both have to end the
        // upload in the same way. silent makes the server accept the connection without greeting.
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("mid-file, button") << false << false;
        QTest::newRow("mid-file, Esc") << false << true;
        QTest::newRow("while connecting") << true << false;
    }
    void cancel()
    {
        QFETCH(bool, silent);
        QFETCH(bool, byEscape);
        FtpTestServer server;
        FtpTestServer::Options opts;
        opts.silent = silent;
        opts.slowBytesPerSecond = 100000;
        QVERIFY2(server.start(opts), qPrintable(server.problem()));
        // 3 << 20 is 3,145,728 bytes, which takes about 31 seconds at 100,000 a second. Cancel
        // therefore comes well within this file.
        addPicture("graphics/big.jpg", 3 << 20, 1);  // half a minute at that speed
        addPicture("graphics/after.gif", 100, 2);
        writePage({"graphics/big.jpg", "graphics/after.gif"});

        // While connecting once the server has taken the connection, else once the picture's
        // transfer has begun (the page's STOR, then the picture's).
        const auto cancelWhen = [&] {
            // The silent server hears no command, so its connection count is asked instead. In the
            // other rows the second STOR marks the picture, the first being the page's.
            return silent ? server.connections() > 0 : server.commands().count("STOR") >= 2;
        };
        const Outcome out = runUpload(record(server), {}, cancelWhen, byEscape, 20);
        QVERIFY(!out.succeeded);
        QVERIFY2(out.messages.isEmpty(), qPrintable(out.messages.join(" | ")));
        QCOMPARE(out.status, " " + LoadStr(203));
        // The limit is far below both the timeout and the time the picture needs, so neither can
        // pass for a working Cancel.
        QVERIFY2(out.msAfterCancel >= 0 && out.msAfterCancel < 3000,
                 qPrintable(QString::number(out.msAfterCancel)));
        QVERIFY(!server.exists("public_html/graphics/after.gif"));
        // Part of the file may have been stored, but not all of it; a complete file would mean
        // that the transfer ran on after Cancel.
        if (!silent)
            QVERIFY(server.file("public_html/graphics/big.jpg").size() < (3 << 20));
    }

    // --- TLS ---------------------------------------------------------------------------------

    void tlsServer()
    {
        // The server's certificate file is given to the client here, so its check succeeds. The
        // word "tls" in the log-in shows that user and password went over the encrypted
        // connection.
        FtpTestServer server;
        FtpTestServer::Options opts;
        opts.tls = true;
        QVERIFY2(server.start(opts), qPrintable(server.problem()));
        const QByteArray sun = addPicture("graphics/sun.jpg", 20000, 1);
        const QByteArray page = writePage({"graphics/sun.jpg"});
        const Outcome out = runUpload(record(server), server.caFile());
        QVERIFY2(out.succeeded, qPrintable(out.messages.join(" | ")));
        QCOMPARE(server.logins(), QStringList{"webuser tls"});
        QCOMPARE(server.file("public_html/MyPage.html"), unixLines(page));
        QCOMPARE(server.file("public_html/graphics/sun.jpg"), sun);
    }

    // A server that logged in by TLS is remembered, through the Server Wizard's saves: a
    // plain server at its address later gets nothing, not even the user name.
    void tlsServerRememberedThenPlainRefused()
    {
        TestEnv::resetUserData();  // a fresh settings store
        // Points the global at this test's folder again after the reset, because the pictures are
        // written there and the records are built from HtmlDir.
        HtmlDir = m_html->path();
        FtpTestServer server;
        FtpTestServer::Options opts;
        opts.tls = true;
        QVERIFY2(server.start(opts), qPrintable(server.problem()));
        addPicture("graphics/sun.jpg", 100, 1);
        writePage({"graphics/sun.jpg"});
        // The upload notes the TLS log-in on the entry of the global list, so the server has to be
        // in that list and not only in the form's copy.
        ServerList.clear();
        ServerList.push_back(std::make_unique<tWWWServerType>(record(server)));
        {
            TestEnv::MessageAnswers notice({QMessageBox::Ok});
            QVERIFY(SaveServerList());
        }
        const Outcome first = runUpload(*ServerList[0], server.caFile());
        QVERIFY2(first.succeeded, qPrintable(first.messages.join(" | ")));
        // The form worked on a copy of the entry, so this shows that the upload found the server
        // in the list and wrote the address back there.
        QCOMPARE(ServerList[0]->TlsAddress, server.address());
        {
            TestEnv::MessageAnswers notice({QMessageBox::Ok});
            QVERIFY(SaveServerList());  // as the Server Wizard does
        }
        // Reads the list back from the settings, so the address checked below comes from the store
        // and not from memory.
        QVERIFY(LoadServerList());
        QCOMPARE(ServerList.size(), size_t(1));
        QCOMPARE(ServerList[0]->TlsAddress, server.address());

        // The port has to be read before the server stops. The plain server then takes the same
        // one, which makes its address equal to the one remembered.
        const quint16 port = server.port();
        server.stop();
        FtpTestServer plain;
        FtpTestServer::Options plainOpts;
        plainOpts.port = port;
        QVERIFY2(plain.start(plainOpts), qPrintable(plain.problem()));
        // The server is now known to speak TLS, so its refusal ends the upload; for a server not
        // yet known a plain log-in would be made.
        const Outcome second = runUpload(*ServerList[0]);
        QVERIFY(!second.succeeded);
        QCOMPARE(second.messages.size(), 1);
        QVERIFY2(second.messages[0].startsWith(LoadStr(StrId::UploadNoLongerSecure)),
                 qPrintable(second.messages[0]));
        // AUTH was tried and turned down, and neither USER nor PASS followed.
        const QStringList commands = plain.commands();
        QVERIFY2(commands.contains("AUTH") && !commands.contains("USER")
                     && !commands.contains("PASS"),
                 qPrintable(commands.join(' ')));
        QCOMPARE(plain.logins(), QStringList());
        QCOMPARE(plain.files(), QStringList());
        // The list is global, so the entry would otherwise be seen by the tests that follow.
        ServerList.clear();
    }

    // After a TLS log-in nothing goes over a data connection in the clear.
    void protectionRefusedAfterTls()
    {
        // The log-in itself is encrypted and succeeds; the server only refuses PROT, which would
        // protect the data connections.
        FtpTestServer server;
        FtpTestServer::Options opts;
        opts.tls = true;
        opts.refuseProt = true;
        QVERIFY2(server.start(opts), qPrintable(server.problem()));
        addPicture("graphics/sun.jpg", 100, 1);
        writePage({"graphics/sun.jpg"});
        const Outcome out = runUpload(record(server), server.caFile());
        QVERIFY(!out.succeeded);
        QCOMPARE(out.messages.size(), 1);
        QVERIFY2(out.messages[0].startsWith(LoadStr(StrId::UploadDataInClear)),
                 qPrintable(out.messages[0]));
        // No STOR, and no command that opens a data connection either, so the upload stops before
        // anything could be sent unprotected.
        const QStringList commands = server.commands();
        QVERIFY2(commands.contains("PROT") && !commands.contains("STOR")
                     && !commands.contains("EPSV") && !commands.contains("PASV"),
                 qPrintable(commands.join(' ')));
        QCOMPARE(server.files(), QStringList());
    }

    // The certificate is not accepted because runUpload is given no certificate file. The client
    // must stop there instead of trying again without TLS.
    void untrustedCertificateSendsNothing()
    {
        FtpTestServer server;
        FtpTestServer::Options opts;
        opts.tls = true;
        QVERIFY2(server.start(opts), qPrintable(server.problem()));
        addPicture("graphics/sun.jpg", 100, 1);
        writePage({"graphics/sun.jpg"});
        const Outcome out = runUpload(record(server));  // its certificate is not trusted
        QVERIFY(!out.succeeded);
        QCOMPARE(out.messages.size(), 1);
        QVERIFY2(out.messages[0].startsWith(LoadStr(StrId::UploadCertificateFailed)),
                 qPrintable(out.messages[0]));
        QCOMPARE(server.logins(), QStringList());  // no log-in in the clear either
        QCOMPARE(server.files(), QStringList());
    }

    // --- Files outside the HTML folder -------------------------------------------------------

    void planResource_data()
    {
        // Each row is a name as a page may write it. Where a plan is made, remote is the name on
        // the server below the Directory; an empty one means that the file must be refused.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("localPath");  // "" = none; "=" = resolved below HtmlDir
        QTest::addColumn<bool>("flat");
        QTest::addColumn<QString>("remote");  // "" = left out
        QTest::newRow("picture") << "graphics/sun.jpg"
                                 << "=" << false << "graphics/sun.jpg";
        QTest::newRow("upper case") << "Graphics/Sun.JPG"
                                    << "=" << false << "Graphics/Sun.JPG";
        // Without folders the capitals and the space of the name still stay as they are.
        QTest::newRow("flat upper case") << "graphics/My Sun.JPG"
                                         << "=" << true << "My Sun.JPG";
        QTest::newRow("flat") << "graphics/sun.jpg"
                              << "=" << true << "sun.jpg";
        QTest::newRow("flat background") << "backgrnd/tile.gif"
                                         << "=" << true << "tile.gif";
        // No local path is given here, so the file is looked for under its name below the HTML
        // folder; folders other than the two usual ones are allowed.
        QTest::newRow("other folder") << "pics/a.gif"
                                      << "" << false << "pics/a.gif";
        // The dot is taken out of the remote name, so that no server has to make sense of "./".
        QTest::newRow("dot folder") << "./graphics/a.gif"
                                    << "" << false << "graphics/a.gif";
        QTest::newRow("parent") << "../secret.gif"
                                << "" << false << "";
        // Starts inside the HTML folder and climbs out of it again, so looking at the front of the
        // name alone would not be enough: the path has to be resolved first.
        QTest::newRow("parent inside") << "graphics/../../x.gif"
                                       << "" << false << "";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "" << false << "";
        QTest::newRow("backslash absolute") << "\\etc\\passwd"
                                            << "" << false << "";
        // A drive, a file URL and a web address do not name anything below the HTML folder. They
        // are refused whatever they might point at.
        QTest::newRow("drive") << "C:\\pics\\a.gif"
                               << "" << false << "";
        QTest::newRow("file url") << "file:///home/a.gif"
                                  << "" << false << "";
        QTest::newRow("web url") << "http://example.com/a.gif"
                                 << "" << false << "";
        QTest::newRow("control character") << "graphics/a\r\nDELE x.gif"
                                           << "" << false << "";
        // The name looks harmless, but the record's local path lies elsewhere. The path that would
        // be read decides, not the name.
        QTest::newRow("resolved elsewhere") << "home/a.gif"
                                            << "\\home\\a.gif" << false << "";
    }
    // Calls the planning alone, without a form or a server. None of the files exists, so a plan
    // says only where a file would be read and where it would go, not that it is there.
    void planResource()
    {
        QFETCH(QString, name);
        QFETCH(QString, localPath);
        QFETCH(bool, flat);
        QFETCH(QString, remote);
        ResourceDetail r;
        r.Name = name;
        r.LocalPath =
            localPath == "=" ? JoinPath(HtmlDir, QString(name).replace('/', '\\')) : localPath;
        const auto plan = TfrmUpload::PlanResource(r, HtmlDir, flat);
        if (remote.isEmpty()) {
            QVERIFY(!plan);
        } else {
            QVERIFY2(plan, qPrintable(plan.Problem()));
            QCOMPARE(plan.Value().RemoteFile, remote);
            // The slash at the end matters: without it a neighbouring folder whose name merely
            // begins like the HTML folder's would pass.
            QVERIFY(plan.Value().LocalFile.startsWith(QDir::cleanPath(m_html->path()) + "/"));
        }
    }

    // Tries three ways out of the HTML folder: a link inside it, a relative path with "..", and a
    // file URL. The good picture among them must still be sent, and the message must name what was
    // left out.
    void outsideFilesAreLeftOut()
    {
        FtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.problem()));
        QTemporaryDir outside;
        TestEnv::writeFile(outside.path() + "/secret.gif", "secret");
        // A link in the graphics folder that leads out of it.
        QDir().mkpath(htmlPath("graphics"));
        // Both the name and the path of the link look proper. Only resolving the link shows that
        // the file lies outside.
        QVERIFY(QFile::link(outside.path() + "/secret.gif", htmlPath("graphics/link.gif")));
        addRecord("graphics/link.gif", JoinPath(HtmlDir, "graphics\\link.gif"));
        const QString rel = QDir(m_html->path()).relativeFilePath(outside.path() + "/secret.gif");
        addRecord(rel, outside.path() + "/secret.gif");
        addRecord("file:///" + outside.path().mid(1) + "/secret.gif",
                  outside.path() + "/secret.gif");
        const QByteArray good = addPicture("graphics/sun.jpg", 100, 1);
        writePage({"graphics/link.gif", rel, "graphics/sun.jpg"});

        const Outcome out = runUpload(record(server));
        QVERIFY(!out.succeeded);
        QCOMPARE(out.messages.size(), 1);
        const QString msg = out.messages[0];
        QVERIFY2(msg.contains(LoadStr(StrId::UploadFilesOutside)), qPrintable(msg));
        QVERIFY2(msg.contains("graphics/link.gif") && msg.contains(rel), qPrintable(msg));
        QCOMPARE(server.files(),
                 (QStringList{"public_html/MyPage.html", "public_html/graphics/sun.jpg"}));
        QCOMPARE(server.file("public_html/graphics/sun.jpg"), good);
    }

    // A file that is listed but not on the disk is reported by its name, and the upload goes on to
    // the next picture.
    void missingLocalPictureIsNamed()
    {
        FtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.problem()));
        addRecord("graphics/gone.gif", JoinPath(HtmlDir, "graphics\\gone.gif"));
        const QByteArray sun = addPicture("graphics/sun.jpg", 100, 1);
        writePage({"graphics/gone.gif", "graphics/sun.jpg"});
        const Outcome out = runUpload(record(server));
        QVERIFY(!out.succeeded);
        QCOMPARE(out.messages.size(), 1);
        QVERIFY2(out.messages[0].contains("graphics/gone.gif"), qPrintable(out.messages[0]));
        QCOMPARE(server.file("public_html/graphics/sun.jpg"), sun);
    }

    // A named pipe and a folder are listed like pictures. Neither can be read as a file, and
    // opening the pipe would block the program until someone writes to it, so the upload has to
    // look at the kind of file before opening it.
    void onlyRegularFilesAreSent()
    {
        FtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.problem()));
        const QByteArray sun = randomBytes(300, 1);
        QVERIFY(TestEnv::writeFile(htmlPath("graphics/sun.jpg"), sun));
        const QByteArray pipe = QFile::encodeName(htmlPath("graphics/pipe.gif"));
        QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
        writePage({"graphics/pipe.gif", "graphics/", "graphics/sun.jpg"});
        QVERIFY(CollectPageResources("/home/someone/pages/My Page.tkv").Ok());
        // The scan lists the pipe and the folder too, so it is left to the upload to turn them
        // down.
        QCOMPARE(ResourceList.size(), size_t(3));

        // Should the upload open the pipe, it would wait there for a writer: one comes after
        // a while, so that the test ends and fails instead of hanging.
        bool openedPipe = false;
        QTimer rescue;
        rescue.setSingleShot(true);
        connect(&rescue, &QTimer::timeout, this, [&] {
            // With O_NONBLOCK, opening a pipe for writing succeeds only while somebody has it open
            // for reading, and fails at once otherwise. A valid descriptor thus proves that the
            // upload is waiting in it, and closing it lets the reader go on.
            const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                openedPipe = true;
                ::close(fd);
            }
        });
        rescue.start(20000);
        const Outcome out = runUpload(record(server));
        rescue.stop();
        QVERIFY(!openedPipe);
        QVERIFY(!out.succeeded);
        QCOMPARE(out.messages.size(), 1);
        const QString notAFile = " (" + LoadStr(StrId::UploadNotAFile) + ")";
        QVERIFY2(out.messages[0].startsWith(LoadStr(208)), qPrintable(out.messages[0]));
        // The folder is named "graphics", without the slash the page has after it, and both
        // entries carry the same reason.
        QVERIFY2(out.messages[0].contains(LoadStr(StrId::UploadFilesFailed) + CRLF
                                          + "graphics/pipe.gif" + notAFile + CRLF + "graphics"
                                          + notAFile),
                 qPrintable(out.messages[0]));
        // The page and three resources: the two that were turned down count as steps as well.
        QCOMPARE(out.progressValue, 4);
        QCOMPARE(server.files(),
                 (QStringList{"public_html/MyPage.html", "public_html/graphics/sun.jpg"}));
        QCOMPARE(server.file("public_html/graphics/sun.jpg"), sun);
    }

    // --- The FTP client on its own ------------------------------------------------------------

    void clientOperations()
    {
        // Walks one connection through folders and transfers, with refusals in between. Each
        // operation returns a result and leaves a kind of failure in the client, and kind checks
        // that the two agree.
        FtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.problem()));
        TFtpClient ftp;
        pointAt(ftp, server);
        int disconnects = 0;
        connect(&ftp, &TFtpClient::Disconnected, this, [&] { ++disconnects; });

        ftp.LocalFile = htmlPath("a.bin");
        ftp.RemoteFile = "a.bin";
        TestEnv::writeFile(ftp.LocalFile, "abc");
        // Before Connect there is nothing to send over; the client says so and does not connect by
        // itself.
        QCOMPARE(kind(ftp, ftp.SendFile()), TFtpFailure::NotConnected);

        QCOMPARE(kind(ftp, ftp.Connect()), TFtpFailure::None);
        QVERIFY(ftp.Connected());
        QCOMPARE(kind(ftp, ftp.MakeDir("top")), TFtpFailure::None);
        const TResult again = ftp.MakeDir("top");
        QVERIFY(!again);  // exists already; the connection goes on
        QCOMPARE(kind(ftp, again), TFtpFailure::Other);
        // The detail is the server's own reply.
        QVERIFY2(again.Problem().startsWith("550 "), qPrintable(again.Problem()));
        QVERIFY(ftp.Connected());
        QCOMPARE(kind(ftp, ftp.MakeDir("top/inner dir")), TFtpFailure::None);
        // A failed change of folder leaves the session where it was: the next line enters "top"
        // from the log-in folder.
        QVERIFY(!ftp.ChangeDir("missing"));
        QCOMPARE(kind(ftp, ftp.ChangeDir("top")), TFtpFailure::None);
        QCOMPARE(kind(ftp, ftp.ChangeDir("inner dir")), TFtpFailure::None);
        // RemoteFile is taken relative to the current folder, so this one lands in "top/inner dir"
        // as a.bin.
        QCOMPARE(kind(ftp, ftp.SendFile()), TFtpFailure::None);
        QCOMPARE(kind(ftp, ftp.ChangeDir("..")), TFtpFailure::None);
        // The name may hold folders of its own. Seen from "top", this reaches the inner folder
        // without changing into it.
        ftp.RemoteFile = "inner dir/b.bin";
        QCOMPARE(kind(ftp, ftp.SendFile()), TFtpFailure::None);
        QCOMPARE(kind(ftp, ftp.ChangeDir("/top")), TFtpFailure::None);  // absolute
        ftp.RemoteFile = "c.bin";
        QCOMPARE(kind(ftp, ftp.SendFile()), TFtpFailure::None);

        // Names that would leave the folder or smuggle in a command are not sent.
        for (const char *bad : {"../x.bin", "/x.bin", "a\r\nDELE c.bin", "", "a\\b.bin"}) {
            ftp.RemoteFile = bad;
            QCOMPARE(kind(ftp, ftp.SendFile()), TFtpFailure::BadName);
        }
        QCOMPARE(kind(ftp, ftp.MakeDir("x\r\nRMD top")), TFtpFailure::BadName);
        // A local file that cannot be read is a failure of its own kind, and it does not cost the
        // connection.
        ftp.LocalFile = htmlPath("missing.bin");
        ftp.RemoteFile = "m.bin";
        QCOMPARE(kind(ftp, ftp.SendFile()), TFtpFailure::LocalFile);
        QVERIFY(ftp.Connected());

        // None of the failures above closed the connection, so the signal has not been sent so
        // far.
        QCOMPARE(disconnects, 0);
        ftp.Disconnect();
        QVERIFY(!ftp.Connected());
        QCOMPARE(disconnects, 1);
        // Nothing is open any more, so this must not send the signal a second time.
        ftp.Cleanup();
        QCOMPARE(disconnects, 1);

        QCOMPARE(server.files(),
                 (QStringList{"top/c.bin", "top/inner dir/a.bin", "top/inner dir/b.bin"}));
        QCOMPARE(server.file("top/c.bin"), QByteArray("abc"));
        QCOMPARE(server.logins().size(), 1);
    }

    // Where the server said nothing, the network library's account is the problem.
    void clientConnectFailures()
    {
        // In the first case the network library was asked and its words are the problem's text. In
        // the second the address cannot be sent, so the library is not asked and ErrorText is
        // empty, not left over from the first failure.
        TFtpClient ftp;
        ftp.SetTimeouts(5, 5, 5);
        ftp.SetHostAddress("127.0.0.1:1");
        const TResult refused = ftp.Connect();
        QCOMPARE(kind(ftp, refused), TFtpFailure::Unreachable);
        QVERIFY(!refused.Problem().isEmpty());
        QCOMPARE(refused.Problem(), ftp.ErrorText());
        QVERIFY(!ftp.Connected());

        ftp.SetHostAddress("127.0.0.1:1\r\nUSER x");
        const TResult bad = ftp.Connect();
        QCOMPARE(kind(ftp, bad), TFtpFailure::BadName);
        QCOMPARE(ftp.ErrorText(), QString());
        QVERIFY(!ftp.Connected());
    }

    // A dropped connection is closed without a goodbye, and the client connects again.
    void clientDropThenConnectAgain()
    {
        FtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.problem()));
        TFtpClient ftp;
        pointAt(ftp, server);
        int disconnects = 0;
        connect(&ftp, &TFtpClient::Disconnected, this, [&] { ++disconnects; });
        QCOMPARE(kind(ftp, ftp.Connect()), TFtpFailure::None);
        // Unlike Disconnect this sends no QUIT, but it does send the Disconnected signal once.
        ftp.Drop();
        QVERIFY(!ftp.Connected());
        QCOMPARE(disconnects, 1);
        ftp.Drop();  // nothing open: no harm
        // The address, user and password set before are still in the client, so it can connect
        // again without being set up anew.
        QCOMPARE(kind(ftp, ftp.Connect()), TFtpFailure::None);
        ftp.LocalFile = htmlPath("a.bin");
        ftp.RemoteFile = "a.bin";
        TestEnv::writeFile(ftp.LocalFile, "abc");
        QCOMPARE(kind(ftp, ftp.SendFile()), TFtpFailure::None);
        ftp.Disconnect();
        QCOMPARE(disconnects, 2);
        QCOMPARE(server.file("a.bin"), QByteArray("abc"));
        QCOMPARE(server.logins().size(), 2);
        // No QUIT before the second log-in; the polite close at the end sends one.
        const QStringList commands = server.commands();
        // The commands are split at the second USER: before it there may be no QUIT, after it
        // there must be one.
        const qsizetype second = commands.indexOf("USER", commands.indexOf("USER") + 1);
        QVERIFY2(second > 0 && !commands.mid(0, second).contains("QUIT")
                     && commands.mid(second).contains("QUIT"),
                 qPrintable(commands.join(' ')));
    }

    // Connecting again first closes what the client holds, politely: a server that takes one
    // connection per address takes the new one, also where the level of TLS is another now.
    void clientConnectsAgainOnOneConnectionPerAddress_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::newRow("plain") << false;
        QTest::newRow("TLS") << true;
    }
    void clientConnectsAgainOnOneConnectionPerAddress()
    {
        QFETCH(bool, tls);
        FtpTestServer server;
        FtpTestServer::Options opts;
        opts.tls = tls;
        // The server takes the second connection only if the first is really over by then, so a
        // Connect that opened the new one before closing the old would be refused.
        opts.maxConnectionsPerAddress = 1;
        QVERIFY2(server.start(opts), qPrintable(server.problem()));
        TFtpClient ftp;
        pointAt(ftp, server);
        ftp.SetCAFile(server.caFile());
        int disconnects = 0;
        connect(&ftp, &TFtpClient::Disconnected, this, [&] { ++disconnects; });
        QCOMPARE(kind(ftp, ftp.Connect()), TFtpFailure::None);
        // Called while connected: the client closes the old session itself, which accounts for the
        // single Disconnected signal checked next.
        QCOMPARE(kind(ftp, ftp.Connect()), TFtpFailure::None);
        QCOMPARE(disconnects, 1);
        QVERIFY(ftp.Connected());
        // Asked after the second log-in, so it tells the state of the new session, not that of the
        // first.
        QCOMPARE(ftp.SecureLogin(), tls);
        ftp.LocalFile = htmlPath("a.bin");
        ftp.RemoteFile = "a.bin";
        TestEnv::writeFile(ftp.LocalFile, "abc");
        QCOMPARE(kind(ftp, ftp.SendFile()), TFtpFailure::None);
        ftp.Disconnect();
        QCOMPARE(server.file("a.bin"), QByteArray("abc"));
        QCOMPARE(server.logins().size(), 2);
        QCOMPARE(server.connections(), 2);
        const QStringList commands = server.commands();
        const qsizetype second = commands.indexOf("USER", commands.indexOf("USER") + 1);
        // Exactly one QUIT in each half: the first session was closed before the second log-in,
        // and the second by Disconnect.
        QVERIFY2(second > 0 && commands.mid(0, second).count("QUIT") == 1
                     && commands.mid(second).count("QUIT") == 1,
                 qPrintable(commands.join(' ')));
    }

    void textTransferLineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n");
        QTest::newRow("bare LF") << QByteArray("a\nb\n");
        // Only CR LF is a line end here. The CRs that stand alone must pass unchanged, also two in
        // a row.
        QTest::newRow("lone CRs") << QByteArray("a\rb\r\nc\r\rd");
        QByteArray big;
        for (int i = 0; i < 40000; ++i)
            big += "line " + QByteArray::number(i) + "\r\n";  // line ends across buffers
        QTest::newRow("large") << big;
    }
    // The same bytes are sent twice, first as text and then as binary. Only the text copy may
    // differ from the file. A CR LF in the file must not get a second CR on the way, and a bare LF
    // has to be given one.
    void textTransferLineEnds()
    {
        QFETCH(QByteArray, bytes);
        FtpTestServer server;
        QVERIFY2(server.start(), qPrintable(server.problem()));
        TFtpClient ftp;
        ftp.SetHostAddress(server.address());
        ftp.SetUserName(server.user());
        ftp.SetPassword(server.password());
        QCOMPARE(kind(ftp, ftp.Connect()), TFtpFailure::None);
        ftp.LocalFile = htmlPath("t.txt");
        TestEnv::writeFile(ftp.LocalFile, bytes);
        ftp.RemoteFile = "t.txt";
        // Binary holds for the transfers that follow, so it is set before each SendFile.
        ftp.Binary = false;
        QCOMPARE(kind(ftp, ftp.SendFile()), TFtpFailure::None);
        ftp.RemoteFile = "b.txt";
        ftp.Binary = true;
        QCOMPARE(kind(ftp, ftp.SendFile()), TFtpFailure::None);
        ftp.Disconnect();
        // Each line end crossed the wire once as CR LF, and the server stored its own.
        QCOMPARE(server.file("t.txt"), unixLines(bytes));
        QCOMPARE(server.file("b.txt"), bytes);
    }

    // --- Transfer type -------------------------------------------------------------------------

    void transferType_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("text");
        // Case does not matter, and a dot in front is accepted.
        for (const char *e : {"html", "HTM", "txt", "TXT", "doc", "shtml", ".html"})
            QTest::newRow(e) << QString(e) << true;
        // "htmlx" shows that the whole extension is compared, not its beginning. The empty
        // extension is binary too; its row needs another title, so "none" stands in.
        for (const char *e : {"jpeg", "gif", "JPG", "", "htmlx"})
            QTest::newRow(*e ? e : "none") << QString(e) << false;
    }
    void transferType()
    {
        QFETCH(QString, extension);
        QFETCH(bool, text);
        QCOMPARE(TfrmUpload::IsTextExtension(extension), text);
    }

    // --- The forms -----------------------------------------------------------------------------

    void uploadFormLayout()
    {
        // Built without being shown or run: size, title, texts and position are set by the
        // constructor already.
        TfrmUpload form;
        QCOMPARE(form.size(), QSize(349, 188));
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(form.windowTitle(), LoadStr(200));
        QCOMPARE(form.ui.butCancel->text(), LoadStr(7));
        QVERIFY(!form.ui.animProgress->pixmap().isNull());
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // A distance of up to 2 is allowed, horizontal and vertical taken together, since halving
        // odd widths and heights rounds.
        QVERIFY((form.frameGeometry().center() - centre).manhattanLength() <= 2);
        TfrmJoy joy;
        QVERIFY((joy.frameGeometry().center() - centre).manhattanLength() <= 2);
    }

    void successForm_data()
    {
        // "ERROR" is what ReadSetting gives for a value that is not stored, so the second row
        // expects that nothing was written.
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("setting");
        QTest::newRow("ticked") << true << "No";
        QTest::newRow("not ticked") << false << "ERROR";
    }
    void successForm()
    {
        QFETCH(bool, ticked);
        QFETCH(QString, setting);
        // Starts from empty settings, where the form is wanted; a "No" left by an earlier row
        // would make the next line fail.
        TestEnv::resetUserData();
        QVERIFY(TfrmJoy::Wanted());
        TfrmJoy joy;
        QCOMPARE(joy.size(), QSize(476, 264));
        QCOMPARE(joy.windowTitle(), LoadStr(1000));
        QCOMPARE(joy.ui.lbl1->text(), LoadStr(1001));
        QVERIFY(!joy.ui.imgJoy->pixmap().isNull());
        // Queued before exec and run inside its loop, as exec returns only when the form is
        // closed.
        QTimer::singleShot(0, &joy, [&] {
            if (ticked)
                QTest::keyClick(joy.ui.chkJoy, Qt::Key_Space);
            QTest::keyClick(&joy, Qt::Key_Return);  // the default button
        });
        QCOMPARE(joy.exec(), int(QDialog::Accepted));
        QCOMPARE(ReadSetting("General", "ShowJoy"), setting);
        QCOMPARE(TfrmJoy::Wanted(), !ticked);
    }

    // The box is ticked but the form is left by Esc: the tick must not be stored, for only
    // accepting the form saves it.
    void successFormEscape()
    {
        TestEnv::resetUserData();
        TfrmJoy joy;
        joy.ui.chkJoy->setChecked(true);
        QTimer::singleShot(0, &joy, [&] { QTest::keyClick(&joy, Qt::Key_Escape); });
        QCOMPARE(joy.exec(), int(QDialog::Rejected));
        QCOMPARE(ReadSetting("General", "ShowJoy"), QString("ERROR"));
    }
};

TV_TEST_MAIN(TestUpload)
#include "tst_upload.moc"
