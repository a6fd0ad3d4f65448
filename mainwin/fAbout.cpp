/*
 * Fills the About box from string and picture resources and decides which mouse events close it.
 * The form sees the events of its labels and pictures first, through an event filter, while clicks
 * on its bare area reach mouseReleaseEvent. Typing goes to an edit box whose change signal can
 * switch the box to its second look.
 */
#include "mainwin/fAbout.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <stdexcept>

#include "platform/Dialogs.h"
#include "engine/StringIds.h"
#include "engine/uUtils.h"

namespace {

const QString HiddenWord = QStringLiteral("plimbert");

// The named picture drawn at 0,0 onto a canvas of the control's size; empty when the
// resources have no such picture.
QPixmap DrawnPicture(const QString &Name, const QSize &Size)
{
    QPixmap canvas(Size);
    // A new pixmap's pixels are undefined, so without the fill a failed draw would show garbage.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    if (const TResult drawn = DrawResourceBitmap(painter, Name, 0, 0); !drawn)
        qWarning("about box: %s", qPrintable(drawn.Problem()));
    return canvas;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    ui.setupUi(this);
    FormCreate();
}

void TfrmAbout::FormCreate()
{
    QFont font = this->font();
    font.setFamily(LoadStr(StrId::DefaultFont));
    setFont(font);

    QFont version = font;
    version.setBold(true);
    version.setPixelSize(14);
    ui.lblVersion->setFont(version);
    // Starts again from the plain font, so the version line's bold does not carry over.
    QFont notice = font;
    notice.setPixelSize(11);
    ui.lblCopyright->setFont(notice);

    setWindowTitle(LoadStr(StrId::AboutCaption));
    ui.lblCopyright->setText(LoadStr(StrId::AboutNotice));
    ui.imgAbout->setPixmap(DrawnPicture(QStringLiteral("SPLASH_BACK"), ui.imgAbout->size()));

    // The two labels take their clicks; the pictures and the form close the box.
    ui.lblVersion->installEventFilter(this);
    ui.lblCopyright->installEventFilter(this);
    ui.imgAbout->installEventFilter(this);
    ui.imgVB->installEventFilter(this);

    connect(ui.txtHehe, &QLineEdit::textChanged, this, &TfrmAbout::txtHeheChange);
    ui.txtHehe->setFocus();

    Dialogs::CentreOnScreen(this);
}

void TfrmAbout::FormClick() { reject(); }

void TfrmAbout::txtHeheChange(const QString &Text)
{
    // The whole text must match, letter case included: "plimbert" does, "Plimbert" or "a plimbert"
    // does not. The check runs on each change, so the last letter triggers it without Enter.
    if (Text != HiddenWord)
        return;
    m_greeting = true;
    // The label takes the form's full width, keeping its height and row, to give the longer text
    // room.
    ui.lblVersion->setGeometry(0, ui.lblVersion->y(), width(), ui.lblVersion->height());
    ui.lblVersion->setText(QStringLiteral("You bloody beauty plimbert!"));
    ui.lblCopyright->hide();
    ui.imgAbout->hide();
    ui.imgVB->setPixmap(DrawnPicture(QStringLiteral("VBSlab"), ui.imgVB->size()));
    ui.imgVB->show();
    PlaySoundRes(QStringLiteral("wavMate"));
}

void TfrmAbout::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        FormClick();
    else
        QDialog::mouseReleaseEvent(event);
}

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    const bool mouse = event->type() == QEvent::MouseButtonPress
        || event->type() == QEvent::MouseButtonRelease
        || event->type() == QEvent::MouseButtonDblClick;
    if (!mouse)
        return QDialog::eventFilter(watched, event);
    // Swallowed here, because a release the label ignores would pass to the form, whose
    // mouseReleaseEvent closes the box.
    if (watched == ui.lblVersion || watched == ui.lblCopyright)
        return true;
    if ((watched == ui.imgAbout || watched == ui.imgVB)
        && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        FormClick();
        // The release is used up, so it cannot reach the form and call FormClick a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowAboutBox(QWidget *Parent)
{
    TfrmAbout about(Parent);
    QCoreApplication::processEvents();
    Dialogs::ExecModal(&about);
}
