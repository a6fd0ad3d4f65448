// The main window's help: the Help menu, F1 contexts and the right-click "What's This?".

#include <QCursor>
#include <QListWidget>

#include "mainwin/ChooseScreen.h"
#include "mainwin/HelpContexts.h"
#include "mainwin/Main.h"
#include "mainwin/fAbout.h"
#include "publish/serverwiz.h"
#include "ui_Main.h"

// Passes the window's help requests on to the Help functions. ConnectHelp joins the menu actions
// and gives the server wizard two static handlers, so the wizard's requests end in the same Help
// calls, while AssignHelpContext runs the set-up steps for the window itself.
void TfrmMain::ShowWhatsThis(QWidget *Control, int X, int Y) { Help::ShowWhatsThis(Control, X, Y); }

void TfrmMain::WhatsThis1Click()
{
    QListWidget *list = Choose->ui.lvTemplates;
    Help::ShowPopup(Help::TagOf(list), QCursor::pos(), list);
}

void TfrmMain::AssignHelpContext()
{
    Help::AssignHelpContext(this);
    Help::BindWhatsThisControls(this);
    Help::WhatsThisMenu(this);
}

void TfrmMain::ConnectHelp()
{
    Help::InstallF1Handler();
    TfrmServerWizard::HelpHandler = [](int Context) { Help::ShowTopic(Context); };
    TfrmServerWizard::WhatsThisHandler = [](QWidget *Control, const QPoint &GlobalPos) {
        // The wizard hands over a screen position, but ShowWhatsThis takes x and y within the
        // control, so the point is mapped first.
        const QPoint at = Control->mapFromGlobal(GlobalPos);
        Help::ShowWhatsThis(Control, at.x(), at.y());
    };
    connect(ui.mnuHelpTopics, &QAction::triggered, this, &TfrmMain::mnuHelpTopicsClick);
    connect(ui.menHelpAbout, &QAction::triggered, this, &TfrmMain::menHelpAboutClick);
}

void TfrmMain::mnuHelpTopicsClick() { Help::ShowContents(); }

void TfrmMain::menHelpAboutClick() { ShowAboutBox(this); }
