#include "platform/Dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>

namespace Dialogs {

namespace {
MessageHook g_messageHook;
FileHook g_fileHook;
ModalHook g_modalHook;
ColorHook g_colorHook;

// File plus ".Suffix" unless its name ends so already (in any letter case): a name typed
// with a dot of its own ("my.page") gets the suffix too.
QString WithSuffix(const QString &File, const QString &Suffix)
{
    if (Suffix.isEmpty() || File.isEmpty()
        || File.endsWith(QLatin1Char('.') + Suffix, Qt::CaseInsensitive) || QFileInfo(File).isDir())
        return File;
    return File + QLatin1Char('.') + Suffix;
}

// One of Qt's own dialogs, opened centred on its screen like the program's forms: Qt places
// it by a guess of the window frame where it knows none (on a plain X server, say), and a
// message box takes its size only as it is shown.
template <class Dialog>
class TCentred : public Dialog {
public:
    using Dialog::Dialog;

protected:
    void showEvent(QShowEvent *Event) override
    {
        Dialog::showEvent(Event);
        if (!Event->spontaneous())
            CentreOnScreen(this, this->screen());
    }
};

// The save dialog adds the default suffix to the typed name before it looks for a file of
// that name, so that the overwrite question asks about the file that is then written.
// (Qt's own dialog adds it only to a name without any dot.)
class TFileDialog : public TCentred<QFileDialog> {
public:
    using TCentred::TCentred;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && files.size() == 1) {
            const QString file = WithSuffix(files.constFirst(), defaultSuffix());
            auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // The name box holds the name to accept (selectFile() leaves a box that has the
            // focus alone).
            if (file != files.constFirst() && name && !name->text().isEmpty())
                name->setText(name->text() + QLatin1Char('.') + defaultSuffix());
            else if (file != files.constFirst())
                selectFile(file);
        }
        QFileDialog::accept();
    }
};
}  // namespace

void setMessageHook(MessageHook Hook) { g_messageHook = std::move(Hook); }
void setFileHook(FileHook Hook) { g_fileHook = std::move(Hook); }
void setModalHook(ModalHook Hook) { g_modalHook = std::move(Hook); }
void setColorHook(ColorHook Hook) { g_colorHook = std::move(Hook); }

QMessageBox::StandardButton MessageDlg(const QString &Text, MsgKind Kind,
                                       QMessageBox::StandardButtons Buttons, QWidget *Parent,
                                       const QString &Caption)
{
    if (g_messageHook)
        return g_messageHook(Text, Kind, Buttons);

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    switch (Kind) {
    case MsgKind::Warning:
        icon = QMessageBox::Warning;
        title = QObject::tr("Warning");
        break;
    case MsgKind::Error:
        icon = QMessageBox::Critical;
        title = QObject::tr("Error");
        break;
    case MsgKind::Information:
        icon = QMessageBox::Information;
        title = QObject::tr("Information");
        break;
    case MsgKind::Confirmation:
        icon = QMessageBox::Question;
        title = QObject::tr("Confirm");
        break;
    case MsgKind::Plain:
        break;
    }
    if (!Caption.isEmpty())
        title = Caption;
    TCentred<QMessageBox> box(icon, title, Text, Buttons, Parent);
    return QMessageBox::StandardButton(box.exec());
}

QString FileDialog(FileRequest &Request, QWidget *Parent)
{
    const bool save = Request.mode == FileRequest::Save;
    if (g_fileHook) {
        // The hook answers with the name as typed.
        const QString file = g_fileHook(Request);
        return save ? WithSuffix(file, Request.defaultSuffix) : file;
    }

    TFileDialog dlg(Parent, Request.caption, Request.folder, Request.filter);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!Request.defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(Request.defaultSuffix);
    // A desktop's own dialog asks about overwriting before the suffix can be added.
    if (save && !Request.defaultSuffix.isEmpty())
        dlg.setOption(QFileDialog::DontUseNativeDialog);
    if (!Request.selectedFilter.isEmpty())
        dlg.selectNameFilter(Request.selectedFilter);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    Request.selectedFilter = dlg.selectedNameFilter();
    const QString file = dlg.selectedFiles().constFirst();
    return save ? WithSuffix(file, Request.defaultSuffix) : file;
}

void CentreOnScreen(QWidget *Form, const QScreen *Screen)
{
    if (!Screen)
        Screen = QGuiApplication::primaryScreen();
    if (!Screen)
        return;
    QRect frame(QPoint(), Form->size());
    frame.moveCenter(Screen->availableGeometry().center());
    Form->move(frame.topLeft());
}

int ExecModal(QDialog *Form)
{
    if (g_modalHook)
        return g_modalHook(Form);
    return Form->exec();
}

bool ColorDialog(QColor &Color, QWidget *Parent)
{
    if (g_colorHook)
        return g_colorHook(Color);
    TCentred<QColorDialog> dlg(Color, Parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    const QColor chosen = dlg.selectedColor();
    if (!chosen.isValid())
        return false;
    Color = chosen.toRgb();
    return true;
}

}  // namespace Dialogs
