#pragma once
// A real FTP server on 127.0.0.1 for the tests (tests/ftpserver.py, run with Debian's
// /usr/bin/python3): a fresh root folder, one user, and ways to misbehave.
//
//     FtpTestServer server;
//     QVERIFY2(server.start(), qPrintable(server.problem()));
//     record.Address = server.address();   // "127.0.0.1:<port>"
//     ... upload ...
//     QCOMPARE(server.file("public_html/page.html"), expected);
//     QCOMPARE(server.logins().size(), 1);

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

struct FtpTestServerOptions {
    QString user = QStringLiteral("webuser");
    QString password = QStringLiteral("pass word 1");
    bool tls = false;            // offers AUTH TLS with a throw-away certificate (caFile())
    QStringList refuse;          // file names whose upload is refused
    QString dieDuring;           // file name during whose upload the server dies
    int slowBytesPerSecond = 0;  // receives no faster than this (plain server only)
    bool silent = false;         // accepts connections and never greets
    quint16 port = 0;            // listens here (0 = a free port)
    bool refuseProt = false;     // refuses PROT P (TLS server)
    int refuseData = 0;          // the session of the n-th passive request gets no data port
    // A scripted server instead: replies "VERB=line" in place of its own, and the command
    // after whose reply it never answers again, or sends bytes that are no TLS and hangs up.
    bool scripted = false;
    QStringList replies;
    QString muteAfter;
    QString garbageAfter;
    // "name=reply": the STOR of the file so named is answered with the reply, or the file is
    // received, dropped, and the end of its transfer answered with it (in place of 226); "\n"
    // between the lines of a reply of several (pyftpdlib server).
    QStringList storReplies;
    QStringList endReplies;
    int maxConnectionsPerAddress = 0;  // refuses a client's connection beyond this many (0 = any)
    int denyPassive = 0;               // the n-th passive request is answered with 550
    QString refuseCwdLater;  // a folder below the root that no session after the first enters
    bool refuseLoginLater = false;  // refuses the log-in of every session after the first
    int closeDelayMs = 0;           // a session the client closed takes this long to end
    int maxLoginsPerAddress = 0;  // refuses USER while this many other sessions are open (0 = any)
};

class FtpTestServer {
public:
    using Options = FtpTestServerOptions;

    FtpTestServer();
    ~FtpTestServer();

    // Starts the server (stopping one already running); false when it did not come up.
    bool start(const Options &Opts = Options());
    void stop();
    // Why start() failed.
    QString problem() const { return m_problem; }

    quint16 port() const { return m_port; }
    QString address() const;
    QString user() const { return m_options.user; }
    QString password() const { return m_options.password; }
    // The certificate the TLS server shows (PEM), to be trusted by the client.
    QString caFile() const { return m_caFile; }
    // The user's folder on the server (native path).
    QString root() const;
    // The bytes of a file below root() ("" when it is missing); whether it exists.
    QByteArray file(const QString &Relative) const;
    bool exists(const QString &Relative) const;
    // Every file below Root (hidden ones too), relative to it with "/" between folders, sorted.
    static QStringList filesBelow(const QString &Root);
    // Every file below root(), relative, sorted.
    QStringList files() const;
    // Successful log-ins so far, each "<user> tls" or "<user> plain".
    QStringList logins();
    // The names of the commands received so far, in order, and the connections accepted.
    QStringList commands();
    int connections();
    // The server process is still running.
    bool running() const;

private:
    void readOutput();

    Options m_options;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_proc;
    quint16 m_port = 0;
    QString m_caFile;
    QString m_problem;
    QStringList m_logins;
    QStringList m_commands;
    int m_connections = 0;
    QByteArray m_pending;
};
