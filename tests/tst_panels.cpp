// The block edit panels in the real main window: filling from a block, typing and clicking
// back into it, the align and line-break buttons, the two size lists and the number boxes.

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "mainwin/Main.h"
#include "mainwin/PanelsScreen.h"
#include "ui_Main.h"
#include "tests/TestEnv.h"
#include "engine/Velmora.h"
#include "engine/uUtils.h"

namespace {

// One text field of a kind record and the control that edits it.
struct Field {
    // The widget's object name, which TestPanels::find looks up in the window at run time. A
    // control renamed in the form must be renamed here too.
    const char *control;
    // Returns a reference into the record, so one function serves for reading and for writing. It
    // goes through the pointer of its own kind, so it may be called only with a block of the kind
    // it was listed for.
    std::function<QString &(TWebChunk &)> value;
};

// Lists just the free text fields; the size lists, alignment and line break are handled apart by
// the helpers below. The order counts: FillRecord numbers its texts by it and Snapshot puts the
// texts in the same order. None gives an empty list, so loops over it do nothing.
std::vector<Field> FieldsOf(TBlockKind kind)
{
    switch (kind) {
    case TBlockKind::Para:
        return {{"txtParagraph", [](TWebChunk &c) -> QString & { return c.Para->Text; }}};
    case TBlockKind::Link:
        return {{"txtLinkPre", [](TWebChunk &c) -> QString & { return c.Link->PreText; }},
                {"txtLinkURL", [](TWebChunk &c) -> QString & { return c.Link->URL; }},
                {"txtLinkLink", [](TWebChunk &c) -> QString & { return c.Link->LinkText; }},
                {"txtLinkPost", [](TWebChunk &c) -> QString & { return c.Link->PostText; }}};
    case TBlockKind::Image:
        return {{"txtImgFileName", [](TWebChunk &c) -> QString & { return c.Image->FileName; }},
                {"txtImgHeight", [](TWebChunk &c) -> QString & { return c.Image->Height; }},
                {"txtImgWidth", [](TWebChunk &c) -> QString & { return c.Image->Width; }},
                {"txtImgDesc", [](TWebChunk &c) -> QString & { return c.Image->AltText; }},
                {"txtImgLink", [](TWebChunk &c) -> QString & { return c.Image->LinkURL; }}};
    case TBlockKind::Heading:
        return {{"txtHeading", [](TWebChunk &c) -> QString & { return c.Heading->Text; }}};
    case TBlockKind::Email:
        return {{"txtEmailPre", [](TWebChunk &c) -> QString & { return c.Email->PreText; }},
                {"txtEmail", [](TWebChunk &c) -> QString & { return c.Email->Address; }},
                {"txtEmailLink", [](TWebChunk &c) -> QString & { return c.Email->LinkText; }},
                {"txtEmailPost", [](TWebChunk &c) -> QString & { return c.Email->PostText; }}};
    case TBlockKind::Line:
        return {{"txtLineWidth", [](TWebChunk &c) -> QString & { return c.Line->Width; }}};
    case TBlockKind::None:
        break;
    }
    return {};
}

// Points into the block, so a caller can read the alignment or set it. Line and None have no
// alignment and give null, which FillRecord and Snapshot test for; the button tests use only kinds
// that have one.
TAlign *AlignOf(TWebChunk &c)
{
    switch (c.Kind) {
    case TBlockKind::Para:
        return &c.Para->Align;
    case TBlockKind::Link:
        return &c.Link->Align;
    case TBlockKind::Image:
        return &c.Image->Align;
    case TBlockKind::Heading:
        return &c.Heading->Align;
    case TBlockKind::Email:
        return &c.Email->Align;
    case TBlockKind::Line:
    case TBlockKind::None:
        break;
    }
    return nullptr;
}

// Works like AlignOf, with null for Line and None. A heading does have this field in its record,
// although its panel shows no button for it.
quint8 *LineBreakOf(TWebChunk &c)
{
    switch (c.Kind) {
    case TBlockKind::Para:
        return &c.Para->LineBreak;
    case TBlockKind::Link:
        return &c.Link->LineBreak;
    case TBlockKind::Image:
        return &c.Image->LineBreak;
    case TBlockKind::Heading:
        return &c.Heading->LineBreak;
    case TBlockKind::Email:
        return &c.Email->LineBreak;
    case TBlockKind::Line:
    case TBlockKind::None:
        break;
    }
    return nullptr;
}

const char *const Bricks[] = {"imgBrPara",    "imgBrLink",  "imgBrImage",
                              "imgBrHeading", "imgBrEmail", "imgBrLine"};
// Also read side by side with BlockKinds, where entry k must be the panel of kind k.
const char *const Panels[] = {"pnlPara",    "pnlLink",  "pnlImage",
                              "pnlHeading", "pnlEmail", "pnlLine"};
// Has five entries, since the line panel has no such buttons; never index it with Line. The tests
// add "Left", "Center", "Right" or "Return" to get a button's name.
const char *const ButtonPrefix[] = {"spdPara", "spdLink", "spdImage", "spdHead", "spdEmail"};

// Every field of the block gets a distinct text (digits for the number boxes).
void FillRecord(TWebChunk &c)
{
    int n = 0;
    for (const Field &f : FieldsOf(c.Kind)) {
        const QString name = QString::fromLatin1(f.control);
        // For an image, the file name becomes "value 0 of txtImgFileName", the height "101" and
        // the width "102". The texts have to differ, because fillAndEdit finds a field's place in
        // the snapshot by its text.
        f.value(c) = name.contains("Height") || name.contains("Width")
            ? QString::number(100 + n)
            : QStringLiteral("value %1 of %2").arg(n).arg(name);
        ++n;
    }
    // This must be an exact entry of the list, and not the last one, because fillAndEdit expects
    // it shown unchanged and then steps down to the next entry.
    if (c.Kind == TBlockKind::Heading)
        c.Heading->Size = QStringLiteral("4 (Small)");
    if (c.Kind == TBlockKind::Line)
        c.Line->Thickness = QStringLiteral("2 (Thinner)");
    // Right and a set line break differ from what a new block holds, so a panel that was not
    // filled shows up in the checks.
    if (TAlign *align = AlignOf(c))
        *align = TAlign::Right;
    if (quint8 *br = LineBreakOf(c))
        *br = 1;
}

// Handles the two kinds of text control; another widget, or null, gives an empty string. For a
// QPlainTextEdit the lines are joined by a bare line feed and no-break spaces come back as
// ordinary ones, so this result equals the record only for texts with neither.
QString ControlText(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText();
    return {};
}

// A comparable picture of every field of a record.
QStringList Snapshot(TWebChunk &c)
{
    // The text fields come first, then the size, the alignment code and the line break. A filled
    // heading gives "value 0 of txtHeading", "4 (Small)", "3", "1". Comparing two such lists shows
    // a change in a field that should have been left alone.
    QStringList s;
    for (const Field &f : FieldsOf(c.Kind))
        s << f.value(c);
    if (c.Kind == TBlockKind::Heading)
        s << c.Heading->Size;
    if (c.Kind == TBlockKind::Line)
        s << c.Line->Thickness;
    if (TAlign *a = AlignOf(c))
        s << QString::number(int(*a));
    if (quint8 *b = LineBreakOf(c))
        s << QString::number(*b);
    return s;
}

}  // namespace

// The tests share one main window, created in initTestCase, while init empties the page and resets
// the global flags before each data row. A test adds blocks to ChunkList, calls SelectChunk to
// fill the matching panel, and then drives the controls with key and mouse events. It compares
// three things: the record in the block, what the control shows, and whether Modified was set. The
// helper tables and functions above tie block kinds to control names, so most tests run the same
// steps for several kinds.
class TestPanels : public QObject {
    Q_OBJECT

    TfrmMain *w = nullptr;

    // Searches the whole window, at any depth, for an object with both this name and type T. If
    // there is none, the warning puts the wanted name into the test log before null is returned.
    template <typename T>
    T *find(const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qWarning("no control %s", name);
        return c;
    }

    // Appends a new block but does not select it; the panel changes only with SelectChunk. The
    // list holds pointers, so the returned reference stays valid when more blocks are added, until
    // init clears the list. The kind must be one of the six in Bricks, not None.
    TWebChunk &addBlock(TBlockKind kind)
    {
        ChunkList.push_back(NewChunk(QString::fromLatin1(Bricks[int(kind)])));
        return *ChunkList.back();
    }

    void click(QToolButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    // In a multi-line box End goes only to the end of the current line, so Ctrl+End is needed to
    // reach the end of the text. The events go straight to the given control, whichever has the
    // focus. With an empty text it just moves the cursor.
    void typeAtEnd(QWidget *control, const QString &text)
    {
        if (qobject_cast<QPlainTextEdit *>(control))
            QTest::keyClick(control, Qt::Key_End, Qt::ControlModifier);
        else
            QTest::keyClick(control, Qt::Key_End);
        QTest::keyClicks(control, text);
    }

private slots:
    void initTestCase()
    {
        w = TestEnv::shownMainWindow();
        QVERIFY(w);
        // The tests rely on isVisible, which is true only when all parents of a widget are shown
        // too, so the building page has to be up before any panel is checked.
        w->ui.pnlChoose->hide();
        w->ui.pnlBuild->show();
        w->activateWindow();
        // Without an active window there is no focus widget, and focusFollowsNoFocus could not
        // work.
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanupTestCase()
    {
        // The window is taken down with no unsaved changes on record.
        Modified = false;
        delete w;
    }
    void init()
    {
        // CurrentChunk points to a block of the list, so it is dropped right after the list is
        // emptied and before the panel is drawn again. Modified is cleared after ShowBlankPanel,
        // so the test starts from false whatever that call does. A failed check leaves a test at
        // once, so leftovers of the previous row are removed here and not at the end of the tests.
        ChunkList.clear();
        w->CurrentChunk = nullptr;
        CurrentChunkIndex = -1;
        w->ShowBlankPanel();
        Modified = false;
        LoadingBlock = false;
        NoFocus = false;
    }

    void fillAndEdit_data()
    {
        QTest::addColumn<TBlockKind>("kind");
        QTest::newRow("paragraph") << TBlockKind::Para;
        QTest::newRow("link") << TBlockKind::Link;
        QTest::newRow("image") << TBlockKind::Image;
        QTest::newRow("heading") << TBlockKind::Heading;
        QTest::newRow("e-mail") << TBlockKind::Email;
        QTest::newRow("line") << TBlockKind::Line;
    }
    void fillAndEdit()
    {
        QFETCH(TBlockKind, kind);
        TWebChunk &block = addBlock(kind);
        FillRecord(block);
        const QStringList before = Snapshot(block);

        SelectChunk(0);
        QCOMPARE(w->CurrentChunk, &block);
        // Only the kind's panel is visible, every field shows the record, nothing stored.
        for (int k = 0; k < 6; ++k)
            QCOMPARE(find<QWidget>(Panels[k])->isVisible(), BlockKinds[k] == kind);
        QVERIFY(!w->Panels->ui.pnlBlank->isVisible());
        for (const Field &f : FieldsOf(kind))
            QCOMPARE(ControlText(find<QWidget>(f.control)), f.value(block));
        // The line panel has no alignment or line-break buttons, and ButtonPrefix has no entry for
        // it.
        if (kind != TBlockKind::Line) {
            const QString pre = QString::fromLatin1(ButtonPrefix[int(kind)]);
            QVERIFY(!find<QToolButton>(qPrintable(pre + "Left"))->isChecked());
            QVERIFY(!find<QToolButton>(qPrintable(pre + "Center"))->isChecked());
            QVERIFY(find<QToolButton>(qPrintable(pre + "Right"))->isChecked());
            QVERIFY(find<QToolButton>(qPrintable(pre + "Return"))->isChecked());
        }
        if (kind == TBlockKind::Heading)
            QCOMPARE(w->Panels->ui.cmbHeadSize->currentText(), QString("4 (Small)"));
        if (kind == TBlockKind::Line)
            QCOMPARE(w->Panels->ui.cmbLineThick->currentText(), QString("2 (Thinner)"));
        // Filling the controls changes their texts, just as typing does. That must neither write
        // back into the record nor mark the page as changed.
        QCOMPARE(Snapshot(block), before);
        QVERIFY(!Modified);

        // Typing into each field stores its whole text into that field only.
        for (const Field &f : FieldsOf(kind)) {
            QWidget *control = find<QWidget>(f.control);
            QStringList expected = Snapshot(block);
            // The place is looked up before typing, while the old text is still in the list. For a
            // link's third field this is 2, and "value 2 of txtLinkLink" is then expected to
            // become "value 2 of txtLinkLink7" with the other entries unchanged.
            const int at = expected.indexOf(f.value(block));
            // Cleared for each field, so that each has to set it by itself and cannot pass on the
            // strength of the one before.
            Modified = false;
            typeAtEnd(control, "7");
            QVERIFY2(Modified, f.control);
            QCOMPARE(f.value(block), ControlText(control));
            expected[at] += "7";
            QCOMPARE(Snapshot(block), expected);
        }

        // The size lists store the chosen entry's whole text.
        if (kind == TBlockKind::Heading || kind == TBlockKind::Line) {
            QComboBox *combo = kind == TBlockKind::Heading ? w->Panels->ui.cmbHeadSize
                                                           : w->Panels->ui.cmbLineThick;
            Modified = false;
            combo->setFocus();
            // One step down from the filled entry: "4 (Small)" leads to "5 (Smaller)", while the
            // thickness list runs from thick to thin, so "2 (Thinner)" leads to "1 (Thinnest)".
            QTest::keyClick(combo, Qt::Key_Down);
            const QString stored =
                kind == TBlockKind::Heading ? block.Heading->Size : block.Line->Thickness;
            QCOMPARE(stored,
                     kind == TBlockKind::Heading ? QString("5 (Smaller)")
                                                 : QString("1 (Thinnest)"));
            QVERIFY(Modified);
        }

        // While a page is being loaded the same typing changes the control only.
        {
            const QStringList kept = Snapshot(block);
            Modified = false;
            LoadingBlock = true;
            for (const Field &f : FieldsOf(kind))
                typeAtEnd(find<QWidget>(f.control), "9");
            if (kind != TBlockKind::Line) {
                const QString pre = QString::fromLatin1(ButtonPrefix[int(kind)]);
                click(find<QToolButton>(qPrintable(pre + "Left")));
                click(find<QToolButton>(qPrintable(pre + "Return")));
            }
            // Put back before the checks, because a failed check returns from the function and
            // would leave the flag set.
            LoadingBlock = false;
            QCOMPARE(Snapshot(block), kept);
            QVERIFY(!Modified);
        }
    }

    // 40000 characters are more than the 32767 a QLineEdit holds by default. A box with that limit
    // would show a cut text, and the one typed letter would then store the cut text in the record.
    void longTextKept()
    {
        TWebChunk &block = addBlock(TBlockKind::Link);
        block.Link->LinkText = QString(40000, QLatin1Char('x'));
        SelectChunk(0);
        typeAtEnd(w->Panels->ui.txtLinkLink, "y");
        QCOMPARE(block.Link->LinkText, QString(40000, QLatin1Char('x')) + "y");
    }

    void showPanelShowsOne_data()
    {
        QTest::addColumn<TBlockKind>("kind");
        QTest::newRow("none") << TBlockKind::None;
        // Six is one past the last kind that has a panel, and must lead to the blank panel like
        // None.
        QTest::newRow("outside") << TBlockKind(6);
        QTest::newRow("line") << TBlockKind::Line;
    }
    // Calls ShowPanel directly, with no block selected. Counting over the six panels and the blank
    // one proves that the previous panel was hidden, not merely covered.
    void showPanelShowsOne()
    {
        QFETCH(TBlockKind, kind);
        w->Panels->ShowPanel(kind);
        int visible = 0;
        for (QFrame *p : {w->Panels->ui.pnlPara, w->Panels->ui.pnlLink, w->Panels->ui.pnlImage,
                          w->Panels->ui.pnlHeading, w->Panels->ui.pnlEmail, w->Panels->ui.pnlLine,
                          w->Panels->ui.pnlBlank})
            visible += p->isVisible() ? 1 : 0;
        QCOMPARE(visible, 1);
        QCOMPARE(w->Panels->ui.pnlLine->isVisible(), kind == TBlockKind::Line);
        QCOMPARE(w->Panels->ui.pnlBlank->isVisible(), kind != TBlockKind::Line);
        QCOMPARE(w->Panels->ui.pnlBlank->geometry(), QRect(338, 20, 281, 273));
    }

    void alignButtons_data()
    {
        QTest::addColumn<TBlockKind>("kind");
        // Stops before index 5, the line, which has no alignment. lineBreakButtonShown uses these
        // rows too.
        for (int k = 0; k < 5; ++k)
            QTest::newRow(Panels[k]) << BlockKinds[k];
    }
    void alignButtons()
    {
        QFETCH(TBlockKind, kind);
        TWebChunk &block = addBlock(kind);
        SelectChunk(0);
        const QString pre = QString::fromLatin1(ButtonPrefix[int(kind)]);
        QToolButton *b[3] = {find<QToolButton>(qPrintable(pre + "Left")),
                             find<QToolButton>(qPrintable(pre + "Center")),
                             find<QToolButton>(qPrintable(pre + "Right"))};
        // Writes the three buttons as one string in the order left, centre, right, so "010" means
        // that only the centre one is down.
        auto down = [&] {
            QString s;
            for (QToolButton *x : b)
                s += x->isChecked() ? '1' : '0';
            return s;
        };
        QCOMPARE(down(), QString("000"));

        // Clicked button (0 left, 1 centre, 2 right) -> stored code and buttons down.
        const struct {
            int button;
            TAlign align;
            const char *down;
        } steps[] = {{0, TAlign::Left, "100"}, {1, TAlign::Center, "010"},
                     {1, TAlign::None, "000"}, {2, TAlign::Right, "001"},
                     {0, TAlign::Left, "100"}, {0, TAlign::None, "000"}};
        // The steps build on each other, since each click starts from the state the last one left.
        // Clicking the button that is already down takes the alignment away: the second click on
        // centre goes from "010" to "000" and stores None. Clicking another button moves the
        // choice, as from right to left.
        for (const auto &s : steps) {
            Modified = false;
            click(b[s.button]);
            QCOMPARE(*AlignOf(block), s.align);
            QCOMPARE(down(), QString(s.down));
            QVERIFY(Modified);
        }

        // Filling shows the code; an unknown code shows all three up.
        for (const int code : {2, 1, 0, 3, 7}) {
            *AlignOf(block) = TAlign(code);
            // The block is already the selected one, so this also needs SelectChunk to fill the
            // panel again for the same index.
            SelectChunk(0);
            QCOMPARE(down(),
                     QString(code == 1       ? "100"
                                 : code == 2 ? "010"
                                 : code == 3 ? "001"
                                             : "000"));
            // Showing a code must not tidy it: 7 puts all three buttons up and yet stays 7 in the
            // record.
            QCOMPARE(int(*AlignOf(block)), code);
        }
    }

    // The heading panel offers no line-break button (a heading is a line of its own); the
    // other four panels each show theirs.
    void lineBreakButtonShown_data() { alignButtons_data(); }
    void lineBreakButtonShown()
    {
        QFETCH(TBlockKind, kind);
        addBlock(kind);
        SelectChunk(0);
        // A button in a hidden panel counts as hidden too, so the panel is checked first;
        // otherwise the heading row would prove nothing.
        QVERIFY(find<QWidget>(Panels[int(kind)])->isVisible());
        const QString pre = QString::fromLatin1(ButtonPrefix[int(kind)]);
        QCOMPARE(find<QToolButton>(qPrintable(pre + "Return"))->isVisible(),
                 kind != TBlockKind::Heading);
        QVERIFY(find<QToolButton>(qPrintable(pre + "Left"))->isVisible());
    }

    void lineBreakButtons_data()
    {
        QTest::addColumn<TBlockKind>("kind");
        // Heading is left out because its button is not shown and so cannot be clicked by a user.
        for (TBlockKind k :
             {TBlockKind::Para, TBlockKind::Link, TBlockKind::Image, TBlockKind::Email})
            QTest::newRow(Panels[int(k)]) << k;
    }
    void lineBreakButtons()
    {
        QFETCH(TBlockKind, kind);
        TWebChunk &block = addBlock(kind);
        SelectChunk(0);
        QToolButton *ret =
            find<QToolButton>(qPrintable(QString::fromLatin1(ButtonPrefix[int(kind)]) + "Return"));
        QVERIFY(!ret->isChecked());
        // Ends on 1, so that the checks after the loop have a button that is down, which a new
        // block's is not.
        for (const int expected : {1, 0, 1}) {
            Modified = false;
            click(ret);
            QCOMPARE(int(*LineBreakOf(block)), expected);
            QCOMPARE(ret->isChecked(), expected == 1);
            QVERIFY(Modified);
        }
        // Selecting the block again shows what it holds; another block of the kind its own.
        SelectChunk(0);
        QVERIFY(ret->isChecked());
        addBlock(kind);
        SelectChunk(1);
        QVERIFY(!ret->isChecked());
    }

    // The record keeps CR LF between lines while the control knows only one line feed, so the text
    // is converted both ways: "first\r\nsecond" is shown as two lines, and a typed Return is
    // stored as "\r\n", at the very end of the text as well.
    void paragraphLineEnds()
    {
        TWebChunk &block = addBlock(TBlockKind::Para);
        block.Para->Text = "first\r\nsecond";
        SelectChunk(0);
        QPlainTextEdit *memo = w->Panels->ui.txtParagraph;
        QCOMPARE(memo->toPlainText(), QString("first\nsecond"));
        QCOMPARE(memo->document()->blockCount(), 2);

        // Nothing is typed here; the call only puts the cursor at the end for the Return that
        // follows.
        typeAtEnd(memo, "");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "third");
        QCOMPARE(block.Para->Text, QString("first\r\nsecond\r\nthird"));
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(block.Para->Text, QString("first\r\nsecond\r\nthird\r\n"));

        // Shown again, the text is the same and nothing is rewritten.
        addBlock(TBlockKind::Para);
        // Another block is shown in between, so that the memo really loses the first text and has
        // to be filled again.
        SelectChunk(1);
        Modified = false;
        SelectChunk(0);
        QCOMPARE(memo->toPlainText(), QString("first\nsecond\nthird\n"));
        QCOMPARE(block.Para->Text, QString("first\r\nsecond\r\nthird\r\n"));
        QVERIFY(!Modified);

        // A text read with bare line feeds is shown as lines and kept as it is.
        block.Para->Text = "a\nb";
        SelectChunk(0);
        QCOMPARE(memo->document()->blockCount(), 2);
        // Line ends are converted only when the user types. Merely showing the block must leave
        // its bare line feed alone, or looking at a page would change it.
        QCOMPARE(block.Para->Text, QString("a\nb"));
        QVERIFY(!Modified);
    }

    // QPlainTextEdit::toPlainText turns no-break spaces into ordinary ones, so a store built on it
    // alone would lose the character 0xA0 as soon as one letter is typed.
    void paragraphKeepsNoBreakSpaces()
    {
        TWebChunk &block = addBlock(TBlockKind::Para);
        const QString spaced = QStringLiteral("a") + QChar(0xA0) + QStringLiteral("b");
        block.Para->Text = spaced;
        SelectChunk(0);
        QPlainTextEdit *memo = w->Panels->ui.txtParagraph;
        typeAtEnd(memo, "c");
        QCOMPARE(block.Para->Text, spaced + "c");
        // A soft line break (Shift+Enter) is a line end like any other.
        QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(memo, "d");
        QCOMPARE(block.Para->Text, spaced + "c\r\nd");
    }

    void switchingBlocksOfOneKind_data() { fillAndEdit_data(); }
    void switchingBlocksOfOneKind()
    {
        QFETCH(TBlockKind, kind);
        TWebChunk &a = addBlock(kind);
        TWebChunk &b = addBlock(kind);
        FillRecord(a);  // b keeps its new-block defaults
        const QStringList beforeA = Snapshot(a), beforeB = Snapshot(b);
        // Both blocks use the same controls, so going back and forth shows whether filling the
        // panel for one block writes its texts into the other. The snapshots after the loop would
        // catch that, in either direction.
        for (const int i : {0, 1, 0, 1, 0}) {
            SelectChunk(i);
            TWebChunk &shown = i == 0 ? a : b;
            for (const Field &f : FieldsOf(kind))
                QCOMPARE(ControlText(find<QWidget>(f.control)), f.value(shown));
        }
        QCOMPARE(Snapshot(a), beforeA);
        QCOMPARE(Snapshot(b), beforeB);
        QVERIFY(!Modified);
    }

    void unmatchedSize_data()
    {
        QTest::addColumn<TBlockKind>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // In these rows the leading digit finds the entry and the rest of the text does not
        // matter: "5 big" shows "5 (Smaller)". With no leading digit the first entry of the list
        // is shown, which is "1 (Largest)" for headings but "6 (Thickest)" for lines, even when
        // the stored text is "thick".
        QTest::newRow("heading other case") << TBlockKind::Heading << "3 (LARGE)"
                                            << "3 (Large)";
        QTest::newRow("heading bare digit") << TBlockKind::Heading << "3"
                                            << "3 (Large)";
        QTest::newRow("heading other text") << TBlockKind::Heading << "5 big"
                                            << "5 (Smaller)";
        QTest::newRow("heading no match") << TBlockKind::Heading << "H2"
                                          << "1 (Largest)";
        QTest::newRow("heading empty") << TBlockKind::Heading << ""
                                       << "1 (Largest)";
        QTest::newRow("line bare digit") << TBlockKind::Line << "3"
                                         << "3 (Thin)";
        QTest::newRow("line no match") << TBlockKind::Line << "thick"
                                       << "6 (Thickest)";
        QTest::newRow("line exact") << TBlockKind::Line << "1 (Thinnest)"
                                    << "1 (Thinnest)";
    }
    void unmatchedSize()
    {
        QFETCH(TBlockKind, kind);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TWebChunk &block = addBlock(kind);
        // A reference into the record, so the later comparison sees what the record holds after
        // the panel was filled.
        QString &field = kind == TBlockKind::Heading ? block.Heading->Size : block.Line->Thickness;
        field = stored;
        SelectChunk(0);
        QComboBox *combo =
            kind == TBlockKind::Heading ? w->Panels->ui.cmbHeadSize : w->Panels->ui.cmbLineThick;
        QCOMPARE(combo->count(), 6);
        QCOMPARE(combo->currentText(), shown);
        // The list shows a substitute, but the stored text stays as it was until the user picks an
        // entry.
        QCOMPARE(field, stored);
        QVERIFY(!Modified);
    }

    // The order is part of the behaviour: the first entry is what an unmatched text shows, and the
    // arrow keys step through it. The thickness list counts down from 6 to 1.
    void sizeListsInOrder()
    {
        QStringList head, thick;
        for (int i = 0; i < w->Panels->ui.cmbHeadSize->count(); ++i)
            head << w->Panels->ui.cmbHeadSize->itemText(i);
        for (int i = 0; i < w->Panels->ui.cmbLineThick->count(); ++i)
            thick << w->Panels->ui.cmbLineThick->itemText(i);
        QCOMPARE(head,
                 QStringList({"1 (Largest)", "2 (Larger)", "3 (Large)", "4 (Small)", "5 (Smaller)",
                              "6 (Smallest)"}));
        QCOMPARE(thick,
                 QStringList({"6 (Thickest)", "5 (Thicker)", "4 (Thick)", "3 (Thin)", "2 (Thinner)",
                              "1 (Thinnest)"}));
        // Being unable to type into the lists, a user can store only one of their own texts.
        QVERIFY(!w->Panels->ui.cmbHeadSize->isEditable());
        QVERIFY(!w->Panels->ui.cmbLineThick->isEditable());
    }

    void numberBoxes_data()
    {
        QTest::addColumn<TBlockKind>("kind");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // A picture's size is a whole number, optionally a per cent; the line's width is a
        // whole number (a per cent already).
        QTest::newRow("height") << TBlockKind::Image << "txtImgHeight"
                                << "1a2 -3.5%+"
                                << "1235%";
        QTest::newRow("width") << TBlockKind::Image << "txtImgWidth"
                               << "1a2 -3.5%+"
                               << "1235%";
        QTest::newRow("height, per cent first") << TBlockKind::Image << "txtImgHeight"
                                                << "%50%%"
                                                << "50%";
        QTest::newRow("width, digits after per cent") << TBlockKind::Image << "txtImgWidth"
                                                      << "10%0"
                                                      << "10%";
        QTest::newRow("line width") << TBlockKind::Line << "txtLineWidth"
                                    << "1a2 -3.5%+"
                                    << "1235";
        QTest::newRow("line width, per cent") << TBlockKind::Line << "txtLineWidth"
                                              << "50%"
                                              << "50";
    }
    void numberBoxes()
    {
        QFETCH(TBlockKind, kind);
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        TWebChunk &block = addBlock(kind);
        SelectChunk(0);
        auto *edit = find<QLineEdit>(qPrintable(control));
        // Typed key by key, so that a refused character is dropped on its own and the following
        // ones still count. The comparison also needs the box of a new block to start empty.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), expected);
        const QString stored = control == "txtImgHeight" ? block.Image->Height
            : control == "txtImgWidth"                   ? block.Image->Width
                                                         : block.Line->Width;
        QCOMPARE(stored, expected);
        // Emptying the box is allowed.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString());
    }

    // Selecting a block moves the focus to one chosen field of its panel, which need not be the
    // first: a link goes to txtLinkURL, not txtLinkPre. With NoFocus set the panel still changes
    // but its field does not take the focus.
    void focusFollowsNoFocus()
    {
        addBlock(TBlockKind::Para);
        addBlock(TBlockKind::Link);
        addBlock(TBlockKind::Email);
        SelectChunk(0);
        // Focus may arrive only after events are processed, so the check is repeated for a while.
        QTRY_COMPARE(QApplication::focusWidget(), w->Panels->ui.txtParagraph);
        SelectChunk(1);
        QTRY_COMPARE(QApplication::focusWidget(), w->Panels->ui.txtLinkURL);
        NoFocus = true;
        SelectChunk(2);
        NoFocus = false;
        QVERIFY(w->Panels->ui.pnlEmail->isVisible());
        QVERIFY(QApplication::focusWidget() != w->Panels->ui.txtEmail);
    }

    void tagsForHelp()
    {
        const struct {
            const char *name;
            int tag;
        } tags[] = {{"pnlPara", 12},        {"txtParagraph", 50}, {"spdParaLeft", 92},
                    {"spdEmailCenter", 94}, {"spdLinkRight", 93}, {"spdHeadReturn", 95},
                    {"pnlImage", 14},       {"txtImgWidth", 57},  {"spdImgFile", 56},
                    {"lblLInkDesc", 13},    {"imgLineT", 17},     {"cmbHeadSize", 44},
                    {"txtEmailPost", 64},   {"lblLineThick", 48}};
        for (const auto &t : tags) {
            // Object names are matched by exact case, so "lblLInkDesc" has to be written just as
            // in the form.
            QObject *o = w->findChild<QObject *>(QString::fromLatin1(t.name));
            QVERIFY2(o, t.name);
            // A missing property reads as 0, and no expected tag is 0, so a tag lost from the form
            // fails here.
            QCOMPARE(o->property("Tag").toInt(), t.tag);
        }
    }
};

TV_TEST_MAIN(TestPanels)
#include "tst_panels.moc"
