#pragma once
// The Build screen's column: the six palette bricks, the tiles showing the page's blocks, the
// shredder and the column's scroll bar, with the drag state and the four timers.
// Holds TfrmMain's: uiColumn (as ui), SetupColumn, TileWidgets, timAnim, timUp, timDown,
// timShredder, ScrollPos, Animating, DraggingTile, ShredderFrame, HomingBrick, DraggedBrick,
// PressedBrick, DraggedTile, PressedTile, PressPoint, DraggedChunk, BrickOfKind,
// BrickMouseDown/Move/Up, AnimateBrickHome, timAnimTimer, InsertBlock, RelayoutTiles, NewTile,
// ShowKindPicture, HighLightBlock, TileClick, TileMouseDown/Move/Up, ArrayDrop, ShredWebBlock,
// AnimateShredder, timShredderTimer, ScrollColumnDown/Up, ScrollBar1Change, timUpTimer,
// timDownTimer, UpdateColumnScrollBar, StopBuildHint, DestroyTiles, ResetColumnScrollBar,
// LoadChunk, AddBlockImage.

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include "engine/Guards.h"
#include "engine/VelmoraColumn.h"
#include "mainwin/WebBlock.h"
#include "ui_ColumnScreen.h"

class QTimer;
class TfrmMain;

class TColumnScreen : public QObject {
    Q_OBJECT

public:
    // Sets the column's form up on the window's pnlBuild and wires its timers and handlers.
    explicit TColumnScreen(TfrmMain *Main);

    Ui::ColumnScreen ui;             // bricks, pnlToolBox, shredder, ScrollBar1, lblBuildRight
    QList<TWebBlock *> TileWidgets;  // the visible tiles; tile i shows TileList[i]
    QTimer *timAnim = nullptr;       // brick slide home, 10 ms
    QTimer *timUp = nullptr;         // auto-scroll up while dragging, 250 ms
    QTimer *timDown = nullptr;       // auto-scroll down while dragging, 250 ms
    QTimer *timShredder = nullptr;   // shredder animation, 125 ms
    int ScrollPos = 0;               // ScrollBar1's Position when the column last followed it
    bool Animating = false;          // a brick is sliding home
    bool DraggingTile = false;
    int ShredderFrame = 0;
    QPointer<TWebBlock> HomingBrick;   // the brick sliding home
    QPointer<TWebBlock> DraggedBrick;  // the brick being dragged
    QPointer<TWebBlock> PressedBrick;  // the brick whose press started the gesture
    QPointer<TWebBlock> DraggedTile;   // the tile following the pointer (not in TileWidgets)
    QPointer<TWebBlock> PressedTile;
    QPoint PressPoint;      // the press, in the pressed control's coordinates
    int DraggedChunk = -1;  // block of the dragged tile when its drag began

    TWebBlock *BrickOfKind(TBlockKind Kind) const;
    void BrickMouseDown(TWebBlock *Brick, Qt::MouseButton Button, int X, int Y);
    void BrickMouseMove(TWebBlock *Brick, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift,
                        int X, int Y);
    void BrickMouseUp(TWebBlock *Brick, Qt::MouseButton Button, int X, int Y);
    void AnimateBrickHome(TWebBlock *Brick);
    void timAnimTimer();
    void InsertBlock(TWebBlock *Brick);
    // Makes the tile widgets show TileList (creating or removing tiles as needed).
    void RelayoutTiles();
    // A tile of the column, wired to the tile handlers; not shown yet.
    TWebBlock *NewTile();
    void ShowKindPicture(TWebBlock *Tile);
    void HighLightBlock(int Slot);
    void TileClick(TWebBlock *Tile);
    void TileMouseDown(TWebBlock *Tile, Qt::MouseButton Button, int X, int Y);
    void TileMouseMove(TWebBlock *Tile, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift,
                       int X, int Y);
    void TileMouseUp(TWebBlock *Tile, Qt::MouseButton Button, int X, int Y);
    void ArrayDrop(TWebBlock *Tile);
    void ShredWebBlock(TWebBlock *Tile);
    void AnimateShredder();
    void timShredderTimer();
    void ScrollColumnDown();
    void ScrollColumnUp();
    void ScrollBar1Change(int Position);
    void timUpTimer();
    void timDownTimer();
    // ScrollBar1 from TileList (Max, Position, shown), without firing its change handler.
    void UpdateColumnScrollBar();
    // The first block put into the column stops the Build hint's blinking.
    void StopBuildHint();
    // Destroys every visible tile (TileList becomes empty).
    void DestroyTiles();
    // ScrollBar1: Max 0, Position 0, hidden.
    void ResetColumnScrollBar();
    void LoadChunk(int Index, bool Allocate);
    void AddBlockImage(int Index, TWebBlock *Brick);

private:
    void SetupColumn();
    TfrmMain *Main;
    // The drag flags, each held from the start of its gesture to its end (declared after
    // the flags they hold, so that they let go first when the screen goes).
    HeldFlag<bool> m_brickDrag{DraggingBrick};  // pick-up until the brick is home
    HeldFlag<bool> m_reached{ReachedColumn};    // pick-up until the release (false at first)
    HeldFlag<bool> m_sliding{Animating};        // first tick of the slide until it arrives
    HeldFlag<bool> m_tileDrag{DraggingTile};    // pick-up until the drop
};
