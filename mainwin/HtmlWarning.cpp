/*
 * A Yes/No dialog with a "don't show again" box. Both buttons and Esc record the answer in
 * Accepted, store the box's choice and then close the form.
 */
#include "mainwin/HtmlWarning.h"
#include "platform/Dialogs.h"
#include "engine/SettingsKeys.h"
#include "engine/StringIds.h"

#include <QKeyEvent>

#include "engine/uUtils.h"

TfrmHTMLWarn::TfrmHTMLWarn(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    ui.setupUi(this);
    connect(ui.butYes, &QPushButton::clicked, this, &TfrmHTMLWarn::butYesClick);
    connect(ui.butNo, &QPushButton::clicked, this, &TfrmHTMLWarn::butNoClick);
    FormCreate();
}

void TfrmHTMLWarn::FormCreate()
{
    QFont f = font();
    f.setFamily(LoadStr(StrId::DefaultFont));
    setFont(f);
    // The form's own texts stay where the string table holds none.
    auto text = [](int Ident, auto *Control, auto Set) {
        const QString s = LoadStr(Ident);
        if (!s.isEmpty())
            (Control->*Set)(s);
    };
    text(StrId::HtmlWarnCaption, this, &QWidget::setWindowTitle);
    text(StrId::HtmlWarnChangesShown, ui.lbl1, &QLabel::setText);
    text(StrId::HtmlWarnChangesLost, ui.lbl2, &QLabel::setText);
    text(StrId::HtmlWarnDontShowAgain, ui.chkHTML, &QAbstractButton::setText);
    text(StrId::ButtonYes, ui.butYes, &QAbstractButton::setText);
    text(StrId::ButtonNo, ui.butNo, &QAbstractButton::setText);
    Accepted = false;
    Dialogs::CentreOnScreen(this);
}

void TfrmHTMLWarn::StoreShowAgain()
{
    // An unchecked box writes nothing, so the stored setting stays as it was.
    if (!ui.chkHTML->isChecked())
        return;
    if (const TResult stored =
            WriteSetting(SettingKey::General, SettingKey::ShowHTMLWarning, QStringLiteral("No"));
        !stored)
        Dialogs::MessageDlg(LoadStr(StrId::SettingNotSaved).arg(stored.Problem()),
                            Dialogs::MsgKind::Warning, QMessageBox::Ok, this);
}

void TfrmHTMLWarn::butYesClick()
{
    Accepted = true;
    // Stored before accept(), so a warning about the setting appears while the form is still open.
    StoreShowAgain();
    accept();
}

void TfrmHTMLWarn::butNoClick()
{
    Accepted = false;
    StoreShowAgain();
    reject();
}

void TfrmHTMLWarn::keyPressEvent(QKeyEvent *Event)
{
    // QDialog would answer Esc with reject() alone, which skips StoreShowAgain and loses a ticked
    // box.
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        butNoClick();
        return;
    }
    QDialog::keyPressEvent(Event);
}
