// The image panel's picture button: the chosen picture is copied into the graphics folder
// under a safe lower-case name (as a JPEG when it is neither JPEG nor GIF) and the panel's
// file name, height and width are filled from the file written.

#include <QApplication>

#include "platform/Dialogs.h"
#include "engine/StringIds.h"
#include "mainwin/PanelsScreen.h"
#include "mainwin/Main.h"
#include "engine/Picture.h"
#include "mainwin/quordlgs.h"
#include "engine/uUtils.h"

namespace {

// Busy cursor for the lifetime of the object.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

}  // namespace

void TPanelsScreen::spdImgFileClick()
{
    QString source;
    {
        TfrmImagedlg host(Main);
        Dialogs::ExecModal(&host);
        if (!host.Chosen)
            return;
        source = host.FileName;
    }

    const TValueResult<TTakenPicture> result = [&] {
        BusyCursor busy;
        return TakePicture(source);
    }();
    if (!result) {
        Dialogs::MessageDlg(result.Problem(), Dialogs::MsgKind::Error, QMessageBox::Ok, Main);
        return;
    }
    const TTakenPicture &taken = result.Value();

    // Each text change runs its change handler, which stores it; an unchanged text
    // stores nothing.
    ui.txtImgFileName->setText(taken.StoredName);
    ui.txtImgHeight->setText(QString::number(taken.Height));
    ui.txtImgWidth->setText(QString::number(taken.Width));
}
