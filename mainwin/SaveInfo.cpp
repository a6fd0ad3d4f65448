#include "mainwin/SaveInfo.h"
#include "platform/Dialogs.h"
#include "engine/SettingsKeys.h"
#include "engine/StringIds.h"

#include <QMouseEvent>

#include "engine/uUtils.h"
#include "mainwin/HelpContexts.h"

TfrmSaveInfo::TfrmSaveInfo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    ui.setupUi(this);
    FormCreate();
}

bool TfrmSaveInfo::Wanted()
{
    return ReadSetting(SettingKey::General, SettingKey::SaveInfo) != QLatin1String("No");
}

void TfrmSaveInfo::FormCreate()
{
    ui.lblLink->setCursor(Qt::PointingHandCursor);
    QFont font = this->font();
    font.setFamily(LoadStr(StrId::DefaultFont));
    setFont(font);
    setWindowTitle(LoadStr(StrId::SaveInfoCaption));
    ui.lblLink->setText(LoadStr(StrId::SaveInfoLink));
    ui.lblMsg->setText(LoadStr(StrId::SaveInfoMessage));
    ui.chkShow->setText(LoadStr(StrId::DontShowAgain));
    ui.lblLink->installEventFilter(this);
    connect(ui.btnJoy, &QPushButton::clicked, this, &TfrmSaveInfo::btnJoyClick);

    Dialogs::CentreOnScreen(this);
}

void TfrmSaveInfo::btnJoyClick()
{
    if (ui.chkShow->isChecked()) {
        if (const TResult stored =
                WriteSetting(SettingKey::General, SettingKey::SaveInfo, QStringLiteral("No"));
            !stored)
            Dialogs::MessageDlg(LoadStr(StrId::SettingNotSaved).arg(stored.Problem()),
                                Dialogs::MsgKind::Warning, QMessageBox::Ok, this);
    }
    accept();
}

void TfrmSaveInfo::lblLinkClick()
{
    // Help topic 102: the tutorial on links, in the help window.
    Help::ShowTopic(102);
    emit HelpRequested(102);
}

bool TfrmSaveInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui.lblLink && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        lblLinkClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
