// The build column's arithmetic without a window: rows, drag steps, drops, and the column
// model kept consistent with the page under inserts, moves and shreds.

#include <QtTest>

#include <QRandomGenerator>

#include "engine/Velmora.h"
#include "engine/VelmoraColumn.h"
#include "tests/ColumnPage.h"
#include "tests/EngineEnv.h"

// Checks the column's arithmetic and its model by calling the engine directly, with MainView null.
// The step tests feed in one pointer move, held at grab point (47, 0), and compare the resulting
// position and timer actions. The model tests change two shared globals: ChunkList, which holds
// the page, and TileList, which maps up to eight rows onto it. Because the test functions share
// those globals, each must start from empty lists. modelConsistent() is the common check after a
// change, and the random test also keeps its own list of block pointers to compare the page with.
class TestColumnModel : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. A failed QCOMPARE returns
    // from its function at once, skipping any clearing at the end, so leftovers have to be removed
    // here.
    void init()
    {
        MainView = nullptr;
        ChunkList.clear();
        TileList.Clear();
    }

    void rows()
    {
        QCOMPARE(RowTop(0), 1);
        QCOMPARE(RowTop(7), 218);
        QCOMPARE(RowTop(8), 249);
        // The expected rows fit (Top - 1) / 31, the inverse of RowTop: 31 is still row 0, 32 is
        // row 1, and 249 gives 248 / 31 = 8. Top 0 also counts as row 0.
        QCOMPARE(RowOfTop(0), 0);
        QCOMPARE(RowOfTop(1), 0);
        QCOMPARE(RowOfTop(31), 0);
        QCOMPARE(RowOfTop(32), 1);
        QCOMPARE(RowOfTop(249), 8);
        QCOMPARE(RowOfTop(265), 8);
        // Both conditions must hold: Left below 97 and the row below the eight tile rows. 97 fails
        // the first, Top 218 (row 7) the second.
        QVERIFY(OverShredder(96, 249));
        QVERIFY(!OverShredder(97, 249));
        QVERIFY(!OverShredder(50, 218));
    }

    // x and y are relative to the brick, so the wanted position is left + x - 47 and top + y,
    // before limits and snapping. Until the column is reached, the top and both timers stay as
    // they were; after that, row 0 decides about the up timer, row 8 about the down timer, and the
    // rows between disable both.
    void brickStep_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("reached");
        QTest::addColumn<int>("newLeft");
        QTest::addColumn<int>("newTop");
        QTest::addColumn<bool>("reachedAfter");
        QTest::addColumn<int>("up");  // TTimerAction
        QTest::addColumn<int>("down");
        const int K = int(TTimerAction::Keep), E = int(TTimerAction::Enable),
                  D = int(TTimerAction::Disable);
        // grab (47, 0) throughout
        QTest::newRow("sideways keeps its top")
            << 1 << 45 << 47 + 50 << 100 << false << 51 << 45 << false << K << K;
        // The limit is strict: 1 + 143 - 47 = 97 does not reach the column, one pixel more does.
        QTest::newRow("exactly 97 not yet over")
            << 1 << 45 << 47 + 96 << 0 << false << 97 << 45 << false << K << K;
        // The wanted top 45 + 30 = 75 lies in row 75 / 32 = 2, which snaps to 1 + 31 * 2 = 63.
        QTest::newRow("98 reaches and snaps")
            << 1 << 45 << 47 + 97 << 30 << false << 98 << 63 << true << D << D;
        QTest::newRow("no way back left of 97")
            << 150 << 63 << -100 << 10 << true << 97 << 63 << true << D << D;
        QTest::newRow("never left of 1") << 1 << 1 << 0 << 0 << false << 1 << 1 << false << K << K;
        QTest::newRow("never right of 199")
            << 150 << 63 << 47 + 200 << 10 << true << 199 << 63 << true << D << D;
        QTest::newRow("row 0 arms up")
            << 150 << 32 << 47 << -40 << true << 150 << 1 << true << E << K;
        QTest::newRow("row 8 right arms down")
            << 199 << 218 << 47 << 40 << true << 199 << 249 << true << K << E;
        // Row 8 alone is not enough to scroll down: Left 199 enables the timer, 194 already
        // disables it.
        QTest::newRow("row 8 left disarms down")
            << 194 << 218 << 47 << 40 << true << 194 << 249 << true << K << D;
        // 218 + 500 = 718 would be row 22; the row is capped at 8, so Top stays at 249.
        QTest::newRow("far below is row 8")
            << 150 << 218 << 47 << 500 << true << 150 << 249 << true << K << D;
        // 1 + 62 = 63 is row 1 in bands of 32, giving Top 32; bands of 31 starting at 1 would give
        // row 2 and Top 63.
        QTest::newRow("rows use 32, not 31")
            << 150 << 1 << 47 << 62 << true << 150 << 32 << true << D << D;
    }
    void brickStep()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, reached);
        QFETCH(int, newLeft);
        QFETCH(int, newTop);
        QFETCH(bool, reachedAfter);
        QFETCH(int, up);
        QFETCH(int, down);
        // reached is passed in and changed by the call, so the comparison below sees the updated
        // flag, not the fetched one.
        const TDragStep s = BrickDragStep(left, top, x, y, 47, 0, reached);
        QCOMPARE(s.Left, newLeft);
        QCOMPARE(s.Top, newTop);
        QCOMPARE(reached, reachedAfter);
        QCOMPARE(int(s.Up), up);
        QCOMPARE(int(s.Down), down);
    }

    // Tiles have no reached flag: they snap to rows from the first move. Left is held at 97 or
    // more beside the rows, but in row 8 it may go down to 1.
    void tileStep_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("newLeft");
        QTest::addColumn<int>("newTop");
        QTest::addColumn<int>("up");
        QTest::addColumn<int>("down");
        const int K = int(TTimerAction::Keep), E = int(TTimerAction::Enable),
                  D = int(TTimerAction::Disable);
        // 63 + 62 = 125 is row 4 in the tile's bands of 31, so it stays at 125; the brick's bands
        // of 32 would give row 3 and Top 94.
        QTest::newRow("down the column") << 199 << 63 << 47 << 62 << 199 << 125 << D << D;
        QTest::newRow("not left of 97 in the column")
            << 199 << 63 << -200 << 0 << 97 << 63 << D << D;
        QTest::newRow("left of 97 below the rows") << 150 << 249 << 0 << 0 << 103 << 249 << K << D;
        QTest::newRow("down to 1 below the rows") << 97 << 249 << -200 << 0 << 1 << 249 << K << D;
        QTest::newRow("row 8 at the column arms down")
            << 199 << 218 << 47 << 40 << 199 << 249 << K << E;
        QTest::newRow("row 0 arms up") << 199 << 32 << 47 << -40 << 199 << 1 << E << K;
        QTest::newRow("rows use 31") << 199 << 1 << 47 << 31 << 199 << 32 << D << D;
    }
    void tileStep()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, newLeft);
        QFETCH(int, newTop);
        QFETCH(int, up);
        QFETCH(int, down);
        const TDragStep s = TileDragStep(left, top, x, y, 47, 0);
        QCOMPARE(s.Left, newLeft);
        QCOMPARE(s.Top, newTop);
        QCOMPARE(int(s.Up), up);
        QCOMPARE(int(s.Down), down);
    }

    void dropAction()
    {
        QCOMPARE(BrickDropAction(152), TBrickDrop::Insert);
        QCOMPARE(BrickDropAction(199), TBrickDrop::Insert);
        QCOMPARE(BrickDropAction(151), TBrickDrop::SlideHome);
        QCOMPARE(BrickDropAction(97), TBrickDrop::SlideHome);
        QCOMPARE(BrickDropAction(96), TBrickDrop::JumpHome);
    }

    // index is the page position of the new block, newFirst the block then shown in row 0, and
    // shownRow the row holding the new block, so index = newFirst + shownRow in each case.
    void modelInsert_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("newFirst");
        QTest::addColumn<int>("shownRow");
        QTest::newRow("empty") << 0 << 0 << 4 << 0 << 0 << 0;
        QTest::newRow("before row 1") << 3 << 0 << 1 << 1 << 0 << 1;
        QTest::newRow("below the last tile") << 3 << 0 << 6 << 3 << 0 << 3;
        QTest::newRow("ninth in row 6") << 8 << 0 << 6 << 6 << 0 << 6;
        QTest::newRow("ninth in row 7") << 8 << 0 << 7 << 7 << 0 << 7;
        QTest::newRow("ninth in row 8") << 8 << 0 << 8 << 8 << 1 << 7;
        // Blocks 2 to 9 are on show, so row 7 means before block 9. As more blocks follow, the
        // column moves on by one and the new block appears in row 6 instead of 7.
        QTest::newRow("row 7, blocks below") << 12 << 2 << 7 << 9 << 3 << 6;
        QTest::newRow("row 7 at the end") << 12 << 4 << 7 << 11 << 4 << 7;
        // A row past the last tile means the end of the page, even when blocks 8 to 11 are out of
        // view: the index is 12 and the column jumps to 13 - 8 = 5.
        QTest::newRow("row 8 jumps to the end") << 12 << 0 << 8 << 12 << 5 << 7;
    }
    void modelInsert()
    {
        QFETCH(int, count);
        QFETCH(int, first);
        QFETCH(int, row);
        QFETCH(int, index);
        QFETCH(int, newFirst);
        QFETCH(int, shownRow);
        // without a window
        MainView = nullptr;
        ChunkList.clear();
        TileList.Clear();
        makePage(count);
        TileList.ShowFrom(first);
        QCOMPARE(TileList.First(), first);
        auto chunk = TWebChunk::ofKind(TBlockKind::Line);
        // Taken before the move below empties chunk; the pointer then proves that this very block
        // landed at index.
        TWebChunk *added = chunk.get();
        const auto r = TileList.InsertBlock(row, std::move(chunk));
        QCOMPARE(r.Index, index);
        QCOMPARE(ChunkList[size_t(index)].get(), added);
        QCOMPARE(TileList.First(), newFirst);
        QCOMPARE(r.Row, shownRow);
        QCOMPARE(TileList[r.Row].ChunkIndex, index);
        QString why;
        QVERIFY2(modelConsistent(&why), qPrintable(why));
        ChunkList.clear();
        TileList.Clear();
    }

    // Many random operations against a plain list of ids: the page keeps its order and the
    // column its invariants, whatever the sequence.
    void modelRandomOperations()
    {
        MainView = nullptr;
        ChunkList.clear();
        TileList.Clear();
        // The fixed seed repeats the same sequence on each run, so the operation number in a
        // failure message leads back to the same step.
        QRandomGenerator rng(20240501);
        std::vector<TWebChunk *> reference;
        for (int op = 0; op < 4000; ++op) {
            const int count = int(ChunkList.size());
            // Two of the five outcomes insert and one shreds, so the page tends to grow past eight
            // blocks and scrolling gets exercised.
            switch (rng.bounded(5)) {
            case 0:
            case 1: {  // insert
                const int row = int(rng.bounded(9));
                auto chunk = TWebChunk::ofKind(BlockKinds[rng.bounded(6)]);
                TWebChunk *p = chunk.get();
                // Worked out before the call, because inserting renumbers the tiles. Rows run from
                // 0 to 8, so row 8 always appends.
                const int expectIndex = row >= TileList.size() ? count : TileList[row].ChunkIndex;
                const auto r = TileList.InsertBlock(row, std::move(chunk));
                QCOMPARE(r.Index, expectIndex);
                reference.insert(reference.begin() + expectIndex, p);
                QVERIFY(TileList.Shows(r.Index));
                QCOMPARE(TileList[r.Row].ChunkIndex, r.Index);
                break;
            }
            case 2: {  // move
                if (!count)
                    break;
                const int dragged = int(rng.bounded(count));
                const int row = int(rng.bounded(9));
                const int first = TileList.First();
                // Target counts positions with the dragged block already taken out, hence erase
                // before insert: moving block 2 to Target 5 gives 0 1 3 4 5 2 6. The dragged block
                // may be out of view, and the column must not scroll either way.
                const auto m = TileList.MoveBlock(dragged, row);
                TWebChunk *p = reference[size_t(dragged)];
                reference.erase(reference.begin() + dragged);
                reference.insert(reference.begin() + m.Target, p);
                QCOMPARE(TileList.First(), first);
                QCOMPARE(TileList[m.Row].ChunkIndex, m.Target);
                break;
            }
            case 3: {  // shred
                if (!count)
                    break;
                const int dragged = int(rng.bounded(count));
                // A negative slot is expected exactly when the last block has gone; otherwise it
                // must be a row that still exists.
                const int slot = TileList.ShredBlock(dragged);
                reference.erase(reference.begin() + dragged);
                QCOMPARE(slot < 0, reference.empty());
                if (slot >= 0)
                    QVERIFY(slot < TileList.size());
                break;
            }
            case 4: {  // scroll
                // Ranges from -1 to count, so targets beyond both ends are tried as well.
                const int to = int(rng.bounded(count + 2)) - 1;
                const int before = TileList.First();
                // Set before ScrollTo, whose returned slot is checked against this highlight.
                HighlightedSlot = TileList.empty() ? 0 : int(rng.bounded(TileList.size()));
                const int slot = TileList.ScrollTo(to);
                if (slot >= 0) {
                    QCOMPARE(TileList.First(), std::clamp(to, 0, std::max(0, count - 8)));
                    // The highlighted block's page index from before the scroll. If it is still
                    // shown, the returned slot must follow it: slot 3 with the first block going
                    // from 0 to 2 becomes slot 1.
                    const int hl = before + HighlightedSlot;
                    if (TileList.Shows(hl))
                        QCOMPARE(TileList[slot].ChunkIndex, hl);
                } else {
                    // A negative result means that nothing scrolled.
                    QCOMPARE(TileList.First(), before);
                }
                break;
            }
            }
            QString why;
            QVERIFY2(modelConsistent(&why), qPrintable(QString("op %1: %2").arg(op).arg(why)));
            QCOMPARE(ChunkList.size(), reference.size());
            // Comparing pointers catches a swapped block even when both blocks are of the same
            // kind.
            for (size_t i = 0; i < reference.size(); ++i)
                QCOMPARE(ChunkList[i].get(), reference[i]);
        }
        ChunkList.clear();
        TileList.Clear();
    }
};

TV_ENGINE_TEST_MAIN(TestColumnModel)
#include "tst_columnmodel.moc"
