// The maker's logo and the upgrade button at the foot of the window, and the painting freeze
// of the rotating web's turns.

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include "engine/VelmoraHtml.h"
#include "mainwin/EventHook.h"
#include "mainwin/Main.h"
#include "mainwin/RotatingWeb.h"
#include "mainwin/SendScreen.h"
#include "ui_Main.h"

void TfrmMain::SetupLinks()
{
    // A click is a left press and release over the logo.
    auto pressed = std::make_shared<bool>(false);
    new TEventHook(ui.imgLogo, [this, pressed](QEvent *Event) {
        if (Event->type() != QEvent::MouseButtonPress
            && Event->type() != QEvent::MouseButtonRelease)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(Event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (Event->type() == QEvent::MouseButtonPress) {
            *pressed = true;
        } else {
            const bool click = *pressed && ui.imgLogo->rect().contains(mouse->position().toPoint());
            *pressed = false;
            if (click)
                imgLogoClick();
        }
        return true;
    });
    ui.imgLogo->setCursor(Qt::PointingHandCursor);
    connect(ui.sbGetPro, &QToolButton::clicked, this, &TfrmMain::sbGetProClick);

    Send->Web->LockPainting = [this] { return std::make_shared<TWindowLock>(LockWindow()); };
}

void TfrmMain::imgLogoClick() { BrowseURL(MakerSiteAddress(), this); }

void TfrmMain::sbGetProClick()
{
    ui.sbGetPro->setAutoRaise(true);
    BrowseURL(EditorPageAddress(), this);
}
