#pragma once
// Pages for the column's tests: a page of numbered blocks, its order, and the invariants of
// the column model.

#include <QList>
#include <QString>
#include <algorithm>
#include <vector>

#include "engine/Velmora.h"
#include "engine/VelmoraColumn.h"

namespace ColumnPage {

// A page of Count blocks of varying kinds; block i is recognisable by its address.
inline std::vector<TWebChunk *> makePage(int Count)
{
    std::vector<TWebChunk *> ids;
    for (int i = 0; i < Count; ++i) {
        ChunkList.push_back(TWebChunk::ofKind(BlockKinds[i % 6]));
        ids.push_back(ChunkList.back().get());
    }
    return ids;
}

// The page as indexes into the original ids.
inline QList<int> pageOrder(const std::vector<TWebChunk *> &Ids)
{
    QList<int> order;
    for (const auto &chunk : ChunkList) {
        const auto it = std::find(Ids.begin(), Ids.end(), chunk.get());
        order << (it == Ids.end() ? -1 : int(it - Ids.begin()));
    }
    return order;
}

inline QList<int> range(int From, int To)  // From .. To - 1
{
    QList<int> r;
    for (int i = From; i < To; ++i)
        r << i;
    return r;
}

// The invariants of the column model.
inline bool modelConsistent(QString *Why)
{
    const int count = int(ChunkList.size());
    const int tiles = TileList.size();
    if (tiles != std::min(count, VisibleTiles)) {
        *Why = QString("%1 tiles for %2 blocks").arg(tiles).arg(count);
        return false;
    }
    for (int i = 0; i < tiles; ++i)
        if (TileList[i].ChunkIndex != TileList.First() + i || TileList[i].Slot != i) {
            *Why = QString("slot %1 shows %2").arg(i).arg(TileList[i].ChunkIndex);
            return false;
        }
    if (tiles && TileList.LastShown() >= count) {
        *Why = "column shows a block past the page's end";
        return false;
    }
    if (TTileList::BarMax() != std::max(0, count - 8)) {
        *Why = "bar max";
        return false;
    }
    return true;
}

}  // namespace ColumnPage

using namespace ColumnPage;
