#pragma once
// Message boxes, file dialogs and modal forms go through here, so that tests can answer them
// and whole commands run end to end without a person at the screen.

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <functional>

class QDialog;
class QScreen;
class QWidget;

namespace Dialogs {

enum class MsgKind { Warning, Error, Information, Confirmation, Plain };  // Plain: no icon

// A message box; returns the button pressed (QMessageBox::Yes, No, Cancel, Ok, ...).
// Without a Caption the box is titled by its kind.
QMessageBox::StandardButton MessageDlg(const QString &Text, MsgKind Kind,
                                       QMessageBox::StandardButtons Buttons,
                                       QWidget *Parent = nullptr,
                                       const QString &Caption = QString());

struct FileRequest {
    enum Mode { Open, Save } mode = Open;
    QString caption;
    QString folder;          // starting folder (native path)
    QString filter;          // Qt filter text, entries separated by ";;"
    QString selectedFilter;  // in: the entry chosen at start; out: the entry chosen
    QString defaultSuffix;   // Save: added to a chosen name that does not end in it
};

// Returns the chosen file (native path) or an empty text when the user cancelled.
// Request.selectedFilter holds the filter entry selected when the dialog closed.
QString FileDialog(FileRequest &Request, QWidget *Parent = nullptr);

// Shows a modal form and returns QDialog::exec()'s result.
int ExecModal(QDialog *Form);

// Moves Form so that it stands in the middle of Screen's available area (the primary screen
// when Screen is nullptr; nothing happens without a screen).
void CentreOnScreen(QWidget *Form, const QScreen *Screen = nullptr);

// The colour dialog: starts at Color; true with Color set to the colour chosen, false (Color
// unchanged) when the user cancelled.
bool ColorDialog(QColor &Color, QWidget *Parent = nullptr);

// --- Test hooks: while set, they answer in place of the user. ------------------------------
using MessageHook = std::function<QMessageBox::StandardButton(
    const QString &Text, MsgKind Kind, QMessageBox::StandardButtons Buttons)>;
using FileHook = std::function<QString(FileRequest &Request)>;
// Gets the form before it would be shown; returns the result exec() would have returned
// (it may click the form's buttons, fill its fields, or call done()).
using ModalHook = std::function<int(QDialog *Form)>;

void setMessageHook(MessageHook Hook);
void setFileHook(FileHook Hook);
void setModalHook(ModalHook Hook);
// Gets the colour the dialog would start at; returns true with the colour "chosen", or false
// for Cancel.
using ColorHook = std::function<bool(QColor &Color)>;
void setColorHook(ColorHook Hook);

}  // namespace Dialogs
