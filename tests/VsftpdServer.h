#pragma once
// Debian's vsftpd on 127.0.0.1 for the tests, started in the foreground with a configuration
// of its own: a random port and passive ports, a temporary root, log and certificates.
//
// Log-in: anonymous ("anonymous", any password) into the temporary root, with upload and
// mkdir allowed, so that no system account is made for the test. vsftpd refuses an anonymous
// root it may write to, so uploads go below incoming/ (writable by everyone). As root vsftpd
// drops its privileges to the "ftp" account that the Debian package made (its home,
// /srv/ftp, must exist: vsftpd's TLS helper changes into it, so "nobody" will not do); as
// another user it runs as that user (run_as_launching_user).
//
// With TLS the server insists on it for the log-in and every data connection and makes each
// data connection reuse the control connection's TLS session (require_ssl_reuse, its
// default); its certificate is signed by a throw-away CA (caFile()) made with openssl.
//
//     VsftpdServer server;
//     QVERIFY2(server.start(true), qPrintable(server.problem()));
//     record.Address = server.address();
//     form.ftp.SetCAFile(server.caFile());
//     QCOMPARE(server.file("incoming/site/MyPage.html"), page);

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

struct VsftpdServerOptions {
    int maxPerIp = 0;  // max_per_ip: sessions at once from one address (0 = any number)
    // No file the server writes grows past this size (0 = any size): a write beyond it fails as
    // on a full disk, and the server answers that upload with 451.
    qint64 fileSizeLimit = 0;
};

class VsftpdServer {
public:
    using Options = VsftpdServerOptions;

    VsftpdServer() = default;
    ~VsftpdServer();

    // Starts the server (plain FTP or FTP with explicit TLS); false when it did not come up.
    bool start(bool Tls, const Options &Opts = Options());
    void stop();
    QString problem() const { return m_problem; }

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    static QString user() { return QStringLiteral("anonymous"); }
    static QString password() { return QStringLiteral("tester@localhost"); }
    // The CA that signed the server's certificate (PEM), to be trusted by the client.
    QString caFile() const { return m_caFile; }
    // The anonymous root (native path); incoming/ below it is writable.
    QString root() const;

    QByteArray file(const QString &Relative) const;
    // Every file below root(), relative, sorted.
    QStringList files() const;
    // vsftpd's log.
    QString log() const;
    // Lines of the log holding Text.
    QStringList logLines(const QString &Text) const;

private:
    bool makeCertificates(QString *Problem);
    bool launch(QString *Problem);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_proc;
    bool m_tls = false;
    Options m_options;
    quint16 m_port = 0;
    QString m_caFile;
    QString m_problem;
};
