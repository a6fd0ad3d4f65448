// The Choose screen's page list: templates and saved pages with their thumbnails, opening,
// deleting and renaming them, and File > Make Template.

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QAbstractButton>
#include <QSignalBlocker>

#include "Dialogs.h"
#include "Guards.h"
#include "EventHook.h"
#include "Main.h"
#include "TavFile.h"
#include "Velmora.h"
#include "dlgOpen.h"
#include "uUtils.h"

namespace {

constexpr int StrNameTaken = 5083;
constexpr int StrDeleteFailed = 7105;
constexpr int StrRenameFailed = 7106;

constexpr int PathRole = Qt::UserRole;        // SubItems[0]: the file's full path
// The number is the row of the sources table in GetTemplates; lvTemplatesDblClick opens a page as
// saved only when it is 1.
constexpr int ImageIndexRole = Qt::UserRole + 1;  // 0 template, 1 saved page

// Compares absolute paths as text, so the files need not exist: Rename1Click can still match the
// old path after the file has moved. Letter case counts and links are not resolved.
bool SamePath(const QString &A, const QString &B)
{
    // An untitled page has an empty DocumentFileName and must match no file, nor another empty
    // path.
    if (A.isEmpty() || B.isEmpty())
        return false;
    return QFileInfo(NativePath(A)).absoluteFilePath()
           == QFileInfo(NativePath(B)).absoluteFilePath();
}

}  // namespace

// Meant to run once, after uiChoose is filled: a second call would connect each signal again, and
// one click would then run its handler twice.
void TfrmMain::SetupChooser()
{
    QListWidget *list = uiChoose.lvTemplates;
    // The list's right-button releases go to the chooser.
    new TEventHook(list->viewport(), [this](QEvent *Event) {
        if (Event->type() != QEvent::MouseButtonRelease)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(Event);
        if (mouse->button() != Qt::RightButton)
            return false;
        // The hook sits on the viewport, so the position is already in the coordinates that itemAt
        // expects.
        lvTemplatesMouseUp(mouse->button(), mouse->position().toPoint());
        return true;
    });
    connect(list, &QListWidget::itemClicked, this, [this] { lvTemplatesClick(); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { lvTemplatesDblClick(); });
    connect(uiChoose.Delete1, &QAction::triggered, this, &TfrmMain::Delete1Click);
    connect(uiChoose.Rename1, &QAction::triggered, this, &TfrmMain::Rename1Click);
    connect(uiChoose.WhatsThis1, &QAction::triggered, this, &TfrmMain::WhatsThis1Click);
    connect(ui.menFileMake, &QAction::triggered, this, &TfrmMain::menFileMakeClick);
    connect(ui.mnuFileNew, &QAction::triggered, this, &TfrmMain::mnuFileNewClick);
    connect(ui.menFileOpen, &QAction::triggered, this, &TfrmMain::menFileOpenClick);
    connect(ui.menFileSave, &QAction::triggered, this, &TfrmMain::menFileSaveClick);
    connect(ui.menFileSaveAs, &QAction::triggered, this, &TfrmMain::menFileSaveAsClick);
}

// --- The list -------------------------------------------------------------------------------

void TfrmMain::GetTemplates()
{
    QListWidget *list = uiChoose.lvTemplates;
    list->clear();
    // clear() has deleted the items, so a remembered one would dangle; Delete1Click and
    // Rename1Click stop on null.
    PopupItem = nullptr;

    struct Source {
        const char *folder;
        const char *suffix;
        const char *icon;
    };
    // The order matters: the row index is stored in each item and later decides between opening a
    // page as itself and as a template.
    static constexpr Source sources[] = {{"template", "tkt", "Icon_Template"},
                                         {"save", "tkv", "Icon_Saved"}};
    for (int index = 0; index < 2; ++index) {
        const Source &source = sources[index];
        const QString folder = JoinPath(AppDir, QString::fromLatin1(source.folder));
        const QIcon icon(ResourcePixmap(QString::fromLatin1(source.icon)));
        // Files only, hidden ones too; the extension in any letter case; sorted by name.
        const QFileInfoList entries =
            QDir(NativePath(folder))
                .entryInfoList(QDir::Files | QDir::Hidden | QDir::System,
                               QDir::Name | QDir::IgnoreCase);
        // A folder that does not exist gives an empty list and adds nothing.
        for (const QFileInfo &entry : entries) {
            // suffix() is the part after the last dot, so the thumbnail "Trip.tkv.bmp" has the
            // suffix "bmp" and stays out of the list.
            if (entry.suffix().compare(QLatin1String(source.suffix), Qt::CaseInsensitive) != 0)
                continue;
            // Given the list as parent, the item is appended to it and owned by it.
            auto *item = new QListWidgetItem(icon, StripExtension(entry.fileName()), list);
            item->setData(PathRole, JoinPath(folder, entry.fileName()));
            item->setData(ImageIndexRole, index);
            // Captions stay read-only; Rename1Click allows editing for the length of one rename.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
    }
    if (list->count() > 0)
        list->scrollToItem(list->item(0));
    // The list starts with nothing chosen, so a page is previewed or opened only after the user
    // picks one.
    list->setCurrentItem(nullptr);
    list->clearSelection();
}

void TfrmMain::lvTemplatesClick()
{
    const QList<QListWidgetItem *> selected = uiChoose.lvTemplates->selectedItems();
    if (!selected.isEmpty())
        ShowPreview(selected.first()->data(PathRole).toString());
}

void TfrmMain::ShowPreview(const QString &FileName)
{
    if (QFileInfo(NativePath(FileName)).isFile())
        LoadDocumentThumbnail(FileName);
}

// Each check that fails returns before the screen is touched, so the picture shown before stays.
void TfrmMain::LoadDocumentThumbnail(const QString &FileName)
{
    if (!DocumentHeaderAccepted(FileName))
        return;
    // The suffix is added to the whole name: "Trip.tkv" has "Trip.tkv.bmp", and a template
    // "Trip.tkt" keeps a thumbnail of its own.
    const QString thumbFile = NativePath(FileName + QStringLiteral(".bmp"));
    if (!QFileInfo(thumbFile).isFile())
        return;
    QImage thumb;
    if (!thumb.load(thumbFile, "bmp"))
        return;
    uiChoose.imgPreView->setPixmap(QPixmap::fromImage(thumb));
    uiChoose.imgFrontTav->hide();
    uiChoose.imgPreView->show();
    uiChoose.lblChoosePreview->show();
}

void TfrmMain::lvTemplatesDblClick()
{
    const QList<QListWidgetItem *> selected = uiChoose.lvTemplates->selectedItems();
    if (selected.isEmpty())
        return;
    // Path and kind are copied out first: the save step in DoTemplate can refill the list, which
    // deletes this item.
    const QString file = selected.first()->data(PathRole).toString();
    const bool saved = selected.first()->data(ImageIndexRole).toInt() == 1;
    DoTemplate(file, saved);
}

void TfrmMain::lvTemplatesMouseUp(Qt::MouseButton Button, const QPoint &Pos)
{
    if (Button != Qt::RightButton)
        return;
    QListWidget *list = uiChoose.lvTemplates;
    // The menu acts on the page under the pointer, which becomes the selected one.
    QListWidgetItem *item = list->itemAt(Pos);
    if (!item) {
        // A click on empty space must not leave an earlier page as the target of Delete or Rename.
        PopupItem = nullptr;
        // ShowWhatsThis takes coordinates of the control itself, not of its viewport.
        const QPoint at = list->viewport()->mapTo(list, Pos);
        ShowWhatsThis(list, at.x(), at.y());
        return;
    }
    list->setCurrentItem(item);
    item->setSelected(true);
    // popup() returns at once, so the menu's handlers run later and find their page through this
    // member.
    PopupItem = item;
    uiChoose.popFiles->popup(list->viewport()->mapToGlobal(Pos));
}

// --- Opening ----------------------------------------------------------------------------------

void TfrmMain::DoTemplate(const QString &FileName, bool Saved)
{
    FlagGuard noFocus(NoFocus);
    FlagGuard loading(LoadingBlock);
    // Asked before anything changes: on Cancel, or a save that did not succeed, the open page
    // stays as it is.
    if (!SaveBeforeReplace())
        return;

    SelectNoStyle();
    if (Saved)
        OpenDocument(FileName);
    else
        LoadTemplate(FileName);
    // Hand edits of the memo belonged to the page that is gone.
    HtmlEditedByHand = false;
    // A file that could not be read may leave no blocks, and then there is no first one to select.
    if (!ChunkList.empty()) {
        SelectChunk(0);
        HighLightBlock(0);
    }
    // Cleared ahead of its guard because the switch to the Build screen may move the focus.
    // LoadingBlock stays set during the switch.
    NoFocus = false;
    if (!OpeningFromList)
        ShowRedPill(1);
}

bool TfrmMain::LoadTemplate(const QString &FileName)
{
    // The page is emptied before the file is looked for, so a missing template leaves a blank
    // untitled page. With no document name set, a later Save asks for one instead of writing over
    // the template.
    ClearToUntitled();
    if (!QFileInfo(NativePath(FileName)).isFile())
        return false;
    return ReadDocument(FileName);
}

// --- Delete and Rename --------------------------------------------------------------------------

void TfrmMain::Delete1Click()
{
    QListWidgetItem *item = PopupItem;
    if (!item)
        return;
    // The path is copied before the question is shown, and the item is not used after it.
    const QString path = item->data(PathRole).toString();
    const QString question = DeleteConfirmText + QStringLiteral(" \"")
                             + StripExtension(NameOnly(path)) + QStringLiteral("\"?");
    if (Dialogs::MessageDlg(question, Dialogs::MsgKind::Warning,
                            QMessageBox::Yes | QMessageBox::No, this)
        != QMessageBox::Yes)
        return;

    const QString native = NativePath(path);
    const bool wasOpen = SamePath(path, DocumentFileName);
    QFile page(native);
    // A file that is already gone is no error: its thumbnail is still removed and the list
    // refilled.
    if (page.exists() && !page.remove()) {
        // The page stays, and so does its thumbnail.
        Dialogs::MessageDlg(FileProblemText(StrDeleteFailed, native, page.errorString()),
                            Dialogs::MsgKind::Error, QMessageBox::Ok, this);
        GetTemplates();
        return;
    }
    if (QFileInfo::exists(native + QStringLiteral(".bmp")))
        QFile::remove(native + QStringLiteral(".bmp"));
    if (wasOpen && !QFileInfo::exists(native)) {
        // The open page has no file any more: it must be saved under a name again.
        DocumentFileName.clear();
        SetCaption();
        // AskForSave answers No by itself for an unmodified page; marking it modified makes the
        // next New or Open offer to save what now exists only in memory.
        Modified = true;
    }
    GetTemplates();
}

void TfrmMain::Rename1Click()
{
    QListWidget *list = uiChoose.lvTemplates;
    // The wait below runs a nested event loop in which the list itself could be destroyed.
    QPointer<QListWidget> guard(list);
    QListWidgetItem *item = PopupItem;
    if (!item)
        return;
    const QString oldName = item->text();
    const QString oldPath = item->data(PathRole).toString();
    const QString fileName = NameOnly(oldPath);
    // The list hides the extension, so it is kept aside and put back later. In "My.Page.tkv" the
    // last dot is at 7, which gives ".tkv"; a rename cannot change the kind of page.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);

    // In-place editing of the caption; the wait ends when the editor closes either way, or
    // when the list is emptied or refilled meanwhile (a save from the menu bar does that),
    // which takes the item away and renames nothing.
    {
        FlagGuard waiting(RenameWaiting);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        QEventLoop wait;
        bool itemGone = false;
        const auto goneNow = [&wait, &itemGone] {
            itemGone = true;
            wait.quit();
        };
        QAbstractItemModel *model = list->model();
        // Connected before the editor opens, so that no close or refill is missed.
        const QMetaObject::Connection connections[] = {
            connect(list->itemDelegate(), &QAbstractItemDelegate::closeEditor, &wait,
                    [&wait] { wait.quit(); }),
            connect(model, &QAbstractItemModel::modelAboutToBeReset, &wait, goneNow),
            connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, &wait, goneNow),
        };
        list->editItem(item);
        // Without an open editor no closeEditor signal would come and the wait would not end.
        if (list->indexWidget(model->index(list->row(item), 0)))
            wait.exec();
        for (const auto &connection : connections)
            disconnect(connection);
        // The item may be deleted by now, so nothing of it may be touched, not even its flags.
        if (!guard || itemGone)
            return;
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }

    QString newName = item->text();
    bool onlyBlanks = true;
    for (const QChar c : newName) {
        // Everything up to the space counts as blank, tabs and control characters included. An
        // empty name skips the loop and counts as blank too.
        if (c > QLatin1Char(' ')) {
            onlyBlanks = false;
            break;
        }
    }
    if (onlyBlanks)
        newName = oldName;
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    // A slash in the name would point into another folder, as "a/b" would. One such character
    // rejects the whole name.
    for (const QChar c : newName) {
        if (forbidden.contains(c)) {
            Dialogs::MessageDlg(LoadStr(5082), Dialogs::MsgKind::Warning, QMessageBox::Ok, this);
            newName = oldName;
            break;
        }
    }
    // Both fallbacks above end here too. The editor has already written its text into the item, so
    // the old caption is put back.
    if (newName == oldName) {
        item->setText(oldName);
        return;
    }

    // The folder keeps its closing separator: "/x/save/Old.tkv" has 15 characters, less 7 for the
    // name leaves "/x/save/", and "New" becomes "/x/save/New.tkv".
    const QString folder = oldPath.left(oldPath.size() - fileName.size());
    const QString newPath = folder + newName + extension;
    const QString oldNative = NativePath(oldPath);
    const QString newNative = NativePath(newPath);
    // On this system a rename would silently replace a page of that name.
    if (QFileInfo::exists(newNative) && !SamePath(oldPath, newPath)) {
        Dialogs::MessageDlg(LoadStr(StrNameTaken), Dialogs::MsgKind::Warning, QMessageBox::Ok,
                            this);
        item->setText(oldName);
        return;
    }
    bool moved = false;
    // When the file has vanished, moved stays false, no message appears and the refill at the end
    // drops the entry.
    if (QFile page(oldNative); page.exists()) {
        moved = page.rename(newNative);
        if (!moved) {
            Dialogs::MessageDlg(FileProblemText(StrRenameFailed, oldNative, page.errorString()),
                                Dialogs::MsgKind::Error, QMessageBox::Ok, this);
            item->setText(oldName);
            return;
        }
    }
    // The thumbnail follows only a page that has moved.
    if (moved && QFileInfo::exists(oldNative + QStringLiteral(".bmp"))) {
        // A thumbnail left over under the new name has to go first, since QFile::rename does not
        // overwrite.
        QFile::remove(newNative + QStringLiteral(".bmp"));
        QFile::rename(oldNative + QStringLiteral(".bmp"), newNative + QStringLiteral(".bmp"));
    }
    // The open page follows its file, so the next Save writes to the new name. Modified is left
    // alone because the content is the same.
    if (moved && SamePath(oldPath, DocumentFileName)) {
        DocumentFileName = newPath;
        SetCaption();
    }
    // The refill gives the item its new path and its place in the sorting.
    GetTemplates();
}

// --- Make Template ------------------------------------------------------------------------------

void TfrmMain::menFileMakeClick()
{
    Dialogs::FileRequest dlgSave;
    dlgSave.mode = Dialogs::FileRequest::Save;
    dlgSave.folder = NativePath(JoinPath(AppDir, QStringLiteral("template")));
    dlgSave.filter = TfrmOpenDlg::TemplatesFilter();
    dlgSave.selectedFilter = dlgSave.filter;
    // A name typed without an extension gets this one; GetTemplates lists only such files from the
    // template folder.
    dlgSave.defaultSuffix = QStringLiteral("tkt");
    const QString file = Dialogs::FileDialog(dlgSave, this);
    if (!file.isEmpty())
        SaveBuilder(file);
    // Runs after a cancelled dialog as well.
    GetTemplates();
}
