#include "publish/fUpload.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <exception>

#include "engine/SafeWrite.h"
#include "engine/StringIds.h"
#include "engine/TextCodec.h"
#include "engine/uResource.h"
#include "engine/uUtils.h"
#include "platform/Dialogs.h"

namespace {

// Indexes into the texts loaded at creation.
enum {
    TxtLogin,
    TxtCancelled,
    TxtConnecting,
    TxtNoDir1,
    TxtNoDir2,
    TxtUploading,
    TxtError,
    TxtDisconnecting,
    TxtDisconnected,
    TxtCompleted
};

bool hasControlChars(const QString &S)
{
    for (const QChar c : S)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// A detail line of a message, begun with a capital.
QString sentence(QString Detail)
{
    if (!Detail.isEmpty())
        Detail[0] = Detail[0].toUpper();
    return Detail;
}

QString extensionOf(const QString &File)
{
    const QString name = NameOnly(File);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString withoutFolders(const QString &Name, bool NamesFirst)
{
    const QString g = QStringLiteral("graphics/");
    const QString b = QStringLiteral("backgrnd/");
    return NamesFirst ? ReplaceAllNoCase(ReplaceAllNoCase(Name, b, QString()), g, QString())
                      : ReplaceAllNoCase(ReplaceAllNoCase(Name, g, QString()), b, QString());
}

}  // namespace

TfrmUpload::TfrmUpload(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    ui.setupUi(this);
    FormCreate();
}

TfrmUpload::~TfrmUpload() = default;

void TfrmUpload::FormCreate()
{
    for (int id : {StrId::UploadLoginFailed, StrId::UploadCancelled, StrId::UploadConnecting,
                   StrId::UploadNoDirectory, StrId::UploadCheckDirectory, StrId::UploadSending,
                   StrId::UploadFailed, StrId::UploadDisconnecting, StrId::UploadDisconnected,
                   StrId::UploadCompleted})
        m_texts << LoadStr(id);
    QFont font = this->font();
    font.setFamily(LoadStr(StrId::DefaultFont));
    setFont(font);
    setWindowTitle(LoadStr(StrId::UploadCaption));
    ui.lblUpProgress->setText(LoadStr(StrId::UploadProgressLabel));
    ui.lblUpFTPStat->setText(LoadStr(StrId::UploadStatusLabel));
    ui.butCancel->setText(LoadStr(StrId::ButtonCancel));
    ui.pbProgress->setMinimum(0);
    Succeeded = false;
    Cancelled = false;

    connect(ui.butCancel, &QPushButton::clicked, this, &TfrmUpload::butCancelClick);
    connect(&ftp, &TFtpClient::Disconnected, this, &TfrmUpload::ftpDisconnect);

    // The frames "ProgressAvi_0", "ProgressAvi_1", ... as far as they go.
    for (int n = 0; QFile::exists(QStringLiteral(":/pictures/ProgressAvi_%1.svg").arg(n)); ++n)
        m_frames.push_back(ResourcePixmap(QStringLiteral("ProgressAvi_%1").arg(n)));
    connect(&timAnim, &QTimer::timeout, this, &TfrmUpload::nextFrame);
    nextFrame();
    timAnim.start(100);

    timInit.setSingleShot(true);
    timInit.setInterval(100);
    connect(&timInit, &QTimer::timeout, this, &TfrmUpload::timInitTimer);
    timInit.start();

    Dialogs::CentreOnScreen(this);
}

void TfrmUpload::nextFrame()
{
    if (m_frames.empty())
        return;
    ui.animProgress->setPixmap(m_frames[m_frame]);
    m_frame = (m_frame + 1) % int(m_frames.size());
}

void TfrmUpload::ShowStatus(const QString &Text)
{
    ui.lblFTPStatus->setText(QLatin1Char(' ') + Text);
}

void TfrmUpload::showMessage(const QString &Text)
{
    Dialogs::MessageDlg(Text, Dialogs::MsgKind::Error, QMessageBox::Ok, this);
}

void TfrmUpload::timInitTimer()
{
    timInit.stop();
    try {
        DoUpload();
    } catch (const std::exception &e) {
        m_running = false;
        if (!Cancelled)
            showMessage(m_texts[TxtError] + CRLF + CRLF + QString::fromLocal8Bit(e.what()));
        Succeeded = false;
        closeForm();
    }
}

void TfrmUpload::DoUpload()
{
    timInit.stop();  // runs once
    if (m_running || m_closed)
        return;
    m_running = true;
    // Nothing is sent before the password is at hand and every value that goes into a
    // command can go there.
    if (const TResult ready = ReadyForUpload(Server); !ready) {
        showMessage(ready.Problem());
        m_running = false;
        closeForm();
        return;
    }
    if (ConnectToServer(Server) && !Cancelled) {
        if (UploadPageFiles() && !Cancelled)
            Succeeded = true;
    }
    m_running = false;
    closeForm();
}

QString TfrmUpload::failureDetail(bool Short) const
{
    switch (ftp.ErrorCode()) {
    case TFtpClient::ErrNotConnected:
        return LoadStr(StrId::UploadConnectionLost);
    case TFtpClient::ErrLocalFile:
        return Short ? LoadStr(StrId::UploadLocalMissing)
                     : FileProblemText(StrId::UploadCannotRead, ftp.LocalFile, QString());
    case TFtpClient::ErrBadName:
        return LoadStr(StrId::UploadBadName).arg(ftp.RemoteFile);
    default:
        // The server's own words say more than the library's account of them.
        if (!Short && !ftp.LastReply().isEmpty())
            return ftp.LastReply();
        return ftp.ErrorText();
    }
}

bool TfrmUpload::sameAddress(const QString &A, const QString &B)
{
    return !A.trimmed().isEmpty() && A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
}

QString TfrmUpload::connectFailureText() const
{
    QString text;
    switch (ftp.ErrorCode()) {
    case TFtpClient::ErrBadName:
        return m_texts[TxtLogin] + CRLF + CRLF
            + LoadStr(StrId::UploadBadAddress).arg(Server.Address);
    case TFtpClient::ErrTlsRefused:
        text = LoadStr(StrId::UploadNoLongerSecure);
        break;
    case TFtpClient::ErrDataInClear:
        text = LoadStr(StrId::UploadDataInClear);
        break;
    default:
        if (ftp.CertificateFailed())
            text = LoadStr(StrId::UploadCertificateFailed);
        else if (ftp.TlsFailed())
            text = LoadStr(StrId::UploadSecureFailed);
        else if (ftp.Unreachable())
            text = LoadStr(StrId::UploadUnreachable);
        else if (ftp.Stalled())
            text = LoadStr(StrId::UploadStalled);
        else if (ftp.LoginRefused())
            text = m_texts[TxtLogin];
        else
            text = m_texts[TxtError];
    }
    const QString detail = sentence(failureDetail());
    if (!detail.isEmpty())
        text += CRLF + CRLF + detail;
    return text;
}

bool TfrmUpload::enterDirectory()
{
    if (Server.Directory.isEmpty())
        return true;
    if (!Server.FlatDir) {
        ftp.MakeDir(Server.Directory);
        if (ftp.Connected())
            ftp.SetErrorCode(0);
    }
    if (Cancelled || !ftp.Connected())
        return false;
    ftp.ChangeDir(Server.Directory);
    return ftp.ErrorCode() == 0;
}

bool TfrmUpload::ConnectToServer(const tWWWServerType &Server)
{
    ftp.SetErrorCode(0);
    ShowStatus(m_texts[TxtConnecting] + Server.Address);
    ftp.SetHostAddress(Server.Address);
    ftp.SetUserName(Server.UserName);
    ftp.SetPassword(Server.Password);
    // A server that logged in by TLS here before is not spoken to in the clear.
    ftp.SetRequireTls(sameAddress(Server.TlsAddress, Server.Address));
    ftp.SetErrorCode(0);

    ftp.Connect();
    if (Cancelled)
        return false;
    if (ftp.ErrorCode() != 0) {
        showMessage(connectFailureText());
        ftp.SetErrorCode(0);
        return false;
    }
    if (ftp.SecureLogin() && !sameAddress(Server.TlsAddress, Server.Address)) {
        this->Server.TlsAddress = Server.Address.trimmed();
        if (const TResult kept = RememberTlsLogin(Server.Name, Server.Address.trimmed()); !kept)
            qWarning("upload: %s", qPrintable(kept.Problem()));
    }
    ShowStatus(m_texts[TxtConnecting] + Server.Address);

    enterDirectory();
    if (Cancelled)
        return false;
    if (ftp.ErrorCode() != 0 && ftp.Stalled()) {
        showMessage(connectFailureText());
        return false;
    }
    if (ftp.ErrorCode() != 0) {
        QString text = m_texts[TxtNoDir1] + CRLF + m_texts[TxtNoDir2];
        const QString detail = sentence(failureDetail());
        if (!detail.isEmpty())
            text += CRLF + CRLF + detail;
        showMessage(text);
        ftp.Cancel();
        return false;
    }
    return true;
}

bool TfrmUpload::IsTextExtension(const QString &Extension)
{
    static const QStringList text{QStringLiteral("html"), QStringLiteral("htm"),
                                  QStringLiteral("txt"), QStringLiteral("doc"),
                                  QStringLiteral("shtml")};
    QString ext = Extension.toLower();
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return text.contains(ext);
}

void TfrmUpload::SetTransferMode(const QString &Extension)
{
    const bool binary = !IsTextExtension(Extension);
    if (ftp.Binary != binary)
        ftp.Binary = binary;
}

TValueResult<TUploadFile> TfrmUpload::PlanResource(const ResourceDetail &Record,
                                                   const QString &HtmlFolder, bool FlatDir)
{
    const TFailure refused = TResult::Failure(Record.Name);
    QString name = Record.Name;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || hasControlChars(name) || name.contains(QLatin1String("://"))
        || name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1Char('/')) || drive.match(name).hasMatch())
        return refused;
    QStringList segments;
    for (const QString &s : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (s == QLatin1String("."))
            continue;
        if (s == QLatin1String(".."))
            return refused;
        segments << s;
    }
    if (segments.isEmpty())
        return refused;
    const QString rel = segments.join(QLatin1Char('/'));
    const QString html = QDir::cleanPath(NativePath(HtmlFolder));
    QString local = html + QLatin1Char('/') + rel;

    // The scan's own resolution of the reference must be this very file: a reference that
    // the scan resolved elsewhere (a file URL, for instance) is not the page's file.
    if (!Record.LocalPath.isEmpty()) {
        const QString given = QDir::cleanPath(NativePath(Record.LocalPath));
        if (given.compare(local, Qt::CaseInsensitive) != 0)
            return refused;
    }
    // The program's own copies are named in lower case; a reference may not be.
    if (!QFileInfo::exists(local)) {
        const QString lower = html + QLatin1Char('/') + rel.toLower();
        if (QFileInfo::exists(lower))
            local = lower;
    }
    // Nor may a link inside the folder lead out of it.
    const QFileInfo info(local);
    if (info.exists()) {
        const QString canonHtml = QFileInfo(html).canonicalFilePath();
        if (canonHtml.isEmpty()
            || !info.canonicalFilePath().startsWith(canonHtml + QLatin1Char('/')))
            return refused;
    }

    QString remote = rel.toLower();
    if (FlatDir)
        remote = withoutFolders(remote, true);
    if (remote.isEmpty() || remote.endsWith(QLatin1Char('/')))
        return refused;
    return TUploadFile{local, remote, Record.Name};
}

QString TfrmUpload::FlattenPage(const QString &Page, const std::vector<TUploadFile> &Files)
{
    QString text = Page;
    for (const TUploadFile &f : Files) {
        const QString flat = withoutFolders(f.Name, false);
        if (flat == f.Name)
            continue;
        const QRegularExpression ref(QStringLiteral("((?:src|background)\\s*=\\s*[\"']?)")
                                         + QRegularExpression::escape(f.Name)
                                         + QStringLiteral("(?=[\"'\\s>]|$)"),
                                     QRegularExpression::CaseInsensitiveOption);
        QString out;
        qsizetype last = 0;
        auto it = ref.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(text).mid(last, m.capturedStart() - last);
            out += m.captured(1);
            out += flat;
            last = m.capturedEnd();
        }
        out += QStringView(text).mid(last);
        text = out;
    }
    return text;
}

bool TfrmUpload::UploadPageFiles()
{
    ui.pbProgress->setValue(0);
    ui.pbProgress->setMaximum(int(ResourceList.size()) + 1);
    ShowStatus(m_texts[TxtUploading]);

    const QString pageName = NameOnly(StripExtension(DocumentFileName)) + QStringLiteral(".html");
    QString localPage = NativePath(JoinPath(HtmlDir, pageName));

    // Each file checked before anything is sent; what may not be sent is listed at the end.
    std::vector<TUploadFile> files;
    QStringList leftOut;
    std::vector<int> planned(ResourceList.size(), -1);
    for (size_t i = 0; i < ResourceList.size(); ++i) {
        auto plan = PlanResource(*ResourceList[i], HtmlDir, Server.FlatDir);
        if (plan) {
            planned[i] = int(files.size());
            files.push_back(std::move(plan).Value());
        } else {
            leftOut << ResourceList[i]->Name;
        }
    }

    bool result = true;
    if (!Server.FlatDir) {
        ftp.MakeDir(QStringLiteral("graphics"));
        if (!Cancelled)
            ftp.MakeDir(QStringLiteral("backgrnd"));
        ftp.SetErrorCode(0);
    } else {
        const QString copy = StripExtension(localPage) + QStringLiteral(".nodir.html");
        QFile page(localPage);
        QString problem;
        if (!page.open(QIODevice::ReadOnly)) {
            problem = FileProblemText(StrId::UploadCannotRead, localPage, page.errorString());
        } else {
            const QString text = FlattenPage(DecodeAnsi(page.readAll()), files);
            if (const TResult written = WriteFileAtomic(copy, EncodeAnsi(text)); !written)
                problem = FileProblemText(StrId::UploadFlatCopyFailed, copy, written.Problem());
        }
        if (!problem.isEmpty()) {
            showMessage(m_texts[TxtError] + CRLF + CRLF + problem);
            result = false;
        }
        localPage = copy;
    }
    if (Cancelled)
        return false;

    QStringList failed;
    bool reconnectFailed = false;
    if (result) {
        ui.pbProgress->setValue(ui.pbProgress->value() + 1);
        ftp.LocalFile = localPage;
        ftp.RemoteFile = ReplaceAll(pageName, QStringLiteral(" "), QString());
        SetTransferMode(extensionOf(ftp.LocalFile));
        ftp.SetAction(TFtpClient::ActionSendFile);
        if (Cancelled)
            return false;
        if (ftp.ErrorCode() != 0) {
            result = false;
            QString text = m_texts[TxtError];
            const QString detail = sentence(failureDetail());
            if (!detail.isEmpty())
                text += CRLF + CRLF + detail;
            showMessage(text);
        } else {
            for (size_t i = 0; i < ResourceList.size(); ++i) {
                ui.pbProgress->setValue(ui.pbProgress->value() + 1);
                if (planned[i] < 0)
                    continue;
                const TUploadFile &f = files[planned[i]];
                ftp.LocalFile = f.LocalFile;
                ftp.RemoteFile = f.RemoteFile;
                SetTransferMode(extensionOf(ftp.LocalFile));
                ftp.SetAction(TFtpClient::ActionSendFile);
                if (Cancelled)
                    return false;
                if (ftp.ErrorCode() != 0) {
                    const QString detail = failureDetail(true);
                    failed << (detail.isEmpty()
                                   ? f.Name
                                   : f.Name + QStringLiteral(" (") + detail + QLatin1Char(')'));
                    // A lost connection is opened again for the files after this one.
                    if (!ftp.Connected() && !reconnectFailed) {
                        reconnectFailed = !reconnect();
                        if (Cancelled)
                            return false;
                    }
                }
            }
            if (!failed.isEmpty() || !leftOut.isEmpty()) {
                result = false;
                QString text = m_texts[TxtError];
                if (!failed.isEmpty())
                    text +=
                        CRLF + CRLF + LoadStr(StrId::UploadFilesFailed) + CRLF + failed.join(CRLF);
                if (!leftOut.isEmpty())
                    text += CRLF + CRLF + LoadStr(StrId::UploadFilesOutside) + CRLF
                        + leftOut.join(CRLF);
                showMessage(text);
            }
        }
    }
    if (Cancelled)
        return false;

    ShowStatus(m_texts[TxtDisconnecting]);
    if (ftp.Connected())
        ftp.Disconnect();
    if (Cancelled)
        return false;
    ShowStatus(m_texts[TxtCompleted]);
    return result;
}

bool TfrmUpload::reconnect()
{
    ShowStatus(m_texts[TxtConnecting] + Server.Address);
    ftp.Connect();
    const bool ok = ftp.ErrorCode() == 0 && !Cancelled && enterDirectory();
    if (!Cancelled)
        ShowStatus(m_texts[TxtUploading]);
    ftp.SetErrorCode(0);
    return ok;
}

void TfrmUpload::butCancelClick()
{
    if (Cancelled || m_closed)
        return;
    Cancelled = true;
    // No goodbye to a server that may have stopped answering: the connection is dropped.
    ftp.Drop();
    ftp.Cancel();
    ftp.Cleanup();
    ShowStatus(m_texts[TxtCancelled]);
    Succeeded = false;
    QCoreApplication::processEvents();
    closeForm();
}

void TfrmUpload::ftpDisconnect()
{
    // After Cancel the status line keeps saying so.
    if (!Cancelled)
        ShowStatus(m_texts[TxtDisconnected]);
}

void TfrmUpload::closeForm()
{
    if (m_closed)
        return;
    m_closed = true;
    timInit.stop();
    timAnim.stop();
    if (ftp.Connected())
        ftp.Disconnect();
    ftp.Cleanup();
    QCoreApplication::processEvents();
    QDialog::done(Succeeded ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmUpload::reject()
{
    // Esc and the window manager's close stand for Cancel while the upload runs.
    if (m_running || timInit.isActive())
        butCancelClick();
    else
        closeForm();
}

void TfrmUpload::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    event->ignore();
    reject();
}
