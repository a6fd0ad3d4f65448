// Build column on a page of 10,000 blocks: time per insert (a brick dropped on a row), move
// (a tile dropped on another row, also after the column scrolled far away from the block) and
// shred, and per scroll step. Each operation is measured in 7 series of rounds on a fresh
// page; the figure of an operation is the median over the series of its worst round, with
// the spread. Every operation should take at most 1 ms.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/BenchResult.h"
#include "engine/Velmora.h"
#include "engine/VelmoraColumn.h"

namespace {

constexpr int PageBlocks = 10000;
constexpr int Rounds = 2000;

void resetPage()
{
    ChunkList.clear();
    TileList.Clear();
    ChunkList.reserve(PageBlocks + Rounds + 16);
    for (int i = 0; i < PageBlocks; ++i) {
        ChunkList.push_back(TWebChunk::ofKind(BlockKinds[i % 6]));
        TileList.LoadedBlock(i);
    }
}

constexpr int Series = 7;
constexpr double AimUs = 1000.0;

double worstOfAll = 0;

// Runs Op Rounds times in each of the series, each series on a fresh page; Prepare (not
// timed) sets up each round. Prints the median round and the median of the worst rounds.
void measure(const char *Name, const std::function<void(int)> &Prepare,
             const std::function<void(int)> &Op)
{
    std::vector<double> medians, worsts;
    std::vector<qint64> ns(Rounds);
    QElapsedTimer timer;
    for (int s = 0; s < Series; ++s) {
        resetPage();
        for (int i = 0; i < Rounds; ++i) {
            Prepare(i);
            timer.start();
            Op(i);
            ns[size_t(i)] = timer.nsecsElapsed();
        }
        std::sort(ns.begin(), ns.end());
        medians.push_back(ns[ns.size() / 2] / 1000.0);
        worsts.push_back(ns.back() / 1000.0);
    }
    const TBenchFigure median = BenchFigure(medians);
    const TBenchFigure worst = BenchFigure(worsts);
    worstOfAll = std::max(worstOfAll, worst.median);
    std::printf("%-44s median %8.2f us   worst %9.2f us (%.2f-%.2f)  %s\n", Name, median.median,
                worst.median, worst.low, worst.high, worst.median <= AimUs ? "" : "(OVER 1 MS)");
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QRandomGenerator rng(7);
    std::printf("page of %d blocks, %d series of %d rounds per operation\n", PageBlocks, Series,
                Rounds);

    auto scrollSomewhere = [&](int) { TileList.ScrollTo(int(rng.bounded(PageBlocks - 8))); };

    measure("insert (brick on a row, column anywhere)", scrollSomewhere, [&](int) {
        TileList.InsertBlock(int(rng.bounded(8)), NewChunk(QStringLiteral("imgBrPara")));
    });
    measure(
        "insert at the top of the page", [&](int) { TileList.ScrollTo(0); },
        [&](int) { TileList.InsertBlock(0, NewChunk(QStringLiteral("imgBrLink"))); });
    measure("append (brick below the last row)", scrollSomewhere, [&](int) {
        TileList.InsertBlock(VisibleTiles, NewChunk(QStringLiteral("imgBrLine")));
    });
    measure("move (tile to another row of the column)", scrollSomewhere, [&](int) {
        const int dragged = TileList.First() + int(rng.bounded(8));
        TileList.MoveBlock(dragged, int(rng.bounded(8)));
    });
    measure(
        "move across the page (after scrolling away)",
        [&](int) { TileList.ScrollTo(PageBlocks - 8); },
        [&](int) { TileList.MoveBlock(int(rng.bounded(100)), 3); });
    measure("shred (tile on the shredder)", scrollSomewhere,
            [&](int) { TileList.ShredBlock(TileList.First() + int(rng.bounded(8))); });
    measure(
        "shred the first block (column at the end)", [&](int) { TileList.ScrollTo(PageBlocks); },
        [&](int) { TileList.ShredBlock(0); });
    measure(
        "scroll one block", [](int) {},
        [&](int i) { TileList.ScrollTo(TileList.First() + (i % 2 ? -1 : 1)); });

    ChunkList.clear();
    TileList.Clear();
    std::printf("slowest operation, median of its worst rounds: %.2f us (aim 1 ms)\n", worstOfAll);
    return BenchResult("column", worstOfAll / AimUs, 1.00);
}
