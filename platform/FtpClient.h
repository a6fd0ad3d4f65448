#pragma once
// An FTP client for sending files to a web server over one control connection.
//
// Every operation blocks its caller until it has finished, but the caller's event loop keeps
// running meanwhile (the network work happens on a worker thread), so windows paint and a
// Cancel button works. Each operation returns its outcome as a TResult; a failure's Problem
// is the server's last reply to that operation's own commands (its code and the text of each
// of its lines: "451 Error during write to file / Transfer aborted"), or the network library's
// account when the server said nothing to them (it may be empty for the failures of the
// client's own). Failure() then names the kind of failure, for the caller to pick its words.
//
//     if (const TResult r = ftp.ChangeDir(Dir); !r)
//         Report(ftp.Failure(), r.Problem());
//
// Security: explicit TLS (AUTH TLS) is always asked for, and the server's certificate and
// host name are checked. Only a server that offers no TLS at all is spoken to in plain FTP
// (and not even that with SetRequireTls); a certificate that fails its check ends the
// connection attempt (TFtpFailure::Certificate). After a TLS log-in no file goes over a clear
// data connection. The password is never logged and never part of a Problem (a server that
// repeats it has it replaced by "***").
//
// The host address is "host", "host:port", "[v6-address]" or "[v6-address]:port" (port 21
// when none is named).

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "base/Result.h"

typedef void CURL;
typedef void CURLM;
typedef int curl_socket_t;
struct curl_sockaddr;

// The kind of failure an operation of TFtpClient ended with.
enum class TFtpFailure {
    None,          // the operation succeeded
    NotConnected,  // no connection is open
    BadName,       // a remote name or address that cannot be used safely
    LocalFile,     // the local file cannot be read
    Busy,          // another operation is still running
    Cancelled,     // broken off by Cancel
    TlsRefused,    // TLS was required, and the server offers none
    DataInClear,   // after a TLS log-in the server refused to protect the data
    Certificate,   // the server's certificate failed its check
    Tls,           // the TLS handshake failed for another reason
    Unreachable,   // the host could not be reached, or the server sent no greeting in time
    Stalled,       // the server stopped answering in time
    LoginRefused,  // the server refused the log-in (530)
    Other,         // any other failure of the network or the server
};

class TFtpClient : public QObject {
    Q_OBJECT

public:
    explicit TFtpClient(QObject *parent = nullptr);
    ~TFtpClient() override;

    // --- Connection settings (take effect at the next Connect) ------------------------------
    void SetHostAddress(const QString &Address) { m_address = Address; }
    void SetUserName(const QString &Name) { m_user = Name; }
    void SetPassword(const QString &Password) { m_password = Password; }
    // A PEM file of certificates trusted beside the system's ("" = only the system's).
    void SetCAFile(const QString &Path) { m_caFile = Path; }
    // Seconds allowed for connecting and logging in, for each server reply, and for a
    // transfer that moves less than one byte a second.
    void SetTimeouts(int ConnectSeconds, int ResponseSeconds, int LowSpeedSeconds);
    // Refuse to log in unless the control connection is secured by TLS.
    void SetRequireTls(bool Require) { m_requireTls = Require; }

    // --- Outcome of the last operation -------------------------------------------------------
    // The kind of its failure (None after a success).
    TFtpFailure Failure() const { return m_failure; }
    // The network library's account of its failure ("" for the failures of the client's own).
    QString ErrorText() const { return m_errorText; }
    // The open connection logged in over TLS.
    bool SecureLogin() const { return m_secureLogin; }

    // --- Operations --------------------------------------------------------------------------
    // Opens the connection and logs in; the current remote directory is the log-in directory.
    // What is left of an earlier connection is closed first (Disconnected() follows where
    // one was open), and the server has seen it closed: a server that takes one connection
    // per address takes this one.
    TResult Connect();
    // Creates a directory (relative to the current one, or absolute when it begins with "/").
    TResult MakeDir(const QString &Dir);
    // Makes Dir the current remote directory; on failure the current one stays.
    TResult ChangeDir(const QString &Dir);
    // The local file the next transfer reads (native path), and the name it gets on the
    // server, relative to the current remote directory, with "/" between folders.
    QString LocalFile;
    QString RemoteFile;
    // Transfer type of the next transfer: binary (true) or text.
    bool Binary = true;
    // Sends LocalFile to RemoteFile.
    TResult SendFile();

    // A connection is open.
    bool Connected() const { return m_connected; }
    // Closes the connection (QUIT; dropped when the server does not answer within two
    // seconds); Disconnected() follows. While an operation runs, it is broken off and the
    // connection closed when it has returned.
    void Disconnect();
    // Breaks off the operation in progress (within a fraction of a second).
    void Cancel();
    // Closes the connection at once, without QUIT and without waiting for the server;
    // Disconnected() follows. While an operation runs, it is broken off first.
    void Drop();
    // Releases everything held for the connection (closing it when still open).
    void Cleanup();

signals:
    // The connection was closed, by Disconnect or because it was lost.
    void Disconnected();

private:
    class Worker;
    // What the work on the worker thread ended with: a failure of the client's own, or else
    // libcurl's code (CURLcode).
    struct Step {
        TFtpFailure Own = TFtpFailure::None;
        int Curl = 0;
        QString Reply = {};  // the server's last reply to this work ("" when it said nothing)
        int ReplyCode = 0;   // that reply's code
    };
    Step runBlocking(const std::function<Step()> &Work);
    Step perform(const QString &Url, bool Upload, const QStringList &PostQuote);
    Step logIn(const QString &Url, int PatienceMs);
    TFtpFailure classify(const Step &Done) const;
    static bool keepsConnection(const Step &Done);  // the control connection stays open
    TResult finish(const Step &Done);               // records the outcome of an operation
    TResult fail(TFtpFailure Kind);  // an operation that failed before any network work
    bool ensureHandles();
    void releaseHandles();  // worker side: closes connections (QUIT) and frees the handles
    // Worker side: closes the control connections held half closed, when AwaitServer once
    // their servers have closed their sides too; closeHeld after releaseHandles.
    void closeHalfClosed(bool AwaitServer);
    void closeHeld(bool AwaitServer);
    // closeHeld on the worker, dropping what has not closed in closeGraceMs(); false when
    // nothing was held.
    bool closeConnection(bool AwaitServer);
    int closeGraceMs() const;
    void shutSockets();  // makes every open socket fail at once (any thread)
    void noteLine(bool Incoming, const char *Data, size_t Size);  // worker side
    static int debugCallback(CURL *, int Type, char *Data, size_t Size, void *Client);
    static curl_socket_t openSocket(void *Client, int Purpose, struct curl_sockaddr *Address);
    static int closeSocket(void *Client, curl_socket_t Socket);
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
    bool m_requireTls = false;

    // The current remote directory: segments below the log-in directory, or below "/".
    QStringList m_dir;
    bool m_dirAbsolute = false;

    QString m_host;
    int m_port = 21;

    std::unique_ptr<Worker> m_worker;  // the one thread the network work runs on
    CURL *m_easy = nullptr;
    CURLM *m_multi = nullptr;
    std::atomic<bool> m_abort{false};
    bool m_busy = false;
    bool m_connected = false;
    bool m_releasing = false;
    bool m_disconnectPending = false;
    bool m_cleanupPending = false;
    TFtpFailure m_failure = TFtpFailure::None;
    QString m_errorText;
    char m_errorBuffer[256] = {};

    // What the control connection said (worker side during an operation).
    QString m_lastReply;       // the last complete reply to the running work: its code and
    int m_lastReplyCode = 0;   // the texts of its lines, " / " between them
    QStringList m_replyTexts;  // the texts of the reply being read
    bool m_replyOpen = false;  // a reply of several lines whose last line is still to come
    int m_lastCode = 0;        // the code of the last reply on the connection
    QByteArray m_lastVerb;     // the last command sent, without its argument
    bool m_authAccepted = false;
    bool m_protAccepted = false;
    std::atomic<bool> m_secureLogin{false};
    bool m_seenTls = false;  // a connection of this client logged in by TLS
    bool m_tlsAll = false;   // the open connection requires TLS throughout
    std::atomic<bool> m_dropping{false};

    std::mutex m_socketMutex;
    std::set<curl_socket_t> m_sockets;         // sockets libcurl opened and not yet closed
    std::set<curl_socket_t> m_controlSockets;  // those of them libcurl uses for control
    std::vector<curl_socket_t> m_closing;      // control sockets libcurl is done with, held
};
