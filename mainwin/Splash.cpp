#include "mainwin/Splash.h"
#include "platform/Dialogs.h"
#include "engine/StringIds.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>

#include "mainwin/Main.h"
#include "platform/ProEditor.h"
#include "engine/StringIds.h"
#include "engine/uRegistry.h"
#include "engine/uUtils.h"

TfrmSplash::TfrmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(471, 286);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    setWindowIcon(QIcon(QStringLiteral(":/icon/tkvelmora.svg")));

    imgPartner = new QLabel(this);
    imgPartner->setObjectName(QStringLiteral("imgPartner"));
    imgPartner->setGeometry(351, 15, 103, 37);
    imgPartner->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgPartner->hide();

    // The version label and the credit line, over the picture at its foot.
    const auto caption = [this](const char *name, int id, QRect where) {
        auto *label = new QLabel(LoadStr(id), this);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(where);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setAttribute(Qt::WA_TranslucentBackground);
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
        label->setPalette(text);
        return label;
    };
    lblVersion = caption("lblVersion", StrId::SplashVersion, QRect(12, 242, 200, 16));
    lblCredit = caption("lblCredit", StrId::SplashCredit, QRect(12, 262, 300, 16));

    timWait.setInterval(1000);
    connect(&timWait, &QTimer::timeout, this, &TfrmSplash::timWaitTimer);
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::FormCreate()
{
    if (ProEditor::IsRunning()) {
        // The larger editor is there: stay hidden and only wait for the timer.
        ShowAVI();
        return;
    }
    QFont f = font();
    f.setFamily(LoadStr(StrId::DefaultFont));
    setFont(f);

    const QString partner = JoinPath(AppDir, QStringLiteral("splash.bmp"));
    QPixmap picture;
    if (QFileInfo::exists(NativePath(partner)) && picture.load(NativePath(partner))) {
        imgPartner->setPixmap(picture);
        imgPartner->show();
    }
    Dialogs::CentreOnScreen(this, screen());
    show();
    ShowAVI();
}

void TfrmSplash::ShowAVI()
{
    SplashWaiting = true;
    timWait.start();
    QEventLoop loop;
    while (SplashWaiting)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void TfrmSplash::timWaitTimer()
{
    timWait.stop();  // fires once: what follows pumps messages
    m_main = std::make_unique<TfrmMain>();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && !args.at(1).isEmpty())
        m_main->StartDocument = QFileInfo(args.at(1)).absoluteFilePath();
    m_main->show();
    hide();
    SplashWaiting = false;
}

void TfrmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap back = ResourcePixmap(QStringLiteral("SPLASH_BACK"));
    if (!back.isNull())
        p.drawPixmap(0, 0, back);
}
