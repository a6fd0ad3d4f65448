#pragma once
// An image control of the Build screen: a palette brick, or a tile of the build column showing
// one block (ChunkIndex) in one row (Slot). Mouse input is passed on as signals with the
// position in the control's own coordinates; a click (left press and release inside the
// control) is signalled before the release.

#include <QLabel>

#include "engine/Velmora.h"

class TWebBlock : public QLabel {
    Q_OBJECT

public:
    explicit TWebBlock(QWidget *parent = nullptr);

    qint32 ChunkIndex = -1;  // index in ChunkList of the block the tile shows
    qint32 Slot = -1;        // row of the column, 0..7; its index in the tile list
    bool Highlighted = false;
    TBlockKind PictureKind = TBlockKind::None;  // kind whose picture the tile shows

signals:
    void MouseDown(TWebBlock *Sender, Qt::MouseButton Button, Qt::MouseButtons Buttons,
                   Qt::KeyboardModifiers Modifiers, int X, int Y);
    void MouseMove(TWebBlock *Sender, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers,
                   int X, int Y);
    void MouseUp(TWebBlock *Sender, Qt::MouseButton Button, Qt::MouseButtons Buttons,
                 Qt::KeyboardModifiers Modifiers, int X, int Y);
    void Click(TWebBlock *Sender);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_clickArmed = false;
};
