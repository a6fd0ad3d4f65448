// Build column on a page of 10,000 blocks: time per insert (a brick dropped on a row), move
// (a tile dropped on another row, also after the column scrolled far away from the block) and
// shred, and per scroll step. Prints the median and the worst time of each operation.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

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

struct Result {
    double medianUs = 0;
    double worstUs = 0;
};

// Runs Op Rounds times; Prepare (not timed) sets up each round.
Result measure(const std::function<void(int)> &Prepare, const std::function<void(int)> &Op)
{
    std::vector<qint64> ns;
    ns.reserve(Rounds);
    QElapsedTimer timer;
    for (int i = 0; i < Rounds; ++i) {
        Prepare(i);
        timer.start();
        Op(i);
        ns.push_back(timer.nsecsElapsed());
    }
    std::sort(ns.begin(), ns.end());
    return {ns[ns.size() / 2] / 1000.0, ns.back() / 1000.0};
}

void print(const char *name, const Result &r)
{
    std::printf("%-44s median %9.2f us   worst %9.2f us   %s\n", name, r.medianUs, r.worstUs,
                r.worstUs < 16000.0 ? "(< 16 ms)" : "(OVER ONE FRAME)");
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QRandomGenerator rng(7);
    std::printf("page of %d blocks, %d rounds per operation\n", PageBlocks, Rounds);

    resetPage();
    auto scrollSomewhere = [&](int) { TileList.ScrollTo(int(rng.bounded(PageBlocks - 8))); };

    print("insert (brick on a row, column anywhere)", measure(scrollSomewhere, [&](int) {
              TileList.InsertBlock(int(rng.bounded(8)), NewChunk(QStringLiteral("imgBrPara")));
          }));
    print("insert at the top of the page",
          measure([&](int) { TileList.ScrollTo(0); },
                  [&](int) { TileList.InsertBlock(0, NewChunk(QStringLiteral("imgBrLink"))); }));
    print("append (brick below the last row)", measure(scrollSomewhere, [&](int) {
              TileList.InsertBlock(VisibleTiles, NewChunk(QStringLiteral("imgBrLine")));
          }));

    resetPage();
    print("move (tile to another row of the column)", measure(scrollSomewhere, [&](int) {
              const int dragged = TileList.First() + int(rng.bounded(8));
              TileList.MoveBlock(dragged, int(rng.bounded(8)));
          }));
    print("move across the page (after scrolling away)",
          measure([&](int) { TileList.ScrollTo(PageBlocks - 8); },
                  [&](int) { TileList.MoveBlock(int(rng.bounded(100)), 3); }));

    resetPage();
    print("shred (tile on the shredder)", measure(scrollSomewhere, [&](int) {
              TileList.ShredBlock(TileList.First() + int(rng.bounded(8)));
          }));
    print(
        "shred the first block (column at the end)",
        measure([&](int) { TileList.ScrollTo(PageBlocks); }, [&](int) { TileList.ShredBlock(0); }));

    resetPage();
    print("scroll one block",
          measure([](int) {},
                  [&](int i) { TileList.ScrollTo(TileList.First() + (i % 2 ? -1 : 1)); }));

    std::printf("page now %zu blocks\n", ChunkList.size());
    ChunkList.clear();
    TileList.Clear();
    return 0;
}
