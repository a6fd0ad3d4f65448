// The Send screen: the server box, the files to upload, the upload with its animation, the
// logo box, and the Done state.

#include "mainwin/SendScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "engine/SettingsKeys.h"
#include "engine/StringIds.h"
#include "engine/Velmora.h"
#include "engine/VelmoraHtml.h"
#include "engine/uRegistry.h"
#include "engine/uResource.h"
#include "engine/uUtils.h"
#include "mainwin/EventHook.h"
#include "mainwin/Main.h"
#include "mainwin/PreviewScreen.h"
#include "mainwin/RotatingWeb.h"
#include "mainwin/ScreenTimer.h"
#include "platform/Dialogs.h"
#include "publish/WWWServer.h"
#include "publish/fUpload.h"
#include "publish/joy.h"
#include "publish/serverwiz.h"
#include "ui_Main.h"

namespace {
// The web picture's place on the Send panel: the animation's positions are given on the
// panel and drawn on the picture.
constexpr int WebLeft = 192, WebTop = 70;

struct TUploadStep {
    const char *Picture;
    int X, Y;  // on the Send panel
};
constexpr TUploadStep UploadSteps[9] = {
    {"Web_Upload1", 489, 102}, {"Web_Upload2", 504, 151}, {"Web_Upload3", 501, 151},
    {"Web_Upload4", 500, 150}, {"Web_Upload5", 482, 150}, {"Web_Upload6", 466, 149},
    {"Web_Upload7", 463, 149}, {"Web_Upload8", 442, 150}, {"Web_Upload9", 401, 142},
};

const QString ProPromptLimit = QStringLiteral("2");
}  // namespace

TSendScreen::TSendScreen(TfrmMain *Main) : QObject(Main), Main(Main)
{
    ui.setupUi(Main->ui.pnlSend);
    timFlashPage =
        MakeScreenTimer(this, "timFlashPage", 500, false, &TSendScreen::timFlashPageTimer);
    timUpload = MakeScreenTimer(this, "timUpload", 50, false, &TSendScreen::timUploadTimer);
    // Only the user's clicks: the program checking the box (New, Open) writes nothing.
    connect(ui.chkLogo, &QCheckBox::clicked, this, [this] { chkLogoClick(); });
    // Only the user's choice: the program filling the box raises nothing.
    connect(ui.cmbServers, &QComboBox::activated, this, [this] { cmbServersChange(); });
    connect(ui.spdEditWWW, &QToolButton::clicked, this, [this] { spdEditWWWClick(); });
    new TEventHook(ui.imgUpload, [this](QEvent *e) {
        if (e->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(e);
        if (mouse->button() != Qt::LeftButton
            || !ui.imgUpload->rect().contains(mouse->position().toPoint()))
            return false;
        imgUploadClick();
        return true;
    });
    // The rotating web shares the web picture with the upload animation; its arrows rest
    // while the animation runs.
    Web = new TRotatingWeb(Main->ui.pnlSend, ui.imgWebBack);
    Web->UploadAnimating = [this] { return timUpload->isActive() || UploadFrame != 0; };
    Web->LockPainting = [Main] {
        return std::shared_ptr<void>(std::make_shared<TfrmMain::TWindowLock>(Main->LockWindow()));
    };
}

void TSendScreen::chkLogoClick()
{
    const QString logo = LogoLine();
    QString text = Main->Preview->MemoText();
    if (ui.chkLogo->isChecked()) {
        text = ReplaceBetween(text, QStringLiteral("</BODY>"), QStringLiteral("</HTML>"),
                              QStringLiteral("<CENTER>") + logo + QStringLiteral("</CENTER>") + CRLF
                                  + QStringLiteral("</BODY>") + CRLF + QStringLiteral("</HTML>")
                                  + CRLF);
    } else {
        text = ReplaceBetween(text, QStringLiteral("<CENTER>") + logo, QStringLiteral("</CENTER>"),
                              QString());
    }
    Main->Preview->SetMemoText(text);
    // An untitled page has no page file (the Send screen, where the box is, needs a name).
    const QString pageFile = TfrmMain::PageFileName(Main->DocumentFileName);
    if (!pageFile.isEmpty())
        Main->Preview->WritePreviewText(pageFile, Main->Preview->MemoText());
    RefreshUploadList();
}

void TSendScreen::StopFlashingPage() { timFlashPage->stop(); }

void TSendScreen::EnterSendScreen()
{
    Web->EnterSendScreen();
    Main->ui.pnlView->hide();
    Main->ui.pnlBuild->hide();
    Main->ui.pnlChoose->hide();
    Main->ui.pnlSend->show();
    Main->ui.pnlSend->raise();
    ui.imgUpload->show();
    ui.imgUpload->raise();
    FillServerList();
    const TValueResult<QStringList> collected = CollectPageResources(Main->DocumentFileName);
    UpdateFileList();
    timFlashPage->start();
    ReportResourceProblems(collected);
}

void TSendScreen::ReportResourceProblems(const TValueResult<QStringList> &Collected)
{
    if (!Collected)
        Dialogs::MessageDlg(Collected.Problem(), Dialogs::MsgKind::Warning, QMessageBox::Ok, Main);
    else if (!Collected.Value().isEmpty())
        Dialogs::MessageDlg(LoadStr(StrId::ResourcesLeftOut) + QStringLiteral("\n\n")
                                + Collected.Value().join(QLatin1Char('\n')),
                            Dialogs::MsgKind::Warning, QMessageBox::Ok, Main);
}

void TSendScreen::UpdateFileList()
{
    ui.lstFiles->clear();
    for (const auto &r : ResourceList)
        ui.lstFiles->addItem(r->Name);
    if (!Main->DocumentFileName.isEmpty())
        ui.lstFiles->addItem(StripExtension(NameOnly(Main->DocumentFileName))
                             + QStringLiteral(".html"));
}

void TSendScreen::RefreshUploadList()
{
    // A page file that cannot be read here has just failed to be written, and the user has
    // been told so; the list then shows no pictures.
    const TValueResult<QStringList> collected = CollectPageResources(Main->DocumentFileName);
    UpdateFileList();
    if (!collected)
        qWarning("%s", qPrintable(collected.Problem()));
}

// ----- Server box ------------------------------------------------------------------------------

void TSendScreen::FillServerList()
{
    const QSignalBlocker quiet(ui.cmbServers);
    ui.cmbServers->clear();
    for (size_t i = 0; i < ServerList.size(); ++i)
        if (ServerList[i] && !ServerList[i]->Name.isEmpty())
            ui.cmbServers->addItem(ServerList[i]->Name, QVariant::fromValue(qulonglong(i)));
    if (ui.cmbServers->count() == 0)
        return;
    int selected = -1;
    const QString servers = QString::fromLatin1(SettingKey::WWWServers);
    if (TarvikReg && TarvikReg->OpenProductKey(servers, false)) {
        const QString last = TarvikReg->ReadString(QString::fromLatin1(SettingKey::LastServer));
        if (!last.isEmpty())
            for (int i = 0; i < ui.cmbServers->count() && selected < 0; ++i)
                if (ui.cmbServers->itemText(i).compare(last, Qt::CaseInsensitive) == 0)
                    selected = i;
    }
    ui.cmbServers->setCurrentIndex(selected < 0 ? 0 : selected);
}

tWWWServerType *TSendScreen::SelectedServer() const
{
    const int entry = ui.cmbServers->currentIndex();
    if (entry < 0)
        return nullptr;
    const qulonglong index = ui.cmbServers->itemData(entry).toULongLong();
    return index < ServerList.size() ? ServerList[index].get() : nullptr;
}

void TSendScreen::cmbServersChange()
{
    QCoreApplication::processEvents();
    if (TarvikReg && TarvikReg->OpenProductKey(QString::fromLatin1(SettingKey::WWWServers), true))
        if (const TResult stored = TarvikReg->WriteString(
                QString::fromLatin1(SettingKey::LastServer), ui.cmbServers->currentText());
            !stored)
            Dialogs::MessageDlg(LoadStr(StrId::SettingNotSaved).arg(stored.Problem()),
                                Dialogs::MsgKind::Warning, QMessageBox::Ok, Main);
    QCoreApplication::processEvents();
}

void TSendScreen::spdEditWWWClick()
{
    {
        TfrmServerWizard wizard(Main);
        Dialogs::ExecModal(&wizard);
    }
    FillServerList();
}

// ----- The page to click, and the upload -------------------------------------------------------

void TSendScreen::timFlashPageTimer()
{
    if (FlashTag == 0) {
        ui.imgUpload->setPixmap(ResourcePixmap(QStringLiteral("Web_Page")));
        FlashTag = 1;
    } else {
        ui.imgUpload->setPixmap(ResourcePixmap(QStringLiteral("Web_PageFlash")));
        FlashTag = 0;
    }
    ui.imgUpload->repaint();
}

void TSendScreen::imgUploadClick()
{
    if (ui.cmbServers->count() == 0) {
        Dialogs::MessageDlg(LoadStr(StrId::ChooseServerFirst), Dialogs::MsgKind::Warning,
                            QMessageBox::Ok, Main);
        return;
    }
    if (Main->DocumentFileName.isEmpty()) {
        Dialogs::MessageDlg(LoadStr(StrId::SaveBeforeUpload), Dialogs::MsgKind::Warning,
                            QMessageBox::Ok, Main);
        return;
    }
    if (timUpload->isActive() || UploadFrame != 0)
        return;  // one animation at a time
    FlashTag = 1;
    timUpload->start();
}

void TSendScreen::timUploadTimer()
{
    const int frame = UploadFrame;
    {
        auto lock = Main->LockWindow();
        QPixmap web = ResourcePixmap(QStringLiteral("Web_Back"));
        if (frame < 9) {
            if (frame == 0) {
                ui.imgUpload->hide();
                PlaySoundRes(QStringLiteral("wavUpload"));
            }
            const TUploadStep &step = UploadSteps[frame];
            QPainter painter(&web);
            if (const TResult drawn = DrawResourceBitmap(painter, QLatin1String(step.Picture),
                                                         step.X - WebLeft, step.Y - WebTop);
                !drawn)
                qWarning("upload animation: %s", qPrintable(drawn.Problem()));
        }
        ui.imgWebBack->setPixmap(web);
        ui.imgWebBack->repaint();
        if (frame < 9) {
            UploadFrame = frame + 1;
            return;
        }
        timUpload->stop();
        UploadFrame = 0;
    }
    AfterUpload(UploadFiles());
}

bool TSendScreen::UploadFiles()
{
    const tWWWServerType *server = SelectedServer();
    if (!server)
        return false;
    TfrmUpload form(Main);
    form.Server = *server;
    form.DocumentFileName = Main->DocumentFileName;
    Dialogs::ExecModal(&form);
    UploadedServerURL = server->URL;
    return form.Succeeded;
}

void TSendScreen::AfterUpload(bool Succeeded)
{
    if (!Succeeded) {
        ui.imgUpload->show();
        return;
    }
    Main->ShowRedPill(TScreen::Done);
    if (TfrmJoy::Wanted()) {
        TfrmJoy joy(Main);
        Dialogs::ExecModal(&joy);
    }
    // The user's page under the magnifier.
    Web->UploadSucceeded(UploadedServerURL, Main->DocumentFileName);
    CountUploadForUpgrade();
}

void TSendScreen::CountUploadForUpgrade()
{
    const QString general = QString::fromLatin1(SettingKey::General);
    const QString key = QString::fromLatin1(SettingKey::ProPrompt);
    QString text = ReadSetting(general, key);
    if (text == QLatin1String("ERROR"))
        text = QStringLiteral("0");
    bool ok = false;
    const int count = text.toInt(&ok);
    if (!ok)
        return;  // a damaged count: the Done state and the success form have been shown
    if (count < ProPromptLimit.toInt()) {
        const QString next = QString::number(count + 1);
        if (const TResult stored = WriteSetting(general, key, next); !stored)
            Dialogs::MessageDlg(LoadStr(StrId::SettingNotSaved).arg(stored.Problem()),
                                Dialogs::MsgKind::Warning, QMessageBox::Ok, Main);
        if (next == ProPromptLimit)
            Main->ui.sbGetPro->show();
    } else {
        Main->ui.sbGetPro->show();
    }
}
