#include "publish/joy.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "engine/SettingsKeys.h"
#include "engine/uUtils.h"

TfrmJoy::TfrmJoy(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint
                                                        | Qt::WindowSystemMenuHint
                                                        | Qt::WindowCloseButtonHint)
{
    ui.setupUi(this);
    FormCreate();
}

bool TfrmJoy::Wanted()
{
    return ReadSetting(QLatin1String(SettingKey::General), QLatin1String(SettingKey::ShowJoy))
           != QLatin1String("No");
}

void TfrmJoy::FormCreate()
{
    QFont font = this->font();
    font.setFamily(LoadStr(32));
    setFont(font);
    setWindowTitle(LoadStr(1000));
    ui.lbl1->setText(LoadStr(1001));
    ui.lbl2->setText(LoadStr(1002));
    ui.lbl3->setText(LoadStr(1003));
    ui.lbl4->setText(LoadStr(1004));
    ui.btnJoy->setText(LoadStr(6));
    ui.chkJoy->setText(LoadStr(30));
    ui.imgJoy->setPixmap(ResourcePixmap(QStringLiteral("Joy")));
    connect(ui.btnJoy, &QPushButton::clicked, this, &TfrmJoy::btnJoyClick);
    ui.btnJoy->setFocus();

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TfrmJoy::btnJoyClick()
{
    if (ui.chkJoy->isChecked())
        WriteSetting(QLatin1String(SettingKey::General), QLatin1String(SettingKey::ShowJoy),
                     QStringLiteral("No"));
    accept();
}
