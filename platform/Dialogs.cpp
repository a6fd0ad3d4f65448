#include "platform/Dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>

namespace Dialogs {

namespace {
MessageHook g_messageHook;
FileHook g_fileHook;
ModalHook g_modalHook;
ColorHook g_colorHook;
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
    QMessageBox box(icon, title, Text, Buttons, Parent);
    return QMessageBox::StandardButton(box.exec());
}

QString FileDialog(FileRequest &Request, QWidget *Parent)
{
    if (g_fileHook)
        return g_fileHook(Request);

    QFileDialog dlg(Parent, Request.caption, Request.folder, Request.filter);
    dlg.setAcceptMode(Request.mode == FileRequest::Save ? QFileDialog::AcceptSave
                                                        : QFileDialog::AcceptOpen);
    dlg.setFileMode(Request.mode == FileRequest::Save ? QFileDialog::AnyFile
                                                      : QFileDialog::ExistingFile);
    if (!Request.defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(Request.defaultSuffix);
    if (!Request.selectedFilter.isEmpty())
        dlg.selectNameFilter(Request.selectedFilter);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    Request.selectedFilter = dlg.selectedNameFilter();
    return dlg.selectedFiles().constFirst();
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
    QColorDialog dlg(Color, Parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    const QColor chosen = dlg.selectedColor();
    if (!chosen.isValid())
        return false;
    Color = chosen.toRgb();
    return true;
}

}  // namespace Dialogs
