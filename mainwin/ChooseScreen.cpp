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

#include "platform/Dialogs.h"
#include "engine/StringIds.h"
#include "engine/Guards.h"
#include "mainwin/EventHook.h"
#include "mainwin/ChooseScreen.h"
#include "mainwin/Main.h"
#include "ui_Main.h"
#include "engine/PageFiles.h"
#include "engine/TavFile.h"
#include "engine/Velmora.h"
#include "mainwin/dlgOpen.h"
#include "engine/uUtils.h"

namespace {

// Holds the program form of the path with its extension. The caption lacks the extension, so the
// handlers take the file from here and not from the text.
constexpr int PathRole = Qt::UserRole;            // SubItems[0]: the file's full path
constexpr int ImageIndexRole = Qt::UserRole + 1;  // 0 template, 1 saved page

bool SamePath(const QString &A, const QString &B)
{
    // A page that has no file yet has an empty name; it must not count as the same file as
    // anything, not even another empty name.
    if (A.isEmpty() || B.isEmpty())
        return false;
    return QFileInfo(NativePath(A)).absoluteFilePath()
        == QFileInfo(NativePath(B)).absoluteFilePath();
}

}  // namespace

TChooseScreen::TChooseScreen(TfrmMain *Main) : QObject(Main), Main(Main)
{
    // The widgets are built into the main window's panel, and SetupChooser connects them, so
    // setupUi has to run first.
    ui.setupUi(Main->ui.pnlChoose);
    SetupChooser();
}

void TChooseScreen::SetupChooser()
{
    QListWidget *list = ui.lvTemplates;
    // The list's right-button releases go to the chooser.
    new TEventHook(list->viewport(), [this](QEvent *Event) {
        if (Event->type() != QEvent::MouseButtonRelease)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(Event);
        if (mouse->button() != Qt::RightButton)
            return false;
        // Mouse events of an item view arrive at its viewport, so the position is already in the
        // coordinates that itemAt() takes.
        lvTemplatesMouseUp(mouse->button(), mouse->position().toPoint());
        return true;
    });
    // A double click raises a click first, so the preview is tried before the page is opened.
    connect(list, &QListWidget::itemClicked, this, [this] { lvTemplatesClick(); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { lvTemplatesDblClick(); });
    connect(ui.Delete1, &QAction::triggered, this, &TChooseScreen::Delete1Click);
    connect(ui.Rename1, &QAction::triggered, this, &TChooseScreen::Rename1Click);
    connect(ui.WhatsThis1, &QAction::triggered, Main, &TfrmMain::WhatsThis1Click);
    connect(Main->ui.menFileMake, &QAction::triggered, this, &TChooseScreen::menFileMakeClick);
}

// --- The list -------------------------------------------------------------------------------

void TChooseScreen::GetTemplates()
{
    QListWidget *list = ui.lvTemplates;
    // Deletes all items, which is why the raw pointer PopupItem is reset right after. The model
    // reset also ends a rename that is waiting in Rename1Click.
    list->clear();
    PopupItem = nullptr;

    struct Source {
        const char *folder;
        const char *suffix;
        const char *icon;
    };
    // The position in this array is stored with each item as ImageIndexRole, and
    // lvTemplatesDblClick reads 1 as a saved page. The order is therefore part of the meaning,
    // besides putting templates first in the list.
    static constexpr Source sources[] = {{"template", "tkt", "Icon_Template"},
                                         {"save", "tkv", "Icon_Saved"}};
    for (int index = 0; index < 2; ++index) {
        const Source &source = sources[index];
        const QString folder = JoinPath(AppDir, QString::fromLatin1(source.folder));
        const QIcon icon(ResourcePixmap(QString::fromLatin1(source.icon)));
        // Files only, hidden ones too; the extension in any letter case; sorted by name.
        const QFileInfoList entries = QDir(NativePath(folder))
                                          .entryInfoList(QDir::Files | QDir::Hidden | QDir::System,
                                                         QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &entry : entries) {
            // suffix() is the part after the last dot, so a thumbnail such as sun.tkv.bmp, which
            // lies beside its page, stays out of the list.
            if (entry.suffix().compare(QLatin1String(source.suffix), Qt::CaseInsensitive) != 0)
                continue;
            // Giving the list as parent appends the item and hands over its ownership.
            auto *item = new QListWidgetItem(icon, StripExtension(entry.fileName()), list);
            item->setData(PathRole, JoinPath(folder, entry.fileName()));
            item->setData(ImageIndexRole, index);
            // Keeps a double click from opening the name editor; Rename1Click sets the flag back
            // for the length of one edit.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
    }
    // Columns as wide as the widest name, so that every name is shown whole; the scroll bar
    // reaches the columns past the list's width.
    QSize cell;
    for (int row = 0; row < list->count(); ++row)
        cell = cell.expandedTo(list->sizeHintForIndex(list->model()->index(row, 0)));
    // An empty size takes away the grid left from an earlier, filled list.
    list->setGridSize(list->count() > 0 ? cell : QSize());
    if (list->count() > 0)
        list->scrollToItem(list->item(0));
    // Starts without a selection, so the user has to pick a page before a preview or opening can
    // happen.
    list->setCurrentItem(nullptr);
    list->clearSelection();
}

void TChooseScreen::lvTemplatesClick()
{
    const QList<QListWidgetItem *> selected = ui.lvTemplates->selectedItems();
    if (!selected.isEmpty())
        ShowPreview(selected.first()->data(PathRole).toString());
}

void TChooseScreen::ShowPreview(const QString &FileName)
{
    // The file may have gone since the list was filled; the click then does nothing.
    if (QFileInfo(NativePath(FileName)).isFile())
        LoadDocumentThumbnail(FileName);
}

void TChooseScreen::LoadDocumentThumbnail(const QString &FileName)
{
    // Each early return leaves the preview area as it is, so an earlier picture can remain in
    // view.
    if (!DocumentHeaderAccepted(FileName))
        return;
    // The thumbnail's name is the full page name plus .bmp: sun.tkv has sun.tkv.bmp, and a
    // template sun.tkt keeps a separate one.
    const QString thumbFile = NativePath(FileName + QStringLiteral(".bmp"));
    if (!QFileInfo(thumbFile).isFile())
        return;
    QImage thumb;
    if (!thumb.load(thumbFile, "bmp"))
        return;
    ui.imgPreView->setPixmap(QPixmap::fromImage(thumb));
    ui.imgFrontTav->hide();
    ui.imgPreView->show();
    ui.lblChoosePreview->show();
}

void TChooseScreen::lvTemplatesDblClick()
{
    const QList<QListWidgetItem *> selected = ui.lvTemplates->selectedItems();
    if (selected.isEmpty())
        return;
    // Path and kind are copied out before DoTemplate runs, so the call does not depend on the item
    // staying in the list.
    const QString file = selected.first()->data(PathRole).toString();
    const bool saved = selected.first()->data(ImageIndexRole).toInt() == 1;
    Main->DoTemplate(file, saved);
}

void TChooseScreen::lvTemplatesMouseUp(Qt::MouseButton Button, const QPoint &Pos)
{
    if (Button != Qt::RightButton)
        return;
    QListWidget *list = ui.lvTemplates;
    // The menu acts on the page under the pointer, which becomes the selected one.
    QListWidgetItem *item = list->itemAt(Pos);
    // Right-clicking on empty space asks for help on the list instead. The position is converted
    // because ShowWhatsThis is given the list and not its viewport.
    if (!item) {
        PopupItem = nullptr;
        const QPoint at = list->viewport()->mapTo(list, Pos);
        Main->ShowWhatsThis(list, at.x(), at.y());
        return;
    }
    list->setCurrentItem(item);
    item->setSelected(true);
    // popup() returns at once and the menu actions fire later, so the item is remembered here for
    // Delete1Click and Rename1Click.
    PopupItem = item;
    ui.popFiles->popup(list->viewport()->mapToGlobal(Pos));
}

// --- Delete and Rename --------------------------------------------------------------------------

void TChooseScreen::Delete1Click()
{
    QListWidgetItem *item = PopupItem;
    if (!item)
        return;
    // The item is not used after the path is copied, so it does not matter if the list is refilled
    // while the question is open.
    const QString path = item->data(PathRole).toString();
    const QString question = Main->DeleteConfirmText + QStringLiteral(" \"")
        + StripExtension(NameOnly(path)) + QStringLiteral("\"?");
    if (Dialogs::MessageDlg(question, Dialogs::MsgKind::Warning, QMessageBox::Yes | QMessageBox::No,
                            Main)
        != QMessageBox::Yes)
        return;

    const QString native = NativePath(path);
    // Compared as absolute paths, since the open page's name may be written differently from the
    // list's.
    const bool wasOpen = SamePath(path, Main->DocumentFileName);
    if (const TResult deleted = DeletePageFile(path); !deleted) {
        // The page stays, and so does its thumbnail.
        Dialogs::MessageDlg(deleted.Problem(), Dialogs::MsgKind::Error, QMessageBox::Ok, Main);
        // Filled again after a failure too, so the list shows what the folder holds now.
        GetTemplates();
        return;
    }
    // A successful result alone is not enough: the open page loses its name just when the file is
    // really absent afterwards.
    if (wasOpen && !QFileInfo::exists(native)) {
        // The open page has no file any more: it must be saved under a name again.
        Main->DocumentFileName.clear();
        Main->SetCaption();
        Modified = true;
    }
    GetTemplates();
}

void TChooseScreen::Rename1Click()
{
    QListWidget *list = ui.lvTemplates;
    // The nested event loop below can run anything, including the destruction of the list, which
    // this pointer then reveals.
    QPointer<QListWidget> guard(list);
    QListWidgetItem *item = PopupItem;
    if (!item)
        return;
    // The old values are copied before the wait, because the item may be gone after it and its
    // text is what the editor changes.
    const QString oldName = item->text();
    const QString oldPath = item->data(PathRole).toString();
    const QString fileName = NameOnly(oldPath);
    // The extension is kept aside with its dot and put back later, as the editor shows the bare
    // name; sun.tkv gives ".tkv".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);

    // In-place editing of the caption; the wait ends when the editor closes either way, or
    // when the list is emptied or refilled meanwhile (a save from the menu bar does that),
    // which takes the item away and renames nothing.
    {
        FlagGuard waiting(Main->RenameWaiting);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        QEventLoop wait;
        bool itemGone = false;
        const auto goneNow = [&wait, &itemGone] {
            itemGone = true;
            wait.quit();
        };
        // Both signals come before the items are removed. itemGone records that case, since
        // quitting the loop alone looks the same as a closed editor.
        QAbstractItemModel *model = list->model();
        const QMetaObject::Connection connections[] = {
            connect(list->itemDelegate(), &QAbstractItemDelegate::closeEditor, &wait,
                    [&wait] { wait.quit(); }),
            connect(model, &QAbstractItemModel::modelAboutToBeReset, &wait, goneNow),
            connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, &wait, goneNow),
        };
        list->editItem(item);
        // Waits only when an editor really opened; without one, no closeEditor signal would come
        // to end the loop.
        if (list->indexWidget(model->index(list->row(item), 0)))
            wait.exec();
        for (const auto &connection : connections)
            disconnect(connection);
        // Has to come before any further use of item, which no longer exists in either case.
        if (!guard || itemGone)
            return;
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }

    QString newName = item->text();
    bool onlyBlanks = true;
    for (const QChar c : newName) {
        // Control characters count as blanks here. A name made of nothing else is treated as no
        // change, not as an error.
        if (c > QLatin1Char(' ')) {
            onlyBlanks = false;
            break;
        }
    }
    if (onlyBlanks)
        newName = oldName;
    // The two slashes would move the page to another folder, as NativePath turns "\" into "/"; the
    // other characters are refused with them.
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : newName) {
        if (forbidden.contains(c)) {
            Dialogs::MessageDlg(LoadStr(StrId::NameCharsRefused), Dialogs::MsgKind::Warning,
                                QMessageBox::Ok, Main);
            // Falling back to the old name leads into the comparison below, which restores the
            // caption and ends the rename.
            newName = oldName;
            break;
        }
    }
    if (newName == oldName) {
        item->setText(oldName);
        return;
    }

    // Cutting off the file name keeps the folder with its separator: save\sun.tkv leaves save\,
    // and the new name moon gives save\moon.tkv.
    const QString folder = oldPath.left(oldPath.size() - fileName.size());
    const QString newPath = folder + newName + extension;
    // From here on each refusal writes the old name back, because the editor has already changed
    // the caption while the file keeps its name.
    if (Main->PageNameTooLong(newPath)) {
        item->setText(oldName);
        return;
    }
    // On this system a rename would silently replace a page of that name.
    if (PageNameTaken(oldPath, newPath)) {
        Dialogs::MessageDlg(LoadStr(StrId::NameTaken), Dialogs::MsgKind::Warning, QMessageBox::Ok,
                            Main);
        item->setText(oldName);
        return;
    }
    // Two answers in one: a failure carries a problem to show, while a success says through its
    // value whether the page was moved.
    const TValueResult<bool> renamed = RenamePageFile(oldPath, newPath);
    if (!renamed) {
        Dialogs::MessageDlg(renamed.Problem(), Dialogs::MsgKind::Error, QMessageBox::Ok, Main);
        item->setText(oldName);
        return;
    }
    const bool moved = renamed.Value();
    // The open page follows its file; otherwise its recorded name would still be the old path.
    if (moved && SamePath(oldPath, Main->DocumentFileName)) {
        Main->DocumentFileName = newPath;
        Main->SetCaption();
    }
    // Sorts the new name into place and stores the new path with it. The refill deletes item, so
    // nothing may use it afterwards.
    GetTemplates();
}

// --- Make Template ------------------------------------------------------------------------------

void TChooseScreen::menFileMakeClick()
{
    Dialogs::FileRequest dlgSave;
    dlgSave.mode = Dialogs::FileRequest::Save;
    dlgSave.folder = NativePath(JoinPath(AppDir, QStringLiteral("template")));
    dlgSave.filter = TfrmOpenDlg::TemplatesFilter();
    dlgSave.selectedFilter = dlgSave.filter;
    dlgSave.defaultSuffix = QStringLiteral("tkt");
    const QString file = Dialogs::FileDialog(dlgSave, Main);
    // An empty name means the dialog was cancelled. The length is checked before saving, so a
    // refused name writes nothing.
    if (!file.isEmpty() && !Main->PageNameTooLong(file))
        Main->SaveBuilder(file);
    // Runs after a cancel too, which also clears the selection in the list.
    GetTemplates();
}
