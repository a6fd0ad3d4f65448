/*
 * Runs a Python FTP server as a child process and collects what it reports. start() makes a fresh
 * folder, turns the options into arguments and waits until the server has printed its port. Later
 * reports are lines on its standard output, which wait in the pipe until logins(), commands() or
 * connections() asks for them. Uploaded files are read straight from disk, so they can still be
 * checked after stop(), until the next start() or the destructor removes the folder.
 */
#include "FtpTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>

FtpTestServer::FtpTestServer() = default;

FtpTestServer::~FtpTestServer() { stop(); }

QString FtpTestServer::address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

QString FtpTestServer::root() const
{
    return m_dir ? m_dir->path() + QStringLiteral("/root") : QString();
}

bool FtpTestServer::start(const Options &Opts)
{
    stop();
    m_options = Opts;
    m_problem.clear();
    m_logins.clear();
    m_commands.clear();
    m_connections = 0;
    // Half a line left by the previous server would otherwise be joined to the first line of the
    // new one.
    m_pending.clear();
    m_caFile.clear();
    m_port = 0;
    // Deletes the previous run's folder with its uploads, which is why the old server is stopped
    // first.
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid() || !QDir().mkpath(root())) {
        m_problem = QStringLiteral("no temporary folder for the server");
        return false;
    }

    // Arguments go to the process one by one without a shell, so a password with spaces stays
    // whole.
    QStringList args{QStringLiteral(TV_TESTS_DIR "/ftpserver.py"),
                     QStringLiteral("--root"),
                     root(),
                     QStringLiteral("--user"),
                     Opts.user,
                     QStringLiteral("--password"),
                     Opts.password};
    // The certificate folder is the parent of root(), so what is put there does not show up in
    // files().
    if (Opts.tls)
        args << QStringLiteral("--tls") << QStringLiteral("--certdir") << m_dir->path();
    for (const QString &name : Opts.refuse)
        args << QStringLiteral("--refuse") << name;
    if (!Opts.dieDuring.isEmpty())
        args << QStringLiteral("--die-during") << Opts.dieDuring;
    if (Opts.slowBytesPerSecond > 0)
        args << QStringLiteral("--slow") << QString::number(Opts.slowBytesPerSecond);
    if (Opts.silent)
        args << QStringLiteral("--silent");
    if (Opts.port)
        args << QStringLiteral("--port") << QString::number(Opts.port);
    if (Opts.refuseProt)
        args << QStringLiteral("--refuse-prot");
    if (Opts.refuseData > 0)
        args << QStringLiteral("--refuse-data") << QString::number(Opts.refuseData);
    if (Opts.scripted)
        args << QStringLiteral("--script");
    for (const QString &r : Opts.replies)
        args << QStringLiteral("--reply") << r;
    if (!Opts.muteAfter.isEmpty())
        args << QStringLiteral("--mute-after") << Opts.muteAfter;
    if (!Opts.garbageAfter.isEmpty())
        args << QStringLiteral("--garbage-after") << Opts.garbageAfter;
    for (const QString &r : Opts.storReplies)
        args << QStringLiteral("--stor-reply") << r;
    for (const QString &r : Opts.endReplies)
        args << QStringLiteral("--end-reply") << r;
    if (Opts.maxConnectionsPerAddress > 0)
        args << QStringLiteral("--max-cons-per-ip")
             << QString::number(Opts.maxConnectionsPerAddress);
    if (Opts.denyPassive > 0)
        args << QStringLiteral("--deny-passive") << QString::number(Opts.denyPassive);
    if (!Opts.refuseCwdLater.isEmpty())
        args << QStringLiteral("--refuse-cwd-later") << Opts.refuseCwdLater;
    if (Opts.refuseLoginLater)
        args << QStringLiteral("--refuse-login-later");
    // The script gets seconds: 250 ms is passed as 0.25.
    if (Opts.closeDelayMs > 0)
        args << QStringLiteral("--close-delay") << QString::number(Opts.closeDelayMs / 1000.0);
    if (Opts.maxLoginsPerAddress > 0)
        args << QStringLiteral("--max-logins-per-ip") << QString::number(Opts.maxLoginsPerAddress);

    m_proc = std::make_unique<QProcess>();
    // Standard error stays out of the lines that readOutput parses and is kept for the message
    // when the start fails.
    m_proc->setProcessChannelMode(QProcess::SeparateChannels);
    m_proc->setProgram(QStringLiteral("/usr/bin/python3"));
    m_proc->setArguments(args);
    m_proc->start();
    if (!m_proc->waitForStarted(10000)) {
        m_problem = QStringLiteral("the server did not start: ") + m_proc->errorString();
        return false;
    }
    // Allows 20 seconds in all, in waits of at most 200 ms, so that a server that has died is
    // noticed early.
    const QDeadlineTimer deadline(20000);
    while (m_port == 0 && !deadline.hasExpired()) {
        // A server that has ended may have left output behind, so the loop gives up only when that
        // is used up too.
        if (m_proc->state() != QProcess::Running && m_proc->bytesAvailable() == 0)
            break;
        m_proc->waitForReadyRead(200);
        readOutput();
    }
    if (m_port == 0) {
        // The error text has to be fetched before stop() destroys the process object.
        m_problem = QStringLiteral("the server did not come up: ")
            + QString::fromLocal8Bit(m_proc->readAllStandardError());
        stop();
        return false;
    }
    return true;
}

void FtpTestServer::readOutput()
{
    if (!m_proc)
        return;
    // A read can end in the middle of a line; the rest stays here until its newline comes. "LOGIN
    // webuser pl" and then "ain\n" make the one entry "webuser plain". Decoding whole lines also
    // keeps a multi-byte character from being split.
    m_pending += m_proc->readAllStandardOutput();
    qsizetype nl;
    while ((nl = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(nl)).trimmed();
        m_pending.remove(0, nl + 1);
        // The number skips the word and its space: "PORT 2121" gives 2121. Lines that match none
        // of these words are dropped.
        if (line.startsWith(QLatin1String("PORT ")))
            m_port = quint16(line.mid(5).toUInt());
        else if (line.startsWith(QLatin1String("CERT ")))
            m_caFile = line.mid(5);
        else if (line.startsWith(QLatin1String("LOGIN ")))
            m_logins << line.mid(6);
        else if (line.startsWith(QLatin1String("CMD ")))
            m_commands << line.mid(4);
        else if (line == QLatin1String("CONNECT"))
            ++m_connections;
    }
}

void FtpTestServer::stop()
{
    if (m_proc) {
        if (m_proc->state() != QProcess::NotRunning) {
            // Output not yet read is lost with the process; call logins() or commands() first when
            // it matters. What was already collected stays.
            m_proc->kill();
            m_proc->waitForFinished(5000);
        }
        m_proc.reset();
    }
}

// QProcess notices the end of its child in the event loop or in a waitFor call, so without either
// the old state may still show.
bool FtpTestServer::running() const { return m_proc && m_proc->state() == QProcess::Running; }

QStringList FtpTestServer::logins()
{
    if (m_proc) {
        // Reads on until the server has been quiet for 100 ms, so a call takes at least that long
        // while it runs, and a line printed later is left for the next call.
        while (m_proc->state() == QProcess::Running && m_proc->waitForReadyRead(100))
            readOutput();
        // Takes what remains when the process has ended and the loop did not run.
        readOutput();
    }
    return m_logins;
}

QStringList FtpTestServer::commands()
{
    (void)logins();  // takes in what the server has said
    return m_commands;
}

int FtpTestServer::connections()
{
    (void)logins();
    return m_connections;
}

QByteArray FtpTestServer::file(const QString &Relative) const
{
    QFile f(root() + QLatin1Char('/') + Relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool FtpTestServer::exists(const QString &Relative) const
{
    return QFile::exists(root() + QLatin1Char('/') + Relative);
}

QStringList FtpTestServer::filesBelow(const QString &Root)
{
    QStringList out;
    const QDir base(Root);
    // Folders are not listed, so an empty one leaves no trace. The iterator promises no order,
    // hence the sort before lists are compared.
    QDirIterator it(Root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << base.relativeFilePath(it.next());
    out.sort();
    return out;
}

// Before the first start root() is empty, and QDir takes an empty path for the current directory.
QStringList FtpTestServer::files() const { return m_dir ? filesBelow(root()) : QStringList(); }
