/*
 * Turns a plain frame into a colour button: SetColour stores the colour, paintEvent fills the
 * frame with it, and mouse or Space emits Clicked. The panel never changes its colour by itself;
 * whoever handles the signal does that.
 */
#include "stylewiz/ColourPanel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

TColourPanel::TColourPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TColourPanel::SetColour(const QColor &Colour)
{
    m_colour = Colour;
    update();
}

void TColourPanel::mouseReleaseEvent(QMouseEvent *Event)
{
    // The button must be released inside the panel, so dragging off it before letting go cancels
    // the click.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) {
        emit Clicked();
        return;
    }
    QFrame::mouseReleaseEvent(Event);
}

void TColourPanel::keyPressEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Space && Event->modifiers() == Qt::NoModifier) {
        emit Clicked();
        return;
    }
    QFrame::keyPressEvent(Event);
}

void TColourPanel::paintEvent(QPaintEvent *Event)
{
    {
        // This painter must end with its block, because the base class opens its own on the same
        // widget and Qt allows one at a time.
        QPainter p(this);
        p.fillRect(contentsRect(), m_colour);
        if (hasFocus()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = contentsRect().adjusted(1, 1, -1, -1);
            option.backgroundColor = m_colour;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
        }
    }
    QFrame::paintEvent(Event);
}
