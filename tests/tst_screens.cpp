// The screens and the toolbar, driven through the real main window: which step a toolbar
// click reaches, switches that are refused, the mascot's walk, what a running switch keeps
// out, the blinking Build hint, the Sounds switch and the skin's pictures and texts.
//
// With TV_SCREENSHOTS set to a folder, screenshots() saves a picture of every screen there.

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSvgRenderer>
#include <QtTest>

#include "mainwin/Main.h"
#include "mainwin/ColumnScreen.h"
#include "mainwin/PreviewScreen.h"
#include "ui_Main.h"
#include "tests/TestEnv.h"
#include "engine/Velmora.h"
#include "engine/uUtils.h"

namespace {

// Both values are toolbar pixels. verifyScreen() compares them with the position and width of
// picRedPill, so a redrawn highlight has to be matched in the Pill table below.
struct TStepGeometry {
    int left, width;
};
// Where the highlight stands on each screen.
const TStepGeometry Pill[5] = {{0, 146}, {103, 170}, {230, 170}, {354, 170}, {481, 140}};
// Object names looked up with findChild(). There are four panels for five steps: Done has none of
// its own and shows the last one, so verifyScreen() maps it to index 3.
const char *const Panels[4] = {"pnlChoose", "pnlBuild", "pnlView", "pnlSend"};

}  // namespace

// Each test function gets its own main window from init(), with the global page state emptied
// first. ShowRedPill() and a toolbar click return after the walk is over and run the event loop
// meanwhile. Tests can therefore compare results right after the call, and use onFrame to act in
// the middle of a switch.
class TestScreens : public QObject {
    Q_OBJECT

    TfrmMain *w = nullptr;

    // Every frame of a walk: the mascot's left edge when the frame's wait starts.
    QList<int> frames;
    // Kept so that stopFrameLog() can cut this one connection and leave other receivers of the
    // walk's timer connected.
    QMetaObject::Connection frameLog;
    // The tests assign lambdas here that capture their local variables by reference. The function
    // must not outlive the test that set it, which is why stopFrameLog() empties it.
    std::function<void(int)> onFrame;  // runs at each frame (frame number from 1)

    // Start the log after the window has reached the starting screen. Frames of an earlier switch
    // would otherwise be counted with the one under test.
    void startFrameLog()
    {
        frames.clear();
        // The position is stored before onFrame runs, so the size of the list is the number of the
        // current frame, starting at 1.
        frameLog = connect(w->timTopTav, &QTimer::timeout, this, [this] {
            frames << w->ui.picWindy->x();
            if (onFrame)
                onFrame(int(frames.size()));
        });
    }
    void stopFrameLog()
    {
        // Disconnecting a connection that was never made or is already cut does no harm in Qt, so
        // cleanup() can call this after every test.
        disconnect(frameLog);
        onFrame = nullptr;
    }

    // The click is delivered to the toolbar picture itself, even at places that picRedPill covers.
    // Coordinates are those of the picture; the default y of 40 lies inside its height of 96.
    void clickToolbar(int x, int y = 40, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(w->ui.picToolbar, button, {}, QPoint(x, y));
    }

    // Saves the page under a name, so that Send can be entered without questions.
    void saveDocument(const QString &name = "screens.tkv")
    {
        const QString file = NativePath(JoinPath(JoinPath(AppDir, "save"), name));
        // The folder is made first, because the file dialog is answered with a ready path and
        // nobody creates the folder on the way.
        QDir().mkpath(QFileInfo(file).path());
        // The answers have to be in place before FileSaveAs() is called, and they last until this
        // helper returns.
        TestEnv::FileAnswers files({{file, {}}});
        // The second Ok is a reserve. How many messages appear is not checked here.
        TestEnv::MessageAnswers answers({QMessageBox::Ok, QMessageBox::Ok});
        QVERIFY(w->FileSaveAs());
        // A failed check leaves only this helper, not the test that called it. The test then goes
        // on with an untitled page, so the first failure in the log is the one to look at.
        QVERIFY(!w->DocumentFileName.isEmpty());
    }

    // The screen on show as far as the window tells: state, highlight, panels, flags.
    void verifyScreen(TScreen screen)
    {
        // The logical state and the mascot's slot are held separately, and a switch has to bring
        // both to the same step.
        QCOMPARE(w->CurrentState, screen);
        QCOMPARE(w->TavSlot, screen);
        // The next two checks show that the switch has cleaned up after itself: the busy flag
        // would block further clicks, and disabled updates would leave the window unpainted.
        QVERIFY(!NavBusy);
        QVERIFY(w->updatesEnabled());
        QVERIFY(w->ui.picRedPill->isVisible());
        QCOMPARE(w->ui.picRedPill->x(), Pill[int(screen)].left);
        QCOMPARE(w->ui.picRedPill->width(), Pill[int(screen)].width);
        QCOMPARE(w->ui.picRedPill->y(), 0);
        // Done has the value 4, one past the end of Panels, so it is mapped to 3, the Send panel.
        const int panel = screen == TScreen::Done ? 3 : int(screen);
        // All panels are compared, not just the expected one, so a panel left showing from the
        // previous screen fails too.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w->findChild<QWidget *>(Panels[i])->isVisible(), i == panel);
        // The external preview is offered on every screen except Choose.
        QCOMPARE(w->ui.ExternalPreview1->isEnabled(), screen != TScreen::Choose);
    }

private slots:
    // The hook stays installed for the whole run. A test that needs a real dialog has to replace
    // it and put it back, as openingWithListSelection() does.
    void initTestCase()
    {
        // Our own modal forms (the save information) answer at once.
        Dialogs::setModalHook([](QDialog *) { return 0; });
    }
    void cleanupTestCase() { TestEnv::restoreDialogHooks(); }

    // The page data are globals that outlive a window, so they are emptied before the new window
    // is built. Otherwise a test would start with the blocks or flags of the one before.
    void init()
    {
        TestEnv::resetUserData();
        ChunkList.clear();
        Modified = false;
        HtmlEditedByHand = false;
        LoadingBlock = false;
        w = new TfrmMain;
        w->show();
        // The tests ask widgets whether they are visible and send them mouse events, so the window
        // has to be on screen before the test body starts.
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    // This also runs when a check has failed and left the test early. The frame log may still be
    // connected then, and onFrame may refer to variables that are gone, so both are dropped before
    // anything else.
    void cleanup()
    {
        stopFrameLog();
        Modified = false;
        delete w;
        w = nullptr;
    }

    // A new window has to show Choose without any call to ShowRedPill().
    void startsOnChoose() { verifyScreen(TScreen::Choose); }

    // --- Toolbar clicks --------------------------------------------------------------------
    void toolbarBands_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("expected");  // -1: nothing happens
        // The button travels through the data table as a plain int, and the test turns it back
        // into a Qt::MouseButton.
        const int left = Qt::LeftButton;
        // The rows test both edges of each band. Bands are 140 pixels wide: 139 is still Choose,
        // 140 is Build, 280 Preview and 420 Send. Send ends early, at 480, because x 481 is where
        // the Done step begins, and Done cannot be clicked.
        QTest::newRow("x 0 Choose") << 0 << 40 << left << 0;
        QTest::newRow("x 139 Choose") << 139 << 40 << left << 0;
        QTest::newRow("x 140 Build") << 140 << 40 << left << 1;
        QTest::newRow("x 279 Build") << 279 << 40 << left << 1;
        QTest::newRow("x 280 Preview") << 280 << 40 << left << 2;
        QTest::newRow("x 419 Preview") << 419 << 40 << left << 2;
        QTest::newRow("x 420 Send") << 420 << 40 << left << 3;
        // y 95 is the last pixel row of the picture, which is 96 high. The row with y 96 further
        // down is the first one outside.
        QTest::newRow("x 480 Send") << 480 << 95 << left << 3;
        QTest::newRow("x 481 nothing") << 481 << 40 << left << -1;
        QTest::newRow("Done step nothing") << 560 << 40 << left << -1;
        QTest::newRow("left of the picture") << -1 << 40 << left << -1;
        QTest::newRow("right of the picture") << 620 << 40 << left << -1;
        QTest::newRow("above the picture") << 200 << -1 << left << -1;
        QTest::newRow("below the picture") << 200 << 96 << left << -1;
        QTest::newRow("right button") << 200 << 40 << int(Qt::RightButton) << -1;
    }
    void toolbarBands()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, button);
        QFETCH(int, expected);
        // Without a named document the switch to Send would ask to save first, and this test is
        // about positions only.
        if (expected == 3)
            saveDocument();
        // Start where the click makes a visible difference.
        const TScreen start = expected == 1 ? TScreen::Preview : TScreen::Build;
        // Build is the start for every row except those expecting Build, which start from Preview.
        // With expected 1, a click that did nothing would leave Preview on show and fail.
        w->ShowRedPill(start);
        verifyScreen(start);
        clickToolbar(x, y, Qt::MouseButton(button));
        // For -1 the window must still be fully on the starting screen, not merely have the same
        // state value.
        verifyScreen(expected < 0 ? start : TScreen(expected));
    }

    void clickOnHighlightDoesNothing()
    {
        w->ShowRedPill(TScreen::Build);
        // The highlight of Build covers x 103 to 272 of the toolbar; its right part lies
        // over the Preview band.
        QTest::mouseClick(w->ui.picRedPill, Qt::LeftButton, {}, QPoint(160, 40));
        verifyScreen(TScreen::Build);
    }

    // --- Refused switches ------------------------------------------------------------------
    void untitledToSendWithSaveRefused()
    {
        // The window is new and nothing was saved, so the page has no file name. This is what
        // makes the step to Send ask for one.
        w->ShowRedPill(TScreen::Build);
        // One block with known text gives the checks at the end something to find again if the
        // refused switch had reset the page.
        ChunkList.push_back(NewChunk("imgBrPara"));
        ChunkList.back()->Para->Text = "kept";
        Modified = true;
        const QString caption = w->windowTitle();
        // Lists the save folder and the HTML folder, hidden entries included. The "|" between them
        // keeps the lists apart: a file that moved from one folder to the other would otherwise
        // leave the joined list the same.
        const auto files = [] {
            const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
            return QDir(NativePath(JoinPath(AppDir, "save"))).entryList(all) + QStringList{"|"}
            + QDir(NativePath(HtmlDir)).entryList(all);
        };
        const QStringList before = files();
        TestEnv::MessageAnswers answers({QMessageBox::Ok});  // "Before continuing ..."
        // An empty file name plays the user who cancels the file dialog.
        TestEnv::FileAnswers names({{QString(), {}}});       // the name is not given
        clickToolbar(450);
        // The refusal has to bring everything back to Build, including the highlight and the
        // panels, and not just stop half-way.
        verifyScreen(TScreen::Build);
        QVERIFY(w->DocumentFileName.isEmpty());
        QVERIFY(Modified);
        // The name is asked for once. A refusal must not lead to a second file dialog.
        QCOMPARE(names.requests().size(), 1);
        QVERIFY(answers.texts().contains(LoadStr(100)));
        // From here on the page itself is compared: same number of blocks, same kind, same text,
        // no file written and an unchanged title.
        QCOMPARE(ChunkList.size(), size_t(1));
        QCOMPARE(ChunkList[0]->Kind, TBlockKind::Para);
        QCOMPARE(ChunkList[0]->Para->Text, QString("kept"));
        QCOMPARE(files(), before);
        QCOMPARE(w->windowTitle(), caption);
    }

    // Both answers are tried on the same step back from Preview to Build.
    void handEditedToBuild_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<TScreen>("expected");
        QTest::newRow("No stays") << int(QMessageBox::No) << TScreen::Preview;
        QTest::newRow("Yes goes back") << int(QMessageBox::Yes) << TScreen::Build;
    }
    void handEditedToBuild()
    {
        QFETCH(int, answer);
        QFETCH(TScreen, expected);
        w->ShowRedPill(TScreen::Preview);
        // The added line marks the memo, so the later comparison can tell the edited text from a
        // freshly made one.
        w->Preview->SetMemoText(w->Preview->MemoText() + "\r\n<P>typed by hand</P>");
        // The flag is set by the test, because the text is put in through SetMemoText() and not
        // typed.
        HtmlEditedByHand = true;
        const QString memo = w->Preview->MemoText();
        TestEnv::MessageAnswers answers({QMessageBox::StandardButton(answer)});
        clickToolbar(200);
        // Comparing the whole list shows that the question came exactly once and that no other
        // message joined it.
        QCOMPARE(answers.texts(), QStringList{LoadStr(102)});
        verifyScreen(expected);
        if (expected == TScreen::Preview) {  // refused: the hand edits stay as they were
            QCOMPARE(w->Preview->MemoText(), memo);
            QVERIFY(HtmlEditedByHand);
        }
        // Cleared before the window goes, so the flag cannot raise the question again outside the
        // part under test.
        HtmlEditedByHand = false;
    }

    // Every switch that would empty or remake the memo asks first; No stays with the edits.
    // Switches that keep the memo ask nothing.
    void handEditsKeptUnlessAgreed_data()
    {
        QTest::addColumn<TScreen>("from");
        QTest::addColumn<int>("x");       // toolbar click
        QTest::addColumn<int>("answer");  // 0: no question expected
        QTest::addColumn<TScreen>("expected");
        // Tells whether both the typed line and the HtmlEditedByHand flag survive the click.
        QTest::addColumn<bool>("kept");
        const int no = QMessageBox::No, yes = QMessageBox::Yes;
        // Clicking the step that is already on show makes the memo again, so it asks as well. The
        // clicks are in the middle of a band: 50 Choose, 200 Build, 300 Preview, 450 Send.
        QTest::newRow("Preview again, No")
            << TScreen::Preview << 300 << no << TScreen::Preview << true;
        QTest::newRow("Preview again, Yes")
            << TScreen::Preview << 300 << yes << TScreen::Preview << false;
        QTest::newRow("Preview to Choose, No")
            << TScreen::Preview << 50 << no << TScreen::Preview << true;
        QTest::newRow("Preview to Choose, Yes")
            << TScreen::Preview << 50 << yes << TScreen::Choose << false;
        QTest::newRow("Send to Choose, No") << TScreen::Send << 50 << no << TScreen::Send << true;
        QTest::newRow("Send to Build, No") << TScreen::Send << 200 << no << TScreen::Send << true;
        // The answer 0 means that nothing is queued and an empty list of messages is expected.
        // Send uses the memo as it is, so moving between Preview and Send costs no edits.
        QTest::newRow("Preview to Send asks nothing")
            << TScreen::Preview << 450 << 0 << TScreen::Send << true;
        QTest::newRow("Send to Preview asks nothing")
            << TScreen::Send << 300 << 0 << TScreen::Preview << true;
    }
    void handEditsKeptUnlessAgreed()
    {
        QFETCH(TScreen, from);
        QFETCH(int, x);
        QFETCH(int, answer);
        QFETCH(TScreen, expected);
        QFETCH(bool, kept);
        // Saved for all rows, as some start on Send and one goes there. An untitled page would
        // bring the save question into the message list.
        saveDocument();
        // Preview comes first even when the row starts from Send. Entering it makes the memo, so a
        // line typed earlier would be lost.
        w->ShowRedPill(TScreen::Preview);
        w->Preview->SetMemoText(w->Preview->MemoText() + "\r\n<P>typed by hand</P>");
        HtmlEditedByHand = true;
        if (from == TScreen::Send) {
            // This step is itself a switch that keeps the edits, so it runs before any answer is
            // queued.
            w->ShowRedPill(TScreen::Send);
            verifyScreen(TScreen::Send);
        }
        // Read after the start screen is reached, so the comparison covers the tested click alone.
        const QString memo = w->Preview->MemoText();
        TestEnv::MessageAnswers answers;
        if (answer)
            answers.push(QMessageBox::StandardButton(answer));
        clickToolbar(x);
        // Also catches a question that appears where none was expected.
        QCOMPARE(answers.texts(), answer ? QStringList{LoadStr(102)} : QStringList());
        verifyScreen(expected);
        QCOMPARE(HtmlEditedByHand, kept);
        // When the user agreed, the memo may be empty or newly made, depending on the screen. The
        // test therefore asks only that the typed line is gone.
        if (kept)
            QCOMPARE(w->Preview->MemoText(), memo);
        else
            QVERIFY(!w->Preview->MemoText().contains("typed by hand"));
        HtmlEditedByHand = false;
    }

    // --- The mascot's walk -----------------------------------------------------------------
    void walk_data()
    {
        QTest::addColumn<TScreen>("from");
        QTest::addColumn<TScreen>("to");
        QTest::addColumn<QList<int>>("expected");
        // Builds the expected left edges from the legs. Each leg has ten frames: {24, 13} gives
        // 37, 50 and so on up to 154. Frame 0, the slot itself, is not part of the list.
        auto walk = [](std::initializer_list<std::pair<int, int>> legs) {
            QList<int> xs;  // each leg: the slot's left and the signed step
            for (auto [left, step] : legs)
                for (int i = 1; i <= 10; ++i)
                    xs << left + i * step;
            return xs;
        };
        QTest::newRow("Choose to Build") << TScreen::Choose << TScreen::Build << walk({{24, 13}});
        // Each leg starts from the slot's own position, not from where the last one stopped. The
        // first ends at 24 + 130 = 154, while the second counts from 156 and so begins at 168.
        QTest::newRow("Choose to Send")
            << TScreen::Choose << TScreen::Send << walk({{24, 13}, {156, 12}, {284, 12}});
        QTest::newRow("Preview to Send") << TScreen::Preview << TScreen::Send << walk({{284, 12}});
        // Walking back uses negative steps and starts at the slot being left. The last leg goes
        // from 156 by -13 and ends at 26, just beside the Choose slot at 24.
        QTest::newRow("Done to Choose") << TScreen::Done << TScreen::Choose
                                        << walk({{532, -12}, {408, -12}, {284, -12}, {156, -13}});
        QTest::newRow("Preview to Build")
            << TScreen::Preview << TScreen::Build << walk({{284, -12}});
        // A switch to the same step must not animate, so no frame at all is expected.
        QTest::newRow("same step") << TScreen::Build << TScreen::Build << QList<int>{};
    }
    void walk()
    {
        QFETCH(TScreen, from);
        QFETCH(TScreen, to);
        QFETCH(QList<int>, expected);
        // Done lies behind Send in the order of steps, so one comparison covers both screens that
        // need a saved page.
        if (from >= TScreen::Send || to >= TScreen::Send)
            saveDocument();
        w->ShowRedPill(from);
        QCOMPARE(w->TavSlot, from);
        // Started after the window stands on the first screen, so the walk that led there is not
        // in the list.
        startFrameLog();
        w->ShowRedPill(to);
        stopFrameLog();
        // Positions and number of frames are compared together. A skipped or doubled frame fails
        // here even if the mascot ends in the right place.
        QCOMPARE(frames, expected);
        QCOMPARE(w->TavSlot, to);
        verifyScreen(to);
        // The mascot stands a few pixels short of the next step when a leg ends.
        const QList<int> ends = {154, 276, 404, 528, 26, 164, 288, 412};
        // Index 9, 19, 29 and so on is the last frame of each leg. The table above holds those end
        // points for both directions, for example 156 + 120 = 276 forwards and 284 - 120 = 164
        // backwards.
        for (int i = 9; i < frames.size(); i += 10)
            QVERIFY2(ends.contains(frames[i]), qPrintable(QString::number(frames[i])));
        // The last frame is wiped: the toolbar shows the plain picture again.
        QCOMPARE(w->ui.picToolbar->pixmap().toImage(),
                 ResourcePixmap("Toolbar").toImage().convertToFormat(
                     w->ui.picToolbar->pixmap().toImage().format()));
    }

    // --- What a running switch keeps out ---------------------------------------------------
    void toolbarAndNestedSwitchIgnoredDuringWalk()
    {
        startFrameLog();
        bool busySeen = false;
        // Runs inside the event loop of the switch started below, so its click and its nested call
        // arrive while the walk is in progress.
        onFrame = [&](int frame) {
            // Without this guard the click would be repeated at every frame. Frame 3 of 10 is well
            // inside the walk.
            if (frame != 3)
                return;
            busySeen = NavBusy;
            clickToolbar(300);                // Preview
            w->ShowRedPill(TScreen::Choose);  // a nested switch
        };
        // Returns when the walk is finished, so the checks below see the final state.
        clickToolbar(150);  // Build
        stopFrameLog();
        QVERIFY(busySeen);
        // One leg has ten frames. More would mean that the click on Preview or the nested switch
        // to Choose had started a walk of its own, perhaps after the first one.
        QCOMPARE(frames.size(), 10);
        verifyScreen(TScreen::Build);
    }

    void listAndMenusIgnoredDuringWalk()
    {
        // A saved page in the Choose list.
        saveDocument("listed.tkv");
        // Saving has given the window a document name. A new page clears it, so a name that
        // appears later proves that something was opened.
        w->FileNew();
        // The list is read after Choose has been entered, when it shows the page just saved.
        // Entries carry the file name without its extension.
        w->ShowRedPill(TScreen::Choose);
        auto *list = w->findChild<QListWidget *>("lvTemplates");
        QVERIFY(list);
        QListWidgetItem *item = nullptr;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == "listed")
                item = list->item(i);
        QVERIFY(item);
        QVERIFY(w->DocumentFileName.isEmpty());

        // Counts real triggers of File > New, whichever way they come about, by mouse or by
        // keyboard.
        QSignalSpy newPage(w->ui.mnuFileNew, &QAction::triggered);
        bool openedDuringWalk = false;
        startFrameLog();
        onFrame = [&](int frame) {
            // The two frames keep the attempts apart: the list is tried at frame 2 and the menu at
            // frame 4.
            if (frame == 2) {
                const QPoint at = list->visualItemRect(item).center();
                // The single click may still select the entry, and that selection is what Build
                // opens when it is entered. The double-click is what must have no effect.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                // The result is noted at once. After the walk the page is opened in the normal
                // way, and the two cases could no longer be told apart.
                openedDuringWalk = !w->DocumentFileName.isEmpty();
            } else if (frame == 4) {
                // popup() returns at once, while exec() would hold the walk until the menu closed.
                // The menu also has to be shown before the place of its entry can be clicked.
                w->ui.menFile->popup(w->mapToGlobal(QPoint(0, 0)));
                const QRect r = w->ui.menFile->actionGeometry(w->ui.mnuFileNew);
                QTest::mouseClick(w->ui.menFile, Qt::LeftButton, {}, r.center());
                // The keyboard is tried as well, since a menu entry can be chosen without the
                // mouse.
                QTest::keyClick(w->ui.menFile, Qt::Key_Return);
                // An open popup would take the mouse input from the rest of the test.
                w->ui.menFile->hide();
            }
        };
        clickToolbar(150);
        stopFrameLog();
        verifyScreen(TScreen::Build);
        QCOMPARE(newPage.count(), 0);
        // The double-click opened nothing; the page selected by the click is opened by the
        // Build screen's entry, once the walk is over.
        QVERIFY(!openedDuringWalk);
        // The name comes from entering Build with the entry selected. It shows that the click
        // during the walk was not lost, and that opening waited for the end.
        QVERIFY(w->DocumentFileName.endsWith("listed.tkv"));
        QCOMPARE(frames.size(), 10);
    }

    // Closing in the middle of a walk must not pull the window away from the running switch. The
    // request is remembered and carried out afterwards.
    void closeWaitsForTheSwitch()
    {
        bool stillOpen = false;
        startFrameLog();
        onFrame = [&](int frame) {
            if (frame == 5) {
                w->close();
                // Noted in the same frame as the close request, before the event loop can go on.
                stillOpen = w->isVisible();
            }
        };
        clickToolbar(150);
        stopFrameLog();
        QVERIFY(stillOpen);
        // The switch is completed first: all parts of the Build screen are in place although the
        // window is about to close.
        verifyScreen(TScreen::Build);
        // The delayed close comes through the event loop, so the test waits for it.
        QTRY_VERIFY(!w->isVisible());
    }

    void selectedListPageOpenedOncePerSwitch()
    {
        saveDocument("once.tkv");
        w->FileNew();
        w->ShowRedPill(TScreen::Choose);
        auto *list = w->findChild<QListWidget *>("lvTemplates");
        QVERIFY(list);
        const auto found = list->findItems("once", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // Selects the entry without a mouse event, so opening the page is left to the switch
        // alone.
        list->setCurrentItem(found.first());
        // A modified page makes every opening ask the save question; Cancel keeps the page
        // (and its modified mark), so a second opening would ask again.
        ChunkList.push_back(NewChunk("imgBrPara"));
        Modified = true;
        // A second Cancel is queued so that an unwanted second opening would get its answer and
        // show up as two messages in the count.
        TestEnv::MessageAnswers answers({QMessageBox::Cancel, QMessageBox::Cancel});
        clickToolbar(150);
        QCOMPARE(answers.texts().size(), 1);
        // Cancel refuses the opening, not the switch: the window still goes to Build, with the
        // unsaved page.
        verifyScreen(TScreen::Build);
        QVERIFY(w->DocumentFileName.isEmpty());
        QCOMPARE(ChunkList.size(), size_t(1));

        // Opened from the list, the page is the saved one.
        w->ShowRedPill(TScreen::Choose);
        // The entry is looked up again instead of using the earlier pointer. Items of a
        // QListWidget are deleted when the list is cleared, and the list may have been filled anew
        // since.
        list->setCurrentItem(list->findItems("once", Qt::MatchExactly).first());
        // With nothing to lose there is no save question, so the selected page is opened straight
        // away.
        Modified = false;
        clickToolbar(150);
        verifyScreen(TScreen::Build);
        QVERIFY(w->DocumentFileName.endsWith("once.tkv"));
    }

    // A page opened while another is selected in the Choose list stays the open page, and
    // a page is read once: the switch to Build that the opening makes opens nothing more.
    void openingWithListSelection_data()
    {
        QTest::addColumn<QString>("selected");  // the page selected in the Choose list
        QTest::addColumn<QString>("command");   // "open": File > Open; "dblclick": the list
        QTest::addColumn<QString>("document");  // the open document afterwards ("" untitled)
        QTest::addColumn<int>("messages");
        // The selected page and the opened one differ on purpose. If entering Build opened the
        // selection too, the result would be listed.tkv instead of chosen.tkv.
        QTest::newRow("File > Open of another page") << "listed"
                                                     << "open"
                                                     << "chosen.tkv" << 0;
        // A page that cannot be read gives one message. A second attempt by the switch to Build
        // would give two.
        QTest::newRow("double-click on a damaged page") << "broken"
                                                        << "dblclick"
                                                        << "" << 1;
    }
    void openingWithListSelection()
    {
        QFETCH(QString, selected);
        QFETCH(QString, command);
        QFETCH(QString, document);
        QFETCH(int, messages);
        saveDocument("listed.tkv");
        saveDocument("chosen.tkv");
        const QString save = NativePath(JoinPath(AppDir, "save"));
        // Written straight to the folder, since the program itself would not save such a file. It
        // goes in before Choose is entered, so that the list offers it.
        QVERIFY(TestEnv::writeFile(save + "/broken.tkv", "not a page"));
        w->FileNew();
        w->ShowRedPill(TScreen::Choose);
        auto *list = w->findChild<QListWidget *>("lvTemplates");
        QVERIFY(list);
        const auto found = list->findItems(selected, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        list->setCurrentItem(found.first());

        TestEnv::MessageAnswers answers({QMessageBox::Ok, QMessageBox::Ok});
        if (command == "open") {
            // File > Open must run its dialog for real here, so the hook that answers 0 is
            // replaced for the length of the command. Nothing between the two hooks may leave the
            // function, or later tests would run real dialogs.
            Dialogs::setModalHook([](QDialog *form) { return form->exec(); });
            TestEnv::FileAnswers files({{save + "/chosen.tkv", {}}});
            w->ui.menFileOpen->trigger();
            Dialogs::setModalHook([](QDialog *) { return 0; });
        } else {
            // The mouse position comes from the list's own geometry, in the coordinates of its
            // viewport, which is the widget that takes the clicks.
            const QPoint at = list->visualItemRect(found.first()).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        // Both rows end on Build, also the one whose page could not be read. The window is then
        // left with an untitled page.
        verifyScreen(TScreen::Build);
        QCOMPARE(answers.texts().size(), messages);
        if (document.isEmpty())
            QVERIFY(w->DocumentFileName.isEmpty());
        else
            QCOMPARE(QFileInfo(NativePath(w->DocumentFileName)).fileName(), document);
    }

    // --- The Build hint --------------------------------------------------------------------
    void buildHintBlinks()
    {
        QTimer *blink = w->findChild<QTimer *>("timInit");
        QVERIFY(blink);
        QVERIFY(blink->isActive());
        // The hint is shown for 1000 ms and hidden for 500 ms. The handler changes the interval at
        // each tick, so the interval tells the current phase.
        QCOMPARE(blink->interval(), 1000);
        QWidget *hint = w->findChild<QWidget *>("lblBuildRight");
        QVERIFY(hint);
        // isHidden() looks at the hint's own flag. isVisible() would also be false when a parent
        // is hidden, and the window is still on Choose here.
        QVERIFY(!hint->isHidden());
        QSignalSpy ticks(blink, &QTimer::timeout);
        // The limit is a good deal longer than either phase, so a slow machine does not fail the
        // test.
        QVERIFY(ticks.wait(3000));
        QVERIFY(hint->isHidden());
        QCOMPARE(blink->interval(), 500);
        QVERIFY(ticks.wait(3000));
        QVERIFY(!hint->isHidden());
        QCOMPARE(blink->interval(), 1000);
    }

    // --- Sounds ----------------------------------------------------------------------------
    void soundsToggle()
    {
        // After the reset of the user data no choice is stored, so this also checks that sounds
        // are on by default.
        QVERIFY(w->ui.Sounds->isChecked());
        w->ui.Sounds->trigger();
        QVERIFY(!w->ui.Sounds->isChecked());
        // The choice is stored at once, as the words Yes and No, and not when the window closes.
        QCOMPARE(ReadSetting("General", "PlaySounds"), QString("No"));
        w->ui.Sounds->trigger();
        QVERIFY(w->ui.Sounds->isChecked());
        QCOMPARE(ReadSetting("General", "PlaySounds"), QString("Yes"));
    }

    // --- Skin ------------------------------------------------------------------------------
    void skinPicturesExistAtTheirSize()
    {
        // Failures are collected and reported together, so that one run names every picture that
        // needs work.
        QStringList bad;
        auto check = [&](const QString &name, QSize size) {
            const QString file = ":/pictures/" + name + ".svg";
            QSvgRenderer svg(file);
            // The check for the file comes with the one for valid content, so a missing file and a
            // broken one are both listed as missing.
            if (!QFile::exists(file) || !svg.isValid())
                bad << name + " missing";
            else if (svg.defaultSize() != size)
                bad << QString("%1 is %2 x %3")
                           .arg(name)
                           .arg(svg.defaultSize().width())
                           .arg(svg.defaultSize().height());
        };
        // A row may have an empty picture name, for a control that gets no picture. The test looks
        // at the first character, so the name must not be a null pointer.
        for (const auto &row : TfrmMain::SkinPictures())
            if (*row.Picture)
                check(row.Picture, QSize(row.Width, row.Height));
        // The toolbar's own pictures.
        check("TK4Toolbar", {620, 96});
        // The same widths as in the Pill table: each picture has to fill its highlight exactly,
        // over the toolbar's full height of 96.
        const int widths[5] = {146, 170, 170, 170, 140};
        for (int i = 1; i <= 5; ++i) {
            check(QString("Toolbutt%1").arg(i), {widths[i - 1], 96});
            // The TK4 variants are checked for steps 3 to 5 alone.
            if (i >= 3)
                check(QString("TK4Toolbutt%1").arg(i), {widths[i - 1], 96});
        }
        for (const char *name : {"Max_Up", "Max_Dn", "Min_Up", "Min_Dn"})
            check(name, {54, 20});
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(", ")));
    }

    // Every caption of the skin can be read whole: with its loaded text and its own font it
    // fits the rectangle of its label or button.
    void skinTextsFit()
    {
        QStringList bad;
        for (const auto &row : TfrmMain::SkinTexts()) {
            // Rows without a control, or for a property other than the caption, have no rectangle
            // to measure.
            if (!row.Control || row.What != TfrmMain::SkinProp::Caption)
                continue;
            auto *c = w->findChild<QWidget *>(row.Control);
            // A control that is not found is passed over here, because skinReachesEveryControl()
            // reports it by name.
            if (!c)
                continue;
            if (auto *label = qobject_cast<QLabel *>(c)) {
                // A label that shows a picture does not draw its text, so its size says nothing
                // about the caption.
                if (!label->pixmap().isNull() || label->text().isEmpty())
                    continue;
                QRect room = label->contentsRect();
                // Qt uses a negative indent to mean a default. It is counted as 0 here, so that it
                // does not enlarge the room.
                const int margin = label->margin() + qMax(0, label->indent());
                // The margin is taken off all four sides. With margin 2 and no indent, a label of
                // 100 x 20 leaves 96 x 16 for the text.
                room.adjust(margin, margin, -margin, -margin);
                const int flags =
                    int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
                // The text is laid out at the label's width with practically no limit on height.
                // Wrapped lines then give the height they really need, which is compared with the
                // room below.
                const QRect need =
                    QFontMetrics(label->font())
                        .boundingRect(QRect(room.topLeft(), QSize(room.width(), 100000)), flags,
                                      label->text());
                if (need.width() > room.width() || need.height() > room.height())
                    bad << QString("%1 (%2 x %3 in %4 x %5)")
                               .arg(row.Control)
                               .arg(need.width())
                               .arg(need.height())
                               .arg(room.width())
                               .arg(room.height());
            } else if (auto *button = qobject_cast<QAbstractButton *>(c)) {
                // The width comes from the size hint, which includes the button's frame and icon.
                // The height is taken from the font alone, as the hint's height also contains
                // spacing that a flat button can do without.
                const QSize need = button->sizeHint();
                const int textHeight = QFontMetrics(button->font()).height();
                if (need.width() > button->width() || textHeight > button->height())
                    bad << QString("%1 (%2 x %3 in %4 x %5)")
                               .arg(row.Control)
                               .arg(need.width())
                               .arg(textHeight)
                               .arg(button->width())
                               .arg(button->height());
            }
        }
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(", ")));
    }

    void skinReachesEveryControl()
    {
        QStringList missing;
        for (const auto &row : TfrmMain::SkinTexts()) {
            if (!row.Control)
                continue;
            // Looked up as a QObject, because some rows name menu actions, which are not widgets.
            QObject *c = w->findChild<QObject *>(row.Control);
            if (!c) {
                // A control can have several rows, one for each property, and should be named
                // once.
                if (!missing.contains(row.Control))
                    missing << row.Control;
                continue;
            }
            // An empty resource text is not compared, so such a control may keep the caption it
            // already has.
            if (row.What == TfrmMain::SkinProp::Caption && !LoadStr(row.Ident).isEmpty()) {
                if (auto *label = qobject_cast<QLabel *>(c))
                    QCOMPARE(label->text(), LoadStr(row.Ident));
                else if (auto *action = qobject_cast<QAction *>(c))
                    QCOMPARE(action->text(), LoadStr(row.Ident));
            }
        }
        // Checked before the loop: if no picture loads at all, this message says so more plainly
        // than the first label that happens to fail.
        QVERIFY2(!ResourcePixmap("Toolbar").isNull(), "the skin's pictures do not load");
        for (const auto &row : TfrmMain::SkinPictures()) {
            auto *c = w->findChild<QWidget *>(row.Control);
            if (!c) {
                missing << row.Control;
                continue;
            }
            if (auto *label = qobject_cast<QLabel *>(c))
                QVERIFY2(!label->pixmap().isNull(), row.Control);
            // Rows with the arrow, the usual cursor, ask for nothing special and are not compared.
            if (row.Cursor != Qt::ArrowCursor)
                QCOMPARE(c->cursor().shape(), row.Cursor);
        }
        // The What's This menu comes later.
        static const QStringList later = {"popMenWhatsThis"};
        // Taken off the list only at the end, so any other missing control still fails the test.
        for (const QString &name : later)
            missing.removeAll(name);
        QVERIFY2(missing.isEmpty(), qPrintable("controls missing: " + missing.join(", ")));
    }

    void headingAndThicknessLists()
    {
        auto *sizes = w->findChild<QComboBox *>("cmbHeadSize");
        auto *thick = w->findChild<QComboBox *>("cmbLineThick");
        QVERIFY(sizes && thick);
        QCOMPARE(sizes->count(), 6);
        QCOMPARE(thick->count(), 6);
        // The texts lie in one run of ids for each list: 23 to 28 for the headings and 17 to 22
        // for the lines. The order counts as well, since entry i must show text 23 + i or 17 + i.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(sizes->itemText(i), LoadStr(23 + i));
            QCOMPARE(thick->itemText(i), LoadStr(17 + i));
        }
    }

    // LockWindow() returns a guard that holds back painting while it lives. Guards may be nested,
    // and the end of an inner one must not switch painting on again too early.
    void paintLockIsBalanced()
    {
        {
            auto outer = w->LockWindow();
            {
                auto inner = w->LockWindow();
                QVERIFY(!w->updatesEnabled());
            }
            // The inner guard is gone here but the outer one is still alive, so updates stay off.
            QVERIFY(!w->updatesEnabled());
        }
        QVERIFY(w->updatesEnabled());
        // An exception leaves the block without reaching its end. Painting comes back because
        // unwinding destroys the guard; a lock undone by a plain call would leave the window
        // frozen.
        try {
            auto lock = w->LockWindow();
            throw std::runtime_error("fails half-way");
        } catch (const std::runtime_error &) {
        }
        QVERIFY(w->updatesEnabled());
    }

    // --- Screenshots (only with TV_SCREENSHOTS=<folder>) ----------------------------------
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("TV_SCREENSHOTS");
        // The test is reported as skipped, not passed, when no folder is given.
        if (folder.isEmpty())
            QSKIP("set TV_SCREENSHOTS to a folder to save the screens' pictures");
        QDir().mkpath(folder);
        auto grab = [&](const QString &name) {
            // Layout changes are posted events. Without this the picture could show the widgets at
            // their old places.
            QCoreApplication::sendPostedEvents();  // pending layouts
            QVERIFY(w->grab().save(folder + "/" + name + ".png"));
        };
        grab("choose");
        w->ShowRedPill(TScreen::Build);
        for (const char *brick : {"imgBrHeading", "imgBrPara", "imgBrLine", "imgBrEmail"}) {
            ChunkList.push_back(NewChunk(brick));
            // The reference is to the chunk itself, which the list holds through a pointer, so it
            // is good for the whole pass.
            TWebChunk &c = *ChunkList.back();
            // Which member is set depends on the kind of brick. The line brick matches none of the
            // branches and keeps its default values.
            if (c.Heading) {
                c.Heading->Text = "Welcome to our garden club";
                c.Heading->Align = TAlign::Center;
            } else if (c.Para) {
                c.Para->Text = "We meet every Saturday morning to plant, prune and swap "
                               "seedlings. Newcomers are always welcome!";
            } else if (c.Email) {
                c.Email->PreText = "Write to";
                c.Email->Address = "club@example.org";
                c.Email->LinkText = "the club";
            }
            // Each block is shown after its texts are filled in. The index is the last one, as the
            // chunk was just appended.
            w->LoadChunk(int(ChunkList.size()) - 1, true);
        }
        if (!ChunkList.empty()) {
            SelectChunk(0);
            w->Column->HighLightBlock(0);
        }
        grab("build");
        w->ShowRedPill(TScreen::Preview);
        if (auto *viewer = w->findChild<THtmlViewer *>("ctlHTML")) {
            // The viewer loads the page in the background, and a picture taken at once could be
            // blank. The end of loading is awaited first, and then the first painted text.
            QTRY_VERIFY_WITH_TIMEOUT(!viewer->IsLoading(), 15000);
            // The page's first frame is shown: the heading's black text is in the viewer.
            QTRY_VERIFY_WITH_TIMEOUT(
                TestEnv::colourShare(viewer->grab().toImage(), viewer->rect(), Qt::black, 60)
                    > 0.01,
                15000);
        }
        grab("preview");
        // Saved before the step to Send, which would otherwise stop at the question for a file
        // name.
        saveDocument("screenshot.tkv");
        w->ShowRedPill(TScreen::Send);
        grab("send");
        w->ShowRedPill(TScreen::Done);
        grab("done");
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc code has to be included here
// too, after the class.
TV_TEST_MAIN(TestScreens)
#include "tst_screens.moc"
