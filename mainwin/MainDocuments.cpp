// Document commands: New, Open, Save, Save As, the save question, the save step before the
// Send screen and the page's HTML file.

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QSignalBlocker>

#include "platform/Dialogs.h"
#include "engine/StringIds.h"
#include "engine/Guards.h"
#include "mainwin/Main.h"
#include "mainwin/ChooseScreen.h"
#include "mainwin/ColumnScreen.h"
#include "mainwin/PreviewScreen.h"
#include "mainwin/SendScreen.h"
#include "ui_Main.h"
#include "engine/PageFiles.h"
#include "engine/SafeWrite.h"
#include "mainwin/SaveInfo.h"
#include "engine/TavFile.h"
#include "engine/TextCodec.h"
#include "engine/VelmoraHtml.h"
#include "engine/Velmora.h"
#include "mainwin/dlgOpen.h"
#include "engine/uUtils.h"

// --- Caption and the save question -------------------------------------------------------------

void TfrmMain::SetCaption()
{
    const QString name =
        DocumentFileName.isEmpty() ? LoadStr(StrId::Untitled) : NameOnly(DocumentFileName);
    setWindowTitle(QGuiApplication::applicationDisplayName() + QStringLiteral(" - ") + name);
}

QMessageBox::StandardButton TfrmMain::AskForSave()
{
    if (!Modified)
        return QMessageBox::No;
    return Dialogs::MessageDlg(LoadStr(StrId::SaveChangesQuestion), Dialogs::MsgKind::Confirmation,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
}

bool TfrmMain::SaveBeforeReplace()
{
    switch (AskForSave()) {
    case QMessageBox::Cancel:
        return false;
    case QMessageBox::Yes:
        // A cancelled or failed Save As stops the command as Cancel does: nothing is lost.
        return FileSaveAs();
    default:
        return true;
    }
}

// --- New and Open ------------------------------------------------------------------------------

void TfrmMain::mnuFileNewClick()
{
    if (!SaveBeforeReplace())
        return;
    FileNew();
}

void TfrmMain::ClearToUntitled()
{
    {
        // Set without running the box's handler: the screen switch rebuilds the memo.
        const QSignalBlocker quiet(Send->ui.chkLogo);
        Send->ui.chkLogo->setChecked(true);
    }
    ClearPage();
    DocumentFileName.clear();
    SetCaption();
    Modified = false;
}

void TfrmMain::FileNew()
{
    {
        FlagGuard loading(LoadingBlock);
        ClearToUntitled();
        Preview->SelectNoStyle();
        // Hand edits of the memo belonged to the page that is gone.
        HtmlEditedByHand = false;
        // Still loading: the switch must not open the page selected in the Choose list in
        // place of the new one.
        ShowRedPill(TScreen::Build);
    }
    ShowBlankPanel();
}

void TfrmMain::menFileOpenClick()
{
    TfrmOpenDlg dlg(this);
    dlg.resize(0, 0);
    dlg.move(-100, -100);
    Dialogs::ExecModal(&dlg);
    if (dlg.Chosen == 1)
        DoTemplate(dlg.FileName, dlg.FilterIndex == 1);
}

bool TfrmMain::OpenDocument(const QString &FileName, bool *Replaced)
{
    if (!ReadDocument(FileName, Replaced))
        return false;  // a page read only in part must not overwrite its file later
    DocumentFileName = FileName;
    SetCaption();
    return true;
}

bool TfrmMain::ReadDocument(const QString &FileName, bool *Replaced)
{
    if (Replaced)
        *Replaced = false;
    // A file that is not there leaves the page as it was, without a word.
    if (!QFileInfo(NativePath(FileName)).isFile())
        return false;
    // The file is read first: one that is refused leaves the page as it was.
    TDocumentContent content = ReadDocumentFile(FileName);
    if (content.status == TDocumentContent::NotAccepted
        || content.status == TDocumentContent::Damaged) {
        Dialogs::MessageDlg(FileProblemText(StrId::OpenRejected, FileName, content.problem),
                            Dialogs::MsgKind::Error, QMessageBox::Ok, this);
        return false;
    }

    Preview->SelectNoStyle();
    ClearToUntitled();
    ApplyDocumentContent(content);
    if (Replaced)
        *Replaced = true;
    if (content.status == TDocumentContent::Partial) {
        Dialogs::MessageDlg(FileProblemText(StrId::OpenPartial, FileName, content.problem),
                            Dialogs::MsgKind::Warning, QMessageBox::Ok, this);
        return false;
    }
    return true;
}

void TfrmMain::OpenStartDocument(const QString &FileName)
{
    if (FileName.endsWith(QStringLiteral(".tkt"), Qt::CaseInsensitive))
        LoadTemplate(FileName);
    else
        OpenDocument(FileName);
}

// --- Save --------------------------------------------------------------------------------------

QString TfrmMain::DefaultSaveFolder() const { return JoinPath(AppDir, QStringLiteral("save")); }

QString TfrmMain::AskDocumentFile(const QString &InitialFolder, const QString &FileName)
{
    Dialogs::FileRequest dlgSave;
    dlgSave.mode = Dialogs::FileRequest::Save;
    dlgSave.folder = NativePath(InitialFolder);
    if (!FileName.isEmpty()) {
        // A name whose folder exists presets the dialog with that very file, folder and all,
        // so that saving it writes the file that was opened.
        const QString folder = FolderOf(FileName);
        if (!folder.isEmpty() && QFileInfo(NativePath(folder)).isDir())
            dlgSave.folder = NativePath(FileName);
        else
            dlgSave.folder += QLatin1Char('/') + NameOnly(FileName);
    }
    dlgSave.filter = TfrmOpenDlg::DocumentsFilter();
    dlgSave.selectedFilter = dlgSave.filter;
    dlgSave.defaultSuffix = QStringLiteral("tkv");
    const QString file = Dialogs::FileDialog(dlgSave, this);
    return file.isEmpty() || PageNameTooLong(file) ? QString() : file;
}

bool TfrmMain::PageNameTooLong(const QString &FileName)
{
    // The open page's own file keeps its name, which it already has on disk.
    const bool ownFile = !DocumentFileName.isEmpty()
        && QFileInfo(NativePath(FileName)) == QFileInfo(NativePath(DocumentFileName))
        && QFileInfo(NativePath(FileName)).isFile();
    if (ownFile || PageNameFits(FileName))
        return false;
    Dialogs::MessageDlg(LoadStr(StrId::PageNameTooLong), Dialogs::MsgKind::Warning, QMessageBox::Ok,
                        this);
    return true;
}

namespace {
// The folder of the open document when it exists, else the save folder.
QString SaveDialogFolder(const QString &Document, const QString &Fallback)
{
    const QString folder = FolderOf(Document);
    if (!folder.isEmpty() && QFileInfo(NativePath(folder)).isDir())
        return folder;
    return Fallback;
}

void ShowSaveInfo(QWidget *Parent)
{
    if (!TfrmSaveInfo::Wanted())
        return;
    TfrmSaveInfo form(Parent);
    Dialogs::ExecModal(&form);
}
}  // namespace

void TfrmMain::menFileSaveClick()
{
    if (!DocumentFileName.isEmpty() && QFileInfo(NativePath(DocumentFileName)).isFile()) {
        SaveBuilder(DocumentFileName);
        return;
    }
    ShowSaveInfo(this);
    const QString file =
        AskDocumentFile(SaveDialogFolder(DocumentFileName, DefaultSaveFolder()), QString());
    if (!file.isEmpty())
        SaveBuilder(file);
}

void TfrmMain::menFileSaveAsClick()
{
    FileSaveAs();
    Choose->GetTemplates();
}

// True when the document was saved; PageWritten tells whether its page file was too.
bool TfrmMain::FileSaveAs(bool *PageWritten)
{
    ShowSaveInfo(this);
    const QString file =
        AskDocumentFile(SaveDialogFolder(DocumentFileName, DefaultSaveFolder()), DocumentFileName);
    if (file.isEmpty() || !SaveBuilder(file))
        return false;
    const bool page = WritePageFile();
    if (PageWritten)
        *PageWritten = page;
    Send->RefreshUploadList();
    return true;
}

bool TfrmMain::SaveChanges()
{
    const QString file = AskDocumentFile(DefaultSaveFolder(), DocumentFileName);
    if (file.isEmpty())
        return false;
    return SaveBuilder(file);
}

bool TfrmMain::SaveDocument()
{
    if (DocumentFileName.isEmpty()) {
        Dialogs::MessageDlg(LoadStr(StrId::SaveBeforeSend), Dialogs::MsgKind::Warning,
                            QMessageBox::Ok, this);
        // FileSaveAs writes the page file; the page is sent only when both were written.
        bool page = false;
        return FileSaveAs(&page) && page;
    }
    if (Modified) {
        if (Dialogs::MessageDlg(LoadStr(StrId::SaveChangesBeforeSend), Dialogs::MsgKind::Warning,
                                QMessageBox::Ok | QMessageBox::Cancel, this)
            == QMessageBox::Cancel)
            return false;
        if (!SaveChanges())
            return false;
    }
    // The page that is sent must be the page as it is now.
    return WritePageFile();
}

bool TfrmMain::SaveBuilder(const QString &FileName)
{
    const TResult written = SaveDocumentFile(FileName);
    // Making the thumbnail empties the page list, also when the document then fails; the
    // Choose screen must not stay blank.
    if (CurrentState == TScreen::Choose)
        Choose->GetTemplates();
    if (!written) {
        Dialogs::MessageDlg(FileProblemText(StrId::SaveFailed, FileName, written.Problem()),
                            Dialogs::MsgKind::Error, QMessageBox::Ok, this);
        return false;
    }
    Modified = false;
    DocumentFileName = FileName;
    SetCaption();
    if (CurrentState == TScreen::Send)
        Send->RefreshUploadList();
    return true;
}

// --- The page's HTML file -------------------------------------------------------------------

QString TfrmMain::PageFileName(const QString &DocumentFile)
{
    if (DocumentFile.isEmpty())
        return QString();
    return JoinPath(HtmlDir, StripExtension(NameOnly(DocumentFile)) + QStringLiteral(".html"));
}

namespace {
TResult WriteHtmlText(const QString &FileName, QString Text)
{
    // The memo separates its lines by LF; the file has CR LF, as the page was generated.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(QLatin1Char('\n'), CRLF);
    return WriteFileAtomic(FileName, EncodePage(Text));
}
}  // namespace

TResult TfrmMain::SaveFromHTML(const QString &FileName)
{
    return WriteHtmlText(FileName, Preview->MemoText());
}

QString TfrmMain::CurrentPageHTML()
{
    // On the Preview, Send and Done screens the memo is the page, with the Style's body
    // tag, the title, the logo and any accepted hand edits.
    if (CurrentState >= TScreen::Preview) {
        if (QString memo = Preview->MemoText(); !memo.isEmpty())
            return memo;
    }
    // Elsewhere the memo may hold an older page: the blocks are what the page is now, with
    // the body tag the preview would give them.
    return Preview->WithSelectedBodyTag(GeneratePageHTML());
}

bool TfrmMain::WritePageFile()
{
    const QString file = PageFileName(DocumentFileName);
    if (file.isEmpty())
        return false;
    const TResult written = WriteHtmlText(file, CurrentPageHTML());
    if (written)
        return true;
    ReportPageFileFailed(file, written.Problem());
    return false;
}

void TfrmMain::ReportPageFileFailed(const QString &FileName, const QString &Error)
{
    Dialogs::MessageDlg(FileProblemText(StrId::PageFileFailed, FileName, Error),
                        Dialogs::MsgKind::Error, QMessageBox::Ok, this);
}

// --- Opening ----------------------------------------------------------------------------------

void TfrmMain::DoTemplate(const QString &FileName, bool Saved)
{
    HeldFlag noFocus(NoFocus);
    noFocus.Hold();
    FlagGuard loading(LoadingBlock);
    if (!SaveBeforeReplace())
        return;

    // A file that is refused leaves the page as it was.
    bool replaced = false;
    if (Saved)
        OpenDocument(FileName, &replaced);
    else
        LoadTemplate(FileName, &replaced);
    if (replaced) {
        // Hand edits of the memo belonged to the page that is gone.
        HtmlEditedByHand = false;
        if (!ChunkList.empty()) {
            SelectChunk(0);
            Column->HighLightBlock(0);
        }
    }
    noFocus.Release();  // the switch to Build may move the focus
    if (!OpeningFromList)
        ShowRedPill(TScreen::Build);
}

bool TfrmMain::LoadTemplate(const QString &FileName, bool *Replaced)
{
    return ReadDocument(FileName, Replaced);
}
