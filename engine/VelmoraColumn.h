#pragma once
// The build column as arithmetic: at most eight rows showing consecutive blocks of ChunkList,
// the drag steps of bricks and tiles (snapping to rows, the auto-scroll triggers), and the
// model part of inserting, moving, shredding and scrolling. No widget is involved; the main
// window mirrors TileList in its tile widgets after each operation.
//
// Invariants kept by every operation of TTileList:
//   - the tiles show consecutive blocks First .. First + size() - 1;
//   - size() == min(8, number of blocks), so a short page shows all its blocks (First 0);
//   - the column's scroll bar has Max = max(0, blocks - 8) and Position = First.

#include <QtGlobal>
#include <memory>
#include <vector>

struct TWebChunk;

// --- Geometry (pixels in the client coordinates of pnlToolBox) -------------------------------
constexpr int TileHeight = 22;
constexpr int TileWidth = 95;
constexpr int BrickHomeLeft = 1;        // Left of a brick at rest; smallest Left of a dragged one
constexpr int HomeSlideDistance = 100;  // a brick sent home restarts this far left of home
constexpr int HomeSlideStep = HomeSlideDistance / 10;
constexpr int DropLeft = 152;        // released with Left >= 152: the block is inserted
constexpr int ColumnEnterLeft = 97;  // Left > 97: the brick has reached the column
constexpr int RowPitch = 31;
constexpr int ColumnTop = 1;
constexpr int ColumnLeft = 199;  // Left of every tile; largest Left of a dragged control
constexpr int ScrollDownLeft = ColumnLeft - 5;  // Left to exceed to arm the scroll-down timer
constexpr int TopRow = 0;                       // hovering here arms the scroll-up timer
constexpr int VisibleTiles = 8;  // rows 0..7 hold tiles; row 8 arms the scroll-down timer
constexpr int MaxDragTop = 265;
constexpr int TileCursor = 12;  // open hand; the closed hand is cursor 13

// Top of row r: rows 0..7 at 1, 32, ..., 218 and row 8 at 249.
constexpr int RowTop(int Row) { return ColumnTop + RowPitch * Row; }
// The row a snapped control at Top shows in: (Top - 1) div 31, at least 0.
constexpr int RowOfTop(int Top) { return Top <= ColumnTop ? 0 : (Top - ColumnTop) / RowPitch; }

// --- Drag state shared by the brick and the tile drag ----------------------------------------
extern bool DraggingBrick;  // a brick is dragged or on its way home
extern bool ReachedColumn;  // the dragged brick has passed Left 97
extern qint32 GrabOffsetX;  // the point of the dragged control kept under the pointer
extern qint32 GrabOffsetY;
extern qint32 HighlightedSlot;  // slot of the highlighted tile

// What one drag step does to an auto-scroll timer.
enum class TTimerAction { Keep, Enable, Disable };

struct TDragStep {
    int Left = 0;
    int Top = 0;
    TTimerAction Up = TTimerAction::Keep;
    TTimerAction Down = TTimerAction::Keep;
};

// One pointer move of a dragged brick at Left, Top; X, Y are the pointer in the brick's own
// coordinates. Sets Reached once the brick passes Left 97; from then on the brick snaps to
// the rows (Top div 32) and cannot go back left of 97.
TDragStep BrickDragStep(int Left, int Top, int X, int Y, int GrabX, int GrabY, bool &Reached);

// One pointer move of a dragged tile. Tiles always snap to the rows ((Top - 1) div 31) and
// may go left of 97 only in row 8, over the shredder.
TDragStep TileDragStep(int Left, int Top, int X, int Y, int GrabX, int GrabY);

enum class TBrickDrop {
    Insert,    // Left >= 152
    JumpHome,  // Left < 97: never reached the column, home at once
    SlideHome  // in between
};
TBrickDrop BrickDropAction(int Left);

// Whether a dragged tile released at Left, Top is dropped on the shredder.
constexpr bool OverShredder(int Left, int Top)
{
    return Left < ColumnEnterLeft && RowOfTop(Top) == VisibleTiles;
}

// --- The visible tiles as data ----------------------------------------------------------------
struct TTileSlot {
    qint32 ChunkIndex = 0;
    qint32 Slot = 0;
};

class TTileList {
public:
    int size() const { return int(m_tiles.size()); }
    bool empty() const { return m_tiles.empty(); }
    const TTileSlot &operator[](int Slot) const { return m_tiles[size_t(Slot)]; }
    const std::vector<TTileSlot> &tiles() const { return m_tiles; }

    // ChunkIndex of slot 0 (0 while the column is empty).
    int First() const { return m_first; }
    int LastShown() const { return m_first + size() - 1; }
    bool Shows(int Index) const { return Index >= m_first && Index < m_first + size(); }

    // The scroll bar that goes with the column.
    static int BarMax();
    int BarPosition() const { return m_first; }
    static bool BarVisible();

    // No tiles (the blocks are left alone).
    void Clear();

    // Optionally grows the column by one tile, then lays it out so that FirstSlot shows block
    // Index and the other slots its neighbours. The caller makes sure those blocks exist.
    void RelayoutTiles(int FirstSlot, int Index, bool AddTile);

    // Re-lays the column from block First (clamped so the column is as full as the page
    // allows); size() becomes min(8, blocks).
    void ShowFrom(int First);

    struct TInsert {
        int Index = -1;  // where the new block went
        int Row = -1;    // the row that shows it
    };
    // A brick dropped in Row (0..8): Chunk goes before the block shown in that row, or after
    // the last block when Row is at or below the row after the last tile. A drop on row 7 of a
    // full column with blocks below it scrolls the column one block down.
    TInsert InsertBlock(int Row, std::unique_ptr<TWebChunk> Chunk);

    struct TMove {
        bool Moved = false;  // false: dropped on its own row, nothing changed
        int Row = -1;        // the row the block shows in afterwards
        int Target = -1;     // its index afterwards
    };
    // Block Dragged (its index when the drag began) dropped on Row (rows past the last tile
    // mean the last tile). The column keeps its first block.
    TMove MoveBlock(int Dragged, int Row);

    // Deletes block Dragged and closes the gap, re-laying the column from the first block
    // visible now. Returns the slot to highlight: the deleted block's row, clamped into the
    // column (so the row above when it was the last row); -1 when the page is empty now or
    // Dragged is no block.
    int ShredBlock(int Dragged);

    // Scrolls so that the column shows blocks Position .. Position + 7 (clamped). Returns the
    // slot to highlight: the highlighted block's new slot while it stays in the column, else
    // the edge slot it left by; -1 when nothing moved.
    int ScrollTo(int Position);

    // Block Index was appended by the document reader: the first eight get a tile.
    void LoadedBlock(int Index);

private:
    void layout(int First, int Count);

    std::vector<TTileSlot> m_tiles;
    int m_first = 0;
};

extern TTileList TileList;
