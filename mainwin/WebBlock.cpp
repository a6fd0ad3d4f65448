/*
 * Reports mouse input on the label as signals; a left press arms a flag that the next left release
 * clears, and a click needs that flag as well as a release inside the control.
 */
#include "mainwin/WebBlock.h"

#include <QMouseEvent>
#include <QPointer>

TWebBlock::TWebBlock(QWidget *parent) : QLabel(parent)
{
    setFixedSize(95, 22);
    setScaledContents(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TWebBlock::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_clickArmed = true;
    event->accept();
    emit MouseDown(this, event->button(), event->buttons(), event->modifiers(), p.x(), p.y());
}

void TWebBlock::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    event->accept();
    emit MouseMove(this, event->buttons(), event->modifiers(), p.x(), p.y());
}

void TWebBlock::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    event->accept();
    // A handler may schedule this control's deletion; it stays valid until control returns to
    // the event loop, but check anyway before the second signal.
    QPointer<TWebBlock> self(this);
    // Qt sends the release to the control that got the press even if the pointer has left it; at
    // the constructor's width of 95, x = 94 still clicks and x = 95 does not.
    if (event->button() == Qt::LeftButton && m_clickArmed && rect().contains(p)) {
        // Disarmed before the signal, since a handler may run an event loop of its own.
        m_clickArmed = false;
        emit Click(this);
    }
    if (event->button() == Qt::LeftButton)
        m_clickArmed = false;
    if (self)
        emit MouseUp(this, event->button(), event->buttons(), event->modifiers(), p.x(), p.y());
}
