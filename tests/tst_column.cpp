// The build column in the real main window driven by mouse events: bricks dragged into the
// column, tiles reordered and shredded, scrolling. Its arithmetic is tested in tst_columnmodel.

#include <QtTest>

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QWindow>

#include "mainwin/Main.h"
#include "mainwin/ColumnScreen.h"
#include "ui_Main.h"
#include "tests/TestEnv.h"
#include "engine/Velmora.h"
#include "engine/VelmoraColumn.h"
#include "tests/ColumnPage.h"
#include "mainwin/WebBlock.h"

struct TileStep {
    int left = 199;
    int row = 0;
    int waitFirst = -1;  // after this step, wait until the column's first block is this one
};
Q_DECLARE_METATYPE(TileStep)
Q_DECLARE_METATYPE(QList<TileStep>)

class TestColumn : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmMain> frm;
    QWidget *panel = nullptr;  // pnlToolBox

    // ---- window helpers -------------------------------------------------------------------
    QWindow *win() const { return frm->windowHandle(); }
    QPoint inWindow(QWidget *W, QPoint P) const { return W->mapTo(frm.get(), P); }
    void press(QWidget *W, QPoint P, Qt::MouseButton B = Qt::LeftButton)
    {
        QTest::mousePress(win(), B, {}, inWindow(W, P));
    }
    // The pointer to a point of pnlToolBox (the left button stays held after a press).
    void pointer(QPoint P) { QTest::mouseMove(win(), inWindow(panel, P)); }
    void release(QPoint P, Qt::MouseButton B = Qt::LeftButton)
    {
        QTest::mouseRelease(win(), B, {}, inWindow(panel, P));
    }

    TWebBlock *brick(TBlockKind Kind) const { return frm->Column->BrickOfKind(Kind); }

    // Brick drags: the brick is pressed at (47, 5), so its Left, Top follow the pointer at
    // that offset; a drop "row" r is a Top inside r's band of 32 pixels.
    static QPoint brickPointer(int Left, int Row) { return {Left + 47, 32 * Row + 4 + 5}; }
    static QPoint brickPointerTop(int Left, int Top) { return {Left + 47, Top + 5}; }

    void startBrickDrag(TBlockKind Kind)
    {
        TWebBlock *b = brick(Kind);
        press(b, QPoint(47, 5));
        pointer(b->pos() + QPoint(48, 5));  // the first move only picks it up
        QVERIFY(DraggingBrick);
    }

    void dropBrick(TBlockKind Kind, int Left, int Row)
    {
        QVERIFY(TestEnv::dropBrick(frm.get(), Kind, Left, Row));
    }

    // Tile drags: the tile is pressed at (47, 5); tile row r is Top 31 r + 3 before snapping.
    static QPoint tilePointer(int Left, int Row) { return {Left + 47, 31 * Row + 3 + 5}; }

    void startTileDrag(int Slot)
    {
        QVERIFY(Slot < frm->Column->TileWidgets.size());
        TWebBlock *t = frm->Column->TileWidgets[Slot];
        press(t, QPoint(47, 5));
        pointer(t->pos() + QPoint(47, 6));
        QVERIFY(frm->Column->DraggingTile);
    }

    void waitHomeAndIdle()
    {
        QTRY_VERIFY(!frm->Column->timAnim->isActive());
        QVERIFY(!DraggingBrick);
        for (const TBlockKind k : BlockKinds)
            QCOMPARE(brick(k)->pos(), QPoint(1, brick(k)->property("Tag").toInt()));
    }

    // A page of Count blocks as the document reader leaves it, first block selected, then
    // scrolled to First; not modified.
    std::vector<TWebChunk *> loadPage(int Count, int First = 0)
    {
        auto ids = makePage(Count);
        for (int i = 0; i < Count; ++i)
            frm->LoadChunk(i, false);
        if (Count) {
            SelectChunk(0);
            frm->Column->HighLightBlock(0);
        }
        if (First)
            frm->Column->ui.ScrollBar1->setValue(First);
        Modified = false;
        return ids;
    }

    int highlightedWidget() const
    {
        int found = -1;
        for (int i = 0; i < frm->Column->TileWidgets.size(); ++i)
            if (frm->Column->TileWidgets[i]->Highlighted) {
                if (found >= 0)
                    return -2;  // more than one
                found = i;
            }
        return found;
    }

    // The widgets and the bar show exactly what the model holds.
    void checkWindowColumn()
    {
        QString why;
        QVERIFY2(modelConsistent(&why), qPrintable(why));
        QCOMPARE(int(frm->Column->TileWidgets.size()), TileList.size());
        for (int i = 0; i < TileList.size(); ++i) {
            TWebBlock *t = frm->Column->TileWidgets[i];
            QCOMPARE(t->ChunkIndex, TileList[i].ChunkIndex);
            QCOMPARE(t->Slot, i);
            QCOMPARE(t->pos(), QPoint(199, 1 + 31 * i));
            QVERIFY(t->isVisible());
            QCOMPARE(t->parentWidget(), panel);
        }
        QScrollBar *bar = frm->Column->ui.ScrollBar1;
        QCOMPARE(bar->maximum(), std::max(0, int(ChunkList.size()) - 8));
        QCOMPARE(bar->value(), TileList.First());
        QCOMPARE(bar->isVisible(), ChunkList.size() > 8);
        // Only live tiles remain once deferred deletions ran.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(int(panel->findChildren<TWebBlock *>(Qt::FindDirectChildrenOnly).size()),
                 6 + TileList.size() + (frm->Column->DraggedTile ? 1 : 0));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QList<TileStep>>();
        frm = std::make_unique<TfrmMain>();
        frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
        for (QWidget *p :
             {static_cast<QWidget *>(frm->ui.pnlChoose), static_cast<QWidget *>(frm->ui.pnlView),
              static_cast<QWidget *>(frm->ui.pnlSend)})
            p->hide();
        frm->ui.pnlBuild->show();
        frm->ui.pnlBuild->raise();
        panel = frm->Column->ui.pnlToolBox;
        QVERIFY(panel->isVisible());
    }

    void init()
    {
        ClearPage();
        Modified = false;
        QTRY_VERIFY(!frm->Column->timAnim->isActive());
        QCOMPARE(DraggingBrick, false);
    }

    void cleanupTestCase()
    {
        ClearPage();
        frm.reset();
    }

    // ===== The main window: bricks ============================================================

    void insertBrick_data()
    {
        QTest::addColumn<int>("count");  // blocks on the page before
        QTest::addColumn<int>("first");  // first block shown before
        QTest::addColumn<TBlockKind>("kind");
        QTest::addColumn<int>("left");        // Left of the brick at the release
        QTest::addColumn<int>("row");         // row the pointer is in (brick rows: Top div 32)
        QTest::addColumn<bool>("reachOnly");  // go straight to left (never pass 97 first)
        QTest::addColumn<int>("index");       // where the block goes; -1: nothing inserted
        QTest::addColumn<int>("newFirst");
        QTest::addColumn<int>("shownRow");  // highlighted row
        QTest::addColumn<bool>("slides");   // the brick slides home (else it is home at once)

        QTest::newRow("left 152 inserts")
            << 3 << 0 << TBlockKind::Link << 152 << 1 << false << 1 << 0 << 1 << true;
        QTest::newRow("left 151 slides home")
            << 3 << 0 << TBlockKind::Link << 151 << 1 << false << -1 << 0 << 0 << true;
        QTest::newRow("left 97 slides home")
            << 3 << 0 << TBlockKind::Image << 97 << 1 << true << -1 << 0 << 0 << true;
        QTest::newRow("left 96 is home at once")
            << 3 << 0 << TBlockKind::Image << 96 << 1 << true << -1 << 0 << 0 << false;
        QTest::newRow("empty column")
            << 0 << 0 << TBlockKind::Para << 152 << 3 << false << 0 << 0 << 0 << true;
        QTest::newRow("append below the last tile")
            << 3 << 0 << TBlockKind::Heading << 199 << 6 << false << 3 << 0 << 3 << true;
        QTest::newRow("ninth in row 0")
            << 8 << 0 << TBlockKind::Email << 180 << 0 << false << 0 << 0 << 0 << true;
        QTest::newRow("ninth in row 6")
            << 8 << 0 << TBlockKind::Email << 180 << 6 << false << 6 << 0 << 6 << true;
        QTest::newRow("ninth in row 7")
            << 8 << 0 << TBlockKind::Line << 180 << 7 << false << 7 << 0 << 7 << true;
        QTest::newRow("ninth in row 8")
            << 8 << 0 << TBlockKind::Line << 180 << 8 << false << 8 << 1 << 7 << true;
        QTest::newRow("full, blocks below, row 2")
            << 12 << 2 << TBlockKind::Para << 160 << 2 << false << 4 << 2 << 2 << true;
        QTest::newRow("full, blocks below, row 7")
            << 12 << 2 << TBlockKind::Para << 160 << 7 << false << 9 << 3 << 6 << true;
        QTest::newRow("full, at the end, row 7")
            << 12 << 4 << TBlockKind::Para << 160 << 7 << false << 11 << 4 << 7 << true;
        QTest::newRow("full, blocks below, row 8")
            << 12 << 0 << TBlockKind::Para << 160 << 8 << false << 12 << 5 << 7 << true;
    }
    void insertBrick()
    {
        QFETCH(int, count);
        QFETCH(int, first);
        QFETCH(TBlockKind, kind);
        QFETCH(int, left);
        QFETCH(int, row);
        QFETCH(bool, reachOnly);
        QFETCH(int, index);
        QFETCH(int, newFirst);
        QFETCH(int, shownRow);
        QFETCH(bool, slides);

        auto ids = loadPage(count, first);
        QCOMPARE(TileList.First(), first);
        const int current = CurrentChunkIndex;
        TWebBlock *b = brick(kind);
        const int home = b->property("Tag").toInt();
        // the Build hint blinks until the first block is put into the column
        frm->timInit->start();
        frm->Column->ui.lblBuildRight->hide();

        startBrickDrag(kind);
        if (reachOnly) {
            pointer(brickPointerTop(left, home));
            QCOMPARE(b->pos(), QPoint(left, home));  // still on its palette row
            release(brickPointerTop(left, home));
        } else {
            pointer(brickPointerTop(60, home));
            QCOMPARE(b->pos(), QPoint(60, home));
            pointer(brickPointer(left, row));
            QCOMPARE(b->pos(), QPoint(left, 1 + 31 * row));
            release(brickPointer(left, row));
        }

        if (slides) {
            QCOMPARE(b->pos(), QPoint(-99, home));
            QVERIFY(frm->Column->timAnim->isActive());
            QVERIFY(DraggingBrick);
        } else {
            QCOMPARE(b->pos(), QPoint(1, home));
            QVERIFY(!frm->Column->timAnim->isActive());
            QVERIFY(!DraggingBrick);
        }
        QVERIFY(!QGuiApplication::overrideCursor());

        QList<int> expected = range(0, count);
        if (index >= 0) {
            expected.insert(index, -1);
            QCOMPARE(ChunkList[size_t(index)]->Kind, kind);
            QVERIFY(Modified);
            QCOMPARE(CurrentChunkIndex, index);
            QCOMPARE(frm->CurrentChunk, ChunkList[size_t(index)].get());
            QVERIFY(frm->Column->ui.lblBuildRight->isVisibleTo(frm->ui.pnlBuild));
            QVERIFY(!frm->timInit->isActive());
        } else {
            QVERIFY(frm->timInit->isActive());
            frm->timInit->stop();
            QVERIFY(!Modified);
            QCOMPARE(CurrentChunkIndex, current);
        }
        QCOMPARE(pageOrder(ids), expected);
        QCOMPARE(TileList.First(), newFirst);
        checkWindowColumn();
        if (!ChunkList.empty()) {
            QCOMPARE(highlightedWidget(), shownRow);
            QCOMPARE(HighlightedSlot, shownRow);
            QCOMPARE(frm->Column->TileWidgets[shownRow]->ChunkIndex, CurrentChunkIndex);
        }
        waitHomeAndIdle();
    }

    void brickMoves()
    {
        loadPage(2);
        TWebBlock *b = brick(TBlockKind::Heading);
        startBrickDrag(TBlockKind::Heading);
        // short of the column it keeps its home top, whatever the pointer does
        pointer(brickPointerTop(40, 200));
        QCOMPARE(b->pos(), QPoint(40, 67));
        // past 97 it snaps to rows and can no longer go back left of 97
        pointer(brickPointerTop(130, 100));
        QCOMPARE(b->pos(), QPoint(130, 94));
        pointer(brickPointerTop(10, 100));
        QCOMPARE(b->pos(), QPoint(97, 94));
        pointer(brickPointerTop(150, 300));
        QCOMPARE(b->pos(), QPoint(150, 249));
        release(brickPointerTop(150, 300));
        QCOMPARE(int(ChunkList.size()), 2);
        waitHomeAndIdle();
    }

    // Dragged over the column, the brick is seen above every tile it passes, the shredder
    // only above it.
    void brickStaysAboveTiles()
    {
        loadPage(8);
        TWebBlock *b = brick(TBlockKind::Link);
        startBrickDrag(TBlockKind::Link);
        pointer(brickPointerTop(60, 23));
        for (int row = 0; row < 8; ++row) {
            for (int left : {120, 180, 199}) {
                pointer(brickPointer(left, row));
                const QPoint centre = b->geometry().center();
                QCOMPARE(panel->childAt(centre), static_cast<QWidget *>(b));
            }
        }
        const QList<QObject *> order = panel->children();
        QVERIFY(order.indexOf(b) < order.indexOf(frm->Column->ui.imgShredder));
        release(brickPointer(199, 7));
        waitHomeAndIdle();
    }

    void brickNeedsOnlyTheLeftButton()
    {
        TWebBlock *b = brick(TBlockKind::Para);
        press(b, QPoint(47, 5));
        press(b, QPoint(47, 5), Qt::RightButton);
        pointer(brickPointerTop(150, 40));
        pointer(brickPointerTop(170, 40));
        QCOMPARE(b->pos(), QPoint(1, 1));
        QVERIFY(!DraggingBrick);
        release(brickPointerTop(170, 40), Qt::RightButton);
        release(brickPointerTop(170, 40));
        QVERIFY(ChunkList.empty());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // While one brick slides home, pressing, dragging and releasing another does nothing, and
    // the sliding brick still arrives.
    void pressWhileSlidingHome()
    {
        TWebBlock *slider = brick(TBlockKind::Para);
        dropBrick(TBlockKind::Para, 120, 2);
        QVERIFY(frm->Column->timAnim->isActive());
        frm->Column->timAnim
            ->stop();  // hold the slide (10 ticks of 10 ms) while the other brick is used
        QCOMPARE(slider->pos(), QPoint(-99, 1));
        TWebBlock *other = brick(TBlockKind::Link);
        press(other, QPoint(47, 5));
        pointer(other->pos() + QPoint(48, 5));
        pointer(brickPointer(170, 2));
        QCOMPARE(other->pos(), QPoint(1, 23));
        release(brickPointer(170, 2));
        QVERIFY(ChunkList.empty());
        QVERIFY(DraggingBrick);
        frm->Column->timAnim->start();
        waitHomeAndIdle();
        QVERIFY(!QGuiApplication::overrideCursor());
        // and afterwards a drag works again
        dropBrick(TBlockKind::Link, 170, 0);
        QCOMPARE(int(ChunkList.size()), 1);
        QCOMPARE(ChunkList[0]->Kind, TBlockKind::Link);
        waitHomeAndIdle();
    }

    void brickAutoScroll()
    {
        loadPage(12, 2);
        // hovering over row 8 at the column's x scrolls down, to the end and no further
        startBrickDrag(TBlockKind::Para);
        pointer(brickPointerTop(60, 1));
        pointer(brickPointer(199, 7));
        pointer(brickPointer(199, 8));
        QVERIFY(frm->Column->timDown->isActive());
        QTRY_COMPARE(TileList.First(), 4);
        // Two more ticks of the scroll timer at the end move nothing.
        QSignalSpy ticks(frm->Column->timDown, &QTimer::timeout);
        QTRY_VERIFY(ticks.count() >= 2);
        QVERIFY(frm->Column->timDown->isActive());
        QCOMPARE(TileList.First(), 4);
        checkWindowColumn();
        // back up to row 0 scrolls up
        pointer(brickPointer(199, 3));
        QVERIFY(!frm->Column->timDown->isActive());
        pointer(brickPointer(199, 0));
        QVERIFY(frm->Column->timUp->isActive());
        QTRY_COMPARE(TileList.First(), 2);
        release(brickPointer(199, 0));
        QVERIFY(!frm->Column->timUp->isActive() && !frm->Column->timDown->isActive());
        // inserted before the block shown in row 0 at the release
        const int first = TileList.First();
        QCOMPARE(CurrentChunkIndex, first);
        QCOMPARE(ChunkList[size_t(first)]->Kind, TBlockKind::Para);
        QCOMPARE(highlightedWidget(), 0);
        checkWindowColumn();
        waitHomeAndIdle();
    }

    // ===== The main window: tiles =============================================================

    void tileClickSelects()
    {
        loadPage(5);
        QCOMPARE(CurrentChunkIndex, 0);
        TWebBlock *t = frm->Column->TileWidgets[3];
        QTest::mouseClick(win(), Qt::LeftButton, {}, inWindow(t, QPoint(40, 10)));
        QCOMPARE(CurrentChunkIndex, 3);
        QCOMPARE(highlightedWidget(), 3);
        QVERIFY(!Modified);
        QVERIFY(!QGuiApplication::overrideCursor());
        checkWindowColumn();
    }

    void dragTile_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("slot");              // the tile dragged
        QTest::addColumn<QList<TileStep>>("path");  // the last step is the drop
        QTest::addColumn<QList<int>>("order");      // the page afterwards (original indexes)
        QTest::addColumn<int>("newFirst");
        QTest::addColumn<int>("shownRow");  // highlighted afterwards; -1 none
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("shredded");

        auto without = [](QList<int> l, int i) {
            l.removeAll(i);
            return l;
        };
        QTest::newRow("row 2 to 5")
            << 8 << 0 << 2 << QList<TileStep>{{199, 5}} << QList<int>{0, 1, 3, 4, 5, 2, 6, 7} << 0
            << 5 << true << false;
        QTest::newRow("row 5 to 2")
            << 8 << 0 << 5 << QList<TileStep>{{150, 2}} << QList<int>{0, 1, 5, 2, 3, 4, 6, 7} << 0
            << 2 << true << false;
        QTest::newRow("own row") << 8 << 0 << 3 << QList<TileStep>{{199, 5}, {199, 3}}
                                 << range(0, 8) << 0 << 3 << false << false;
        QTest::newRow("row 8 at the column x: last row")
            << 8 << 0 << 1 << QList<TileStep>{{150, 8}} << QList<int>{0, 2, 3, 4, 5, 6, 7, 1} << 0
            << 7 << true << false;
        QTest::newRow("short column, below the last tile")
            << 3 << 0 << 0 << QList<TileStep>{{199, 5}} << QList<int>{1, 2, 0} << 0 << 2 << true
            << false;
        QTest::newRow("scrolled page, up")
            << 12 << 3 << 6 << QList<TileStep>{{199, 1}}
            << QList<int>{0, 1, 2, 3, 9, 4, 5, 6, 7, 8, 10, 11} << 3 << 1 << true << false;
        QTest::newRow("shred the only block")
            << 1 << 0 << 0 << QList<TileStep>{{150, 7}, {150, 8}, {40, 8}} << QList<int>{} << 0
            << -1 << true << true;
        QTest::newRow("shred row 7 of eight")
            << 8 << 0 << 7 << QList<TileStep>{{150, 7}, {150, 8}, {40, 8}} << range(0, 7) << 0 << 6
            << true << true;
        QTest::newRow("shred, short column")
            << 5 << 0 << 2 << QList<TileStep>{{150, 7}, {150, 8}, {1, 8}} << QList<int>{0, 1, 3, 4}
            << 0 << 2 << true << true;
        QTest::newRow("shred, blocks below")
            << 12 << 0 << 3 << QList<TileStep>{{150, 7}, {150, 8}, {60, 8}}
            << without(range(0, 12), 3) << 0 << 3 << true << true;
        QTest::newRow("shred at the page end scrolls up")
            << 12 << 4 << 3 << QList<TileStep>{{150, 7}, {150, 8}, {60, 8}}
            << without(range(0, 12), 7) << 3 << 3 << true << true;
        // Auto-scroll during the drag: row 8 at the column's x scrolls down, row 0 up.
        QTest::newRow("shred after scrolling down")
            << 12 << 0 << 2 << QList<TileStep>{{199, 8, 2}, {150, 8}, {60, 8}}
            << without(range(0, 12), 2) << 2 << 0 << true << true;
        QTest::newRow("shred after scrolling down to the end")
            << 12 << 0 << 6 << QList<TileStep>{{199, 8, 4}, {150, 8}, {60, 8}}
            << without(range(0, 12), 6) << 3 << 2 << true << true;
        QTest::newRow("shred after scrolling up")
            << 12 << 4 << 5 << QList<TileStep>{{199, 0, 1}, {150, 7}, {150, 8}, {60, 8}}
            << without(range(0, 12), 9) << 1 << 7 << true << true;
        QTest::newRow("shred after scrolling up to the top")
            << 12 << 3 << 0 << QList<TileStep>{{199, 0, 0}, {150, 7}, {150, 8}, {60, 8}}
            << without(range(0, 12), 3) << 0 << 3 << true << true;
        QTest::newRow("move after scrolling down")
            << 12 << 0 << 1 << QList<TileStep>{{199, 8, 2}, {199, 3}}
            << QList<int>{0, 2, 3, 4, 5, 1, 6, 7, 8, 9, 10, 11} << 2 << 3 << true << false;
        QTest::newRow("move after scrolling up")
            << 12 << 4 << 7 << QList<TileStep>{{199, 0, 2}, {199, 1}}
            << QList<int>{0, 1, 2, 11, 3, 4, 5, 6, 7, 8, 9, 10} << 2 << 1 << true << false;
    }
    void dragTile()
    {
        QFETCH(int, count);
        QFETCH(int, first);
        QFETCH(int, slot);
        QFETCH(QList<TileStep>, path);
        QFETCH(QList<int>, order);
        QFETCH(int, newFirst);
        QFETCH(int, shownRow);
        QFETCH(bool, modified);
        QFETCH(bool, shredded);

        auto ids = loadPage(count, first);
        QCOMPARE(TileList.First(), first);
        QPointer<TWebBlock> dragged = frm->Column->TileWidgets[slot];
        startTileDrag(slot);
        QVERIFY(frm->Column->TileWidgets[slot] != dragged.data());  // a placeholder took its row
        QCOMPARE(frm->Column->TileWidgets[slot]->ChunkIndex, first + slot);
        QCOMPARE(CurrentChunkIndex, first + slot);
        QCOMPARE(highlightedWidget(), slot);
        QVERIFY(!Modified);
        QCOMPARE(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                                   : Qt::ArrowCursor,
                 Qt::ClosedHandCursor);

        for (const TileStep &step : path) {
            pointer(tilePointer(step.left, step.row));
            QCOMPARE(dragged->pos(), QPoint(step.left, 1 + 31 * step.row));
            if (step.waitFirst >= 0) {
                QTRY_COMPARE(TileList.First(), step.waitFirst);
                QVERIFY(!Modified);  // scrolling selects, it does not change the page
                checkWindowColumn();
            }
        }
        const TileStep last = path.last();
        release(tilePointer(last.left, last.row));

        QVERIFY(!frm->Column->DraggingTile);
        QVERIFY(!frm->Column->timUp->isActive() && !frm->Column->timDown->isActive());
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(pageOrder(ids), order);
        QCOMPARE(TileList.First(), newFirst);
        QCOMPARE(Modified, modified);
        checkWindowColumn();
        QVERIFY(!dragged);  // the dragged tile is gone once its handler returned
        if (shownRow >= 0) {
            QCOMPARE(highlightedWidget(), shownRow);
            QCOMPARE(CurrentChunkIndex, frm->Column->TileWidgets[shownRow]->ChunkIndex);
            QCOMPARE(frm->CurrentChunk, ChunkList[size_t(CurrentChunkIndex)].get());
        } else {
            QCOMPARE(CurrentChunkIndex, -1);
            QCOMPARE(frm->CurrentChunk, nullptr);
            if (QWidget *blank = frm->findChild<QWidget *>("pnlBlank"))
                QVERIFY(blank->isVisibleTo(frm->ui.pnlBuild));
        }
        if (shredded) {
            QCOMPARE(frm->Column->timShredder->interval(), 125);
            QTRY_VERIFY(frm->Column->ui.imgShredder->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(!frm->Column->timShredder->isActive(), 3000);
            QVERIFY(!frm->Column->ui.imgShredder->isVisible());
        }
        // every block can still be reached with the bar
        frm->Column->ui.ScrollBar1->setValue(0);
        QCOMPARE(TileList.First(), 0);
        frm->Column->ui.ScrollBar1->setValue(frm->Column->ui.ScrollBar1->maximum());
        QCOMPARE(TileList.LastShown(), int(ChunkList.size()) - 1);
        QCOMPARE(Modified, modified);
    }

    // A tile is not picked up while a brick slides home.
    void tileIgnoredWhileBrickSlides()
    {
        loadPage(4);
        dropBrick(TBlockKind::Para, 120, 2);
        QVERIFY(frm->Column->timAnim->isActive());
        frm->Column->timAnim->stop();  // hold the slide while the tile is used
        TWebBlock *t = frm->Column->TileWidgets[1];
        press(t, QPoint(47, 5));
        pointer(tilePointer(199, 1) + QPoint(0, 1));
        pointer(tilePointer(199, 3));
        QVERIFY(!frm->Column->DraggingTile);
        QCOMPARE(t->pos(), QPoint(199, 32));
        release(tilePointer(199, 3));
        QCOMPARE(CurrentChunkIndex, 0);  // nor does the click select
        QCOMPARE(int(ChunkList.size()), 4);
        QVERIFY(!Modified);
        frm->Column->timAnim->start();
        waitHomeAndIdle();
        checkWindowColumn();
    }

    // The page is replaced (a shortcut) while a tile is held: the held tile goes with the
    // page and the closed hand does not stay behind.
    void pageReplacedWhileTileHeld_data()
    {
        QTest::addColumn<bool>("dragging");  // else only pressed
        QTest::newRow("pressed") << false;
        QTest::newRow("dragged") << true;
    }
    void pageReplacedWhileTileHeld()
    {
        QFETCH(bool, dragging);
        loadPage(4);
        QPointer<TWebBlock> held = frm->Column->TileWidgets[1];
        if (dragging) {
            startTileDrag(1);
            pointer(tilePointer(199, 3));
        } else {
            press(held, QPoint(47, 5));
        }
        QVERIFY(QGuiApplication::overrideCursor());
        ClearPage();
        QVERIFY(!frm->Column->DraggingTile);
        QVERIFY(!QGuiApplication::overrideCursor());
        release(tilePointer(199, 3));
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(ChunkList.empty());
        checkWindowColumn();
        // the column works again
        dropBrick(TBlockKind::Para, 170, 0);
        QCOMPARE(int(ChunkList.size()), 1);
        checkWindowColumn();
        waitHomeAndIdle();
    }

    // ===== Scrolling ===========================================================================

    void scrollBarArrows()
    {
        loadPage(9);
        QScrollBar *bar = frm->Column->ui.ScrollBar1;
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->maximum(), 1);
        frm->Column->HighLightBlock(3);
        Modified = false;
        const QPoint down(bar->width() / 2, bar->height() - 4);
        const QPoint up(bar->width() / 2, 4);
        QTest::mouseClick(win(), Qt::LeftButton, {}, inWindow(bar, down));
        QCOMPARE(TileList.First(), 1);
        QCOMPARE(CurrentChunkIndex, 3);  // keeps its highlight while it stays in the column
        QCOMPARE(highlightedWidget(), 2);
        QTest::mouseClick(win(), Qt::LeftButton, {}, inWindow(bar, down));  // at the end
        QCOMPARE(TileList.First(), 1);
        QCOMPARE(highlightedWidget(), 2);
        checkWindowColumn();
        QTest::mouseClick(win(), Qt::LeftButton, {}, inWindow(bar, up));
        QCOMPARE(TileList.First(), 0);
        QCOMPARE(highlightedWidget(), 3);
        QTest::mouseClick(win(), Qt::LeftButton, {}, inWindow(bar, up));  // at the top
        QCOMPARE(TileList.First(), 0);
        checkWindowColumn();
        QVERIFY(!Modified);

        // the highlighted block leaves at the top: the new first block becomes current
        frm->Column->HighLightBlock(0);
        QTest::mouseClick(win(), Qt::LeftButton, {}, inWindow(bar, down));
        QCOMPARE(CurrentChunkIndex, 1);
        QCOMPARE(highlightedWidget(), 0);
        // and at the bottom: the new last block
        frm->Column->HighLightBlock(7);
        QCOMPARE(CurrentChunkIndex, 8);
        QTest::mouseClick(win(), Qt::LeftButton, {}, inWindow(bar, up));
        QCOMPARE(CurrentChunkIndex, 7);
        QCOMPARE(highlightedWidget(), 7);
        QVERIFY(!Modified);
    }

    // The column always shows Position .. Position + 7, also after a jump of several steps.
    void scrollBarJumps()
    {
        loadPage(20);
        QScrollBar *bar = frm->Column->ui.ScrollBar1;
        QCOMPARE(bar->maximum(), 12);
        bar->setValue(7);
        QCOMPARE(TileList.First(), 7);
        QCOMPARE(highlightedWidget(), 0);
        QCOMPARE(CurrentChunkIndex, 7);
        checkWindowColumn();
        bar->setValue(12);
        QCOMPARE(TileList.First(), 12);
        checkWindowColumn();
        bar->setValue(0);
        QCOMPARE(TileList.First(), 0);
        QCOMPARE(highlightedWidget(), 7);
        checkWindowColumn();
        QVERIFY(!Modified);
    }

    void scrollColumnAtTheEnds()
    {
        loadPage(10);
        frm->Column->ScrollColumnUp();
        QCOMPARE(TileList.First(), 0);
        frm->Column->ScrollColumnDown();
        frm->Column->ScrollColumnDown();
        frm->Column->ScrollColumnDown();
        QCOMPARE(TileList.First(), 2);
        checkWindowColumn();
        // the timers: nothing changes at either end
        frm->Column->timDownTimer();
        QCOMPARE(TileList.First(), 2);
        frm->Column->timUpTimer();
        frm->Column->timUpTimer();
        frm->Column->timUpTimer();
        QCOMPARE(TileList.First(), 0);
        checkWindowColumn();
        QVERIFY(!Modified);
    }

    // ===== Pages read from a file and cleared ===================================================

    void loadedPage()
    {
        loadPage(12);
        QCOMPARE(TileList.size(), 8);
        QCOMPARE(TileList.First(), 0);
        QCOMPARE(frm->Column->ui.ScrollBar1->maximum(), 4);
        QVERIFY(frm->Column->ui.ScrollBar1->isVisible());
        QVERIFY(frm->Column->ui.ScrollBar1->isEnabled());
        checkWindowColumn();
        for (int i = 0; i < 8; ++i)
            QCOMPARE(frm->Column->TileWidgets[i]->PictureKind, BlockKinds[i % 6]);

        ClearPage();
        QVERIFY(TileList.empty());
        QVERIFY(frm->Column->TileWidgets.isEmpty());
        QVERIFY(!frm->Column->ui.ScrollBar1->isVisible());
        QCOMPARE(frm->Column->ui.ScrollBar1->maximum(), 0);
        checkWindowColumn();

        loadPage(3);
        QCOMPARE(TileList.size(), 3);
        QVERIFY(!frm->Column->ui.ScrollBar1->isVisible());
        checkWindowColumn();
    }

    // ===== The last test: the window goes ======================================================

    // A window that goes in the middle of a brick drag leaves the drag flags it shares with
    // the engine clear, for whatever comes after it.
    void windowGoneMidDrag()
    {
        startBrickDrag(TBlockKind::Para);
        pointer(brickPointer(120, 1));  // past Left 97: the column is reached
        QVERIFY(DraggingBrick);
        QVERIFY(ReachedColumn);
        frm.reset();
        QVERIFY(!DraggingBrick);
        QVERIFY(!ReachedColumn);
    }
};

TV_TEST_MAIN(TestColumn)
#include "tst_column.moc"
