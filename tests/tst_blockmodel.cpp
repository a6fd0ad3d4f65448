// The page model: new blocks and their defaults, the current block, clearing the page.

#include <QtTest>

#include "tests/EngineEnv.h"
#include "engine/Velmora.h"
#include "engine/uUtils.h"

namespace {
// Records the engine's calls into the main window.
class FakeView : public IMainView {
public:
    // Names are appended as the calls come in, so comparing the whole list checks the order of the
    // calls as well as which ones were made.
    QStringList calls;
    void ShowParaBlock() override { calls << "para"; }
    void ShowLinkBlock() override { calls << "link"; }
    void ShowImageBlock() override { calls << "image"; }
    void ShowHeadingBlock() override { calls << "heading"; }
    void ShowEmailBlock() override { calls << "email"; }
    void ShowLineBlock() override { calls << "line"; }
    void ShowBlankPanel() override { calls << "blank"; }
    void DestroyTiles() override { calls << "tiles"; }
    void ResetColumnScrollBar() override { calls << "scrollbar"; }
};
}  // namespace

// The block list, the current index and the view pointer are globals of the engine, so the test
// functions share them and rely on init() to start from an empty page.
class TestBlockModel : public QObject {
    Q_OBJECT

    FakeView view;

private slots:
    // Qt Test runs this before each test function and each data row. CurrentChunk is a plain
    // pointer to a block that ChunkList owns, so it is reset along with the list and must not
    // outlive the block.
    void init()
    {
        MainView = &view;
        view.calls.clear();
        view.CurrentChunk = nullptr;
        ChunkList.clear();
        CurrentChunkIndex = -1;
    }
    // The engine keeps no pointer to the view between tests; init() sets it again.
    void cleanup() { MainView = nullptr; }

    void kindFromImageName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TBlockKind>("kind");
        QTest::newRow("para") << "imgBrPara" << TBlockKind::Para;
        QTest::newRow("link") << "imgBrLink" << TBlockKind::Link;
        QTest::newRow("image") << "imgBrImage" << TBlockKind::Image;
        QTest::newRow("heading") << "imgBrHeading" << TBlockKind::Heading;
        QTest::newRow("email") << "imgBrEmail" << TBlockKind::Email;
        QTest::newRow("line") << "imgBrLine" << TBlockKind::Line;
        // The same letters in lower case give None, so the lookup must stay case-sensitive.
        QTest::newRow("case counts") << "imgbrpara" << TBlockKind::None;
        QTest::newRow("other control") << "imgShredder" << TBlockKind::None;
        QTest::newRow("empty") << "" << TBlockKind::None;
    }
    void kindFromImageName()
    {
        QFETCH(QString, name);
        QFETCH(TBlockKind, kind);
        QCOMPARE(KindFromImageName(name), kind);
    }

    void newChunkDefaults()
    {
        // A block carries its data in the member of its own kind; the members checked for other
        // kinds stay null.
        auto para = NewChunk("imgBrPara");
        QVERIFY(para && para->Para && !para->Link && !para->Image);
        QCOMPARE(para->Para->Align, TAlign::None);
        QCOMPARE(para->Para->LineBreak, 0);
        QVERIFY(para->Para->Text.isEmpty() && para->HTML.isEmpty());

        auto link = NewChunk("imgBrLink");
        QCOMPARE(link->Link->URL, QString("http://"));
        QVERIFY(link->Link->PreText.isEmpty() && link->Link->LinkText.isEmpty()
                && link->Link->PostText.isEmpty());

        auto image = NewChunk("imgBrImage");
        QCOMPARE(image->Image->LinkURL, QString("http://"));
        QVERIFY(image->Image->FileName.isEmpty() && image->Image->Height.isEmpty());

        auto heading = NewChunk("imgBrHeading");
        // The size is kept as the full caption, not as the bare number 1. The line thickness below
        // follows the same rule.
        QCOMPARE(heading->Heading->Size, QString("1 (Largest)"));

        auto line = NewChunk("imgBrLine");
        QCOMPARE(line->Line->Thickness, QString("6 (Thickest)"));
        QVERIFY(line->Line->Width.isEmpty());

        auto email = NewChunk("imgBrEmail");
        QVERIFY(email->Email && email->Email->Address.isEmpty());
    }

    void newChunkForNonBrickGivesNothing() { QVERIFY(!NewChunk("imgShredder")); }

    void selectChunkFillsPanelOfKind()
    {
        ChunkList.push_back(NewChunk("imgBrHeading"));
        ChunkList.push_back(NewChunk("imgBrLine"));
        // Of two blocks the second is taken, so index 1, the view's pointer and the one "line"
        // call must all agree.
        SelectChunk(1);
        QCOMPARE(CurrentChunkIndex, 1);
        QCOMPARE(view.CurrentChunk, ChunkList[1].get());
        QCOMPARE(view.calls, QStringList{"line"});
        // Selecting the current block again fills the panel again.
        SelectChunk(1);
        QCOMPARE(view.calls, (QStringList{"line", "line"}));
        // Cleared first, so that the check below proves that selecting a block does not mark the
        // page as changed.
        Modified = false;
        SelectChunk(0);
        QCOMPARE(view.calls.last(), QString("heading"));
        QVERIFY(!Modified);
    }

    void selectChunkOutsideListChangesNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("negative") << -1;
        // The test puts two blocks in the list, so 2 is the first index that is not valid.
        QTest::newRow("past the end") << 2;
    }
    void selectChunkOutsideListChangesNothing()
    {
        QFETCH(int, index);
        ChunkList.push_back(NewChunk("imgBrPara"));
        ChunkList.push_back(NewChunk("imgBrPara"));
        SelectChunk(0);
        // Drops the call made by the valid selection; whatever is recorded after this comes from
        // the rejected index.
        view.calls.clear();
        SelectChunk(index);
        QCOMPARE(CurrentChunkIndex, 0);
        QCOMPARE(view.CurrentChunk, ChunkList[0].get());
        QVERIFY(view.calls.isEmpty());
    }

    void clearPage()
    {
        ChunkList.push_back(NewChunk("imgBrPara"));
        SelectChunk(0);
        // Set to true so that the last check can tell "left alone" from "reset to false".
        Modified = true;
        PageTitle = "Old";
        view.calls.clear();
        ClearPage();
        QVERIFY(ChunkList.empty());
        QCOMPARE(CurrentChunkIndex, -1);
        QVERIFY(view.CurrentChunk == nullptr);
        QCOMPARE(PageTitle, LoadStr(104));
        // The order is part of the check: the tiles go first, then the scroll bar is reset, then
        // the blank panel is shown.
        QCOMPARE(view.calls, (QStringList{"tiles", "scrollbar", "blank"}));
        QVERIFY(Modified);  // left to the callers
    }

    // With no blocks to remove, the view still gets all three calls, so ClearPage must not return
    // early on an empty list.
    void clearEmptyPageStillResets()
    {
        ClearPage();
        QCOMPARE(view.calls, (QStringList{"tiles", "scrollbar", "blank"}));
        QCOMPARE(CurrentChunkIndex, -1);
    }
};

TV_ENGINE_TEST_MAIN(TestBlockModel)
#include "tst_blockmodel.moc"
