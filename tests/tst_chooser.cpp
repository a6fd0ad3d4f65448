// The page chooser in the real main window: the list of templates and saved pages, opening
// them, Delete and Rename from the pop-up menu, Make Template, and the thumbnails, which are
// real renders of the page.

#include <QtTest>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "mainwin/Grab.h"
#include "mainwin/Main.h"
#include "mainwin/ChooseScreen.h"
#include "ui_Main.h"
#include "engine/TavFile.h"
#include "tests/TestEnv.h"
#include "engine/Velmora.h"
#include "engine/uUtils.h"

using TestEnv::FileAnswers;
using TestEnv::MessageAnswers;

namespace {

// Built at each call, so the folder follows AppDir as it stands then. NativePath gives the form in
// which the tests compare paths.
QString Save() { return NativePath(JoinPath(AppDir, "save")); }
QString Templates() { return NativePath(JoinPath(AppDir, "template")); }

}  // namespace

// One main window serves all the test functions. What a test leaves in the folders, the page or
// the screen is undone by init() before the next one, so a test can count on empty lists and an
// untitled page.
class TestChooser : public QObject {
    Q_OBJECT

    TfrmMain *w = nullptr;
    QTemporaryDir tmp;

    QListWidget *list() const { return w->Choose->ui.lvTemplates; }
    QStringList captions() const
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->item(i)->text();
        return out;
    }
    // Matches the whole caption with its letter case, which the rename to "Index" depends on.
    // Gives null when there is no such item; the pointer is good only until the list is filled
    // again.
    QListWidgetItem *item(const QString &caption) const
    {
        const auto found = list()->findItems(caption, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Writes a real encoded document with one paragraph block for each string, so two strings give
    // a page of two blocks. The path comes back unchanged for later comparisons.
    QString makePage(const QString &path, const QStringList &paras)
    {
        TChunkList chunks;
        for (const QString &p : paras)
            chunks.push_back(TestEnv::para(p));
        TestEnv::writeFile(path, EncodeDocument("[None]", "T", chunks));
        return path;
    }
    // A right click on the item, as the user gives it: the pop-up menu opens for it.
    void rightClick(QListWidgetItem *it)
    {
        // visualItemRect() is in viewport coordinates, so the click has to go to the viewport and
        // not to the list itself.
        const QPoint at = list()->visualItemRect(it).center();
        QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, at);
        QTRY_VERIFY(w->Choose->ui.popFiles->isVisible());
        // The menu is only closed here; the tests then trigger its actions directly, which act on
        // the item the right click chose.
        w->Choose->ui.popFiles->hide();
    }
    // Renames through the in-place editor: types Text and presses Enter (or Esc).
    void renameTo(QListWidgetItem *it, const QString &text, bool escape = false)
    {
        rightClick(it);
        // Queued before Rename1 is triggered, because the typing has to happen in the event loop
        // that runs while the rename waits for its editor. Set up after trigger(), it would come
        // too late.
        QTimer::singleShot(0, this, [this, text, escape] {
            auto *editor = list()->findChild<QLineEdit *>();
            QVERIFY(editor);
            // The typed text must replace the old name: without this, "home" typed over "index"
            // could end up joined to it.
            editor->selectAll();
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, escape ? Qt::Key_Escape : Qt::Key_Return);
        });
        w->Choose->ui.Rename1->trigger();
        // By the time trigger() returns, the rename must be over, whether it was committed or
        // cancelled.
        QVERIFY(!w->RenameWaiting);
        // The editor may have closed first, as the window became active again after the menu;
        // Enter's own commit is then still queued. It runs now, while its editor exists (Qt
        // Test deletes deferred objects after each test function, but runs nothing else).
        QCoreApplication::sendPostedEvents(list()->itemDelegate(), QEvent::MetaCall);
    }

private slots:
    void initTestCase()
    {
        // Created once and kept for the whole run; the test functions change its state but never
        // replace it.
        w = TestEnv::shownMainWindow();
        QVERIFY(w);
    }
    void cleanupTestCase() { delete w; }

    // Runs before each test function and data row. The folders are emptied before the Choose
    // screen is shown, so its list starts without pages from an earlier test.
    void init()
    {
        TestEnv::resetUserData();
        TestEnv::answerSaveInfo();
        // Only our own pages in the folders.
        for (const QString &folder : {Save(), Templates()})
            for (const QString &f : QDir(folder).entryList(QDir::Files))
                QFile::remove(folder + "/" + f);
        // Gives an untitled page with no blocks first, which is the state the failing rows of
        // doubleClickOpens expect to find untouched.
        w->FileNew();
        w->ShowRedPill(TScreen::Choose);
        QCOMPARE(w->CurrentState, TScreen::Choose);
    }
    void cleanup() { TestEnv::restoreDialogHooks(); }

    // --- The list ------------------------------------------------------------------------
    void listSortedAnyCaseNoFolders()
    {
        makePage(Templates() + "/b.TKT", {"x"});
        makePage(Templates() + "/a.tkt", {"x"});
        makePage(Templates() + "/c.tkv", {"x"});  // a document in the template folder
        makePage(Save() + "/Zed.Tkv", {"x"});
        makePage(Save() + "/apple.tkv", {"x"});
        makePage(Save() + "/notes.txt", {"x"});
        // A folder whose name ends like a page must not be listed as one.
        QDir(Save()).mkdir("folder.tkv");
        w->Choose->GetTemplates();

        // Templates come before saved pages, and each group is sorted without regard to case:
        // "apple" stands before "Zed", although a plain comparison would put the capital Z first.
        // The extensions match in any case too, while c.tkv and notes.txt are left out.
        QCOMPARE(captions(), (QStringList{"a", "b", "apple", "Zed"}));
        // The item keeps its group under UserRole + 1, 0 for a template and 1 for a saved page,
        // and the full path of its file under UserRole.
        QCOMPARE(item("a")->data(Qt::UserRole + 1).toInt(), 0);
        QCOMPARE(item("apple")->data(Qt::UserRole + 1).toInt(), 1);
        QCOMPARE(NativePath(item("b")->data(Qt::UserRole).toString()), Templates() + "/b.TKT");
        QCOMPARE(NativePath(item("Zed")->data(Qt::UserRole).toString()), Save() + "/Zed.Tkv");
        // Filling the list selects nothing, so no page is acted on before the user picks one.
        QVERIFY(list()->selectedItems().isEmpty());
        QCOMPARE(list()->iconSize(), QSize(32, 32));
    }

    // The shipped templates and a saved page of a long name: every name is shown whole, in
    // columns as wide as the widest name (the scroll bar reaches those past the list).
    void namesShownWhole()
    {
        for (const char *name :
             {"About Me", "Club", "Family News", "Home Page", "Photo Page", "Small Business"})
            makePage(Templates() + "/" + name + ".tkt", {"x"});
        makePage(Save() + "/My Holiday Pictures 2026.tkv", {"x"});
        w->Choose->GetTemplates();
        // Six templates and one saved page.
        QCOMPARE(list()->count(), 7);
        const QFontMetrics fm(list()->font());
        QSet<int> widths;
        for (int i = 0; i < list()->count(); ++i) {
            QListWidgetItem *it = list()->item(i);
            // Scrolled to first, since the rectangle taken next depends on the scroll position and
            // the later check wants it wholly inside the viewport.
            list()->scrollToItem(it);
            const QRect r = list()->visualItemRect(it);
            widths << r.width();
            // The cell needs room for the icon and the full text side by side; a narrower one
            // would cut the name short.
            QVERIFY2(r.width() >= list()->iconSize().width() + fm.horizontalAdvance(it->text()),
                     qPrintable(it->text()));
            QVERIFY2(list()->viewport()->rect().contains(r), qPrintable(it->text()));
        }
        // The set keeps each width once, so a size of 1 means that all seven cells are equally
        // wide.
        QCOMPARE(widths.size(), 1);
    }

    void clickShowsThumbnail()
    {
        // A saved page gets a thumbnail; a file with a bad header shows none.
        ChunkList.push_back(TestEnv::para("Shown"));
        w->LoadChunk(0, false);
        // Saving writes the thumbnail beside the page as shown.tkv.bmp, which is copied below.
        QVERIFY(w->SaveBuilder(Save() + "/shown.tkv"));
        TestEnv::writeFile(Save() + "/bad.tkv", "Not a page at all....");
        // The bad file gets a perfectly good thumbnail, so the only reason left for not showing it
        // is the file's own header.
        QFile::copy(Save() + "/shown.tkv.bmp", Save() + "/bad.tkv.bmp");
        w->FileNew();
        w->ShowRedPill(TScreen::Choose);
        QVERIFY(w->Choose->ui.imgFrontTav->isVisible());

        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(item("bad")).center());
        // The bad page is clicked first, while no preview has been shown yet; the good one after
        // it must still bring up its picture.
        QVERIFY(!w->Choose->ui.imgPreView->isVisible());
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(item("shown")).center());
        QVERIFY(w->Choose->ui.imgPreView->isVisible());
        QVERIFY(!w->Choose->ui.imgFrontTav->isVisible());
        QCOMPARE(w->Choose->ui.imgPreView->size(), QSize(196, 219));
        // The picture keeps its own height, 10 rows more than the 219 of the control that shows
        // it, so the two sizes are checked separately.
        QCOMPARE(w->Choose->ui.imgPreView->pixmap().size(), QSize(196, 229));
    }

    // A file that went away after the list was made, or a damaged one (which is reported),
    // leaves the page as it was, and the file as it was on disk.
    void doubleClickOpens_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("change");  // what happens to the file after listing
        QTest::newRow("template: untitled") << false << "";
        QTest::newRow("saved page: itself") << true << "";
        QTest::newRow("template gone") << false << "gone";
        QTest::newRow("saved page gone") << true << "gone";
        QTest::newRow("template damaged") << false << "damaged";
        QTest::newRow("saved page damaged") << true << "damaged";
    }
    void doubleClickOpens()
    {
        QFETCH(bool, saved);
        QFETCH(QString, change);
        // The two kinds differ here in both folder and extension, while the content is the same
        // two paragraphs.
        const QString file =
            makePage(saved ? Save() + "/page.tkv" : Templates() + "/page.tkt", {"first", "second"});
        w->Choose->GetTemplates();
        QByteArray bytes;
        if (change == "gone") {
            QVERIFY(QFile::remove(file));
        } else if (change == "damaged") {
            // Only the first 30 bytes are kept, which cuts the document off. They are remembered
            // to prove later that opening did not write to the file.
            bytes = TestEnv::readFile(file).left(30);
            QVERIFY(TestEnv::writeFile(file, bytes));
        }
        TestEnv::MessageAnswers answers;
        if (change == "damaged")
            answers.push(QMessageBox::Ok);
        const QPoint at = list()->visualItemRect(item("page")).center();
        // A real double click starts with a plain click that selects the item, so both are sent to
        // the same point.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
        // Only an unchanged file opens. It then gives two blocks with the first one current; in
        // the other rows the page stays as init() left it, with 0 blocks and index -1. The Build
        // screen comes up in every row.
        const bool opened = change.isEmpty();
        QCOMPARE(int(ChunkList.size()), opened ? 2 : 0);
        QCOMPARE(CurrentChunkIndex, opened ? 0 : -1);
        QCOMPARE(w->CurrentState, TScreen::Build);
        // A template opens as an untitled page, so a later save cannot overwrite it by mistake;
        // only a saved page brings its file name along. The window title follows the same rule.
        QCOMPARE(NativePath(w->DocumentFileName), saved && opened ? file : QString());
        QCOMPARE(w->windowTitle(),
                 "Tarvik Velmora - " + (saved && opened ? QString("page.tkv") : LoadStr(33)));
        // Checked for the failing rows as well: the flags raised during loading must be lowered on
        // each way out.
        QVERIFY(!Modified && !LoadingBlock && !NoFocus);
        QCOMPARE(answers.texts().size(), change == "damaged" ? 1 : 0);
        if (change == "damaged") {
            // Only the beginning is compared, since more text may follow the fixed string.
            QVERIFY(answers.texts().first().startsWith(LoadStr(7100)));
            QCOMPARE(TestEnv::readFile(file), bytes);
        }
    }

    // File > New with a page selected in the list gives the new empty page, not that one.
    void newIgnoresListSelection()
    {
        makePage(Templates() + "/page.tkt", {"first"});
        w->Choose->GetTemplates();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(item("page")).center());
        // Makes sure that something really is selected, as the test would otherwise prove nothing.
        QVERIFY(list()->currentItem());
        w->ui.mnuFileNew->trigger();
        QCOMPARE(w->CurrentState, TScreen::Build);
        QVERIFY(ChunkList.empty());
        QVERIFY(w->DocumentFileName.isEmpty());
        QVERIFY(!Modified && !LoadingBlock);
    }

    void openWhileModifiedAsks()
    {
        makePage(Templates() + "/other.tkt", {"o"});
        ChunkList.push_back(TestEnv::para("mine"));
        w->LoadChunk(0, false);
        // Without this there would be nothing to lose and so no question to answer.
        Modified = true;
        {
            // Cancel keeps the old block and stays on the Choose screen. The scope ends these
            // answers before the next set is put in place.
            MessageAnswers answers({QMessageBox::Cancel});
            w->DoTemplate(Templates() + "/other.tkt", false);
            QCOMPARE(answers.texts(), QStringList{LoadStr(103)});
        }
        QCOMPARE(ChunkList[0]->Para->Text, QString("mine"));
        QCOMPARE(w->CurrentState, TScreen::Choose);
        QVERIFY(!LoadingBlock && !NoFocus);
        // No gives up the changes and goes on, so the block of the template replaces "mine".
        MessageAnswers answers({QMessageBox::No});
        w->DoTemplate(Templates() + "/other.tkt", false);
        QCOMPARE(ChunkList[0]->Para->Text, QString("o"));
        QCOMPARE(w->CurrentState, TScreen::Build);
    }

    // --- Pop-up menu: Delete -------------------------------------------------------------
    void popupActsOnItemUnderPointer()
    {
        makePage(Save() + "/one.tkv", {"1"});
        makePage(Save() + "/two.tkv", {"2"});
        w->Choose->GetTemplates();
        // A different item is made current on purpose, so the test fails if the menu acts on the
        // current item instead of the one under the pointer.
        list()->setCurrentItem(item("one"));
        rightClick(item("two"));
        QCOMPARE(w->Choose->PopupItem, item("two"));
        QCOMPARE(list()->selectedItems(), QList<QListWidgetItem *>{item("two")});

        MessageAnswers answers({QMessageBox::Yes});
        w->Choose->ui.Delete1->trigger();
        // The question names the page by its caption in quotes, so the user sees which one will
        // go.
        QCOMPARE(answers.texts(), QStringList{LoadStr(5080) + " \"two\"?"});
        QVERIFY(QFile::exists(Save() + "/one.tkv"));
        QVERIFY(!QFile::exists(Save() + "/two.tkv"));
        QCOMPARE(captions(), QStringList{"one"});

        // Over no item: no menu for a page.
        QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, QPoint(150, 200));
        QVERIFY(!w->Choose->ui.popFiles->isVisible());
        // A click beside the items also forgets the item of the previous menu, so a later action
        // cannot act on it.
        QVERIFY(!w->Choose->PopupItem);
    }

    void deleteRules_data()
    {
        QTest::addColumn<bool>("thumbnail");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("yes");
        QTest::newRow("page and thumbnail") << true << false << true;
        QTest::newRow("no thumbnail") << false << false << true;
        QTest::newRow("the open page") << true << true << true;
        QTest::newRow("answer No") << true << true << false;
    }
    // Each row is one combination of thumbnail, open page and answer. A thumbnail must go with its
    // page and stay with it, and a missing one must not get in the way.
    void deleteRules()
    {
        QFETCH(bool, thumbnail);
        QFETCH(bool, open);
        QFETCH(bool, yes);
        const QString file = makePage(Save() + "/gone.tkv", {"g"});
        if (thumbnail)
            TestEnv::writeFile(file + ".bmp", "BM");
        if (open) {
            QVERIFY(w->OpenDocument(file));
            w->ShowRedPill(TScreen::Choose);
        }
        w->Choose->GetTemplates();
        rightClick(item("gone"));
        MessageAnswers answers({yes ? QMessageBox::Yes : QMessageBox::No});
        w->Choose->ui.Delete1->trigger();
        QCOMPARE(QFile::exists(file), !yes);
        // Expected only where one was written and the answer was No: the row "no thumbnail"
        // expects false from the start.
        QCOMPARE(QFile::exists(file + ".bmp"), thumbnail && !yes);
        if (open) {
            // Deleting the open page's file leaves the page in the window as an untitled one, and
            // it now counts as modified because no copy is left on disk. After No, name, title and
            // flag stay as they were.
            QCOMPARE(NativePath(w->DocumentFileName), yes ? QString() : file);
            QCOMPARE(Modified, yes);
            QCOMPARE(w->windowTitle(),
                     "Tarvik Velmora - " + (yes ? LoadStr(33) : QString("gone.tkv")));
        }
    }

    // --- Pop-up menu: Rename -------------------------------------------------------------
    void renameRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("result");  // the name on disk afterwards
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("text");  // the message's string number; 0 for none
        QTest::newRow("new name") << "home" << false << "home" << 0 << 0;
        QTest::newRow("name of another page") << "other" << false << "index" << 1 << 5083;
        QTest::newRow("slash") << "a/b" << false << "index" << 1 << 5082;
        // A name of blanks only is dropped without a message, just like an unchanged name.
        QTest::newRow("blanks only") << "   " << false << "index" << 0 << 0;
        QTest::newRow("same name") << "index" << false << "index" << 0 << 0;
        QTest::newRow("Esc") << "home" << true << "index" << 0 << 0;
        // The new name differs from the old one only in case, so it must not be refused as the
        // name of an existing page.
        QTest::newRow("other letter case") << "Index" << false << "Index" << 0 << 0;
        // Its thumbnail "<name>.tkv.bmp" would not fit, nor "<name>.nodir.html".
        QTest::newRow("name too long") << QString(245, 'n') << false << "index" << 1 << 7118;
    }
    void renameRules()
    {
        QFETCH(QString, typed);
        QFETCH(bool, escape);
        QFETCH(QString, result);
        QFETCH(int, messages);
        QFETCH(int, text);
        makePage(Save() + "/index.tkv", {"i"});
        TestEnv::writeFile(Save() + "/index.tkv.bmp", "thumb of index");
        makePage(Save() + "/other.tkv", {"o"});
        const QByteArray otherBytes = TestEnv::readFile(Save() + "/other.tkv");
        w->Choose->GetTemplates();

        // Holds one OK for each message the row expects, none when the count is 0.
        MessageAnswers answers(std::deque<QMessageBox::StandardButton>(messages, QMessageBox::Ok));
        renameTo(item("index"), typed, escape);
        QCOMPARE(answers.texts().size(), messages);
        if (typed == "a/b")
            QCOMPARE(answers.texts().value(0), LoadStr(5082));
        // value(0) gives an empty string when no message was shown, so this one comparison also
        // serves the rows whose string number is 0.
        QCOMPARE(answers.texts().value(0), text ? LoadStr(text) : QString());
        QVERIFY(QFile::exists(Save() + "/" + result + ".tkv"));
        // The thumbnail is told by its content, so this shows that it moved with the page and was
        // not made anew or lost.
        QCOMPARE(TestEnv::readFile(Save() + "/" + result + ".tkv.bmp"),
                 QByteArray("thumb of index"));
        if (result != "index")
            QVERIFY(!QFile::exists(Save() + "/index.tkv")
                    && !QFile::exists(Save() + "/index.tkv.bmp"));
        // In the row that types "other", this proves that the refused rename did not overwrite the
        // page already using that name.
        QCOMPARE(TestEnv::readFile(Save() + "/other.tkv"), otherBytes);
        QVERIFY(item(result));
        // The item must not stay editable once the rename is done.
        QVERIFY(!list()->item(0)->flags().testFlag(Qt::ItemIsEditable));
    }

    void renameOpenPageFollows()
    {
        const QString file = makePage(Save() + "/index.tkv", {"i"});
        QVERIFY(w->OpenDocument(file));
        w->ShowRedPill(TScreen::Choose);
        renameTo(item("index"), "home");
        QCOMPARE(NativePath(w->DocumentFileName), Save() + "/home.tkv");
        QCOMPARE(w->windowTitle(), QString("Tarvik Velmora - home.tkv"));
        // File > Save now writes the renamed file.
        Modified = true;
        // No answers are prepared; the object is there to record requests. An empty record shows
        // that Save used the new name without asking for one.
        FileAnswers files;
        w->ui.menFileSave->trigger();
        QVERIFY(files.requests().isEmpty());
        QVERIFY(!QFile::exists(Save() + "/index.tkv"));
        // makePage() wrote no thumbnail, so this one can only come from the save, which means that
        // it went to the renamed file.
        QVERIFY(QFile::exists(Save() + "/home.tkv.bmp"));
    }

    // The menu bar takes no focus, so File > Save runs while the name is being edited; its
    // thumbnail empties the list under the editor.
    void renameWhileListRefilled()
    {
        const QString file = makePage(Save() + "/open.tkv", {"o"});
        makePage(Save() + "/index.tkv", {"i"});
        // With a page open from disk, File > Save has a file name and can run without a dialog
        // while the other page is being renamed.
        QVERIFY(w->OpenDocument(file));
        w->ShowRedPill(TScreen::Choose);
        Modified = true;
        rightClick(item("index"));
        // Queued before the rename starts, as in renameTo(), but here the save comes between the
        // typing and Enter.
        QTimer::singleShot(0, this, [this] {
            auto *editor = list()->findChild<QLineEdit *>();
            QVERIFY(editor);
            QTest::keyClicks(editor, "home");
            w->ui.menFileSave->trigger();
            // Looked up again instead of using the earlier pointer, because refilling the list may
            // have destroyed the editor.
            if (auto *still = list()->findChild<QLineEdit *>())
                QTest::keyClick(still, Qt::Key_Return);
        });
        w->Choose->ui.Rename1->trigger();
        QVERIFY(!w->RenameWaiting);
        QVERIFY(!Modified);
        // The interrupted rename is dropped: the file keeps its old name, although "home" had
        // already been typed.
        QVERIFY(QFile::exists(Save() + "/index.tkv"));
        QVERIFY(!QFile::exists(Save() + "/home.tkv"));
        // The list was filled again after the save, so both pages are looked up afresh.
        QVERIFY(item("index") && item("open"));
        QVERIFY(!item("index")->flags().testFlag(Qt::ItemIsEditable));
    }

    // A save on the Choose screen leaves the list filled, also when the document fails.
    void listStaysAfterSave_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("written") << false;
        QTest::newRow("write failed") << true;
    }
    void listStaysAfterSave()
    {
        QFETCH(bool, fails);
        makePage(Save() + "/listed.tkv", {"l"});
        w->Choose->GetTemplates();
        ChunkList.push_back(TestEnv::para("new"));
        w->LoadChunk(0, false);
        Modified = true;
        // A plain file where a folder is needed: nothing can be created below it, so the save
        // fails on any file system.
        const QString blocker = tmp.path() + "/plain-file";
        TestEnv::writeFile(blocker, "x");
        // A failed document there fails its thumbnail too: two messages.
        MessageAnswers answers(
            std::deque<QMessageBox::StandardButton>(fails ? 2 : 0, QMessageBox::Ok));
        QCOMPARE(w->SaveBuilder(fails ? blocker + "/new.tkv" : Save() + "/new.tkv"), !fails);
        QCOMPARE(answers.texts().size(), fails ? 2 : 0);
        if (fails)
            QVERIFY(answers.texts().last().startsWith(LoadStr(7102)));
        // After a failed save the changes still exist only in memory, so the page must go on
        // counting as modified.
        QCOMPARE(Modified, fails);
        // The new page appears only if it was written, and after "listed" by the sort order.
        const QStringList expected = fails ? QStringList{"listed"} : QStringList{"listed", "new"};
        QCOMPARE(captions(), expected);
    }

    // --- Make Template -------------------------------------------------------------------
    // The name as typed: "tkt" is added unless it ends in ".tkt" already.
    void makeTemplate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");  // in the list; the file is caption + ".tkt"
        QTest::newRow("with the extension") << "Mine.tkt"
                                            << "Mine";
        QTest::newRow("without") << "Mine"
                                 << "Mine";
        // The part after the dot is not taken for an extension, so the file becomes my.page.tkt
        // and not my.tkt.
        QTest::newRow("a dot of its own") << "my.page"
                                          << "my.page";
    }
    void makeTemplate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        ChunkList.push_back(TestEnv::para("for everyone"));
        w->LoadChunk(0, false);
        Modified = true;
        const QString file = Templates() + "/" + caption + ".tkt";
        // The dialog's answer is the name exactly as typed, without an extension added, so
        // completing it is left to the program.
        FileAnswers files({{Templates() + "/" + typed, {}}});
        w->ui.menFileMake->trigger();
        QCOMPARE(files.requests()[0].filter, QString("Tarvik Velmora Template (*.tkt)"));
        QCOMPARE(files.requests()[0].defaultSuffix, QString("tkt"));
        QCOMPARE(QDir::cleanPath(files.requests()[0].folder), QDir::cleanPath(Templates()));
        // Decoding the file proves that a whole document was written, not just that a file of that
        // name exists.
        QCOMPARE(DecodeDocument(TestEnv::readFile(file)).status, TDocumentContent::Loaded);
        QVERIFY(QFile::exists(file + ".bmp"));
        // The page is now the template itself: it takes over the file name and counts as saved.
        QCOMPARE(NativePath(w->DocumentFileName), file);
        QVERIFY(!Modified);
        QVERIFY(item(caption));
        // Making a template writes no web page into the HTML folder.
        QVERIFY(!QFile::exists(NativePath(HtmlDir) + "/" + caption + ".html"));
        // The full listing, hidden files included, also catches temporary files left behind in the
        // folder.
        QCOMPARE(QDir(Templates()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({caption + ".tkt", caption + ".tkt.bmp"}));
    }

    // --- Thumbnails ----------------------------------------------------------------------
    void thumbnailIsARenderOfThePage()
    {
        // A page with one big red picture, then the same page with a blue one.
        QImage pic(500, 600, QImage::Format_RGB32);
        pic.fill(QColor(220, 0, 0));
        // Stored below HtmlDir, so the page can refer to it by the relative name graphics\red.png.
        QVERIFY(pic.save(NativePath(HtmlDir) + "/graphics/red.png"));
        pic.fill(QColor(0, 0, 220));
        QVERIFY(pic.save(NativePath(HtmlDir) + "/graphics/blue.png"));

        ChunkList.push_back(TestEnv::image("graphics\\red.png", "600", "500"));
        w->LoadChunk(0, false);
        const QString file = Save() + "/pic.tkv";
        QVERIFY(w->SaveBuilder(file));
        QImage first;
        // The format is given outright, so a file holding another image format would fail to load.
        QVERIFY(first.load(file + ".bmp", "bmp"));
        QCOMPARE(first.size(), QSize(ThumbWidth, ThumbHeight));
        const double red = TestEnv::colourShare(first, first.rect(), QColor(220, 0, 0));
        // The picture has to fill more than a quarter of the thumbnail; the message prints the
        // share that was found.
        QVERIFY2(red > 0.25, qPrintable(QString::number(red)));
        // The page around the picture.
        QVERIFY(TestEnv::colourShare(first, first.rect(), Qt::white) > 0.05);

        // Saved again after a change: the thumbnail shows the page as it is now, at the
        // same size.
        ChunkList[0]->Image->FileName = "graphics\\blue.png";
        QVERIFY(w->SaveBuilder(file));
        QImage second;
        QVERIFY(second.load(file + ".bmp", "bmp"));
        QCOMPARE(second.size(), QSize(ThumbWidth, ThumbHeight));
        // Red has to be as good as gone, under one percent, which a thumbnail left over from the
        // first save would fail.
        QVERIFY(TestEnv::colourShare(second, second.rect(), QColor(220, 0, 0)) < 0.01);
        QVERIFY(TestEnv::colourShare(second, second.rect(), QColor(0, 0, 220)) > 0.25);
        // The pattern matches pic.tkv and pic.tkv.bmp; a third match would be a file left over
        // from one of the two saves.
        QCOMPARE(QDir(Save()).entryList({"pic*"}).size(), 2);
    }
};

TV_TEST_MAIN(TestChooser)
#include "tst_chooser.moc"
