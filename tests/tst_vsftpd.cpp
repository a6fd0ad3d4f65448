// The upload form against Debian's vsftpd in its secure defaults (tests/VsftpdServer.h), plain
// and with TLS: a page with pictures whose names hold blanks and capitals arrives byte for
// byte, in folders and on a flat server, and the server's names match the page's references.

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "TestEnv.h"
#include "VsftpdServer.h"
#include "engine/StringIds.h"
#include "engine/uResource.h"
#include "engine/uUtils.h"
#include "publish/fUpload.h"

namespace {

QByteArray randomBytes(int Size, quint32 Seed)
{
    QRandomGenerator gen(Seed);
    QByteArray b(Size, Qt::Uninitialized);
    for (int i = 0; i < Size; ++i)
        b[i] = char(gen.bounded(256));
    b.replace(2, 4, "\r\n\r\n");  // a text transfer would change these
    return b;
}

}  // namespace

class TestVsftpd : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv::TempHtmlDir> m_html;

    QString htmlPath(const QString &Rel) const { return m_html->path(Rel); }

    // A picture whose copy in the HTML folder is Local, listed under the name the page gives it.
    bool addPicture(const QString &Name, const QString &Local, const QByteArray &Bytes)
    {
        auto r = std::make_unique<ResourceDetail>();
        r->Name = Name;
        r->LocalPath = JoinPath(HtmlDir, QString(Name).replace('/', '\\'));
        r->FileKind = "gif/jpg";
        ResourceList.push_back(std::move(r));
        return TestEnv::writeFile(htmlPath(Local), Bytes);
    }

    // Runs the upload form as the Send screen does; the messages it showed.
    QStringList runUpload(const VsftpdServer &Server, const QString &Directory, bool Flat,
                          bool *Succeeded)
    {
        tWWWServerType record;
        record.Name = "vsftpd";
        record.Address = Server.address();
        record.Directory = Directory;
        record.UserName = VsftpdServer::user();
        record.Password = VsftpdServer::password();
        record.FlatDir = Flat;

        TestEnv::MessageAnswers answers({QMessageBox::Ok, QMessageBox::Ok});
        TfrmUpload form;
        form.Server = record;
        form.DocumentFileName = "/home/someone/pages/My Page.tkv";
        form.ftp.SetCAFile(Server.caFile());
        form.ftp.SetTimeouts(10, 10, 10);
        Dialogs::setModalHook([](QDialog *f) { return f->exec(); });
        Dialogs::ExecModal(&form);
        TestEnv::restoreDialogHooks();
        *Succeeded = form.Succeeded;
        return answers.texts();
    }

private slots:
    void init() { m_html = std::make_unique<TestEnv::TempHtmlDir>(); }

    void cleanup()
    {
        m_html.reset();
        TestEnv::restoreDialogHooks();
    }

    void pageAndPicturesArrive_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("flat");
        QTest::newRow("plain, folders") << false << false;
        QTest::newRow("plain, flat") << false << true;
        QTest::newRow("TLS, folders") << true << false;
        QTest::newRow("TLS, flat") << true << true;
    }
    void pageAndPicturesArrive()
    {
        QFETCH(bool, tls);
        QFETCH(bool, flat);
        VsftpdServer server;
        QVERIFY2(server.start(tls), qPrintable(server.problem()));
        const QString site = "incoming/site";
        if (flat) {
            // A flat server's folder is there already; the upload makes none.
            QVERIFY(QDir().mkpath(server.root() + "/" + site));
            QVERIFY(QFile::setPermissions(server.root() + "/" + site,
                                          QFileDevice::Permissions(0x7777)));
        }

        struct Picture {
            QString name;   // as the page writes it
            QString local;  // the file in the HTML folder
            QByteArray bytes;
        };
        const QList<Picture> pictures{
            {"graphics/My Sun.JPG", "graphics/My Sun.JPG", randomBytes(70000, 1)},
            // The program's own copy is in lower case.
            {"graphics/Blue Sky.GIF", "graphics/blue sky.gif", randomBytes(3000, 2)},
            {"graphics/sun.jpg", "graphics/sun.jpg", randomBytes(20000, 3)},
            {"backgrnd/Tile Two.gif", "backgrnd/tile two.gif", randomBytes(500, 4)},
        };
        QByteArray page = "<HTML>\r\n<HEAD><TITLE>My Page</TITLE></HEAD>\r\n"
                          "<BODY BACKGROUND=\"backgrnd/Tile Two.gif\">\r\n";
        for (const Picture &p : pictures) {
            QVERIFY(addPicture(p.name, p.local, p.bytes));
            if (p.name.startsWith("graphics/"))
                page += "<IMG SRC=\"" + p.name.toUtf8() + "\" WIDTH=10 HEIGHT=10>\r\n";
        }
        page += "</BODY>\r\n</HTML>\r\n";
        QVERIFY(TestEnv::writeFile(htmlPath("My Page.html"), page));

        bool succeeded = false;
        const QStringList messages = runUpload(server, site, flat, &succeeded);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(" | ") + "\n" + server.log()));
        QVERIFY2(succeeded, qPrintable(server.log()));

        // One log-in for the whole upload, every file taken, none refused.
        QCOMPARE(server.logLines("OK LOGIN").size(), 1);
        QCOMPARE(server.logLines("OK UPLOAD").size(), pictures.size() + 1);
        QVERIFY2(server.logLines("FAIL").isEmpty(), qPrintable(server.log()));

        QStringList expected{site + "/MyPage.html"};
        QByteArray sentPage = page;
        if (flat) {
            sentPage = TestEnv::readFile(htmlPath("My Page.nodir.html"));
            for (const Picture &p : pictures) {
                QVERIFY2(sentPage.contains("\"" + NameOnly(p.name).toUtf8() + "\""),
                         sentPage.constData());
                QVERIFY(!sentPage.contains(p.name.toUtf8()));
            }
        }
        // The text transfer puts CR LF on the wire; vsftpd stores it as it comes.
        QCOMPARE(server.file(site + "/MyPage.html"), sentPage);
        for (const Picture &p : pictures) {
            const QString remote = site + "/" + (flat ? NameOnly(p.name) : p.name);
            expected << remote;
            QCOMPARE(server.file(remote), p.bytes);
        }
        expected.sort();
        QCOMPARE(server.files(), expected);
    }

    // A picture the server cannot store, as on a full disk, costs that picture only, also where
    // the server takes one session per address: the upload closes its session and logs in
    // again for the pictures after it.
    void fullDiskOnOneSessionPerAddress_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("size");  // of the picture that does not fit
        QTest::newRow("plain, refused once sent") << false << 110000;
        QTest::newRow("plain, broken off mid-file") << false << (3 << 20);
        QTest::newRow("TLS, refused once sent") << true << 110000;
        QTest::newRow("TLS, broken off mid-file") << true << (3 << 20);
    }
    void fullDiskOnOneSessionPerAddress()
    {
        QFETCH(bool, tls);
        QFETCH(int, size);
        VsftpdServer server;
        VsftpdServer::Options opts;
        opts.maxPerIp = 1;
        opts.fileSizeLimit = 100000;
        QVERIFY2(server.start(tls, opts), qPrintable(server.problem()));
        const QString site = "incoming/site";
        const QByteArray moon = randomBytes(3000, 1);
        const QByteArray big = randomBytes(size, 2);
        const QByteArray star = randomBytes(4000, 3);
        QVERIFY(addPicture("graphics/moon.gif", "graphics/moon.gif", moon));
        QVERIFY(addPicture("graphics/big.jpg", "graphics/big.jpg", big));
        QVERIFY(addPicture("graphics/star.gif", "graphics/star.gif", star));
        QVERIFY(TestEnv::writeFile(htmlPath("My Page.html"),
                                   "<HTML><BODY>\r\n<IMG SRC=\"graphics/moon.gif\">\r\n"
                                   "<IMG SRC=\"graphics/big.jpg\">\r\n"
                                   "<IMG SRC=\"graphics/star.gif\">\r\n</BODY></HTML>\r\n"));

        bool succeeded = true;
        const QStringList messages = runUpload(server, site, false, &succeeded);
        QVERIFY(!succeeded);
        QCOMPARE(messages.size(), 1);
        const QString msg = messages[0];
        QVERIFY2(msg.startsWith(LoadStr(StrId::UploadFailed))
                     && msg.contains(LoadStr(StrId::UploadFilesFailed) + CRLF + "graphics/big.jpg"),
                 qPrintable(msg + "\n" + server.log()));
        QVERIFY2(!msg.contains("graphics/moon.gif") && !msg.contains("graphics/star.gif"),
                 qPrintable(msg + "\n" + server.log()));
        QCOMPARE(server.file(site + "/graphics/moon.gif"), moon);
        QCOMPARE(server.file(site + "/graphics/star.gif"), star);
        QVERIFY(server.file(site + "/graphics/big.jpg").size() <= opts.fileSizeLimit);
        QCOMPARE(server.logLines("FAIL UPLOAD").size(), 1);
        QCOMPARE(server.logLines("OK LOGIN").size(), 2);
    }
};

TV_TEST_MAIN(TestVsftpd)
#include "tst_vsftpd.moc"
