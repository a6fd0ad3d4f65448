#pragma once
// An FTP client for sending files to a web server over one control connection.
//
// Every operation blocks its caller until it has finished, but the caller's event loop keeps
// running meanwhile (the network work happens on a worker thread), so windows paint and a
// Cancel button works. Each operation leaves its outcome in ErrorCode(): 0 = success, above 0
// = failure (ErrorText() says what went wrong, in words).
//
// Security: explicit TLS (AUTH TLS) is always asked for, and the server's certificate and
// host name are checked. Only a server that offers no TLS at all is spoken to in plain FTP; a
// certificate that fails its check ends the connection attempt (CertificateFailed()). The
// password is never logged and never part of an error text.
//
// HostAddress is "host", "host:port", "[v6-address]" or "[v6-address]:port" (port 21 when
// none is named).

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

typedef void CURL;
typedef void CURLM;

class TFtpClient : public QObject {
    Q_OBJECT

public:
    // Failures of our own (libcurl's codes, all below 1000, are the others).
    enum : int {
        ErrNotConnected = 1000,  // no connection is open
        ErrBadName = 1001,       // a remote name or address that cannot be used safely
        ErrLocalFile = 1002,     // the local file cannot be read
        ErrBusy = 1003,          // another operation is still running
        ErrCancelled = 1004,     // broken off by Cancel
        ErrNoTransfer = 1005,    // an Action that is not a transfer
    };
    // The value of Action that sends LocalFile to RemoteFile.
    static constexpr int ActionSendFile = 6;

    explicit TFtpClient(QObject *parent = nullptr);
    ~TFtpClient() override;

    // --- Connection settings (take effect at the next Connect) ------------------------------
    void SetHostAddress(const QString &Address) { m_address = Address; }
    QString HostAddress() const { return m_address; }
    void SetUserName(const QString &Name) { m_user = Name; }
    QString UserName() const { return m_user; }
    void SetPassword(const QString &Password) { m_password = Password; }
    // A PEM file of certificates trusted beside the system's ("" = only the system's).
    void SetCAFile(const QString &Path) { m_caFile = Path; }
    // Seconds allowed for connecting and logging in, for each server reply, and for a
    // transfer that moves less than one byte a second.
    void SetTimeouts(int ConnectSeconds, int ResponseSeconds, int LowSpeedSeconds);

    // --- Outcome of the last operation -------------------------------------------------------
    int ErrorCode() const { return m_errorCode; }
    void SetErrorCode(int Code) { m_errorCode = Code; }
    // The network library's account of the last failure ("" for the failures of our own).
    QString ErrorText() const { return m_errorText; }
    // The last failure was a certificate or TLS handshake that failed its check.
    bool CertificateFailed() const;

    // --- Operations --------------------------------------------------------------------------
    // Opens the connection and logs in; the current remote directory is the log-in directory.
    int Connect();
    // Creates a directory (relative to the current one, or absolute when it begins with "/").
    int MakeDir(const QString &Dir);
    // Makes Dir the current remote directory; on failure the current one stays.
    int ChangeDir(const QString &Dir);
    // The local file the next transfer reads (native path), and the name it gets on the
    // server, relative to the current remote directory, with "/" between folders.
    QString LocalFile;
    QString RemoteFile;
    // Transfer type of the next transfer: binary (true) or text.
    bool Binary = true;
    // Runs the transfer Action names (ActionSendFile).
    int SetAction(int Action);

    // A connection is open.
    bool Connected() const { return m_connected; }
    // Closes the connection (QUIT); Disconnected() follows. While an operation runs, it is
    // broken off and the connection closed when it has returned.
    void Disconnect();
    // Breaks off the operation in progress (within a fraction of a second).
    void Cancel();
    // Releases everything held for the connection (closing it when still open).
    void Cleanup();
    // An operation is running.
    bool Busy() const { return m_busy; }

signals:
    // The connection was closed, by Disconnect or because it was lost.
    void Disconnected();

private:
    class Worker;
    int runBlocking(const std::function<int()> &Work);
    int perform(const QString &Url, bool Upload, const QStringList &PostQuote);
    bool ensureHandles();
    void releaseHandles();  // worker side: closes connections (QUIT) and frees the handles
    void setConnected(bool Connected);
    void finishPending();
    QString baseUrl() const;
    QString dirUrl(const QStringList &Segments, bool Absolute) const;
    static bool parseAddress(const QString &Address, QString *Host, int *Port);

    QString m_address;
    QString m_user;
    QString m_password;
    QString m_caFile;
    int m_connectTimeout = 30;
    int m_responseTimeout = 60;
    int m_lowSpeedTime = 60;

    // The current remote directory: segments below the log-in directory, or below "/".
    QStringList m_dir;
    bool m_dirAbsolute = false;

    QString m_host;
    int m_port = 21;

    std::unique_ptr<Worker> m_worker;  // the one thread the network work runs on
    CURL *m_easy = nullptr;
    CURLM *m_multi = nullptr;
    std::atomic<bool> m_abort{false};
    // The connection's open sockets, shut down by Cancel: some of libcurl's waits (the
    // server's reply after a transfer) notice nothing else for a second.
    struct Sockets;
    std::unique_ptr<Sockets> m_sockets;
    bool m_busy = false;
    bool m_connected = false;
    bool m_releasing = false;
    bool m_disconnectPending = false;
    bool m_cleanupPending = false;
    int m_errorCode = 0;
    QString m_errorText;
    char m_errorBuffer[256] = {};
};
