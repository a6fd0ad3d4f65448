// The Send screen: the logo box, and the screen's entry work.

#include "mainwin/SendScreen.h"

#include <QTimer>

#include "engine/Velmora.h"
#include "engine/VelmoraHtml.h"
#include "engine/uUtils.h"
#include "mainwin/Main.h"
#include "mainwin/PreviewScreen.h"
#include "ui_Main.h"

TSendScreen::TSendScreen(TfrmMain *Main) : QObject(Main), Main(Main)
{
    ui.setupUi(Main->ui.pnlSend);
    // Only the user's clicks: the program checking the box (New, Open) writes nothing.
    connect(ui.chkLogo, &QCheckBox::clicked, this, [this] { chkLogoClick(); });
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

void TSendScreen::StopFlashingPage()
{
    if (auto *flash = Main->findChild<QTimer *>(QStringLiteral("timFlashPage")))
        flash->stop();
}

void TSendScreen::EnterSendScreen()
{
    // The rotating web of partner pages is not wired yet.
    Main->ui.pnlView->hide();
    Main->ui.pnlBuild->hide();
    Main->ui.pnlChoose->hide();
    Main->ui.pnlSend->show();
    Main->ui.pnlSend->raise();
    if (auto *upload = Main->findChild<QWidget *>(QStringLiteral("imgUpload"))) {
        upload->show();
        upload->raise();
    }
    // The server box and the list of files to upload are not wired yet.
    if (auto *flash = Main->findChild<QTimer *>(QStringLiteral("timFlashPage")))
        flash->start();
}

void TSendScreen::UpdateFileList()
{
    // The Send screen's file list is not wired yet.
}

void TSendScreen::RefreshUploadList() { UpdateFileList(); }
