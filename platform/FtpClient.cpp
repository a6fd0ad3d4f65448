#include "FtpClient.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <curl/curl.h>
#include <future>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// A thread that runs one job at a time (starting a thread for every operation costs more
// than a small file's transfer).
class TFtpClient::Worker {
public:
    Worker() : m_thread([this] { loop(); }) { }
    ~Worker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    // Runs Job on the thread.
    void post(std::function<void()> Job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_job = std::move(Job);
        }
        m_wake.notify_one();
    }

private:
    void loop()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || m_job; });
                if (!m_job)
                    return;
                job = std::move(m_job);
                m_job = nullptr;
            }
            job();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_job;
    bool m_stop = false;
    std::thread m_thread;
};

namespace {

// How long a closing control connection waits for the server: for its reply to QUIT, and for
// the server to close its side (so that it has ended the session before the next one).
constexpr int CloseGraceMs = 2000;

void globalInit()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// libcurl's outcomes after which it keeps the control connection open: the server refused
// one request, but the session goes on.
bool curlKeepsConnection(int Code)
{
    switch (Code) {
    case CURLE_OK:
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_QUOTE_ERROR:
        return true;
    default:
        return false;
    }
}

// The lines of one reply kept for its Problem; a server's longer replies are cut there.
constexpr qsizetype MaxReplyLines = 10;

// Text with every occurrence of Secret (not empty) hidden.
QString withoutSecret(QString Text, const QString &Secret)
{
    if (!Secret.isEmpty())
        Text.replace(Secret, QStringLiteral("***"));
    return Text;
}

bool hasControlChars(const QString &S)
{
    for (const QChar c : S)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

int progressCallback(void *Client, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool> *>(Client)->load() ? 1 : 0;
}

// A text file as read for a text transfer: every line end becomes a bare LF, which libcurl
// sends as CR LF, so the server gets each line end once, in the form the protocol asks.
struct TextSource {
    std::FILE *file = nullptr;
    bool heldCR = false;  // a CR at the end of the last chunk, not yet known to end a line
};

size_t readText(char *Buffer, size_t Size, size_t Count, void *Source)
{
    auto *src = static_cast<TextSource *>(Source);
    const size_t room = Size * Count;
    if (room < 2)
        return 0;
    size_t n = 0;
    if (src->heldCR) {
        Buffer[n++] = '\r';
        src->heldCR = false;
    }
    const size_t got = std::fread(Buffer + n, 1, room - n, src->file);
    if (got == 0 && std::ferror(src->file))
        return CURL_READFUNC_ABORT;
    size_t end = n + got;
    size_t out = 0;
    for (size_t i = 0; i < end; ++i) {
        if (Buffer[i] == '\r') {
            if (i + 1 == end) {
                if (got == 0)
                    Buffer[out++] = '\r';  // a CR at the very end of the file stays
                else
                    src->heldCR = true;
                continue;
            }
            if (Buffer[i + 1] == '\n')
                continue;
        }
        Buffer[out++] = Buffer[i];
    }
    if (out == 0 && src->heldCR && got > 0) {
        // Only a CR was read: look at the next byte first.
        return readText(Buffer, Size, Count, Source);
    }
    return out;
}

// Splits a remote path into its names; false when one of them cannot be used.
bool splitRemote(const QString &Path, QStringList *Segments)
{
    if (hasControlChars(Path) || Path.contains(QLatin1Char('\\')))
        return false;
    for (const QString &s : Path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (s == QLatin1String("."))
            continue;
        Segments->append(s);
    }
    return true;
}

}  // namespace

TFtpClient::TFtpClient(QObject *parent) : QObject(parent) { globalInit(); }

TFtpClient::~TFtpClient() { closeHeld(false); }

int TFtpClient::closeGraceMs() const { return qMin(CloseGraceMs, m_responseTimeout * 1000); }

void TFtpClient::SetTimeouts(int ConnectSeconds, int ResponseSeconds, int LowSpeedSeconds)
{
    m_connectTimeout = qMax(1, ConnectSeconds);
    m_responseTimeout = qMax(1, ResponseSeconds);
    m_lowSpeedTime = qMax(1, LowSpeedSeconds);
}

TFtpFailure TFtpClient::classify(const Step &Done) const
{
    if (Done.Own != TFtpFailure::None)
        return Done.Own;
    switch (Done.Curl) {
    case CURLE_OK:
        return TFtpFailure::None;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return TFtpFailure::Certificate;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
        return TFtpFailure::Tls;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
        return TFtpFailure::Unreachable;
    case CURLE_OPERATION_TIMEDOUT:
        // Not even a greeting, or a server that stopped answering; libcurl reports a server
        // that closed the session with 421 ("Too many connections") the same way, but that
        // server said why.
        if (m_lastCode == 421)
            return TFtpFailure::Other;
        return m_lastCode == 0 ? TFtpFailure::Unreachable : TFtpFailure::Stalled;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
        if (m_lastCode == 0)
            return TFtpFailure::Unreachable;
        break;
    default:
        break;
    }
    return m_lastCode == 530 ? TFtpFailure::LoginRefused : TFtpFailure::Other;
}

bool TFtpClient::keepsConnection(const Step &Done)
{
    switch (Done.Own) {
    case TFtpFailure::None:
        return curlKeepsConnection(Done.Curl);
    case TFtpFailure::BadName:
    case TFtpFailure::LocalFile:
    case TFtpFailure::Busy:
        return true;
    case TFtpFailure::NotConnected:
    case TFtpFailure::Cancelled:
    case TFtpFailure::TlsRefused:
    case TFtpFailure::DataInClear:
    case TFtpFailure::Certificate:
    case TFtpFailure::Tls:
    case TFtpFailure::Unreachable:
    case TFtpFailure::Stalled:
    case TFtpFailure::LoginRefused:
    case TFtpFailure::Other:
        return false;
    }
    return false;
}

TResult TFtpClient::finish(const Step &Done)
{
    m_failure = classify(Done);
    m_errorText.clear();
    if (Done.Own == TFtpFailure::None && Done.Curl != CURLE_OK) {
        m_errorText = QString::fromUtf8(m_errorBuffer).trimmed();
        if (m_errorText.isEmpty())
            m_errorText = QString::fromUtf8(curl_easy_strerror(CURLcode(Done.Curl)));
    }
    m_errorText = withoutSecret(m_errorText, m_password);
    if (m_failure == TFtpFailure::None)
        return TResult::Success();
    // The server's own words where it refused; after a broken handshake, a stall or a lost
    // connection its last reply ("234 ...", "230 ...") is no reason, and the library's account
    // says what went wrong. A reply to an earlier operation is never this one's reason.
    const bool refused = Done.ReplyCode >= 400 && !Done.Reply.isEmpty();
    if (refused || m_errorText.isEmpty())
        return TResult::Failure(Done.Reply.isEmpty() ? m_errorText
                                                     : withoutSecret(Done.Reply, m_password));
    return TResult::Failure(m_errorText);
}

TResult TFtpClient::fail(TFtpFailure Kind) { return finish(Step{Kind}); }

void TFtpClient::noteLine(bool Incoming, const char *Data, size_t Size)
{
    const QByteArray text(Data, qsizetype(Size));
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (!Incoming) {
            // Only the command's name: the rest may be the password.
            const qsizetype blank = line.indexOf(' ');
            m_lastVerb = (blank < 0 ? line : line.left(blank)).toUpper();
            continue;
        }
        for (char &c : line)
            if (uchar(c) < 0x20 || uchar(c) == 0x7f)
                c = ' ';
        // "451-first line", lines of any text, "451 last line"; or one line "451 text".
        const bool coded = line.size() >= 3 && std::isdigit(uchar(line[0]))
            && std::isdigit(uchar(line[1])) && std::isdigit(uchar(line[2]))
            && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
        const int code = coded ? line.left(3).toInt() : 0;
        const bool more = coded && line.size() > 3 && line[3] == '-';
        if (!m_replyOpen) {
            if (!coded)
                continue;  // no reply of the protocol's
            m_replyTexts.clear();
            m_lastCode = code;
            m_replyOpen = true;
        }
        const QString said = QString::fromUtf8((coded ? line.mid(4) : line).trimmed().left(300));
        if (!said.isEmpty() && m_replyTexts.size() < MaxReplyLines)
            m_replyTexts << said;
        if (more || !coded || code != m_lastCode)
            continue;  // the reply goes on
        m_replyOpen = false;
        m_lastReply = QString::number(code);
        if (!m_replyTexts.isEmpty())
            m_lastReply += QLatin1Char(' ') + m_replyTexts.join(QStringLiteral(" / "));
        m_lastReplyCode = code;
        if (m_lastVerb == "AUTH" && code == 234)
            m_authAccepted = true;
        else if (m_lastVerb == "PROT")
            m_protAccepted = code / 100 == 2;
    }
}

int TFtpClient::debugCallback(CURL *, int Type, char *Data, size_t Size, void *Client)
{
    auto *self = static_cast<TFtpClient *>(Client);
    if (Type == CURLINFO_HEADER_IN || Type == CURLINFO_HEADER_OUT)
        self->noteLine(Type == CURLINFO_HEADER_IN, Data, Size);
    return 0;
}

curl_socket_t TFtpClient::openSocket(void *Client, int Purpose, curl_sockaddr *Address)
{
    (void)Purpose;
    auto *self = static_cast<TFtpClient *>(Client);
    // A connection to the server's own port is a control connection (data connections go to
    // the ports the server names for them).
    const bool control = Address->addrlen >= sizeof(sockaddr_in)
        && ntohs(reinterpret_cast<const sockaddr_in *>(&Address->addr)->sin_port) == self->m_port;
    // After a TLS log-in libcurl may not log in again on a fresh control connection of its
    // own at a level that allows the clear: the caller connects again.
    if (self->m_secureLogin && !self->m_tlsAll && control)
        return CURL_SOCKET_BAD;
    const curl_socket_t s =
        ::socket(Address->family, Address->socktype | SOCK_CLOEXEC, Address->protocol);
    if (s == CURL_SOCKET_BAD)
        return s;
    std::lock_guard lock(self->m_socketMutex);
    self->m_sockets.insert(s);
    if (control)
        self->m_controlSockets.insert(s);
    if (self->m_dropping)
        ::shutdown(s, SHUT_RDWR);
    return s;
}

int TFtpClient::closeSocket(void *Client, curl_socket_t Socket)
{
    auto *self = static_cast<TFtpClient *>(Client);
    std::lock_guard lock(self->m_socketMutex);
    sockaddr_storage peer{};
    socklen_t size = sizeof(peer);
    if (self->m_controlSockets.erase(Socket) > 0 && !self->m_dropping
        && ::getpeername(Socket, reinterpret_cast<sockaddr *>(&peer), &size) == 0) {
        // A server ends the session when it sees the connection closed, which may take it a
        // moment; one that takes one connection per address refuses the next until then. The
        // socket is held, half closed, until its server has closed its side too.
        ::shutdown(Socket, SHUT_WR);
        self->m_closing.push_back(Socket);
        return 0;
    }
    self->m_sockets.erase(Socket);
    return ::close(Socket);
}

void TFtpClient::closeHeld(bool AwaitServer)
{
    releaseHandles();
    closeHalfClosed(AwaitServer);
}

void TFtpClient::closeHalfClosed(bool AwaitServer)
{
    std::vector<curl_socket_t> closing;
    {
        std::lock_guard lock(m_socketMutex);
        closing.swap(m_closing);
    }
    const QDeadlineTimer deadline(closeGraceMs());
    char discard[4096];
    for (const curl_socket_t s : closing) {
        // Until the server closes its side (a Drop shuts the socket, which ends the wait).
        while (AwaitServer && !m_dropping) {
            pollfd p{s, POLLIN, 0};
            const int ready = ::poll(&p, 1, int(deadline.remainingTime()));
            if (ready == 0 || (ready < 0 && errno != EINTR)
                || (ready > 0 && ::recv(s, discard, sizeof(discard), 0) <= 0))
                break;
        }
        std::lock_guard lock(m_socketMutex);
        m_sockets.erase(s);
        ::close(s);
    }
}

void TFtpClient::shutSockets()
{
    std::lock_guard lock(m_socketMutex);
    for (const curl_socket_t s : m_sockets)
        ::shutdown(s, SHUT_RDWR);
}

bool TFtpClient::parseAddress(const QString &Address, QString *Host, int *Port)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:([A-Za-z0-9_](?:[A-Za-z0-9_.-]*[A-Za-z0-9_])?)|\[([0-9A-Fa-f:.]+)\])(?::([0-9]{1,5}))?$)"));
    const QRegularExpressionMatch m = re.match(Address.trimmed());
    if (!m.hasMatch())
        return false;
    *Host = m.captured(1).isEmpty() ? QLatin1Char('[') + m.captured(2) + QLatin1Char(']')
                                    : m.captured(1);
    *Port = 21;
    if (!m.captured(3).isEmpty()) {
        *Port = m.captured(3).toInt();
        if (*Port < 1 || *Port > 65535)
            return false;
    }
    return true;
}

QString TFtpClient::baseUrl() const
{
    return QStringLiteral("ftp://%1:%2/").arg(m_host).arg(m_port);
}

QString TFtpClient::dirUrl(const QStringList &Segments, bool Absolute) const
{
    QString url = baseUrl();
    if (Absolute)
        url += QStringLiteral("%2F");
    for (const QString &s : Segments)
        url += QString::fromLatin1(QUrl::toPercentEncoding(s)) + QLatin1Char('/');
    return url;
}

bool TFtpClient::ensureHandles()
{
    if (!m_multi)
        m_multi = curl_multi_init();
    if (!m_easy)
        m_easy = curl_easy_init();
    return m_multi && m_easy;
}

void TFtpClient::releaseHandles()
{
    // Freeing the multi handle closes its cached connection, with QUIT when it is still
    // usable; a dropped connection's sockets fail that at once.
    if (m_dropping)
        shutSockets();
    if (m_easy)
        curl_easy_cleanup(m_easy);
    if (m_multi)
        curl_multi_cleanup(m_multi);
    m_easy = nullptr;
    m_multi = nullptr;
    m_dropping = false;
}

// Worker side: one request on the open (or a new) connection.
TFtpClient::Step TFtpClient::perform(const QString &Url, bool Upload, const QStringList &PostQuote)
{
    if (!ensureHandles())
        return Step{TFtpFailure::None, CURLE_FAILED_INIT};
    CURL *e = m_easy;
    m_errorBuffer[0] = 0;
    m_lastReply.clear();
    m_lastReplyCode = 0;
    m_replyOpen = false;

    const QByteArray url = Url.toUtf8();
    const QByteArray user = m_user.toUtf8();
    const QByteArray password = m_password.toUtf8();
    const QByteArray caFile = QFile::encodeName(m_caFile);
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, password.constData());
    // Where TLS is required no command and no file goes in the clear. The level stays the
    // same for the whole connection (libcurl reuses a connection only at the same level).
    curl_easy_setopt(e, CURLOPT_USE_SSL, long(m_tlsAll ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    // Servers in their secure defaults accept a data connection only when it resumes the
    // control connection's TLS session. Under TLS 1.3 the session ticket may still be unread
    // when a data connection opens, which then starts a session of its own and is refused
    // ("522 SSL connection failed: session reuse required"); TLS 1.2 resumes every time.
    curl_easy_setopt(e, CURLOPT_SSLVERSION,
                     long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_caFile.isEmpty())
        curl_easy_setopt(e, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, long(m_connectTimeout));
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_responseTimeout));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long(m_lowSpeedTime));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, progressCallback);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &m_abort);
    curl_easy_setopt(e, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    // The control connection's lines reach noteLine (nothing is logged).
    curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, debugCallback);
    curl_easy_setopt(e, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, openSocket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, closeSocket);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETDATA, this);

    std::FILE *file = nullptr;
    TextSource text;
    if (Upload) {
        file = std::fopen(QFile::encodeName(LocalFile).constData(), "rb");
        if (!file)
            return Step{TFtpFailure::LocalFile};
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        curl_easy_setopt(e, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, Binary ? 0L : 1L);
        if (Binary) {
            curl_easy_setopt(e, CURLOPT_READFUNCTION, nullptr);  // fread
            curl_easy_setopt(e, CURLOPT_READDATA, file);
            curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
        } else {
            // The size on the wire differs from the file's.
            text.file = file;
            curl_easy_setopt(e, CURLOPT_READFUNCTION, readText);
            curl_easy_setopt(e, CURLOPT_READDATA, &text);
            curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
        }
    } else {
        curl_easy_setopt(e, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(e, CURLOPT_READDATA, nullptr);
    }

    curl_slist *quote = nullptr;
    for (const QString &q : PostQuote)
        quote = curl_slist_append(quote, q.toUtf8().constData());
    curl_easy_setopt(e, CURLOPT_POSTQUOTE, quote);

    int result = CURLE_OK;
    bool aborted = false;
    curl_multi_add_handle(m_multi, e);
    for (;;) {
        int running = 0;
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (!running) {
            int left = 0;
            while (CURLMsg *msg = curl_multi_info_read(m_multi, &left))
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == e)
                    result = msg->data.result;
            break;
        }
        if (m_abort.load()) {
            aborted = true;
            break;
        }
        curl_multi_poll(m_multi, nullptr, 0, 250, nullptr);
    }
    // Removing a transfer that is still running breaks it off and drops its connection.
    curl_multi_remove_handle(m_multi, e);

    curl_easy_setopt(e, CURLOPT_POSTQUOTE, nullptr);
    curl_slist_free_all(quote);
    curl_easy_setopt(e, CURLOPT_READDATA, nullptr);
    if (file)
        std::fclose(file);
    if (aborted || (m_abort.load() && result == CURLE_ABORTED_BY_CALLBACK))
        return Step{TFtpFailure::Cancelled};
    return Step{TFtpFailure::None, result, m_lastReply, m_lastReplyCode};
}

TFtpClient::Step TFtpClient::runBlocking(const std::function<Step()> &Work)
{
    if (m_busy)
        return Step{TFtpFailure::Busy};
    m_busy = true;
    m_abort = false;
    if (!m_worker)
        m_worker = std::make_unique<Worker>();
    Step result;
    QEventLoop loop;
    // The job owns its share of the promise, so it may finish after this frame stopped
    // waiting for it in the event loop (when the application quits, say).
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    m_worker->post([&result, &Work, &loop, finished] {
        result = Work();
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        finished->set_value();
    });
    loop.exec();
    done.wait();
    m_busy = false;
    return result;
}

void TFtpClient::setConnected(bool Connected)
{
    const bool was = m_connected;
    m_connected = Connected;
    if (!Connected) {
        m_dir.clear();
        m_dirAbsolute = false;
    }
    if (was && !Connected)
        emit Disconnected();
}

void TFtpClient::finishPending()
{
    if (m_disconnectPending) {
        m_disconnectPending = false;
        Disconnect();
    }
    if (m_cleanupPending) {
        m_cleanupPending = false;
        Cleanup();
    }
}

TResult TFtpClient::Connect()
{
    if (m_busy)
        return fail(TFtpFailure::Busy);
    if (!parseAddress(m_address, &m_host, &m_port))
        return fail(TFtpFailure::BadName);
    // One control connection at a time: whatever libcurl still holds of an earlier one (kept
    // after a failure, or at another TLS level, which it would not reuse) is closed first, so
    // that a server taking one connection per address takes this one.
    const bool again = closeConnection(true);
    setConnected(false);
    if (m_disconnectPending || m_cleanupPending) {
        // Broken off while the earlier connection closed: no new one is opened.
        const TResult result = fail(TFtpFailure::Cancelled);
        finishPending();
        return result;
    }
    m_dir.clear();
    m_dirAbsolute = false;
    m_secureLogin = false;
    m_dropping = false;  // a Drop while nothing was open
    // A server once seen with TLS keeps it.
    m_tlsAll = m_requireTls || m_seenTls;
    const QString url = baseUrl();
    const int patience = again ? closeGraceMs() : 0;
    Step done = runBlocking([this, url, patience] { return logIn(url, patience); });
    if (done.Own == TFtpFailure::None && done.Curl == CURLE_USE_SSL_FAILED) {
        done.Own = m_authAccepted ? TFtpFailure::DataInClear : TFtpFailure::TlsRefused;
    } else if (done.Own == TFtpFailure::None && done.Curl == CURLE_OK && m_authAccepted
               && !m_protAccepted) {
        // Logged in over TLS, but the files would go in the clear.
        done.Own = TFtpFailure::DataInClear;
        m_dropping = true;
        runBlocking([this] {
            releaseHandles();
            return Step();
        });
    }
    const TResult result = finish(done);
    m_secureLogin = result.Ok() && m_authAccepted;
    m_seenTls = m_seenTls || m_secureLogin;
    setConnected(result.Ok());
    finishPending();
    return result;
}

TFtpClient::Step TFtpClient::logIn(const QString &Url, int PatienceMs)
{
    const QDeadlineTimer patience(PatienceMs);
    for (int pause = 50;; pause = qMin(2 * pause, 400)) {
        m_lastCode = 0;
        m_lastVerb.clear();
        m_authAccepted = false;
        m_protAccepted = false;
        const Step done = perform(Url, false, {});
        // A server that still counts the session just closed refuses this one before any
        // command ("421 Too many connections") until it has counted that one out.
        if (done.Own != TFtpFailure::None || m_lastCode != 421 || !m_lastVerb.isEmpty()
            || patience.remainingTime() < pause)
            return done;
        closeHalfClosed(true);
        curl_multi_poll(m_multi, nullptr, 0, pause, nullptr);  // Cancel wakes it
        if (m_abort.load())
            return Step{TFtpFailure::Cancelled};
    }
}

TResult TFtpClient::MakeDir(const QString &Dir)
{
    if (m_busy)
        return fail(TFtpFailure::Busy);
    if (!m_connected)
        return fail(TFtpFailure::NotConnected);
    if (Dir.trimmed().isEmpty() || hasControlChars(Dir))
        return fail(TFtpFailure::BadName);
    const QString url = dirUrl(m_dir, m_dirAbsolute);
    const QString command = QStringLiteral("MKD ") + Dir;
    const Step done = runBlocking([this, url, command] { return perform(url, false, {command}); });
    const TResult result = finish(done);
    if (!keepsConnection(done))
        setConnected(false);
    finishPending();
    return result;
}

TResult TFtpClient::ChangeDir(const QString &Dir)
{
    if (m_busy)
        return fail(TFtpFailure::Busy);
    if (!m_connected)
        return fail(TFtpFailure::NotConnected);
    const bool absolute = Dir.startsWith(QLatin1Char('/'));
    QStringList names;
    if (Dir.trimmed().isEmpty() || !splitRemote(Dir, &names))
        return fail(TFtpFailure::BadName);
    QStringList target = absolute ? QStringList() : m_dir;
    for (const QString &n : names) {
        if (n == QLatin1String("..") && !target.isEmpty() && target.last() != n)
            target.removeLast();
        else
            target.append(n);
    }
    const bool targetAbsolute = absolute || m_dirAbsolute;
    const QString url = dirUrl(target, targetAbsolute);
    const Step done = runBlocking([this, url] { return perform(url, false, {}); });
    const TResult result = finish(done);
    if (result) {
        m_dir = target;
        m_dirAbsolute = targetAbsolute;
    } else if (!keepsConnection(done)) {
        setConnected(false);
    }
    finishPending();
    return result;
}

TResult TFtpClient::SendFile()
{
    if (m_busy)
        return fail(TFtpFailure::Busy);
    if (!m_connected)
        return fail(TFtpFailure::NotConnected);
    QStringList names;
    if (!splitRemote(RemoteFile, &names) || names.isEmpty() || RemoteFile.startsWith('/')
        || names.contains(QStringLiteral("..")))
        return fail(TFtpFailure::BadName);
    if (!QFile::exists(LocalFile))
        return fail(TFtpFailure::LocalFile);
    QString url = dirUrl(m_dir, m_dirAbsolute);
    for (int i = 0; i < names.size(); ++i) {
        url += QString::fromLatin1(QUrl::toPercentEncoding(names[i]));
        if (i + 1 < names.size())
            url += QLatin1Char('/');
    }
    const Step done = runBlocking([this, url] { return perform(url, true, {}); });
    const TResult result = finish(done);
    if (!keepsConnection(done))
        setConnected(false);
    finishPending();
    return result;
}

void TFtpClient::Disconnect()
{
    if (m_busy) {
        m_disconnectPending = true;
        Cancel();
        return;
    }
    // Closing is not an outcome of its own: the last operation's stays.
    closeConnection(false);
    setConnected(false);
    finishPending();
}

bool TFtpClient::closeConnection(bool AwaitServer)
{
    {
        std::lock_guard lock(m_socketMutex);
        if (!m_easy && !m_multi && m_closing.empty())
            return false;
    }
    // Politely (QUIT) where the server answers in time; else the connection is dropped.
    QTimer grace;
    grace.setSingleShot(true);
    connect(&grace, &QTimer::timeout, this, [this] {
        m_dropping = true;
        shutSockets();
    });
    grace.start(closeGraceMs());
    m_releasing = true;
    runBlocking([this, AwaitServer] {
        closeHeld(AwaitServer);
        return Step();
    });
    m_releasing = false;
    return true;
}

void TFtpClient::Drop()
{
    m_dropping = true;
    shutSockets();
    if (m_busy) {
        m_disconnectPending = true;
        Cancel();
        return;
    }
    Disconnect();
}

void TFtpClient::Cancel()
{
    if (!m_busy || m_releasing)
        return;
    m_abort = true;
    if (m_multi)
        curl_multi_wakeup(m_multi);
}

void TFtpClient::Cleanup()
{
    if (m_busy) {
        m_cleanupPending = true;
        Cancel();
        return;
    }
    Disconnect();
}
