// The build column of the Build screen: the six palette bricks dragged into the column, the
// tiles that show the page's blocks (select, reorder, shred), and the column's scrolling.
// The arithmetic lives in the engine (VelmoraColumn); this file moves the widgets.

#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>

#include "mainwin/ColumnScreen.h"
#include "mainwin/HelpContexts.h"
#include "mainwin/Main.h"
#include "mainwin/ScreenTimer.h"
#include "ui_Main.h"
#include "engine/Velmora.h"
#include "engine/VelmoraColumn.h"
#include "engine/uUtils.h"

namespace {

// The name of a kind's pictures ("Para", "Para_H" ...); "" for None.
QString kindName(TBlockKind Kind)
{
    // This name is also the prefix of the kind's resource names and the test in validKind, so a
    // new kind without a case here is treated as None: its tiles get no picture and LoadChunk
    // allocates nothing for it.
    switch (Kind) {
    case TBlockKind::Para:
        return QStringLiteral("Para");
    case TBlockKind::Link:
        return QStringLiteral("Link");
    case TBlockKind::Image:
        return QStringLiteral("Image");
    case TBlockKind::Heading:
        return QStringLiteral("Heading");
    case TBlockKind::Email:
        return QStringLiteral("Email");
    case TBlockKind::Line:
        return QStringLiteral("Line");
    case TBlockKind::None:
        break;
    }
    return QString();
}

// A kind counts as valid when it has a name, so the list of kinds is kept in kindName alone.
bool validKind(TBlockKind Kind) { return !kindName(Kind).isEmpty(); }

// Any index outside ChunkList gives None, so a caller may pass -1 or an index left over from a
// removed block.
TBlockKind kindOfBlock(int Index)
{
    if (Index < 0 || Index >= int(ChunkList.size()))
        return TBlockKind::None;
    return ChunkList[size_t(Index)]->Kind;
}

// Only the left button held and no Shift, Ctrl, Alt or Meta key.
bool onlyLeft(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift)
{
    constexpr Qt::KeyboardModifiers keys =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // The button test is an exact match: left and right held together fail it, as does left with
    // Shift. The move handlers then ignore the move, and a drag under way stands still until only
    // the left button is held again.
    return Buttons == Qt::LeftButton && !(Shift & keys);
}

// The closed hand while a brick or tile is held; one override at most, so that it is always
// undone by one restore.
bool g_closedHand = false;
void setScreenCursor(bool Closed)
{
    // Qt stacks override cursors, so two presses followed by one release would leave the hand on
    // screen. The flag turns a repeated call into a no-op: true, true, false pushes once and pops
    // once.
    if (Closed == g_closedHand)
        return;
    g_closedHand = Closed;
    if (Closed)
        QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

// The highlight drawn over a tile of each kind ("Para_H" ...).
QPixmap highlightPicture(TBlockKind Kind) { return ResourcePixmap(kindName(Kind) + "_H"); }

void applyTimer(QTimer *Timer, TTimerAction Action)
{
    // Starting a running QTimer begins its interval again. Mouse moves arrive much faster than the
    // 250 ms of the scroll timers, so without the isActive test a moving pointer would keep
    // putting off the tick. An action that is neither Enable nor Disable leaves the timer as it
    // is.
    if (Action == TTimerAction::Enable && !Timer->isActive())
        Timer->start();
    else if (Action == TTimerAction::Disable)
        Timer->stop();
}

// The picture of a brick kind: the brick's own picture, or the resource when the brick has
// none yet.
QPixmap kindPicture(const TWebBlock *Brick, TBlockKind Kind)
{
    // Brick may be null, as BrickOfKind returns null for None.
    if (Brick && !Brick->pixmap().isNull())
        return Brick->pixmap();
    return ResourcePixmap(kindName(Kind));
}

}  // namespace

TColumnScreen::TColumnScreen(TfrmMain *Main) : QObject(Main), Main(Main)
{
    // The form must be set up first, because SetupColumn connects to the bricks and the scroll bar
    // that setupUi creates. The window's own form must already exist too, since pnlBuild is the
    // parent here.
    ui.setupUi(Main->ui.pnlBuild);
    SetupColumn();
}

void TColumnScreen::SetupColumn()
{
    timAnim = MakeScreenTimer(this, "timAnim", 10, false, &TColumnScreen::timAnimTimer);
    timUp = MakeScreenTimer(this, "timUp", 250, false, &TColumnScreen::timUpTimer);
    timDown = MakeScreenTimer(this, "timDown", 250, false, &TColumnScreen::timDownTimer);
    timShredder =
        MakeScreenTimer(this, "timShredder", 100, false, &TColumnScreen::timShredderTimer);

    // The six bricks share one set of handlers, which receive the brick as their first argument.
    // The connections have this object as context, so they end when it is destroyed.
    for (const TBlockKind kind : BlockKinds) {
        TWebBlock *brick = BrickOfKind(kind);
        connect(brick, &TWebBlock::MouseDown, this,
                [this](TWebBlock *b, Qt::MouseButton button, Qt::MouseButtons,
                       Qt::KeyboardModifiers, int x, int y) { BrickMouseDown(b, button, x, y); });
        connect(brick, &TWebBlock::MouseMove, this,
                [this](TWebBlock *b, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x,
                       int y) { BrickMouseMove(b, buttons, shift, x, y); });
        connect(brick, &TWebBlock::MouseUp, this,
                [this](TWebBlock *b, Qt::MouseButton button, Qt::MouseButtons,
                       Qt::KeyboardModifiers, int x, int y) { BrickMouseUp(b, button, x, y); });
    }
    connect(ui.ScrollBar1, &QScrollBar::valueChanged, this, &TColumnScreen::ScrollBar1Change);
}

TWebBlock *TColumnScreen::BrickOfKind(TBlockKind Kind) const
{
    switch (Kind) {
    case TBlockKind::Para:
        return ui.imgBrPara;
    case TBlockKind::Link:
        return ui.imgBrLink;
    case TBlockKind::Image:
        return ui.imgBrImage;
    case TBlockKind::Heading:
        return ui.imgBrHeading;
    case TBlockKind::Email:
        return ui.imgBrEmail;
    case TBlockKind::Line:
        return ui.imgBrLine;
    case TBlockKind::None:
        break;
    }
    return nullptr;
}

// --- Bricks -------------------------------------------------------------------------------------

void TColumnScreen::BrickMouseDown(TWebBlock *Brick, Qt::MouseButton Button, int X, int Y)
{
    if (Button != Qt::LeftButton)
        return;
    // A brick on its way home, or another brick in a drag: the press starts nothing.
    if (Animating || timAnim->isActive() || DraggingTile
        || (DraggingBrick && Brick != DraggedBrick))
        return;
    // The press only records the brick and the point. The drag starts in BrickMouseMove, so a
    // plain click on a brick leaves it where it is.
    PressedBrick = Brick;
    PressPoint = QPoint(X, Y);
    setScreenCursor(true);
    PlaySoundRes(QStringLiteral("wavClick1"));
}

void TColumnScreen::BrickMouseMove(TWebBlock *Brick, Qt::MouseButtons Buttons,
                                   Qt::KeyboardModifiers Shift, int X, int Y)
{
    // Both tests for a slide are needed: Animating turns true only at the first tick, while the
    // timer is active from the moment AnimateBrickHome starts it.
    if (Animating || timAnim->isActive() || !onlyLeft(Buttons, Shift))
        return;
    if (!DraggingBrick) {
        // Only a brick at rest whose press was taken can be picked up.
        if (Brick != PressedBrick || Brick->x() != BrickHomeLeft)
            return;
        // The order of the raises matters: the brick comes above the tiles, then the shredder's
        // two pictures above the brick, with imgShredder on top.
        Brick->raise();
        ui.imgShredderBack->raise();
        ui.imgShredder->raise();
        m_brickDrag.Hold();
        // Each drag starts with ReachedColumn false, whatever the last one left behind, because
        // BrickDragStep takes it into account below.
        m_reached.Hold(false);
        DraggedBrick = Brick;
        // The pointer stays where it is; the pressed point of the brick follows it.
        GrabOffsetX = PressPoint.x();
        GrabOffsetY = PressPoint.y();
        // The move that picks the brick up does not shift it; the next one does.
        return;
    }
    if (Brick != DraggedBrick)
        return;
    const TDragStep step =
        BrickDragStep(Brick->x(), Brick->y(), X, Y, GrabOffsetX, GrabOffsetY, ReachedColumn);
    applyTimer(timUp, step.Up);
    applyTimer(timDown, step.Down);
    Brick->move(step.Left, step.Top);
}

void TColumnScreen::BrickMouseUp(TWebBlock *Brick, Qt::MouseButton Button, int X, int Y)
{
    // What's This, unless a brick is dragged or held with the left button.
    if (Button == Qt::RightButton && !DraggingBrick && !PressedBrick) {
        Help::ShowBlockWhatsThis(Brick, X, Y);
        return;
    }
    if (Button != Qt::LeftButton)
        return;
    // This comes before the drop so that the press is forgotten even when no drag came of it.
    if (Brick == PressedBrick)
        PressedBrick = nullptr;
    // A dragged brick keeps its DraggedBrick role while it slides home. The timer test keeps a
    // second release during the slide from dropping it, and perhaps inserting a block, once more.
    if (DraggingBrick && Brick == DraggedBrick && !timAnim->isActive()) {
        switch (BrickDropAction(Brick->x())) {
        case TBrickDrop::Insert:
            PlaySoundRes(QStringLiteral("wavClick2"));
            InsertBlock(Brick);
            break;
        case TBrickDrop::JumpHome:
            // The brick's Tag property holds its home top. No slide follows in this case, so
            // everything that timAnimTimer would end is ended here: the scroll timers, both flags
            // and DraggedBrick.
            Brick->move(BrickHomeLeft, Brick->property("Tag").toInt());
            timUp->stop();
            timDown->stop();
            m_sliding.Release();
            m_brickDrag.Release();
            DraggedBrick = nullptr;
            break;
        case TBrickDrop::SlideHome:
            AnimateBrickHome(Brick);
            break;
        }
        // Only the reached flag ends with the release. After Insert and SlideHome, m_brickDrag
        // stays held until timAnimTimer sees the brick arrive, which keeps other bricks and the
        // tiles from starting a drag meanwhile.
        m_reached.Release();
    }
    // This also runs for a release whose press was refused; setScreenCursor does nothing when the
    // hand is not shown.
    setScreenCursor(false);
}

void TColumnScreen::AnimateBrickHome(TWebBlock *Brick)
{
    HomingBrick = Brick;
    // The brick jumps to a point HomeSlideDistance left of its home, at its home height, and
    // slides in from there. Its drop position is lost here, so a caller that needs it must read it
    // first, as InsertBlock does.
    Brick->move(BrickHomeLeft - HomeSlideDistance, Brick->property("Tag").toInt());
    timAnim->start();
    timUp->stop();
    timDown->stop();
}

void TColumnScreen::timAnimTimer()
{
    // Held again at each tick, though only the first one changes the flag.
    m_sliding.Hold();
    if (HomingBrick)
        HomingBrick->move(HomingBrick->x() + HomeSlideStep, HomingBrick->y());
    // HomingBrick is a QPointer, so a brick destroyed during the slide reads as null and the slide
    // ends at this tick instead of running on.
    if (!HomingBrick || HomingBrick->x() >= BrickHomeLeft) {
        for (const TBlockKind kind : BlockKinds) {
            TWebBlock *brick = BrickOfKind(kind);
            // The last step may overshoot. With a home of 20, a start at -10 and steps of 4, the
            // eighth tick gives 22, and this puts the brick back to 20. BrickMouseMove picks up
            // only a brick whose left equals BrickHomeLeft exactly.
            brick->move(BrickHomeLeft, brick->y());
        }
        timAnim->stop();
        m_sliding.Release();
        m_brickDrag.Release();
        DraggedBrick = nullptr;
        HomingBrick = nullptr;
    }
}

void TColumnScreen::InsertBlock(TWebBlock *Brick)
{
    timUp->stop();
    timDown->stop();
    // The new block's kind comes from the brick's object name, so renaming a brick in the form
    // affects what it inserts. When NewChunk returns nothing, the page stays unchanged and the
    // brick still slides home.
    if (auto chunk = NewChunk(Brick->objectName())) {
        const TTileList::TInsert done =
            TileList.InsertBlock(RowOfTop(Brick->y()), std::move(chunk));
        // The widgets must match TileList before HighLightBlock runs, because done.Row is used
        // there as an index into TileWidgets.
        RelayoutTiles();
        Modified = true;
        HighLightBlock(done.Row);
        StopBuildHint();
        UpdateColumnScrollBar();
    }
    AnimateBrickHome(Brick);
}

void TColumnScreen::StopBuildHint()
{
    if (Main->timInit)
        Main->timInit->stop();
    // The blinking may have stopped while the label was hidden, so it is shown explicitly.
    ui.lblBuildRight->show();
}

// --- Tiles --------------------------------------------------------------------------------------

namespace {
void discardTile(TWebBlock *Tile)
{
    // The tile may be the sender of the event being handled: delete it afterwards.
    Tile->hide();
    // Cuts all signals of the tile, so that an event arriving before the deferred deletion no
    // longer reaches the column's handlers.
    Tile->disconnect();
    Tile->deleteLater();
}
}  // namespace

TWebBlock *TColumnScreen::NewTile()
{
    // The tool box panel is the parent and so owns the tile; a tile that leaves the column earlier
    // goes through discardTile.
    auto *tile = new TWebBlock(ui.pnlToolBox);
    tile->setProperty("Tag", 11);
    connect(tile, &TWebBlock::Click, this, &TColumnScreen::TileClick);
    connect(tile, &TWebBlock::MouseDown, this,
            [this](TWebBlock *t, Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers,
                   int x, int y) { TileMouseDown(t, button, x, y); });
    connect(tile, &TWebBlock::MouseMove, this,
            [this](TWebBlock *t, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x,
                   int y) { TileMouseMove(t, buttons, shift, x, y); });
    connect(tile, &TWebBlock::MouseUp, this,
            [this](TWebBlock *t, Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers,
                   int x, int y) { TileMouseUp(t, button, x, y); });
    return tile;
}

void TColumnScreen::RelayoutTiles()
{
    // Widgets belong to rows, not to blocks. When the column scrolls from blocks 0, 1, 2 to 1, 2,
    // 3, the same three widgets stay in place and only get new indexes and pictures. Surplus
    // widgets are dropped from the end and missing ones are added there.
    const int count = TileList.size();
    while (TileWidgets.size() > count)
        discardTile(TileWidgets.takeLast());
    while (TileWidgets.size() < count) {
        TWebBlock *tile = NewTile();
        tile->move(ColumnLeft, RowTop(int(TileWidgets.size())));
        tile->show();
        TileWidgets.append(tile);
    }
    for (int slot = 0; slot < count; ++slot) {
        TWebBlock *tile = TileWidgets[slot];
        tile->ChunkIndex = TileList[slot].ChunkIndex;
        tile->Slot = slot;
        if (tile->pos() != QPoint(ColumnLeft, RowTop(slot)))
            tile->move(ColumnLeft, RowTop(slot));
        // The picture is set again only for a highlighted tile or one whose block is now of
        // another kind. This also removes the highlight, so a caller that wants a selection calls
        // HighLightBlock afterwards.
        if (tile->Highlighted || tile->PictureKind != kindOfBlock(tile->ChunkIndex))
            ShowKindPicture(tile);
    }
    // A dragged control and the shredder stay above the tiles.
    if (DraggedBrick)
        DraggedBrick->raise();
    if (DraggedTile)
        DraggedTile->raise();
    ui.imgShredderBack->raise();
    ui.imgShredder->raise();
}

void TColumnScreen::ShowKindPicture(TWebBlock *Tile)
{
    const TBlockKind kind = kindOfBlock(Tile->ChunkIndex);
    Tile->Highlighted = false;
    // A block without a valid kind keeps the tile's present picture and PictureKind; only the
    // highlight mark is cleared.
    if (!validKind(kind))
        return;
    Tile->setPixmap(kindPicture(BrickOfKind(kind), kind));
    Tile->PictureKind = kind;
}

void TColumnScreen::HighLightBlock(int Slot)
{
    // Clears the old highlight by looking at each tile rather than at HighlightedSlot, since rows
    // may have shifted since that was set.
    for (TWebBlock *tile : std::as_const(TileWidgets))
        if (tile->Highlighted || tile->PictureKind != kindOfBlock(tile->ChunkIndex))
            ShowKindPicture(tile);
    // A slot outside the column only clears highlights; HighlightedSlot and the selected block
    // stay as they were.
    if (Slot < 0 || Slot >= TileWidgets.size())
        return;
    TWebBlock *tile = TileWidgets[Slot];
    const TBlockKind kind = kindOfBlock(tile->ChunkIndex);
    if (validKind(kind)) {
        QPixmap picture = kindPicture(BrickOfKind(kind), kind);
        const QPixmap overlay = highlightPicture(kind);
        if (picture.isNull())
            picture = overlay;
        else if (!overlay.isNull()) {
            // Painting on this copy detaches it from the brick's pixmap, as QPixmap is shared
            // until written to, so the palette brick keeps its plain picture.
            QPainter painter(&picture);
            painter.drawPixmap(0, 0, overlay);
        }
        tile->setPixmap(picture);
        tile->PictureKind = kind;
    }
    tile->Highlighted = true;
    HighlightedSlot = Slot;
    // Selecting shows the block's panel; it does not change the page.
    const bool wasModified = Modified;
    SelectChunk(tile->ChunkIndex);
    Modified = wasModified;
}

void TColumnScreen::TileClick(TWebBlock *Tile)
{
    setScreenCursor(true);  // the release that follows sets it back
    if (DraggingBrick || DraggingTile)
        return;
    const int slot = int(TileWidgets.indexOf(Tile));
    // The slot is -1 for a tile that is no longer in the column. A click on the block that is
    // already current does not select it again.
    if (slot < 0 || CurrentChunkIndex == Tile->ChunkIndex)
        return;
    HighLightBlock(slot);
}

void TColumnScreen::TileMouseDown(TWebBlock *Tile, Qt::MouseButton Button, int X, int Y)
{
    if (Button != Qt::LeftButton)
        return;
    PressedTile = Tile;
    PressPoint = QPoint(X, Y);
    if (!DraggingBrick)
        setScreenCursor(true);
}

void TColumnScreen::TileMouseMove(TWebBlock *Tile, Qt::MouseButtons Buttons,
                                  Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (DraggingBrick || !onlyLeft(Buttons, Shift))
        return;
    if (!DraggingTile) {
        // Only a tile that took the press and still has a row can be picked up.
        const int slot = int(TileWidgets.indexOf(Tile));
        if (Tile != PressedTile || slot < 0)
            return;
        // A placeholder takes the tile's row; the tile itself follows the pointer.
        TWebBlock *placeholder = NewTile();
        placeholder->ChunkIndex = Tile->ChunkIndex;
        placeholder->Slot = slot;
        placeholder->setPixmap(Tile->pixmap());
        placeholder->PictureKind = Tile->PictureKind;
        placeholder->Highlighted = Tile->Highlighted;
        placeholder->move(Tile->pos());
        placeholder->show();
        // From here the dragged tile is outside TileWidgets, so RelayoutTiles can renumber or
        // remove rows while the column scrolls without touching it.
        TileWidgets[slot] = placeholder;

        DraggedTile = Tile;
        // The block's index is kept apart from the rows: auto-scrolling changes which row shows
        // the block, but not its place in ChunkList.
        DraggedChunk = Tile->ChunkIndex;
        GrabOffsetX = PressPoint.x();
        GrabOffsetY = PressPoint.y();
        Tile->raise();
        ui.imgShredderBack->raise();
        ui.imgShredder->raise();
        HighLightBlock(slot);
        setScreenCursor(true);
        m_tileDrag.Hold();
        PlaySoundRes(QStringLiteral("wavClick1"));
        return;
    }
    if (Tile != DraggedTile)
        return;
    const TDragStep step = TileDragStep(Tile->x(), Tile->y(), X, Y, GrabOffsetX, GrabOffsetY);
    applyTimer(timUp, step.Up);
    applyTimer(timDown, step.Down);
    Tile->move(step.Left, step.Top);
}

void TColumnScreen::TileMouseUp(TWebBlock *Tile, Qt::MouseButton Button, int X, int Y)
{
    if (Button == Qt::RightButton) {
        // What's This, unless a tile is dragged or held with the left button.
        if (!DraggingTile && !PressedTile)
            Main->ShowWhatsThis(Tile, X, Y);
        return;
    }
    if (Button == Qt::LeftButton) {
        if (Tile == PressedTile)
            PressedTile = nullptr;
        if (DraggingTile && Tile == DraggedTile) {
            // The drop runs while DraggingTile is still true; the flag is released only once the
            // block has been moved or shredded.
            ArrayDrop(Tile);
            m_tileDrag.Release();
        }
    }
    setScreenCursor(false);
}

void TColumnScreen::ArrayDrop(TWebBlock *Tile)
{
    timUp->stop();
    timDown->stop();
    // The tile's position decides: over the shredder the block is removed, anywhere else its top
    // is turned into a target row.
    if (OverShredder(Tile->x(), Tile->y())) {
        ShredWebBlock(Tile);
    } else {
        PlaySoundRes(QStringLiteral("wavClick2"));
        const TTileList::TMove move = TileList.MoveBlock(DraggedChunk, RowOfTop(Tile->y()));
        if (move.Moved) {
            RelayoutTiles();
            Modified = true;
            HighLightBlock(move.Row);
        }
    }
    DraggedTile = nullptr;
    DraggedChunk = -1;
    // We are still inside this tile's own release handler, so it must not be deleted directly.
    discardTile(Tile);
}

void TColumnScreen::ShredWebBlock(TWebBlock *)
{
    // The block is found through DraggedChunk, not through the tile passed in, so this has to run
    // before ArrayDrop resets it to -1.
    if (DraggedChunk < 0 || DraggedChunk >= int(ChunkList.size()))
        return;
    const int slot = TileList.ShredBlock(DraggedChunk);
    // Later blocks move up: after block 2 goes, the former block 3 has index 2. An old index kept
    // here could make TileClick take a newly placed block for the current one and ignore the
    // click.
    CurrentChunkIndex = -1;
    Main->CurrentChunk = nullptr;  // the block it pointed to may be gone
    Modified = true;
    RelayoutTiles();
    AnimateShredder();
    PlaySoundRes(QStringLiteral("wavShred"));
    UpdateColumnScrollBar();
    // A negative slot means there is no tile left to select, so the blank panel replaces that of
    // the removed block.
    if (slot >= 0)
        HighLightBlock(slot);
    else
        Main->ShowBlankPanel();
}

void TColumnScreen::AnimateShredder()
{
    timShredder->setInterval(125);
    // Shredding again during the animation starts it over at the first picture.
    ShredderFrame = 0;
    timShredder->start();
}

void TColumnScreen::timShredderTimer()
{
    // Frames 0 to 7 are shown on eight ticks and the ninth hides the picture, so at 125 ms a run
    // takes about 1.1 seconds.
    if (ShredderFrame >= 8) {
        ui.imgShredderBack->raise();
        ui.imgShredder->hide();
        ShredderFrame = 0;
        timShredder->stop();
    } else {
        // Line n of memBuzzsaw names the picture of frame n. A blank or absent line gives empty
        // text, and the numbered name is used instead: frame 0 becomes Page_Buzz1, frame 7
        // Page_Buzz8.
        QString name = ui.memBuzzsaw->document()->findBlockByNumber(ShredderFrame).text().trimmed();
        if (name.isEmpty())
            name = QStringLiteral("Page_Buzz%1").arg(ShredderFrame + 1);
        if (ShredderFrame == 0)
            ui.imgShredder->raise();
        ui.imgShredder->show();
        ui.imgShredder->setPixmap(ResourcePixmap(name));
        ++ShredderFrame;
    }
    ui.imgShredder->update();
}

// --- Scrolling ----------------------------------------------------------------------------------

void TColumnScreen::ScrollBar1Change(int Position)
{
    const TfrmMain::TWindowLock lock = Main->LockWindow();
    const int slot = TileList.ScrollTo(Position);
    // A negative slot means there is nothing to lay out or select again.
    if (slot >= 0) {
        RelayoutTiles();
        HighLightBlock(slot);
    }
    // The bar never shows another place than the column.
    if (ui.ScrollBar1->value() != TileList.BarPosition()) {
        // Without the blocker, setting the value would call this handler again from within itself.
        const QSignalBlocker blocker(ui.ScrollBar1);
        ui.ScrollBar1->setValue(TileList.BarPosition());
    }
    ScrollPos = TileList.BarPosition();
}

void TColumnScreen::ScrollColumnDown()
{
    // Stops at the end of the page: with 10 blocks, a last shown index of 9 returns here.
    if (TileList.empty() || TileList.LastShown() >= int(ChunkList.size()) - 1)
        return;
    // The bar is brought up to date silently first, because setValue clamps to the maximum and an
    // outdated one could swallow the step. The setValue that follows does fire, and
    // ScrollBar1Change moves the column.
    UpdateColumnScrollBar();
    ui.ScrollBar1->setValue(TileList.First() + 1);
}

void TColumnScreen::ScrollColumnUp()
{
    if (TileList.empty() || TileList.First() == 0)
        return;
    UpdateColumnScrollBar();
    ui.ScrollBar1->setValue(TileList.First() - 1);
}

// Each tick goes through the bar, so ScrollBar1Change does the scrolling. At the end of its range
// the bar clamps the value and emits nothing, so further ticks have no effect.
void TColumnScreen::timUpTimer() { ui.ScrollBar1->setValue(ui.ScrollBar1->value() - 1); }

void TColumnScreen::timDownTimer() { ui.ScrollBar1->setValue(ui.ScrollBar1->value() + 1); }

void TColumnScreen::UpdateColumnScrollBar()
{
    QScrollBar *bar = ui.ScrollBar1;
    const QSignalBlocker blocker(bar);
    // The maximum is set before the value because the bar clamps: going from maximum 3 to 4 with
    // position 4, the other order would leave the bar at 3.
    bar->setMaximum(TileList.BarMax());
    bar->setValue(TileList.BarPosition());
    bar->setVisible(TileList.BarVisible());
    ScrollPos = bar->value();
}

// --- The page as a whole --------------------------------------------------------------------------

void TColumnScreen::DestroyTiles()
{
    for (TWebBlock *tile : std::as_const(TileWidgets))
        discardTile(tile);
    TileWidgets.clear();
    // A tile held by the pointer goes too; its release no longer reaches us.
    if (DraggedTile || PressedTile)
        setScreenCursor(false);
    PressedTile = nullptr;
    // The dragged tile is not in TileWidgets, so the loop above missed it. The QPointer is still
    // set here, as deletion is deferred until control returns to the event loop.
    if (DraggedTile)
        discardTile(DraggedTile);
    DraggedTile = nullptr;
    m_tileDrag.Release();
    DraggedChunk = -1;
    if (timUp)
        timUp->stop();
    if (timDown)
        timDown->stop();
    TileList.Clear();
}

void TColumnScreen::ResetColumnScrollBar()
{
    QScrollBar *bar = ui.ScrollBar1;
    // Blocked so that the reset does not reach ScrollBar1Change and scroll the column.
    const QSignalBlocker blocker(bar);
    bar->setMaximum(0);
    bar->setValue(0);
    bar->hide();
    ScrollPos = 0;
}

void TColumnScreen::LoadChunk(int Index, bool Allocate)
{
    if (Index < 0 || Index >= int(ChunkList.size()))
        return;
    TWebChunk &chunk = *ChunkList[size_t(Index)];
    if (Allocate && validKind(chunk.Kind)) {
        // A kind record for a block that has none; one it has is kept.
        auto fresh = TWebChunk::ofKind(chunk.Kind);
        if (!chunk.Para)
            chunk.Para = std::move(fresh->Para);
        if (!chunk.Link)
            chunk.Link = std::move(fresh->Link);
        if (!chunk.Image)
            chunk.Image = std::move(fresh->Image);
        if (!chunk.Heading)
            chunk.Heading = std::move(fresh->Heading);
        if (!chunk.Email)
            chunk.Email = std::move(fresh->Email);
        if (!chunk.Line)
            chunk.Line = std::move(fresh->Line);
    }
    // This runs without Allocate too, so the block gets its place in the column either way.
    AddBlockImage(Index, BrickOfKind(chunk.Kind));
}

void TColumnScreen::AddBlockImage(int Index, TWebBlock *)
{
    const int before = TileList.size();
    TileList.LoadedBlock(Index);
    // A changed count means the block got a visible tile. Otherwise the tiles stay as they are and
    // only the scroll bar follows the longer page.
    if (TileList.size() != before) {
        RelayoutTiles();
        StopBuildHint();
    }
    UpdateColumnScrollBar();
    ui.ScrollBar1->setEnabled(true);
}
