// The upload form against Debian's vsftpd in its secure defaults (tests/VsftpdServer.h), plain
// and with TLS: a page with pictures whose names hold blanks and capitals arrives byte for
// byte, in folders and on a flat server, and the server's names match the page's references.

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "TestEnv.h"
#include "VsftpdServer.h"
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
            QVERIFY(TestEnv::writeFile(htmlPath(p.local), p.bytes));
            if (p.name.startsWith("graphics/"))
                page += "<IMG SRC=\"" + p.name.toUtf8() + "\" WIDTH=10 HEIGHT=10>\r\n";
            auto r = std::make_unique<ResourceDetail>();
            r->Name = p.name;
            r->LocalPath = JoinPath(HtmlDir, QString(p.name).replace('/', '\\'));
            r->FileKind = "gif/jpg";
            ResourceList.push_back(std::move(r));
        }
        page += "</BODY>\r\n</HTML>\r\n";
        QVERIFY(TestEnv::writeFile(htmlPath("My Page.html"), page));

        tWWWServerType record;
        record.Name = "vsftpd";
        record.Address = server.address();
        record.Directory = site;
        record.UserName = VsftpdServer::user();
        record.Password = VsftpdServer::password();
        record.FlatDir = flat;

        TestEnv::MessageAnswers answers({QMessageBox::Ok, QMessageBox::Ok});
        TfrmUpload form;
        form.Server = record;
        form.DocumentFileName = "/home/someone/pages/My Page.tkv";
        form.ftp.SetCAFile(server.caFile());
        form.ftp.SetTimeouts(10, 10, 10);
        Dialogs::setModalHook([](QDialog *f) { return f->exec(); });
        Dialogs::ExecModal(&form);
        TestEnv::restoreDialogHooks();
        QVERIFY2(answers.texts().isEmpty(),
                 qPrintable(answers.texts().join(" | ") + "\n" + server.log()));
        QVERIFY2(form.Succeeded, qPrintable(server.log()));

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
};

TV_TEST_MAIN(TestVsftpd)
#include "tst_vsftpd.moc"
