#include "FtpClient.h"

#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <condition_variable>
#include <cstdio>
#include <curl/curl.h>
#include <future>
#include <mutex>
#include <set>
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

struct TFtpClient::Sockets {
    std::mutex mutex;
    std::set<curl_socket_t> open;

    static curl_socket_t opened(void *Self, curlsocktype, curl_sockaddr *Address)
    {
        auto *self = static_cast<Sockets *>(Self);
        const curl_socket_t fd = ::socket(Address->family, Address->socktype, Address->protocol);
        if (fd != CURL_SOCKET_BAD) {
            std::lock_guard lock(self->mutex);
            self->open.insert(fd);
        }
        return fd;
    }
    static int closed(void *Self, curl_socket_t Fd)
    {
        auto *self = static_cast<Sockets *>(Self);
        std::lock_guard lock(self->mutex);
        self->open.erase(Fd);
        return ::close(Fd);
    }
    // Every wait on them ends at once; libcurl then closes them.
    void shutDown()
    {
        std::lock_guard lock(mutex);
        for (const curl_socket_t fd : open)
            ::shutdown(fd, SHUT_RDWR);
    }
};

namespace {

void globalInit()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// Outcomes after which libcurl keeps the control connection open: the server refused one
// request, but the session goes on.
bool keepsConnection(int Code)
{
    switch (Code) {
    case CURLE_OK:
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_QUOTE_ERROR:
    case TFtpClient::ErrBadName:
    case TFtpClient::ErrLocalFile:
    case TFtpClient::ErrBusy:
    case TFtpClient::ErrNoTransfer:
        return true;
    default:
        return false;
    }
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

TFtpClient::TFtpClient(QObject *parent) : QObject(parent), m_sockets(std::make_unique<Sockets>())
{
    globalInit();
}

TFtpClient::~TFtpClient()
{
    if (m_easy || m_multi)
        releaseHandles();
}

void TFtpClient::SetTimeouts(int ConnectSeconds, int ResponseSeconds, int LowSpeedSeconds)
{
    m_connectTimeout = qMax(1, ConnectSeconds);
    m_responseTimeout = qMax(1, ResponseSeconds);
    m_lowSpeedTime = qMax(1, LowSpeedSeconds);
}

bool TFtpClient::CertificateFailed() const
{
    switch (m_errorCode) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return true;
    default:
        return false;
    }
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
    // usable.
    if (m_easy)
        curl_easy_cleanup(m_easy);
    if (m_multi)
        curl_multi_cleanup(m_multi);
    m_easy = nullptr;
    m_multi = nullptr;
}

// Worker side: one request on the open (or a new) connection.
int TFtpClient::perform(const QString &Url, bool Upload, const QStringList &PostQuote)
{
    if (!ensureHandles())
        return CURLE_FAILED_INIT;
    CURL *e = m_easy;
    m_errorBuffer[0] = 0;

    const QByteArray url = Url.toUtf8();
    const QByteArray user = m_user.toUtf8();
    const QByteArray password = m_password.toUtf8();
    const QByteArray caFile = QFile::encodeName(m_caFile);
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(e, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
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
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &Sockets::opened);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, m_sockets.get());
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, &Sockets::closed);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETDATA, m_sockets.get());

    std::FILE *file = nullptr;
    TextSource text;
    if (Upload) {
        file = std::fopen(QFile::encodeName(LocalFile).constData(), "rb");
        if (!file)
            return ErrLocalFile;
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
        return ErrCancelled;
    return result;
}

int TFtpClient::runBlocking(const std::function<int()> &Work)
{
    if (m_busy)
        return m_errorCode = ErrBusy;
    m_busy = true;
    m_abort = false;
    if (!m_worker)
        m_worker = std::make_unique<Worker>();
    int result = 0;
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

    m_errorCode = result;
    m_errorText.clear();
    if (result != 0) {
        if (result < ErrNotConnected) {
            m_errorText = QString::fromUtf8(m_errorBuffer).trimmed();
            if (m_errorText.isEmpty())
                m_errorText = QString::fromUtf8(curl_easy_strerror(CURLcode(result)));
        }
    }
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

int TFtpClient::Connect()
{
    if (m_busy)
        return m_errorCode = ErrBusy;
    if (!parseAddress(m_address, &m_host, &m_port)) {
        m_errorText.clear();
        return m_errorCode = ErrBadName;
    }
    m_dir.clear();
    m_dirAbsolute = false;
    const QString url = baseUrl();
    const int rc = runBlocking([this, url] { return perform(url, false, {}); });
    setConnected(rc == 0);
    finishPending();
    return m_errorCode;
}

int TFtpClient::MakeDir(const QString &Dir)
{
    if (m_busy)
        return m_errorCode = ErrBusy;
    if (!m_connected)
        return m_errorCode = ErrNotConnected;
    if (Dir.trimmed().isEmpty() || hasControlChars(Dir)) {
        m_errorText.clear();
        return m_errorCode = ErrBadName;
    }
    const QString url = dirUrl(m_dir, m_dirAbsolute);
    const QString command = QStringLiteral("MKD ") + Dir;
    const int rc = runBlocking([this, url, command] { return perform(url, false, {command}); });
    if (!keepsConnection(rc))
        setConnected(false);
    finishPending();
    return m_errorCode;
}

int TFtpClient::ChangeDir(const QString &Dir)
{
    if (m_busy)
        return m_errorCode = ErrBusy;
    if (!m_connected)
        return m_errorCode = ErrNotConnected;
    const bool absolute = Dir.startsWith(QLatin1Char('/'));
    QStringList names;
    if (Dir.trimmed().isEmpty() || !splitRemote(Dir, &names)) {
        m_errorText.clear();
        return m_errorCode = ErrBadName;
    }
    QStringList target = absolute ? QStringList() : m_dir;
    for (const QString &n : names) {
        if (n == QLatin1String("..") && !target.isEmpty() && target.last() != n)
            target.removeLast();
        else
            target.append(n);
    }
    const bool targetAbsolute = absolute || m_dirAbsolute;
    const QString url = dirUrl(target, targetAbsolute);
    const int rc = runBlocking([this, url] { return perform(url, false, {}); });
    if (rc == 0) {
        m_dir = target;
        m_dirAbsolute = targetAbsolute;
    } else if (!keepsConnection(rc)) {
        setConnected(false);
    }
    finishPending();
    return m_errorCode;
}

int TFtpClient::SetAction(int Action)
{
    if (m_busy)
        return m_errorCode = ErrBusy;
    if (Action != ActionSendFile) {
        m_errorText.clear();
        return m_errorCode = ErrNoTransfer;
    }
    if (!m_connected)
        return m_errorCode = ErrNotConnected;
    QStringList names;
    if (!splitRemote(RemoteFile, &names) || names.isEmpty() || RemoteFile.startsWith('/')
        || names.contains(QStringLiteral(".."))) {
        m_errorText.clear();
        return m_errorCode = ErrBadName;
    }
    if (!QFile::exists(LocalFile)) {
        m_errorText.clear();
        return m_errorCode = ErrLocalFile;
    }
    QString url = dirUrl(m_dir, m_dirAbsolute);
    for (int i = 0; i < names.size(); ++i) {
        url += QString::fromLatin1(QUrl::toPercentEncoding(names[i]));
        if (i + 1 < names.size())
            url += QLatin1Char('/');
    }
    const int rc = runBlocking([this, url] { return perform(url, true, {}); });
    if (!keepsConnection(rc))
        setConnected(false);
    finishPending();
    return m_errorCode;
}

void TFtpClient::Disconnect()
{
    if (m_busy) {
        m_disconnectPending = true;
        Cancel();
        return;
    }
    if (m_easy || m_multi) {
        const int code = m_errorCode;
        const QString text = m_errorText;
        m_releasing = true;
        runBlocking([this] {
            releaseHandles();
            return 0;
        });
        m_releasing = false;
        m_errorCode = code;  // closing is not an outcome of its own
        m_errorText = text;
    }
    setConnected(false);
    finishPending();
}

void TFtpClient::Cancel()
{
    if (!m_busy || m_releasing)
        return;
    m_abort = true;
    m_sockets->shutDown();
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
