#pragma once
// "Uploading Files to Web Server": sends the page and the files of ResourceList to one web
// server by FTP, then closes and leaves the outcome in Succeeded.
//
//     TfrmUpload form(this);
//     form.Server = *server;                       // a copy of the chosen server
//     form.DocumentFileName = DocumentFileName;    // the open document's full path
//     Dialogs::ExecModal(&form);
//     if (form.Succeeded) ...
//
// Layout on the server: the server's Directory (created unless FlatDir) holds the page,
// named like the document with ".html" and without blanks, and its files under their names
// as the page writes them ("graphics/My Sun.JPG", "backgrnd/tile.gif"); a file is read from
// the HTML folder under that name, or else under it in lower case (the program's copies). With
// FlatDir no folder is made: the names lose every "graphics/" and "backgrnd/" (in any letter
// case), so the program's pictures and backgrounds go into the Directory itself (a name in
// another folder keeps it), and the page is sent as a copy ("<page>.nodir.html" in the HTML
// folder) whose references name the files as they were sent. Where two different files would
// come to one name there, letter case aside ("graphics/sea.png", "backgrnd/sea.png"), the
// later gets a name of its own ("sea-2.png").

#include <QDialog>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <vector>

#include "base/Result.h"
#include "platform/FtpClient.h"
#include "publish/WWWServer.h"
#include "ui_fUpload.h"

struct ResourceDetail;

// One file of the page as it is to be sent.
struct TUploadFile {
    QString LocalFile;   // native path of the file to read
    QString RemoteFile;  // name on the server, relative to the server folder, "/" between
    QString Name;        // the reference as the page writes it ("/" between folders)
};

class TfrmUpload : public QDialog {
    Q_OBJECT

public:
    explicit TfrmUpload(QWidget *parent = nullptr);
    ~TfrmUpload() override;

    Ui::TfrmUpload ui;
    TFtpClient ftp;

    // Set by the caller before the form is shown.
    tWWWServerType Server;
    QString DocumentFileName;

    // The outcome, read by the caller after the form has closed.
    bool Succeeded = false;
    bool Cancelled = false;

    void FormCreate();
    void DoUpload();
    bool ConnectToServer(const tWWWServerType &Server);
    bool UploadPageFiles();
    void SetTransferMode(const QString &Extension);
    void ShowStatus(const QString &Text);
    void butCancelClick();
    void ftpDisconnect();
    void timInitTimer();

    // Where the file a record names is read from and where it goes on the server; a failure
    // when the reference leaves the HTML folder or cannot be used as a name on the server.
    static TValueResult<TUploadFile> PlanResource(const ResourceDetail &Record,
                                                  const QString &HtmlFolder, bool FlatDir);
    // Whether the file may be read for sending: a regular file (or one that is missing, which
    // the transfer then names); never a folder, a pipe or a device.
    static bool IsSendable(const QString &LocalFile);
    // The page's text with every reference that the scan takes of a planned file, however the
    // page spells it ("./graphics/a.gif", "graphics\a.gif"), pointing at the name the file
    // is sent under.
    static QString FlattenPage(const QString &Page, const std::vector<TUploadFile> &Files);
    // Text transfer for these extensions (without the "."), binary for all else.
    static bool IsTextExtension(const QString &Extension);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void closeForm();
    void nextFrame();
    // The detail line under a failure's message (Short: for one entry of a list).
    QString failureDetail(const TResult &Outcome, bool Short = false) const;
    QString connectFailureText(const TResult &Outcome) const;
    TResult enterDirectory();
    // Opens a lost connection again, back inside the Directory. A failure leaves nothing open
    // and its Problem (never empty) says why, for the entries of a list of files.
    TResult reconnect();
    static bool sameAddress(const QString &A, const QString &B);
    void showMessage(const QString &Text);

    QTimer timInit;
    QTimer timAnim;
    std::vector<QPixmap> m_frames;
    int m_frame = 0;
    bool m_closed = false;
    bool m_running = false;
    QStringList m_texts;  // strings 212, 203, 204, ..., 211
};
