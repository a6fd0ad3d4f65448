// The help: every context the program uses has a topic with a pop-up text in the compiled
// help file; the help window (contents, index, links, back and forward); the "What's This?"
// menu and F1; the About box.

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpEngineCore>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "mainwin/HelpContexts.h"
#include "platform/HelpViewer.h"
#include "mainwin/Main.h"
#include "mainwin/SaveInfo.h"
#include "mainwin/ColumnScreen.h"
#include "mainwin/WebBlock.h"
#include "engine/Velmora.h"
#include "engine/VelmoraColumn.h"
#include "publish/serverwiz.h"
#include "stylewiz/BackWiz.h"
#include "ui_BackWiz.h"
#include "platform/Dialogs.h"
#include "ui_Main.h"
#include "ui_serverwiz.h"
#include "engine/StringIds.h"
#include "tests/TestEnv.h"
#include "mainwin/fAbout.h"
#include "engine/uUtils.h"

namespace {

// Every help context the program asks for: the controls' Tags and F1 contexts of the main
// window, the page list, the preview, the Send screen, the Server Wizard and the Style Wizard,
// and the tutorial on links of the save information form.
const QList<int> ProgramContexts = {11, 12, 13, 14, 15, 16, 17, 20, 21, 30, 31,  32,  38,  40, 41,
                                    44, 45, 47, 48, 50, 52, 53, 54, 55, 56, 57,  59,  61,  62, 63,
                                    64, 71, 75, 76, 79, 92, 93, 94, 95, 96, 102, 103, 104, 105};

// The palette bricks hold their home top in their Tag; imgUpload's Tag is its flash phase.
bool TagIsNoContext(const QWidget *w)
{
    // The match is on objectName, so the prefix covers every palette brick, such as imgBrPara and
    // imgBrImage. The caller must not look up such a Tag as a topic number: a brick's Tag first
    // goes through Help::BlockHelpContext().
    return w->objectName().startsWith(QLatin1String("imgBr"))
        || w->objectName() == QLatin1String("imgUpload");
}

// Holds the last pop-up reported by the observer. A context of -1 with a count of 0 means that
// none has come since init(); the count also tells one pop-up from two with the same context.
struct PopupSeen {
    int context = -1;
    QString text;
    int count = 0;
};

// An open pop-up menu is a top-level window even when it has a parent, so it is searched for among
// the application's windows and not among a form's children. Hidden menus of the same name are
// passed over. A null result means that no such menu is open, which some tests expect.
QMenu *VisibleMenu(const QString &Name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(w);
            menu && menu->isVisible() && menu->objectName() == Name)
            return menu;
    return nullptr;
}

// Looks at the menu's own entries only, not into submenus, and returns null when no entry has the
// name.
QAction *ActionNamed(QMenu *Menu, const QString &Name)
{
    for (QAction *a : Menu->actions())
        if (a->objectName() == Name)
            return a;
    return nullptr;
}

}  // namespace

// QtTest runs init() before and cleanup() after each test function, and again for each data row,
// so rows do not share what was seen. The help viewer comes from Help::Viewer() and is shared by
// the whole run, while main windows and forms are made afresh in each test.
class TestHelp : public QObject {
    Q_OBJECT

    PopupSeen seen;

    THelpViewer *viewer()
    {
        // Null stands for a viewer that could not load its help. Most tests use the result
        // unchecked, which works because initTestCase() demands a ready viewer and QtTest runs no
        // test function once initTestCase() has failed.
        THelpViewer *v = Help::Viewer();
        return v && v->IsReady() ? v : nullptr;
    }

    // The topic page of a context as HTML.
    QString TopicHtml(int Context)
    {
        // The page is read straight from the help engine, so the help window neither opens nor
        // changes its page. Without a ready viewer the result is empty.
        THelpViewer *v = viewer();
        return v ? QString::fromUtf8(v->Engine()->fileData(v->TopicUrl(Context))) : QString();
    }

    // Opens the "What's This?" menu of Control at its centre and picks its item.
    void PickWhatsThis(QWidget *Control, std::function<void(QWidget *, int, int)> Show)
    {
        // The position is in the control's own coordinates. Show has to return while the menu is
        // still open, because the next line looks for the visible menu.
        Show(Control, Control->width() / 2, Control->height() / 2);
        QMenu *menu = VisibleMenu(QStringLiteral("popWhatsThis"));
        // A failed check here returns from this helper only. The failure is recorded, but the
        // calling test runs on to its own checks.
        QVERIFY(menu);
        QAction *item = ActionNamed(menu, QStringLiteral("popMenWhatsThis"));
        QVERIFY(item);
        QCOMPARE(item->text(), LoadStr(5073));
        // Calling trigger() on an action does not close the menu, as a real click would, so the
        // menu is hidden first. The item was fetched while the menu was open, since VisibleMenu()
        // would not find it any more.
        menu->hide();
        item->trigger();
    }

private slots:
    void initTestCase()
    {
        // The observer captures this fixture and writes to its member, so cleanupTestCase()
        // replaces it with an empty one before the fixture goes away.
        Help::SetPopupObserver([this](int Context, const QString &Text) {
            seen.context = Context;
            seen.text = Text;
            ++seen.count;
        });
        // The tests that press F1 rely on this handler. It is installed once here, before any
        // window is made.
        Help::InstallF1Handler();
        // The file is looked for before the viewer is asked, so a help file that was not built
        // gives its own plain message and not the viewer's problem text.
        QVERIFY2(!THelpViewer::FindHelpFile().isEmpty(), "the compiled help is not built");
        QVERIFY2(Help::Viewer()->IsReady(),
                 qPrintable(Help::Viewer()->HelpFile() + ": " + Help::Viewer()->ProblemText()));
    }

    // With a fresh record for every row, tests can compare the count with exactly 0 or 1.
    void init() { seen = PopupSeen(); }

    // Several tests check that the help window is or is not visible, so none may inherit an open
    // one from the test before, even when that test failed halfway.
    void cleanup() { Help::CloseViewer(); }

    void cleanupTestCase() { Help::SetPopupObserver({}); }

    // ===== The help file =======================================================================

    void everyContextHasTopicAndPopup_data()
    {
        QTest::addColumn<int>("context");
        // Each context becomes a row named by its number, so a failure names the context and the
        // other rows still run.
        for (int c : ProgramContexts)
            QTest::addRow("%d", c) << c;
    }
    void everyContextHasTopicAndPopup()
    {
        QFETCH(int, context);
        THelpViewer *v = viewer();
        QVERIFY(v);
        QVERIFY2(v->HasTopic(context), "no topic");
        const QString page = TopicHtml(context);
        QVERIFY(page.contains(QLatin1String("<h1>")));
        const QString popup = v->PopupText(context);
        QVERIFY(!popup.isEmpty());
        // PopupText() also answers for a context without a topic, with the "no topic" text, so a
        // text that is not empty proves nothing until that answer is ruled out.
        QVERIFY(!popup.contains(LoadStr(StrId::HelpNoTopic)));
        // The pop-up is the first paragraph of the full topic, which says more.
        QVERIFY(page.size() > popup.size() + 100);
    }

    // The compiled help file itself, read by a help engine of its own, holds every context.
    void compiledFileHoldsEveryContext()
    {
        QHelpEngineCore engine(THelpViewer::FindHelpFile());
        // Read-only mode has to be set before setupData(), which opens the collection, so that the
        // test does not write to the file the program uses.
        engine.setReadOnly(true);
        QVERIFY(engine.setupData());
        const QStringList docs = engine.registeredDocumentations();
        // Exactly one documentation set may be registered. This also makes the docs.first() calls
        // below valid.
        QCOMPARE(docs.size(), 1);
        const QString qch = engine.documentationFileName(docs.first());
        QVERIFY(qch.endsWith(QLatin1String(".qch")));
        QVERIFY(QFileInfo(qch).isFile());
        // The collection only registers the .qch file that holds the pages. Reading the namespace
        // from that file shows that the file and its registration belong together.
        QCOMPARE(QHelpEngineCore::namespaceName(qch), docs.first());
        for (int c : ProgramContexts) {
            const QList<QHelpLink> found = engine.documentsForIdentifier(THelpViewer::ContextId(c));
            // Exactly one page may carry a context's identifier. None would leave the control
            // without help, and two would leave it open which page is meant. The page's data is
            // read as well, since a link may exist for an empty page.
            QVERIFY2(found.size() == 1, qPrintable(QString::number(c)));
            QVERIFY2(!engine.fileData(found.first().url).isEmpty(), qPrintable(QString::number(c)));
        }
        // This identifier is a word and not a number made by ContextId(), so the loop above does
        // not cover it.
        QCOMPARE(engine.documentsForIdentifier(QStringLiteral("contents")).size(), 1);
    }

    // Every Tag and F1 context found on the real main window's controls has its topic.
    void mainWindowContextsHaveTopics()
    {
        // The pointer owns the window, so the window is destroyed even when a failed check leaves
        // the test early.
        std::unique_ptr<TfrmMain> frm(TestEnv::shownMainWindow());
        QVERIFY(frm);
        QSet<int> found;
        for (QWidget *w : frm->findChildren<QWidget *>()) {
            // A Tag of 0 or less counts as no context. A brick's Tag is translated first, so a
            // brick with Tag 23 adds context 13 and not 23.
            if (const int tag = Help::TagOf(w); tag > 0)
                found.insert(TagIsNoContext(w) ? Help::BlockHelpContext(tag) : tag);
            if (const int f1 = Help::HelpContextOf(w); f1 > 0)
                found.insert(f1);
        }
        // BlockHelpContext() gives 0 for a Tag that is no brick's home top. That 0 is no context
        // and must not be looked up below.
        found.remove(0);
        // Guards against a loop that finds next to nothing, in which case the checks below would
        // pass without testing anything.
        QVERIFY(found.size() > 30);
        for (int c : found) {
            // A context found on a control must also stand in ProgramContexts. Giving a control a
            // new context therefore means adding it to that list, which in turn makes the tests of
            // the help file cover it.
            QVERIFY2(ProgramContexts.contains(c), qPrintable(QString::number(c)));
            QVERIFY2(viewer()->HasTopic(c), qPrintable(QString::number(c)));
        }
    }

    // Every control the help tables name is on the real window, so no entry is lost to a
    // misspelt name (the Send screen's file list and page are made by the upload work).
    void tablesNameRealControls()
    {
        // These two are excused only while they are absent. Once the window has them, they are
        // checked like all the other entries.
        const QSet<QString> toCome = {QStringLiteral("lstFiles"), QStringLiteral("imgUpload")};
        std::unique_ptr<TfrmMain> frm(TestEnv::shownMainWindow());
        QVERIFY(frm);
        for (const Help::TControlContext &e : Help::F1Contexts()) {
            auto *w = frm->findChild<QWidget *>(QLatin1String(e.Control));
            if (toCome.contains(QLatin1String(e.Control)) && !w)
                continue;
            QVERIFY2(w, e.Control);
            // The table entry must also have reached the control: the context read back from the
            // widget is compared with the one in the table.
            QCOMPARE(Help::HelpContextOf(w), e.Context);
        }
        for (const Help::TWhatsThisControl &e : Help::WhatsThisControls()) {
            auto *w = frm->findChild<QWidget *>(QLatin1String(e.Control));
            if (toCome.contains(QLatin1String(e.Control)) && !w)
                continue;
            QVERIFY2(w, e.Control);
            // An entry may give its own context or leave it at 0 and rely on the control's Tag.
            // One of the two must be there, or the menu would have nothing to show.
            QVERIFY2(e.Context > 0 || Help::TagOf(w) > 0, e.Control);
        }
    }

    void contextWithoutTopic()
    {
        THelpViewer *v = viewer();
        // 9999 is not among ProgramContexts. The pop-up and the window must both answer with the
        // "no topic" text, so that a request for an unknown context still shows something.
        QVERIFY(!v->HasTopic(9999));
        QVERIFY(v->PopupText(9999).contains(LoadStr(StrId::HelpNoTopic)));
        v->ShowTopic(9999);
        QVERIFY(v->isVisible());
        QCOMPARE(v->CurrentUrl(), THelpBrowser::NoTopicUrl());
        QVERIFY(v->Browser()->toPlainText().contains(LoadStr(StrId::HelpNoTopic)));
    }

    void missingHelpFileSaysSo()
    {
        THelpTexts texts;
        texts.NoTopic = LoadStr(StrId::HelpNoTopic);
        texts.NoHelpFile = LoadStr(StrId::HelpFileMissing);
        // This is a separate viewer on a path in the temporary folder, so the shared viewer keeps
        // its loaded help. The texts are handed in because the viewer is built here directly and
        // not through Help::Viewer().
        THelpViewer v(QDir::temp().filePath(QStringLiteral("no-such-help.qhc")), texts);
        QVERIFY(!v.IsReady());
        QVERIFY(!v.HasTopic(12));
        v.ShowTopic(12);
        const QString shown = v.Browser()->toPlainText();
        QVERIFY(shown.contains(QLatin1String("no-such-help.qhc")));
        // The message has a placeholder that the viewer fills with the file name, so only the part
        // before the first percent sign can be compared. From "Cannot find %1 here" the test would
        // look for "Cannot find".
        QVERIFY(shown.contains(
            LoadStr(StrId::HelpFileMissing).section(QLatin1Char('%'), 0, 0).trimmed()));
        // Even without a help file the pop-up needs some text, or "What's This?" would seem to do
        // nothing.
        QVERIFY(!v.PopupText(12).isEmpty());
    }

    // ===== The help window =====================================================================

    void topicBackAndForward()
    {
        THelpViewer *v = viewer();
        v->ShowTopic(12);
        QCOMPARE(v->CurrentUrl(), v->TopicUrl(12));
        QVERIFY(v->Browser()->toPlainText().contains(QLatin1String("Paragraph")));
        // The first topic after opening must have nothing to go back to. Pages shown by earlier
        // tests in the same viewer must therefore not remain in its history.
        QVERIFY(!v->BackButton()->isEnabled());
        v->ShowTopic(57);
        QCOMPARE(v->CurrentUrl(), v->TopicUrl(57));
        QVERIFY(v->BackButton()->isEnabled());
        // Showing a new topic leaves nothing ahead, so Forward stays off until Back has been used
        // once.
        QVERIFY(!v->ForwardButton()->isEnabled());
        QTest::mouseClick(v->BackButton(), Qt::LeftButton);
        QCOMPARE(v->CurrentUrl(), v->TopicUrl(12));
        QVERIFY(v->ForwardButton()->isEnabled());
        QTest::mouseClick(v->ForwardButton(), Qt::LeftButton);
        QCOMPARE(v->CurrentUrl(), v->TopicUrl(57));
        // The window must be active before Esc is sent, because Qt matches shortcuts only in the
        // active window.
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v));
        QTest::keyClick(v->Browser(), Qt::Key_Escape);
        QVERIFY(!v->isVisible());
    }

    // A link in a topic, followed from the keyboard, opens the page it names.
    void linkOpensItsPage()
    {
        THelpViewer *v = viewer();
        v->ShowTopic(13);
        QVERIFY(QTest::qWaitForWindowExposed(v));
        v->activateWindow();
        v->Browser()->setFocus();
        // In a text browser Tab selects the next link and Return follows it. The test therefore
        // depends on the first link of topic 13 leading to topic 102, and putting another link
        // before it in the help text changes the result.
        QTest::keyClick(v->Browser(), Qt::Key_Tab);
        QTest::keyClick(v->Browser(), Qt::Key_Return);
        QCOMPARE(v->CurrentUrl(), v->TopicUrl(102));
    }

    void contentsAndIndex()
    {
        THelpViewer *v = viewer();
        Help::ShowContents();
        QCOMPARE(v->CurrentUrl(), v->ContentsUrl());
        QVERIFY(v->Browser()->toPlainText().contains(QLatin1String("Build Your Page")));

        auto *contents = v->findChild<QHelpContentWidget *>();
        QVERIFY(contents);
        QAbstractItemModel *model = contents->model();
        // The help engine builds its contents in the background, so the model may still be empty
        // here and the row counts are waited for.
        QTRY_VERIFY(model->rowCount() == 1);
        const QModelIndex top = model->index(0, 0);
        QTRY_VERIFY(model->rowCount(top) >= 5);
        // The second section is about building; its first entry is the build column.
        const QModelIndex building = model->index(1, 0, top);
        const QModelIndex column = model->index(0, 0, building);
        QVERIFY(column.isValid());
        // The signal is emitted directly, in place of a double click or Enter on the entry, so the
        // test does not depend on the entry being expanded or scrolled into view.
        emit contents->activated(column);
        QCOMPARE(v->CurrentUrl(), v->TopicUrl(11));
        // The contents follow the page shown.
        v->ShowTopic(48);
        QCOMPARE(contents->currentIndex(), contents->indexOf(v->TopicUrl(48)));
        // Two invalid indexes compare equal, so the comparison above would also hold if the page
        // were missing from the contents. This check rules that out.
        QVERIFY(contents->currentIndex().isValid());

        auto *index = v->findChild<QHelpIndexWidget *>();
        QVERIFY(index);
        // The keyword index is built in the background as well, so filtering has to wait until its
        // entries are there.
        QTRY_VERIFY(index->model()->rowCount() > 20);
        index->filterIndices(QStringLiteral("Line thickness"));
        index->activateCurrentItem();
        QCOMPARE(v->CurrentUrl(), v->TopicUrl(48));
    }

    // ===== What's This? and F1 ===============================================================

    void whatsThisShowsTagAsPopup_data()
    {
        QTest::addColumn<int>("tag");
        // This column picks the function that opens the menu. A plain control's Tag is its
        // context, while a brick's Tag is translated, as with 111, which gives 17.
        QTest::addColumn<bool>("brick");
        QTest::addColumn<int>("context");
        QTest::newRow("align left") << 92 << false << 92;
        QTest::newRow("line break") << 95 << false << 95;
        QTest::newRow("column tile") << 11 << false << 11;
        QTest::newRow("paragraph brick") << 1 << true << 12;
        QTest::newRow("line brick") << 111 << true << 17;
        QTest::newRow("e-mail brick") << 89 << true << 16;
    }
    void whatsThisShowsTagAsPopup()
    {
        QFETCH(int, tag);
        QFETCH(bool, brick);
        QFETCH(int, context);
        // A bare form with a label is enough here: the menu needs only a widget with a Tag
        // property, not the main window.
        QWidget form;
        auto *control = new QLabel(QStringLiteral("control"), &form);
        control->setProperty("Tag", tag);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        PickWhatsThis(control, brick ? Help::ShowBlockWhatsThis : Help::ShowWhatsThis);
        // The context is fixed when the menu opens. It must still be readable after the item was
        // picked, and the observer must have been given the same one.
        QCOMPARE(Help::WhatsThisContext(), context);
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.context, context);
        QCOMPARE(seen.text, viewer()->PopupText(context));
        // A pop-up must not bring up the help window too. The tests of the Styles check the
        // opposite case.
        QVERIFY(!viewer()->isVisible());
    }

    // The Styles' topic opens in the help window, not as a pop-up.
    void whatsThisOnStylesOpensWindow()
    {
        QWidget form;
        auto *list = new QLabel(QStringLiteral("styles"), &form);
        list->setProperty("Tag", Help::StylesContext);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        PickWhatsThis(list, Help::ShowWhatsThis);
        // A count of 0 shows that no pop-up came in addition to the window.
        QCOMPARE(seen.count, 0);
        QVERIFY(viewer()->isVisible());
        QCOMPARE(viewer()->CurrentUrl(), viewer()->TopicUrl(31));
    }

    void dismissedMenuShowsNothing()
    {
        QWidget form;
        auto *control = new QLabel(QStringLiteral("x"), &form);
        control->setProperty("Tag", 92);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Help::ShowWhatsThis(control, 2, 2);
        QMenu *menu = VisibleMenu(QStringLiteral("popWhatsThis"));
        QVERIFY(menu);
        // Esc closes the menu without triggering an item, so the observer must not be called.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(seen.count, 0);
    }

    void blockHelpContext_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("context");
        const int tags[] = {1, 23, 45, 67, 89, 111};
        // The home tops lie 22 apart and the contexts follow on from 12, so the row for i = 3
        // pairs Tag 67 with context 15.
        for (int i = 0; i < 6; ++i)
            QTest::addRow("brick %d", tags[i]) << tags[i] << 12 + i;
        // A Tag that is no home top gives 0, even when it lies between two of them. The row below
        // uses 11, which is a real context for a column tile but no brick's Tag.
        QTest::newRow("other") << 2 << 0;
        QTest::newRow("tile tag") << 11 << 0;
    }
    void blockHelpContext()
    {
        QFETCH(int, tag);
        QFETCH(int, context);
        QCOMPARE(Help::BlockHelpContext(tag), context);
    }

    // The e-mail boxes keep cut, copy and paste in their right-click menu, with "What's
    // This?" added at its end.
    void editMenuKeepsEditingAndGainsWhatsThis()
    {
        QWidget form;
        auto *edit = new QLineEdit(&form);
        edit->setProperty("Tag", 62);
        Help::AddWhatsThisToEditMenu(edit);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        edit->setText(QStringLiteral("name@example.com"));
        // Cut and copy are enabled only while text is selected, and both are checked below.
        edit->selectAll();
        // The menu is asked for with a context menu event sent to the box itself. The event
        // carries the same point twice, in the box's coordinates and in those of the screen, where
        // the menu opens.
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(4, 4),
                             edit->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(edit, &ev);
        QMenu *menu = VisibleMenu(QStringLiteral("popEditWhatsThis"));
        QVERIFY(menu);
        // Qt's standard edit entries end in a tab and the shortcut, so they are found by that
        // ending. The words before it depend on the language and on where the accelerator mark
        // stands.
        auto withKey = [menu](const QKeySequence &Key) -> QAction * {
            for (QAction *a : menu->actions())
                if (a->text().endsWith(QLatin1Char('\t') + Key.toString(QKeySequence::NativeText)))
                    return a;
            return nullptr;
        };
        QAction *cut = withKey(QKeySequence::Cut);
        QAction *copy = withKey(QKeySequence::Copy);
        QVERIFY(cut && cut->isEnabled());
        // Only the presence of Paste is checked, because whether it is enabled depends on what the
        // clipboard holds.
        QVERIFY(withKey(QKeySequence::Paste));
        QVERIFY(copy && copy->isEnabled());
        // The clipboard is emptied first, so the text found after the copy can only have come from
        // this menu.
        QGuiApplication::clipboard()->clear();
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("name@example.com"));
        QAction *last = menu->actions().last();
        QCOMPARE(last->objectName(), QStringLiteral("popMenWhatsThis"));
        QCOMPARE(last->text(), LoadStr(5073));
        menu->hide();
        last->trigger();
        QCOMPARE(seen.context, 62);
        QCOMPARE(seen.text, viewer()->PopupText(62));
    }

    // F1 in a control of the real main window opens its topic; the height and width of a
    // picture share one, and the picture's link box has the link address's.
    void f1OpensTopicOfControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("context");
        QTest::newRow("width") << "txtImgWidth" << 57;
        QTest::newRow("height") << "txtImgHeight" << 57;
        QTest::newRow("picture link") << "txtImgLink" << 53;
        QTest::newRow("paragraph") << "txtParagraph" << 50;
        QTest::newRow("e-mail address") << "txtEmail" << 62;
        QTest::newRow("line thickness") << "cmbLineThick" << 48;
        QTest::newRow("style list") << "lstStyles" << 31;
        QTest::newRow("HTML text") << "memHTML" << 32;
        QTest::newRow("web view") << "ctlHTML" << 21;
    }
    void f1OpensTopicOfControl()
    {
        QFETCH(QString, control);
        QFETCH(int, context);
        std::unique_ptr<TfrmMain> frm(TestEnv::shownMainWindow());
        QVERIFY(frm);
        auto *w = frm->findChild<QWidget *>(control);
        QVERIFY(w);
        // The context is checked on the widget before any key is pressed. A wrong table entry
        // therefore fails here, and a failure further down points to the focus or to the F1
        // handling.
        QCOMPARE(Help::HelpContextOf(w), context);
        w->window()->activateWindow();
        // A widget can take the focus only when it and all its parents are visible, and many of
        // these controls sit on panels that start hidden. The walk goes from the control up to the
        // window.
        for (QWidget *p = w; p; p = p->parentWidget())
            p->show();
        w->setFocus();
        // The web view takes the focus on a part of its own.
        QTRY_VERIFY(
            QApplication::focusWidget()
            && (QApplication::focusWidget() == w || w->isAncestorOf(QApplication::focusWidget())));
        // The key goes to the widget that really has the focus, which may be a child of the
        // control. The handler must then find the context by going up from there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QVERIFY(viewer()->isVisible());
        QCOMPARE(viewer()->CurrentUrl(), viewer()->TopicUrl(context));
    }

    // A right-click on controls of each screen of the real main window shows the topic of
    // the control's Tag as a pop-up (the Styles' in the help window).
    void rightClickOnScreens_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("context");
        // True means that the topic is expected in the help window and that no pop-up may appear.
        QTest::addColumn<bool>("window");
        QTest::newRow("paragraph panel") << "pnlBuild"
                                         << "pnlPara" << 12 << false;
        QTest::newRow("paragraph label") << "pnlBuild"
                                         << "lblParaPara" << 50 << false;
        QTest::newRow("link URL label") << "pnlBuild"
                                        << "lblLinkURL" << 53 << false;
        QTest::newRow("picture file button") << "pnlBuild"
                                             << "spdImgFile" << 56 << false;
        QTest::newRow("picture width label") << "pnlBuild"
                                             << "lblImgWidth" << 57 << false;
        QTest::newRow("heading size label") << "pnlBuild"
                                            << "lblHeadSize" << 44 << false;
        QTest::newRow("e-mail right align") << "pnlBuild"
                                            << "spdEmailRight" << 93 << false;
        QTest::newRow("line-break button") << "pnlBuild"
                                           << "spdLinkReturn" << 95 << false;
        QTest::newRow("left align") << "pnlBuild"
                                    << "spdImageLeft" << 92 << false;
        QTest::newRow("palette background") << "pnlBuild"
                                            << "imgBackground" << 11 << false;
        QTest::newRow("shredder") << "pnlBuild"
                                  << "imgShredderBack" << 30 << false;
        QTest::newRow("preview picture") << "pnlChoose"
                                         << "imgPreView" << 71 << false;
        QTest::newRow("page title") << "pnlView"
                                    << "pnlTitle" << 103 << false;
        QTest::newRow("style list") << "pnlView"
                                    << "lstStyles" << 31 << true;
        QTest::newRow("edit styles") << "pnlView"
                                     << "btnEditStyle" << 31 << true;
        QTest::newRow("logo box") << "pnlSend"
                                  << "chkLogo" << 104 << false;
        QTest::newRow("web of pages") << "pnlSend"
                                      << "imgWebBack" << 75 << false;
        QTest::newRow("preview size") << "pnlView"
                                      << "imgView" << 76 << false;
        QTest::newRow("paragraph brick") << "pnlBuild"
                                         << "imgBrPara" << 12 << false;
        QTest::newRow("image brick") << "pnlBuild"
                                     << "imgBrImage" << 14 << false;
        QTest::newRow("empty page list") << "pnlChoose"
                                         << "lvTemplates" << 20 << false;
    }
    void rightClickOnScreens()
    {
        QFETCH(QString, screen);
        QFETCH(QString, control);
        QFETCH(int, context);
        QFETCH(bool, window);
        std::unique_ptr<TfrmMain> frm(TestEnv::shownMainWindow());
        QVERIFY(frm);
        // Only the panel of the row's screen stays visible, so that no other screen covers the
        // control.
        for (const char *p : {"pnlChoose", "pnlBuild", "pnlView", "pnlSend"})
            frm->findChild<QWidget *>(QLatin1String(p))->setVisible(screen == QLatin1String(p));
        auto *w = frm->findChild<QWidget *>(control);
        QVERIFY(w);
        // Panels nested inside the screen may be hidden too, so each parent below the window is
        // shown. The loop ends at the window itself, which is always reached because the control
        // was found among its children.
        for (QWidget *p = w; p != frm.get(); p = p->parentWidget())
            p->show();
        // Siblings may overlap the control, so it is brought to the front.
        w->raise();
        QWidget *target = w;
        QPoint point(3, 3);
        // A scroll area receives mouse events on its viewport and not on its frame, so the click
        // has to go there.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            target = area->viewport();
        // In the page list, a point below its last page.
        if (auto *list = qobject_cast<QListWidget *>(w)) {
            list->clearSelection();
            // The point lies 4 pixels in from the bottom right corner of the viewport. The check
            // on the next line makes sure that no page is there, so the click asks for the list's
            // own topic.
            point = QPoint(target->width() - 4, target->height() - 4);
            QVERIFY(!list->itemAt(point));
        }
        QTest::mouseClick(target, Qt::RightButton, {}, point);
        QMenu *menu = VisibleMenu(QStringLiteral("popWhatsThis"));
        QVERIFY(menu);
        // The context is read before an item is picked, so this tests the right-click alone. The
        // checks at the end test where the topic is then shown.
        QCOMPARE(Help::WhatsThisContext(), context);
        QAction *item = ActionNamed(menu, QStringLiteral("popMenWhatsThis"));
        menu->hide();
        item->trigger();
        if (window) {
            QCOMPARE(seen.count, 0);
            QCOMPARE(viewer()->CurrentUrl(), viewer()->TopicUrl(context));
        } else {
            QCOMPARE(seen.count, 1);
            QCOMPARE(seen.context, context);
        }
    }

    // The four e-mail boxes of the real window: the edit menu with "What's This?" for their Tag.
    void emailBoxesOfWindow_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("context");
        QTest::newRow("address") << "txtEmail" << 62;
        QTest::newRow("before") << "txtEmailPre" << 61;
        QTest::newRow("to click") << "txtEmailLink" << 63;
        QTest::newRow("after") << "txtEmailPost" << 64;
    }
    void emailBoxesOfWindow()
    {
        QFETCH(QString, control);
        QFETCH(int, context);
        std::unique_ptr<TfrmMain> frm(TestEnv::shownMainWindow());
        QVERIFY(frm);
        auto *edit = frm->findChild<QLineEdit *>(control);
        QVERIFY(edit);
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(4, 4),
                             edit->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(edit, &ev);
        QMenu *menu = VisibleMenu(QStringLiteral("popEditWhatsThis"));
        QVERIFY(menu);
        // More than five entries show that the standard editing commands are still there and that
        // "What's This?" was added to them, not put in their place.
        QVERIFY(menu->actions().size() > 5);
        QAction *last = menu->actions().last();
        QCOMPARE(last->objectName(), QStringLiteral("popMenWhatsThis"));
        menu->hide();
        last->trigger();
        QCOMPARE(seen.context, context);
    }

    // The column's tiles show the column's topic; during a brick drag a brick shows nothing.
    void rightClickInColumn()
    {
        std::unique_ptr<TfrmMain> frm(TestEnv::shownMainWindow());
        QVERIFY(frm);
        for (const char *p : {"pnlChoose", "pnlView", "pnlSend"})
            frm->findChild<QWidget *>(QLatin1String(p))->hide();
        frm->ui.pnlBuild->show();
        frm->ui.pnlBuild->raise();
        QWidget *panel = frm->findChild<QWidget *>(QStringLiteral("pnlToolBox"));
        TWebBlock *brick = frm->Column->BrickOfKind(TBlockKind::Para);
        // The drag is played to the native window and not to the brick's widget, so Qt finds the
        // receiving widget itself, as it does with a real mouse. That is why all the points are
        // first mapped from the tool panel to the window.
        QWindow *win = frm->windowHandle();
        auto at = [&](QPoint P) { return panel->mapTo(frm.get(), P); };
        // Drag the paragraph brick into the column's first row.
        QTest::mousePress(win, Qt::LeftButton, {}, at(brick->pos() + QPoint(47, 5)));
        // Moving one pixel, from 47 to 48, with the button held is enough to start the drag, which
        // the flag below confirms.
        QTest::mouseMove(win, at(brick->pos() + QPoint(48, 5)));
        QVERIFY(DraggingBrick);
        // A right-click on another brick during the drag shows nothing.
        frm->Column->BrickMouseUp(frm->Column->BrickOfKind(TBlockKind::Link), Qt::RightButton, 5,
                                  5);
        QVERIFY(!VisibleMenu(QStringLiteral("popWhatsThis")));
        // The brick was taken hold of 47 pixels in and 5 down, so the same offset is added to each
        // target. These two moves bring its top left corner to (60, 1) and then to (200, 4).
        QTest::mouseMove(win, at(QPoint(60 + 47, 1 + 5)));
        QTest::mouseMove(win, at(QPoint(200 + 47, 4 + 5)));
        QTest::mouseRelease(win, Qt::LeftButton, {}, at(QPoint(200 + 47, 4 + 5)));
        // The new tile and the end of the drag are waited for, as neither need be complete when
        // the mouse release returns.
        QTRY_COMPARE(int(frm->Column->TileWidgets.size()), 1);
        QTRY_VERIFY(!DraggingBrick);

        TWebBlock *tile = frm->Column->TileWidgets[0];
        QTest::mouseClick(tile, Qt::RightButton, {}, QPoint(5, 5));
        QMenu *menu = VisibleMenu(QStringLiteral("popWhatsThis"));
        QVERIFY(menu);
        // The dropped tile answers with the column's context 11, although the brick it came from
        // answers with 12.
        QCOMPARE(Help::WhatsThisContext(), 11);
        menu->hide();
        ActionNamed(menu, QStringLiteral("popMenWhatsThis"))->trigger();
        QCOMPARE(seen.context, 11);
    }

    // The page list's own menu entry shows the page list's topic as a pop-up.
    void pageListMenuEntry()
    {
        std::unique_ptr<TfrmMain> frm(TestEnv::shownMainWindow());
        QVERIFY(frm);
        auto *entry = frm->findChild<QAction *>(QStringLiteral("WhatsThis1"));
        QVERIFY(entry);
        QCOMPARE(entry->text(), LoadStr(5073));
        // The action is triggered directly, without opening the list's menu. It has to know its
        // context by itself, since no control was clicked.
        entry->trigger();
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.context, 20);
    }

    // The Help menu: Help Topics opens the contents, About opens the About box modally.
    void helpMenu()
    {
        std::unique_ptr<TfrmMain> frm(TestEnv::shownMainWindow());
        QVERIFY(frm);
        frm->findChild<QAction *>(QStringLiteral("mnuHelpTopics"))->trigger();
        QVERIFY(viewer()->isVisible());
        QCOMPARE(viewer()->CurrentUrl(), viewer()->ContentsUrl());

        TfrmAbout *shown = nullptr;
        // The hook receives the dialog in place of a modal loop, which would block the test, and
        // its return value serves as the dialog's result.
        Dialogs::setModalHook([&shown](QDialog *Form) {
            shown = qobject_cast<TfrmAbout *>(Form);
            return int(QDialog::Rejected);
        });
        frm->findChild<QAction *>(QStringLiteral("menHelpAbout"))->trigger();
        // The hook refers to a local variable, so it is removed before the check below, which may
        // leave the function. The pointer is then only compared with null, because the About box
        // may already be gone.
        TestEnv::restoreDialogHooks();
        QVERIFY(shown);
    }

    // The skin finds the "What's This?" menu's item on the window.
    void skinFindsWhatsThisItem()
    {
        // A Qt message handler is a plain function pointer, so the lambda cannot capture anything
        // and the list has to be static. Being static, it is cleared before use.
        static QStringList notes;
        notes.clear();
        const QtMessageHandler old = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &Text) { notes << Text; });
        std::unique_ptr<TfrmMain> frm(TestEnv::shownMainWindow());
        // The old handler is put back before the first check. Otherwise a failure would leave all
        // later messages going into the list unseen.
        qInstallMessageHandler(old);
        QVERIFY(frm);
        for (const QString &n : notes)
            QVERIFY2(!n.contains(QLatin1String("popMenWhatsThis")), qPrintable(n));
        auto *item = frm->findChild<QAction *>(QStringLiteral("popMenWhatsThis"));
        QVERIFY(item);
        QCOMPARE(item->text(), LoadStr(5073));
    }

    // The Server Wizard's help button and its presets page, once the main window is made.
    void serverWizardHelp()
    {
        std::unique_ptr<TfrmMain> frm(TestEnv::shownMainWindow());
        QVERIFY(frm);
        TfrmServerWizard wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QTest::mouseClick(wizard.ui.butHelp, Qt::LeftButton);
        QVERIFY(viewer()->isVisible());
        QCOMPARE(viewer()->CurrentUrl(), viewer()->TopicUrl(79));
        // The label clicked next is on the wizard's second page, so the wizard has to move on
        // before the label can be right-clicked.
        QTest::mouseClick(wizard.ui.NextButt, Qt::LeftButton);
        QTest::mouseClick(wizard.ui.lblISP, Qt::RightButton);
        QMenu *menu = VisibleMenu(QStringLiteral("popWhatsThis"));
        QVERIFY(menu);
        // The menu must belong to the wizard in which the click was made, and not to the main
        // window, where a menu with the same item exists.
        QCOMPARE(menu->parentWidget(), &wizard);
        menu->hide();
        ActionNamed(menu, QStringLiteral("popMenWhatsThis"))->trigger();
        QCOMPARE(seen.context, 105);
    }

    // The Style Wizard, opened with Edit Styles: its Help button and F1 open the Styles' topic.
    void styleWizardHelp()
    {
        std::unique_ptr<TfrmMain> frm(TestEnv::shownMainWindow());
        QVERIFY(frm);
        // The hook returns an int, so QtTest's checks, which leave with a plain return, cannot be
        // used inside it. It records the two addresses instead. If a step in it fails, an address
        // stays empty and the comparison at the end fails.
        QUrl byButton, byF1;
        Dialogs::setModalHook([&](QDialog *Form) {
            auto *wiz = qobject_cast<TfrmStyleWiz *>(Form);
            if (!wiz)
                return int(QDialog::Rejected);
            wiz->show();
            if (!QTest::qWaitForWindowExposed(wiz))
                return int(QDialog::Rejected);
            QTest::mouseClick(wiz->ui.butHelp, Qt::LeftButton);
            byButton = viewer()->CurrentUrl();
            // The help window opened by the button is closed, so that the wizard can become active
            // again and F1 has to open the topic anew.
            Help::CloseViewer();
            wiz->activateWindow();
            if (QTest::qWaitForWindowActive(wiz) && QApplication::focusWidget()) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
                byF1 = viewer()->CurrentUrl();
            }
            return int(QDialog::Rejected);
        });
        // The destructor puts the hooks back however the test ends. It is declared after the two
        // addresses and so runs before they are destroyed, which matters because the hook refers
        // to them.
        struct Restore {
            ~Restore() { TestEnv::restoreDialogHooks(); }
        } restore;
        auto *edit = frm->findChild<QPushButton *>(QStringLiteral("btnEditStyle"));
        QVERIFY(edit);
        frm->ui.pnlView->show();
        // The click runs the hook and returns after it, so both addresses are set when they are
        // compared below.
        edit->click();
        QCOMPARE(byButton, viewer()->TopicUrl(31));
        QCOMPARE(byF1, viewer()->TopicUrl(31));
    }

    // A control without a context of its own takes its parent's; without any, F1 does nothing.
    void f1UsesNearestContext()
    {
        QWidget form;
        auto *panel = new QWidget(&form);
        Help::SetHelpContext(panel, 12);
        auto *inner = new QLineEdit(panel);
        // This box sits directly on the form, which has no context, so the search upwards finds
        // nothing.
        auto *bare = new QLineEdit(&form);
        bare->move(0, 40);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        bare->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), bare);
        // The box without a context comes first, while the help window is still closed. In the
        // other order the window would already be open and its state would prove nothing.
        QTest::keyClick(bare, Qt::Key_F1);
        QVERIFY(!viewer()->isVisible());
        inner->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), inner);
        QTest::keyClick(inner, Qt::Key_F1);
        QVERIFY(viewer()->isVisible());
        QCOMPARE(viewer()->CurrentUrl(), viewer()->TopicUrl(12));
    }

    // Help asked for from a modal form is shown in a window that takes input; it stays
    // open on its own when the form closes.
    void helpOverModalFormTakesInput()
    {
        QDialog form;
        form.setModal(true);
        QUrl afterBack;
        QWidget *hostDuringForm = nullptr;
        // A timer of 0 fires once exec() has started its event loop, so this code runs while the
        // form is modal. Tying it to the form cancels it if the form is destroyed first.
        QTimer::singleShot(0, &form, [&] {
            // The form closes whatever happens here, so a failure cannot hang the suite.
            struct Closer {
                QDialog &f;
                ~Closer() { f.reject(); }
            } closer{form};
            Help::ShowTopic(12);
            // A second topic is shown so that Back has a page to return to.
            Help::ShowTopic(79);
            THelpViewer *v = viewer();
            if (!QTest::qWaitForWindowExposed(v))
                return;
            // A modal dialog blocks the program's other windows, but not its own children. The
            // viewer must therefore have the form as its parent for as long as the form is open.
            hostDuringForm = v->parentWidget();
            QTest::mouseClick(v->BackButton(), Qt::LeftButton);
            afterBack = v->CurrentUrl();
        });
        form.exec();
        THelpViewer *v = viewer();
        QCOMPARE(hostDuringForm, &form);
        QCOMPARE(afterBack, v->TopicUrl(12));
        QVERIFY(v->isVisible());
        // When the form closes, the viewer must let go of it as parent. A child window would be
        // hidden along with the form and deleted with it.
        QVERIFY(!v->parentWidget());
    }

    // The save information form's link opens the tutorial on links in the help window.
    void saveInfoLinkOpensTutorial()
    {
        TfrmSaveInfo info;
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        QTest::mouseClick(info.ui.lblLink, Qt::LeftButton);
        QVERIFY(viewer()->isVisible());
        QCOMPARE(viewer()->CurrentUrl(), viewer()->TopicUrl(102));
    }

    // ===== About box ===========================================================================

    void aboutBox()
    {
        TfrmAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.size(), QSize(471, 286));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The distance is the sum of the horizontal and vertical offsets, so being 10 pixels off
        // to the side and 20 down gives 30 and passes. The margin leaves room for the window frame
        // and rounding.
        QVERIFY((about.geometry().center() - screen.center()).manhattanLength() < 40);
        QCOMPARE(about.windowTitle(), LoadStr(1200));
        QCOMPARE(about.ui.lblCopyright->text(), LoadStr(1201));
        QCOMPARE(about.ui.lblVersion->text(), QStringLiteral("Version 1.5"));
        QVERIFY(!about.ui.imgAbout->pixmap().isNull());
        QVERIFY(!about.ui.imgVB->isVisible());
        // The input box has the focus as soon as the form opens, so the word can be typed without
        // clicking anything.
        QCOMPARE(QApplication::focusWidget(), about.ui.txtHehe);
    }

    void hiddenWord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<bool>("greeting");
        QTest::newRow("the word") << "plimbert" << 0 << true;
        QTest::newRow("a capital") << "Plimbert" << 0 << false;
        // The text must equal the whole word: with a letter in front it never does, however much
        // is typed. The case counts as well, as the row above shows.
        QTest::newRow("a letter before") << "xplimbert" << 0 << false;
        QTest::newRow("letters after stay") << "plimbertxx" << 0 << true;
        // The text passes through the full word before the extra letter arrives, so the greeting
        // is already on. Neither the extra letter nor its deletion may turn it off.
        QTest::newRow("extra letters deleted") << "plimbertx" << 1 << true;
        QTest::newRow("not yet complete") << "plimber" << 0 << false;
    }
    void hiddenWord()
    {
        QFETCH(QString, typed);
        QFETCH(int, backspaces);
        QFETCH(bool, greeting);
        TfrmAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The letters arrive one at a time, so the form sees each stage of the text. The rows with
        // letters after the word depend on that.
        QTest::keyClicks(QApplication::focusWidget(), typed);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(about.Greeting(), greeting);
        QCOMPARE(about.ui.imgVB->isVisible(), greeting);
        QCOMPARE(about.ui.imgAbout->isVisible(), !greeting);
        QCOMPARE(about.ui.lblCopyright->isVisible(), !greeting);
        if (greeting) {
            QCOMPARE(about.ui.lblVersion->text(), QStringLiteral("You bloody beauty plimbert!"));
            // The greeting is longer than the version text, and its label has to span the whole
            // width of the form, starting at the left edge.
            QCOMPARE(about.ui.lblVersion->geometry().left(), 0);
            QCOMPARE(about.ui.lblVersion->width(), about.width());
            QVERIFY(!about.ui.imgVB->pixmap().isNull());
        } else {
            QCOMPARE(about.ui.lblVersion->text(), QStringLiteral("Version 1.5"));
        }
    }

    void aboutCloses_data()
    {
        // The values "esc" and "form" name a way of closing. Any other value is taken as the
        // object name of the widget to click.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("word");
        QTest::newRow("Esc") << "esc" << false;
        QTest::newRow("Esc after the word") << "esc" << true;
        QTest::newRow("picture") << "imgAbout" << false;
        QTest::newRow("greeting picture") << "imgVB" << true;
        QTest::newRow("free part of the form") << "form" << true;
    }
    void aboutCloses()
    {
        QFETCH(QString, how);
        QFETCH(bool, word);
        TfrmAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The word must be typed before the greeting picture is clicked, because that picture is
        // hidden until then.
        if (word)
            QTest::keyClicks(about.ui.txtHehe, QStringLiteral("plimbert"));
        if (how == QLatin1String("esc"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (how == QLatin1String("form"))
            QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(20, 240));
        else
            QTest::mouseClick(about.findChild<QWidget *>(how), Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(!about.isVisible());
        // However the box is closed, its result is Rejected; there is no accepting way out.
        QCOMPARE(about.result(), int(QDialog::Rejected));
    }

    // A click on the notice line does not close the box.
    void noticeLineTakesClick()
    {
        TfrmAbout about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The line is a plain part of the form to look at, yet unlike the pictures and the free
        // area it must keep the click from closing the box.
        QTest::mouseClick(about.ui.lblCopyright, Qt::LeftButton);
        QVERIFY(about.isVisible());
    }
};

// The test class is declared in this source file and uses Q_OBJECT, so the code that moc generates
// for it has to be included here, after the full class.
TV_TEST_MAIN(TestHelp)
#include "tst_help.moc"
