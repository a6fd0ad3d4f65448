/*
 * Turns pointer moves into snapped positions and edits ChunkList through a window of at most eight
 * slots. The drag step functions return a position and timer requests for the caller to apply.
 * Inserting and shredding change ChunkList and then lay the slots out again, while a move needs no
 * new layout because the slots hold indexes, not blocks. CurrentChunkIndex and HighlightedSlot are
 * not updated here, so the caller sets them from the returned results.
 */
#include "engine/VelmoraColumn.h"

#include <algorithm>

#include "engine/Velmora.h"

bool DraggingBrick = false;
bool ReachedColumn = false;
qint32 GrabOffsetX = 0;
qint32 GrabOffsetY = 0;
qint32 HighlightedSlot = 0;

TTileList TileList;

namespace {
int blockCount() { return int(ChunkList.size()); }

// The auto-scroll triggers of a row: row 0 arms the up timer, row 8 the down timer (only when
// the control already stands at the column's x), rows 1..7 disarm both.
void armTimers(TDragStep &Step, int Row, int PresentLeft)
{
    if (Row == TopRow) {
        Step.Up = TTimerAction::Enable;
    } else if (Row == VisibleTiles) {
        // PresentLeft is the position before this move, so a control that only now arrives at 199
        // arms the timer on its next move.
        Step.Down = PresentLeft > ScrollDownLeft ? TTimerAction::Enable : TTimerAction::Disable;
    } else {
        Step.Up = TTimerAction::Disable;
        Step.Down = TTimerAction::Disable;
    }
}
}  // namespace

TDragStep BrickDragStep(int Left, int Top, int X, int Y, int GrabX, int GrabY, bool &Reached)
{
    TDragStep step;
    const int newTop = std::clamp(Top + Y - GrabY, 0, MaxDragTop);
    int newLeft = Left + X - GrabX;
    if (newLeft > ColumnEnterLeft)
        Reached = true;
    // Until the brick reaches the column it slides sideways only; its vertical distance from the
    // pointer takes effect on entry.
    step.Top = Top;
    if (Reached) {
        newLeft = std::max(newLeft, ColumnEnterLeft);
        // 32 = RowPitch + ColumnTop: rows 0..8 over the clamped range.
        const int row = newTop / (RowPitch + ColumnTop);
        armTimers(step, row, Left);
        step.Top = RowTop(row);
    }
    step.Left = std::clamp(newLeft, BrickHomeLeft, ColumnLeft);
    return step;
}

TDragStep TileDragStep(int Left, int Top, int X, int Y, int GrabX, int GrabY)
{
    TDragStep step;
    const int newTop = std::clamp(Top + Y - GrabY, 0, MaxDragTop);
    // At 63 a tile is already in row 2 (62 div 31), while a brick is still in row 1 (63 div 32).
    const int row = RowOfTop(newTop);
    armTimers(step, row, Left);
    step.Top = RowTop(row);
    const int minLeft = row == VisibleTiles ? BrickHomeLeft : ColumnEnterLeft;
    step.Left = std::clamp(Left + X - GrabX, minLeft, ColumnLeft);
    return step;
}

TBrickDrop BrickDropAction(int Left)
{
    if (Left >= DropLeft)
        return TBrickDrop::Insert;
    if (Left < ColumnEnterLeft)
        return TBrickDrop::JumpHome;
    return TBrickDrop::SlideHome;
}

// --- TTileList --------------------------------------------------------------------------------

int TTileList::BarMax() { return std::max(0, blockCount() - VisibleTiles); }

bool TTileList::BarVisible() { return blockCount() > VisibleTiles; }

void TTileList::Clear()
{
    m_tiles.clear();
    m_first = 0;
}

void TTileList::layout(int First, int Count)
{
    // Nothing is checked here: blocks First to First + Count - 1 must exist.
    m_first = First;
    m_tiles.resize(size_t(Count));
    for (int i = 0; i < Count; ++i)
        m_tiles[size_t(i)] = TTileSlot{First + i, i};
}

void TTileList::RelayoutTiles(int FirstSlot, int Index, bool AddTile)
{
    const int count = std::min(size() + (AddTile ? 1 : 0), VisibleTiles);
    layout(Index - FirstSlot, count);
}

void TTileList::ShowFrom(int First)
{
    const int count = std::min(blockCount(), VisibleTiles);
    if (count == 0) {
        Clear();
        return;
    }
    // With 10 blocks and First 5, the limit is 2, so blocks 2 to 9 show.
    layout(std::clamp(First, 0, blockCount() - count), count);
}

TTileList::TInsert TTileList::InsertBlock(int Row, std::unique_ptr<TWebChunk> Chunk)
{
    TInsert result;
    if (!Chunk)
        return result;
    const int oldCount = blockCount();
    const int tiles = size();
    Row = std::clamp(Row, 0, VisibleTiles);
    int index;
    if (Row >= tiles) {
        // In a short column this is the slot about to be added. In a full one it is row 7: with 12
        // blocks, the new block 12 shows there and block 5 comes first.
        Row = std::min(tiles, VisibleTiles - 1);
        index = oldCount;
        ChunkList.push_back(std::move(Chunk));
    } else {
        index = m_tiles[size_t(Row)].ChunkIndex;
        ChunkList.insert(ChunkList.begin() + index, std::move(Chunk));
    }

    if (tiles < VisibleTiles) {
        RelayoutTiles(Row, index, true);
    } else {
        // Example: 12 blocks, block 2 first, drop on row 7. The new block gets index 9; 2 < 12 - 8
        // holds, so block 3 becomes first and the new block shows in row 6.
        RelayoutTiles(Row, index, false);
        // Dropped on the last row with blocks hidden below it: scroll one block down so the
        // new block is not left at the very bottom edge.
        if (Row == VisibleTiles - 1 && m_first < oldCount - VisibleTiles)
            layout(m_first + 1, VisibleTiles);
    }
    ShowFrom(m_first);  // keeps the invariants should the page have been out of step
    result.Index = index;
    result.Row = index - m_first;
    return result;
}

TTileList::TMove TTileList::MoveBlock(int Dragged, int Row)
{
    TMove result;
    if (empty() || Dragged < 0 || Dragged >= blockCount())
        return result;
    Row = std::clamp(Row, 0, size() - 1);
    const int target = m_tiles[size_t(Row)].ChunkIndex;
    result.Row = Row;
    result.Target = target;
    if (target == Dragged)
        return result;
    auto begin = ChunkList.begin();
    // Moving 2 to 5 shifts blocks 3 to 5 up by one; moving 5 to 2 shifts blocks 2 to 4 down by
    // one.
    if (Dragged < target)
        std::rotate(begin + Dragged, begin + Dragged + 1, begin + target + 1);
    else
        std::rotate(begin + target, begin + Dragged, begin + Dragged + 1);
    result.Moved = true;
    return result;
}

int TTileList::ShredBlock(int Dragged)
{
    if (Dragged < 0 || Dragged >= blockCount())
        return -1;
    // Both values are taken before ShowFrom changes m_first. The row may lie outside the column if
    // it scrolled during the drag; the final clamp brings it back.
    const int first = m_first;
    const int row = Dragged - first;
    ChunkList.erase(ChunkList.begin() + Dragged);
    if (ChunkList.empty()) {
        Clear();
        return -1;
    }
    // The block that was first in the column stays first, unless the page ends too early.
    ShowFrom(Dragged < first ? first - 1 : first);
    return std::clamp(row, 0, size() - 1);
}

int TTileList::ScrollTo(int Position)
{
    if (empty())
        return -1;
    const int newFirst = std::clamp(Position, 0, std::max(0, blockCount() - size()));
    if (newFirst == m_first)
        return -1;
    // The highlighted block's index is needed before the layout changes: with block 2 first and
    // slot 3 lit it is 5, and scrolling to 6 gives -1, clamped to slot 0.
    const int highlighted = m_first + HighlightedSlot;
    layout(newFirst, size());
    return std::clamp(highlighted - m_first, 0, size() - 1);
}

void TTileList::LoadedBlock(int Index)
{
    if (Index < 0 || Index >= blockCount())
        return;
    // Once eight tiles show, an appended block lies below them and changes no slot.
    if (size() < VisibleTiles)
        ShowFrom(m_first);
}
