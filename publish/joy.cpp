/*
 * Fills a small dialog with its texts and picture and lets the user turn it off for later. The
 * constructor builds the controls and hands over to FormCreate. Wanted reads the same setting that
 * btnJoyClick writes, and the form itself doesn't check it, so a caller has to ask Wanted before
 * showing the form.
 */
#include "publish/joy.h"

#include <QPixmap>

#include "platform/Dialogs.h"
#include "engine/StringIds.h"
#include "engine/SettingsKeys.h"
#include "engine/uUtils.h"

TfrmJoy::TfrmJoy(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    ui.setupUi(this);
    FormCreate();
}

bool TfrmJoy::Wanted()
{
    // Only the exact text "No" turns the form off; "no" or an empty value leaves it on.
    return ReadSetting(QLatin1String(SettingKey::General), QLatin1String(SettingKey::ShowJoy))
        != QLatin1String("No");
}

void TfrmJoy::FormCreate()
{
    QFont font = this->font();
    font.setFamily(LoadStr(StrId::DefaultFont));
    setFont(font);
    setWindowTitle(LoadStr(StrId::SuccessCaption));
    ui.lbl1->setText(LoadStr(StrId::SuccessCongratulations));
    ui.lbl2->setText(LoadStr(StrId::SuccessViewPage));
    ui.lbl3->setText(LoadStr(StrId::SuccessCannotView));
    ui.lbl4->setText(LoadStr(StrId::SuccessContactIsp));
    ui.btnJoy->setText(LoadStr(StrId::ButtonOk));
    ui.chkJoy->setText(LoadStr(StrId::DontShowAgain));
    ui.imgJoy->setPixmap(ResourcePixmap(QStringLiteral("Joy")));
    connect(ui.btnJoy, &QPushButton::clicked, this, &TfrmJoy::btnJoyClick);
    ui.btnJoy->setFocus();

    Dialogs::CentreOnScreen(this);
}

void TfrmJoy::btnJoyClick()
{
    // The tick is stored by this button alone; closing from the title bar drops it. A failed write
    // warns, and the form still closes.
    if (ui.chkJoy->isChecked()) {
        if (const TResult stored =
                WriteSetting(QLatin1String(SettingKey::General), QLatin1String(SettingKey::ShowJoy),
                             QStringLiteral("No"));
            !stored)
            Dialogs::MessageDlg(LoadStr(StrId::SettingNotSaved).arg(stored.Problem()),
                                Dialogs::MsgKind::Warning, QMessageBox::Ok, this);
    }
    accept();
}
