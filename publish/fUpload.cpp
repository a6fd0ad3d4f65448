#include "publish/fUpload.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <exception>

#include "engine/NameIndex.h"
#include "engine/SafeWrite.h"
#include "engine/StringIds.h"
#include "engine/TextCodec.h"
#include "engine/uResource.h"
#include "engine/uUtils.h"
#include "platform/Dialogs.h"
#include "platform/TermSignal.h"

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

bool hasBlank(const QString &S)
{
    for (const QChar c : S)
        if (c.unicode() <= 32)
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

// The file a planned file is read from, however the page reaches it.
QString fileIdentity(const QString &LocalFile)
{
    const QString canonical = QFileInfo(LocalFile).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(LocalFile) : canonical;
}

// The name with "-N" before the extension of its last part: "sea.png" -> "sea-2.png".
QString numberedName(const QString &Name, int N)
{
    const qsizetype slash = Name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    const qsizetype at = dot > slash + 1 ? dot : Name.size();
    return Name.left(at) + QLatin1Char('-') + QString::number(N) + Name.mid(at);
}

// On a flat server the files of two folders may come to one name ("graphics/sea.png" and
// "backgrnd/sea.png" to "sea.png"): of two different files there the later gets a name of its
// own ("sea-2.png"), one that no other file nor the page is sent under. Names that differ only
// in letter case clash too: a server on a file system that ignores case would keep one file.
void giveClashingFilesOwnNames(std::vector<TUploadFile> &Files, const QString &RemotePage)
{
    const auto key = [](const QString &Name) { return Name.toCaseFolded(); };
    QSet<QString> wanted{key(RemotePage)};
    for (const TUploadFile &f : Files)
        wanted.insert(key(f.RemoteFile));
    // Each name given so far and the file sent under it ("" for the page).
    QHash<QString, QString> owners{{key(RemotePage), QString()}};
    for (TUploadFile &f : Files) {
        const QString file = fileIdentity(f.LocalFile);
        QString name = f.RemoteFile;
        for (int n = 2;; ++n) {
            const auto owner = owners.constFind(key(name));
            if (owner != owners.cend() ? *owner == file
                                       : name == f.RemoteFile || !wanted.contains(key(name)))
                break;
            name = numberedName(f.RemoteFile, n);
        }
        owners.insert(key(name), file);
        f.RemoteFile = name;
    }
}

// An entry of the list of files that could not be sent: the file's name and, where known,
// why ("graphics/sun.jpg (552 Quota exceeded)").
QString failedEntry(const QString &Name, const QString &Why)
{
    return Why.isEmpty() ? Name : Name + QStringLiteral(" (") + Why + QLatin1Char(')');
}

// The folders on the server that the files' names need, parents first, each once, without
// the two the upload always makes.
QStringList foldersToMake(const std::vector<TUploadFile> &Files)
{
    QStringList out;
    for (const TUploadFile &f : Files) {
        const QStringList names = f.RemoteFile.split(QLatin1Char('/'));
        QString dir;
        for (qsizetype i = 0; i + 1 < names.size(); ++i) {
            dir += (dir.isEmpty() ? QString() : QStringLiteral("/")) + names[i];
            if (dir != QLatin1String("graphics") && dir != QLatin1String("backgrnd")
                && !out.contains(dir))
                out << dir;
        }
    }
    return out;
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
    // The program ends: the upload stops as on Cancel, before anything more is sent.
    OnTermRequested(this, [this] { butCancelClick(); });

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

QString TfrmUpload::failureDetail(const TResult &Outcome, bool Short) const
{
    switch (ftp.Failure()) {
    case TFtpFailure::NotConnected:
        return LoadStr(StrId::UploadConnectionLost);
    case TFtpFailure::LocalFile:
        return Short ? LoadStr(StrId::UploadLocalMissing)
                     : FileProblemText(StrId::UploadCannotRead, ftp.LocalFile, QString());
    case TFtpFailure::BadName:
        return LoadStr(StrId::UploadBadName).arg(ftp.RemoteFile);
    case TFtpFailure::None:
    case TFtpFailure::Busy:
    case TFtpFailure::Cancelled:
    case TFtpFailure::TlsRefused:
    case TFtpFailure::DataInClear:
    case TFtpFailure::Certificate:
    case TFtpFailure::Tls:
    case TFtpFailure::Unreachable:
    case TFtpFailure::Stalled:
    case TFtpFailure::LoginRefused:
    case TFtpFailure::Other:
        break;
    }
    // The server's reply to the operation's own commands, or the library's account where
    // the server said nothing to them.
    return Outcome.Problem();
}

bool TfrmUpload::sameAddress(const QString &A, const QString &B)
{
    return !A.trimmed().isEmpty() && A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
}

QString TfrmUpload::connectFailureText(const TResult &Outcome) const
{
    QString text;
    switch (ftp.Failure()) {
    case TFtpFailure::BadName:
        return m_texts[TxtLogin] + CRLF + CRLF
            + LoadStr(StrId::UploadBadAddress).arg(Server.Address);
    case TFtpFailure::TlsRefused:
        text = LoadStr(StrId::UploadNoLongerSecure);
        break;
    case TFtpFailure::DataInClear:
        text = LoadStr(StrId::UploadDataInClear);
        break;
    case TFtpFailure::Certificate:
        text = LoadStr(StrId::UploadCertificateFailed);
        break;
    case TFtpFailure::Tls:
        text = LoadStr(StrId::UploadSecureFailed);
        break;
    case TFtpFailure::Unreachable:
        text = LoadStr(StrId::UploadUnreachable);
        break;
    case TFtpFailure::Stalled:
        text = LoadStr(StrId::UploadStalled);
        break;
    case TFtpFailure::LoginRefused:
        text = m_texts[TxtLogin];
        break;
    case TFtpFailure::None:
    case TFtpFailure::NotConnected:
    case TFtpFailure::LocalFile:
    case TFtpFailure::Busy:
    case TFtpFailure::Cancelled:
    case TFtpFailure::Other:
        text = m_texts[TxtError];
        break;
    }
    const QString detail = sentence(failureDetail(Outcome));
    if (!detail.isEmpty())
        text += CRLF + CRLF + detail;
    return text;
}

TResult TfrmUpload::enterDirectory()
{
    if (Server.Directory.isEmpty())
        return TResult::Success();
    if (!Server.FlatDir) {
        // A directory that exists already is no failure; a lost connection is.
        const TResult made = ftp.MakeDir(Server.Directory);
        if (!ftp.Connected())
            return made;
    }
    if (Cancelled)
        return TResult::Failure(m_texts[TxtCancelled]);
    return ftp.ChangeDir(Server.Directory);
}

bool TfrmUpload::ConnectToServer(const tWWWServerType &Server)
{
    ShowStatus(m_texts[TxtConnecting] + Server.Address);
    ftp.SetHostAddress(Server.Address);
    ftp.SetUserName(Server.UserName);
    ftp.SetPassword(Server.Password);
    // A server that logged in by TLS here before is not spoken to in the clear.
    ftp.SetRequireTls(sameAddress(Server.TlsAddress, Server.Address));

    const TResult connected = ftp.Connect();
    if (Cancelled)
        return false;
    if (!connected) {
        showMessage(connectFailureText(connected));
        return false;
    }
    if (ftp.SecureLogin() && !sameAddress(Server.TlsAddress, Server.Address)) {
        this->Server.TlsAddress = Server.Address.trimmed();
        if (const TResult kept = RememberTlsLogin(Server.Name, Server.Address.trimmed()); !kept)
            qWarning("upload: %s", qPrintable(kept.Problem()));
    }
    ShowStatus(m_texts[TxtConnecting] + Server.Address);

    const TResult entered = enterDirectory();
    if (Cancelled)
        return false;
    if (!entered && ftp.Failure() == TFtpFailure::Stalled) {
        showMessage(connectFailureText(entered));
        return false;
    }
    if (!entered) {
        QString text = m_texts[TxtNoDir1] + CRLF + m_texts[TxtNoDir2];
        const QString detail = sentence(failureDetail(entered));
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

    // The name the page refers to, as it spells it: servers tell letter cases apart.
    QString remote = rel;
    if (FlatDir)
        remote = withoutFolders(remote, true);
    if (remote.isEmpty() || remote.endsWith(QLatin1Char('/')))
        return refused;
    return TUploadFile{local, remote, Record.Name};
}

bool TfrmUpload::IsSendable(const QString &LocalFile)
{
    const QFileInfo info(LocalFile);
    return !info.exists() || info.isFile();
}

QString TfrmUpload::FlattenPage(const QString &Page, const std::vector<TUploadFile> &Files)
{
    // The first file of each name among Files[0, indexed): filled as far as a search needs,
    // while the names just compared are still in the caches.
    TNameIndex names;
    names.reserve(qsizetype(Files.size()));
    size_t indexed = 0;
    auto nameAt = [&](qsizetype I) -> const QString & { return Files[size_t(I)].Name; };
    auto indexUpTo = [&](size_t End) {
        for (; indexed < End; ++indexed)
            if (names.find(Files[indexed].Name, nameAt) < 0)
                names.insert(Files[indexed].Name, qsizetype(indexed));
    };
    QString out;
    out.reserve(Page.size());
    qsizetype last = 0;
    QString built;
    // The files come in the order the page first names them: the first not named yet is
    // tried before the index.
    size_t next = 0;
    ForEachPageReference(Page, [&](const TPageReference &r) {
        const QStringView name = PageReferenceName(r.Value, built);
        qsizetype at = -1;
        if (next < Files.size() && Files[next].Name == name) {
            at = qsizetype(next++);
        } else {
            indexUpTo(next);  // the first of the name before next, if any
            at = names.find(name, nameAt);
            if (at < 0 && indexed < Files.size()) {
                indexUpTo(Files.size());
                at = names.find(name, nameAt);
            }
        }
        if (at < 0)
            return;
        // The name it was sent under; the new value must end where the old one did.
        const QString &flat = Files[size_t(at)].RemoteFile;
        if (flat == r.Value)
            return;
        if (r.Quote.isNull() ? flat.contains(QLatin1Char('>')) || hasBlank(flat)
                             : flat.contains(r.Quote))
            return;
        out += QStringView(Page).mid(last, r.Start - last);
        out += flat;
        last = r.Start + r.Length;
    });
    out += QStringView(Page).mid(last);
    return out;
}

bool TfrmUpload::UploadPageFiles()
{
    ui.pbProgress->setValue(0);
    ui.pbProgress->setMaximum(int(ResourceList.size()) + 1);
    ShowStatus(m_texts[TxtUploading]);

    const QString pageName = NameOnly(StripExtension(DocumentFileName)) + QStringLiteral(".html");
    const QString remotePage = ReplaceAll(pageName, QStringLiteral(" "), QString());
    QString localPage = NativePath(JoinPath(HtmlDir, pageName));

    // Each file checked before anything is sent; what may not be sent is listed at the end.
    std::vector<TUploadFile> files;
    QStringList leftOut;
    QStringList failed;
    std::vector<int> planned(ResourceList.size(), -1);
    for (size_t i = 0; i < ResourceList.size(); ++i) {
        auto plan = PlanResource(*ResourceList[i], HtmlDir, Server.FlatDir);
        if (!plan) {
            leftOut << ResourceList[i]->Name;
        } else if (!IsSendable(plan.Value().LocalFile)) {
            // Reading a pipe or a device could wait for ever; a folder is no picture.
            failed << failedEntry(ResourceList[i]->Name, LoadStr(StrId::UploadNotAFile));
        } else {
            planned[i] = int(files.size());
            files.push_back(std::move(plan).Value());
        }
    }

    bool result = true;
    if (!Server.FlatDir) {
        // Folders that exist already are no failure.
        (void)ftp.MakeDir(QStringLiteral("graphics"));
        if (!Cancelled)
            (void)ftp.MakeDir(QStringLiteral("backgrnd"));
        // Folders the page spells otherwise ("Graphics/Sun.JPG") or names besides these.
        for (const QString &dir : foldersToMake(files))
            if (!Cancelled)
                (void)ftp.MakeDir(dir);
    } else {
        giveClashingFilesOwnNames(files, remotePage);
        const QString copy = StripExtension(localPage) + QStringLiteral(".nodir.html");
        QFile page(localPage);
        QString problem;
        if (!page.open(QIODevice::ReadOnly)) {
            problem = FileProblemText(StrId::UploadCannotRead, localPage, page.errorString());
        } else {
            const QString text = FlattenPage(DecodePage(page.readAll()), files);
            if (const TResult written = WriteFileAtomic(copy, EncodePage(text)); !written)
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

    // Once a lost connection could not be opened again: why the files after it are not sent.
    QString lostFor;
    if (result) {
        ui.pbProgress->setValue(ui.pbProgress->value() + 1);
        ftp.LocalFile = localPage;
        ftp.RemoteFile = remotePage;
        SetTransferMode(extensionOf(ftp.LocalFile));
        const TResult sent = ftp.SendFile();
        if (Cancelled)
            return false;
        if (!sent) {
            result = false;
            QString text = m_texts[TxtError];
            const QString detail = sentence(failureDetail(sent));
            if (!detail.isEmpty())
                text += CRLF + CRLF + detail;
            showMessage(text);
        } else {
            for (size_t i = 0; i < ResourceList.size(); ++i) {
                ui.pbProgress->setValue(ui.pbProgress->value() + 1);
                if (planned[i] < 0)
                    continue;
                const TUploadFile &f = files[planned[i]];
                if (!lostFor.isEmpty()) {
                    failed << failedEntry(f.Name, lostFor);
                    continue;
                }
                ftp.LocalFile = f.LocalFile;
                ftp.RemoteFile = f.RemoteFile;
                SetTransferMode(extensionOf(ftp.LocalFile));
                const TResult sentFile = ftp.SendFile();
                if (Cancelled)
                    return false;
                if (!sentFile) {
                    failed << failedEntry(f.Name, failureDetail(sentFile, true));
                    // A lost connection is opened again for the files after this one; where
                    // that does not end inside the Directory, nothing more is sent.
                    if (!ftp.Connected()) {
                        const TResult back = reconnect();
                        if (Cancelled)
                            return false;
                        if (!back)
                            lostFor = back.Problem();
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

TResult TfrmUpload::reconnect()
{
    ShowStatus(m_texts[TxtConnecting] + Server.Address);
    TResult back = ftp.Connect();
    if (back && !Cancelled)
        back = enterDirectory();
    if (Cancelled)
        return back;
    ShowStatus(m_texts[TxtUploading]);
    if (back)
        return back;
    QString detail = failureDetail(back, true);
    if (detail.isEmpty())
        detail = LoadStr(StrId::UploadConnectionLost);
    // Not left open in another folder, where the files would land.
    if (ftp.Connected())
        ftp.Disconnect();
    return TResult::Failure(detail);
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
