/*
 * Runs one vsftpd process inside a temporary folder that holds its configuration, certificates,
 * log and served files. start() ends an earlier server, builds a new folder, has the certificates
 * made when TLS is wanted, and then lets launch() try up to five times, with newly chosen ports
 * each time. launch() reads the options and the TLS flag that start() stored, and counts the
 * server as up only after its FTP greeting. stop() ends the process but leaves the folder, so
 * files and log can still be read until the next start() or the object's end.
 */
#include "VsftpdServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/FtpTestServer.h"

namespace {

const char *const Vsftpd = "/usr/sbin/vsftpd";
const char *const Openssl = "/usr/bin/openssl";

// False also when fewer bytes were taken than given. Old content is dropped, so a later launch
// attempt replaces vsftpd.conf as a whole.
bool writeText(const QString &Path, const QByteArray &Text)
{
    QFile f(Path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Text) == Text.size();
}

// Runs a command to its end; its error output on failure.
bool runTool(const QString &Program, const QStringList &Args, const QString &Dir, QString *Problem)
{
    // Dir is the working directory, which is why the openssl calls can name their files without a
    // path. Merged channels put the error output into what readAll() returns below.
    QProcess p;
    p.setWorkingDirectory(Dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Program, Args);
    // waitForFinished() is false when the program could not be started as well as after 60
    // seconds. A crash is checked apart from the exit code, which means something only after a
    // normal exit.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *Problem = Program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll())
            + p.errorString();
        return false;
    }
    return true;
}

// A port nobody listens on just now.
quint16 freePort()
{
    // Port 0 lets the system choose. The probe closes on return, so the number is only a hint:
    // another process can take it before vsftpd listens, which is what the attempts in start() are
    // for. 0 means that no port was found.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

}  // namespace

VsftpdServer::~VsftpdServer() { stop(); }

// Empty before the first start(); still valid after stop(), because the folder stays.
QString VsftpdServer::root() const
{
    return m_dir ? m_dir->path() + QStringLiteral("/root") : QString();
}

// Works in three steps that build on each other: a self-signed CA, a key and signing request for
// the server, then the CA's signature on that request. The keys are left unencrypted (-nodes), so
// neither openssl nor vsftpd asks for a passphrase. Needs m_dir to exist.
bool VsftpdServer::makeCertificates(QString *Problem)
{
    const QString dir = m_dir->path();
    // RSA: vsftpd's cipher list leaves out those of EC keys.
    const QStringList rsa{QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                          QStringLiteral("-nodes")};
    if (!runTool(Openssl,
                 QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + rsa
                     + QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"),
                                   QStringLiteral("-out"), QStringLiteral("ca.pem"),
                                   QStringLiteral("-days"), QStringLiteral("2"),
                                   QStringLiteral("-subj"), QStringLiteral("/CN=Test CA"),
                                   QStringLiteral("-addext"),
                                   QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                   QStringLiteral("-addext"),
                                   QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                 dir, Problem))
        return false;
    if (!runTool(Openssl,
                 QStringList{QStringLiteral("req")} + rsa
                     + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                   QStringLiteral("-out"), QStringLiteral("server.csr"),
                                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
                 dir, Problem))
        return false;
    if (!writeText(dir + QStringLiteral("/server.ext"),
                   "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                   "basicConstraints=CA:FALSE\n"
                   "extendedKeyUsage=serverAuth\n")) {
        *Problem = QStringLiteral("cannot write the certificate's extensions");
        return false;
    }
    if (!runTool(Openssl,
                 {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                  QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                  QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                  QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                  QStringLiteral("-extfile"), QStringLiteral("server.ext"), QStringLiteral("-out"),
                  QStringLiteral("server.pem")},
                 dir, Problem))
        return false;
    // Set only once the whole chain exists, so caFile() stays empty for plain FTP and after a
    // failure.
    m_caFile = dir + QStringLiteral("/ca.pem");
    return true;
}

bool VsftpdServer::start(bool Tls, const Options &Opts)
{
    // Must come before m_dir is replaced: the old QTemporaryDir deletes its folder, which a
    // running server would still be using. Files and log of the earlier run are gone from then on.
    stop();
    m_tls = Tls;
    m_options = Opts;
    m_problem.clear();
    m_caFile.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    // mkpath() makes root/ on the way to incoming/. The resulting modes are 0755 for root/, 01777
    // for incoming/ (chmod, as QFile's permissions have no sticky bit) and 0755 for the folder
    // itself, which QTemporaryDir makes private to its owner. empty/ serves as secure_chroot_dir.
    const QString dir = m_dir->path();
    // The anonymous root may not be writable by the session; incoming/ is, for everyone.
    if (!m_dir->isValid() || !QDir().mkpath(root() + QStringLiteral("/incoming"))
        || !QDir().mkpath(dir + QStringLiteral("/empty"))
        || !QFile::setPermissions(root(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther)
        || ::chmod(QFile::encodeName(root() + QStringLiteral("/incoming")).constData(), 01777) != 0
        // The session reaches its root from outside the temporary folder.
        || ::chmod(QFile::encodeName(dir).constData(), 0755) != 0) {
        m_problem = QStringLiteral("no temporary folder for the server");
        return false;
    }
    // Made once, before the attempts, since the certificates do not depend on the port. A failure
    // here is not tried again.
    if (Tls && !makeCertificates(&m_problem))
        return false;
    // A port taken meanwhile by another suite makes vsftpd end at once: try another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (launch(&m_problem))
            return true;
        // A failed launch can leave a process that runs but never greeted; it must end before the
        // next attempt. The problem text kept is that of the last failure.
        stop();
    }
    return false;
}

// One attempt: choose ports, write the configuration, start vsftpd and wait for its greeting. On
// failure m_proc may still be set, and the caller cleans up with stop().
bool VsftpdServer::launch(QString *Problem)
{
    const QString dir = m_dir->path();
    m_port = freePort();
    // A block of 100 passive ports. A draw of 0 gives 30000 to 30099, the highest draw, 299, gives
    // 59900 to 59999. Two blocks are either the same or do not overlap at all.
    const int pasv = 30000 + int(QRandomGenerator::global()->bounded(300)) * 100;
    QByteArray conf;
    // Appends one "name=value" line. vsftpd accepts no spaces around the equals sign. Values are
    // encoded as file names because several of them are paths.
    auto set = [&conf](const char *Name, const QString &Value) {
        conf += Name;
        conf += '=';
        conf += QFile::encodeName(Value);
        conf += '\n';
    };
    set("listen", QStringLiteral("YES"));
    set("listen_ipv6", QStringLiteral("NO"));
    set("listen_address", QStringLiteral("127.0.0.1"));
    set("listen_port", QString::number(m_port));
    set("background", QStringLiteral("NO"));
    set("anonymous_enable", QStringLiteral("YES"));
    set("local_enable", QStringLiteral("NO"));
    set("write_enable", QStringLiteral("YES"));
    set("anon_upload_enable", QStringLiteral("YES"));
    set("anon_mkdir_write_enable", QStringLiteral("YES"));
    set("anon_umask", QStringLiteral("022"));
    set("anon_root", root());
    set("secure_chroot_dir", dir + QStringLiteral("/empty"));
    if (::geteuid() == 0) {
        set("nopriv_user", QStringLiteral("ftp"));
        set("ftp_username", QStringLiteral("ftp"));
    } else {
        set("run_as_launching_user", QStringLiteral("YES"));
    }
    set("pasv_enable", QStringLiteral("YES"));
    set("pasv_address", QStringLiteral("127.0.0.1"));
    set("pasv_min_port", QString::number(pasv));
    set("pasv_max_port", QString::number(pasv + 99));
    set("connect_from_port_20", QStringLiteral("NO"));
    set("xferlog_enable", QStringLiteral("YES"));
    set("vsftpd_log_file", dir + QStringLiteral("/vsftpd.log"));
    set("log_ftp_protocol", QStringLiteral("YES"));
    if (m_options.maxPerIp > 0)
        set("max_per_ip", QString::number(m_options.maxPerIp));
    // The two .pem and .key files come from makeCertificates(), which start() has run by now.
    // debug_ssl adds TLS details to the log that log() and logLines() read.
    if (m_tls) {
        set("ssl_enable", QStringLiteral("YES"));
        set("allow_anon_ssl", QStringLiteral("YES"));
        set("force_anon_logins_ssl", QStringLiteral("YES"));
        set("force_anon_data_ssl", QStringLiteral("YES"));
        set("require_ssl_reuse", QStringLiteral("YES"));
        set("rsa_cert_file", dir + QStringLiteral("/server.pem"));
        set("rsa_private_key_file", dir + QStringLiteral("/server.key"));
        set("debug_ssl", QStringLiteral("YES"));
    }
    const QString confFile = dir + QStringLiteral("/vsftpd.conf");
    if (!writeText(confFile, conf)) {
        *Problem = QStringLiteral("cannot write the configuration");
        return false;
    }

    // vsftpd writes its start-up failures to its standard input (the control connection,
    // when started for one): a file catches them.
    const QByteArray oops = QFile::encodeName(dir + QStringLiteral("/startup.txt"));
    m_proc = std::make_unique<QProcess>();
    m_proc->setProcessChannelMode(QProcess::MergedChannels);
    const rlim_t fileSizeLimit = rlim_t(m_options.fileSizeLimit);
    // Runs in the child between fork and exec, after QProcess has set up the standard channels, so
    // the redirection is not overwritten. Only async-signal-safe calls belong here; hence the path
    // is encoded beforehand and captured by value.
    m_proc->setChildProcessModifier([oops, fileSizeLimit] {
        const int fd = ::open(oops.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // If open() itself returned 0, the file already is the standard input, and closing it
        // would undo that.
        if (fd >= 0 && fd != 0) {
            ::dup2(fd, 0);
            ::close(fd);
        }
        // Both the limit and the ignored signal survive exec and pass to child processes, so they
        // also hold for the processes vsftpd forks for its sessions.
        if (fileSizeLimit > 0) {
            // A write past the limit then fails (EFBIG) instead of ending the process.
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
        }
    });
    m_proc->start(QString::fromLatin1(Vsftpd), {confFile});
    if (!m_proc->waitForStarted(10000)) {
        *Problem = QStringLiteral("vsftpd did not start: ") + m_proc->errorString();
        return false;
    }
    // Up once it greets.
    const QDeadlineTimer deadline(20000);
    // Ends early when vsftpd has exited, for example because its port was taken, instead of using
    // up the 20 seconds.
    while (!deadline.hasExpired() && m_proc->state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(500)) {
            QByteArray greeting;
            // The greeting may arrive in pieces, so it is gathered up to the line end. 220 is
            // FTP's "service ready" reply; another reply leads to a further round.
            while (!greeting.contains('\n') && probe.waitForReadyRead(2000))
                greeting += probe.readAll();
            if (greeting.startsWith("220"))
                return true;
        }
        // Serves as the pause between probes and also lets QProcess notice an exit, as no event
        // loop runs here to update state().
        m_proc->waitForFinished(100);
    }
    QFile startup(QString::fromLocal8Bit(oops));
    startup.open(QIODevice::ReadOnly);
    *Problem = QStringLiteral("vsftpd did not come up: ")
        + QString::fromLocal8Bit(startup.readAll()) + QString::fromLocal8Bit(m_proc->readAll());
    return false;
}

// Does nothing when no process is there, so it can be called repeatedly. SIGTERM gets three
// seconds before SIGKILL follows. The port number and the folder are kept.
void VsftpdServer::stop()
{
    if (m_proc) {
        if (m_proc->state() != QProcess::NotRunning) {
            m_proc->terminate();
            if (!m_proc->waitForFinished(3000)) {
                m_proc->kill();
                m_proc->waitForFinished(3000);
            }
        }
        m_proc.reset();
    }
}

QByteArray VsftpdServer::file(const QString &Relative) const
{
    QFile f(root() + QLatin1Char('/') + Relative);
    // A file that cannot be opened and an empty one both give an empty array; files() tells them
    // apart.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList VsftpdServer::files() const
{
    return m_dir ? FtpTestServer::filesBelow(root()) : QStringList();
}

QString VsftpdServer::log() const
{
    if (!m_dir)
        return {};
    QFile f(m_dir->path() + QStringLiteral("/vsftpd.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

QStringList VsftpdServer::logLines(const QString &Text) const
{
    QStringList out;
    // Case-sensitive. With the log "a\nb\n" the pieces are "a", "b" and an empty one after the
    // last line end; Text "b" returns just "b".
    for (const QString &line : log().split(QLatin1Char('\n')))
        if (line.contains(Text))
            out << line;
    return out;
}
