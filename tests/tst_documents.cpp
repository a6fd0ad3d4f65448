// Document commands end to end in the real main window: New, Open, Save, Save As, the save
// question, the save step before Send, failed writes, damaged files and the page file.

#include <QApplication>
#include <QListWidget>
#include <QtTest>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QImage>
#include <QPushButton>
#include <optional>

#include "platform/HtmlViewer.h"
#include "mainwin/ChooseScreen.h"
#include "mainwin/Main.h"
#include "mainwin/PreviewScreen.h"
#include "ui_Main.h"
#include "mainwin/SaveInfo.h"
#include "engine/SafeWrite.h"
#include "engine/TavFile.h"
#include "tests/TestEnv.h"
#include "engine/Velmora.h"
#include "engine/uUtils.h"

using TestEnv::FileAnswers;
using TestEnv::MessageAnswers;

namespace {

using TestEnv::para;

// Worked out anew at each call, so the three folders follow AppDir and HtmlDir as they are at that
// moment.
QString Save() { return NativePath(JoinPath(AppDir, "save")); }
QString Templates() { return NativePath(JoinPath(AppDir, "template")); }
QString Html() { return NativePath(HtmlDir); }

}  // namespace

// All tests share one window and the global page state (ChunkList, Modified, PageTitle,
// HtmlEditedByHand). init() brings both back to an empty, unchanged page before each test and data
// row. Commands run to their end inside trigger(), so the replies to messages and file dialogs are
// laid out beforehand in MessageAnswers and FileAnswers and checked afterwards.
class TestDocuments : public QObject {
    Q_OBJECT

    TfrmMain *w = nullptr;
    // Counts how often the save notice came up. init() sets it to 0 and hands its address to the
    // hook that answers the notice.
    int saveInfoShown = 0;
    // Lives as long as the test object, so files made here stay for later tests; tests that need a
    // fresh path use names of their own.
    QTemporaryDir tmp;

    // Puts blocks on the page the way the column does, and marks it changed.
    void addBlock(std::unique_ptr<TWebChunk> chunk)
    {
        // The block has to be in the list before LoadChunk, which gets its index: the first block
        // is loaded as 0, the second as 1.
        ChunkList.push_back(std::move(chunk));
        w->LoadChunk(int(ChunkList.size()) - 1, false);
        Modified = true;
    }
    QString caption(const QString &name) const { return "Tarvik Velmora - " + name; }
    // A document file on disk with the given paragraphs.
    QString makeFile(const QString &path, const QStringList &paras, const QString &title = "T")
    {
        TChunkList chunks;
        for (const QString &p : paras)
            chunks.push_back(para(p));
        // Written straight from the encoder without the window, so neither ChunkList nor Modified
        // changes. The path comes back as given, ready to compare with DocumentFileName.
        TestEnv::writeFile(path, EncodeDocument("[None]", title, chunks));
        return path;
    }

    // Opens the page listed as Caption on the Choose screen with a double click, as the user
    // does; the list must hold it once, for File.
    void openFromChooser(const QString &Caption, const QString &File)
    {
        // A failed check in here ends only this helper; the calling test goes on, already marked
        // as failed.
        w->ShowRedPill(TScreen::Choose);
        QCOMPARE(w->CurrentState, TScreen::Choose);
        QListWidget *list = w->Choose->ui.lvTemplates;
        // An exact match, since one caption can be part of another, and exactly one hit: a page
        // listed twice fails here.
        const QList<QListWidgetItem *> found = list->findItems(Caption, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QCOMPARE(NativePath(found[0]->data(Qt::UserRole).toString()), File);
        // Near the start of the name: a long one is wider than the list.
        const QRect item = list->visualItemRect(found[0]);
        const QPoint at(item.left() + 20, item.center().y());
        // The single click makes the item current before the double click, in the order a mouse
        // would do it. Both go to the viewport, because the item's rectangle is in viewport
        // coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    void initTestCase()
    {
        // One window serves the whole run. If it cannot be had, the failed check here keeps the
        // tests from running at all.
        w = TestEnv::shownMainWindow();
        QVERIFY(w);
    }
    void cleanupTestCase() { delete w; }

    void init()
    {
        // The order matters: the user's files and settings are put back first, then the notice
        // gets its answer, then the page is emptied. Several tests end with Modified set, so the
        // last check makes sure that nothing of it reaches the next one.
        TestEnv::resetUserData();
        saveInfoShown = 0;
        TestEnv::answerSaveInfo(&saveInfoShown);
        w->FileNew();
        QVERIFY(!Modified && w->DocumentFileName.isEmpty());
    }
    // Runs after failed tests as well, so a hook that a test replaced, as saveInfoUntilTicked and
    // realSaveDialogAddsTheSuffix do, does not stay for the next test.
    void cleanup() { TestEnv::restoreDialogHooks(); }

    // --- The save question ---------------------------------------------------------------
    void noQuestionWhileUnchanged()
    {
        MessageAnswers answers;
        // "No" is the answer for an unchanged page: there is nothing to save and the command may
        // go on, without a message being shown.
        QCOMPARE(w->AskForSave(), QMessageBox::No);
        QVERIFY(answers.texts().isEmpty());
        const QString other = makeFile(Save() + "/other.tkv", {"x"});
        w->DoTemplate(other, true);
        QVERIFY(answers.texts().isEmpty());
        QCOMPARE(w->DocumentFileName, other);
    }

    void yesWithoutSaveStopsTheCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("failWrite");  // else the dialog is cancelled
        // Three commands with two ways of not saving give six rows. In each of them the user has
        // said Yes to saving, so going on would lose the page.
        for (const char *command : {"new", "open", "close"}) {
            QTest::newRow(qPrintable(QString("%1, dialog cancelled").arg(command)))
                << command << false;
            QTest::newRow(qPrintable(QString("%1, write failed").arg(command))) << command << true;
        }
    }
    void yesWithoutSaveStopsTheCommand()
    {
        QFETCH(QString, command);
        QFETCH(bool, failWrite);
        addBlock(para("keep me"));
        const QString other = makeFile(Templates() + "/other.tkt", {"a", "b"});

        // A folder that cannot exist: its parent is a regular file.
        const QString blocker = tmp.path() + "/plain-file";
        // A path below a regular file cannot be created by any user, not even by one whom folder
        // permissions do not stop.
        TestEnv::writeFile(blocker, "x");
        // Yes goes to the save question. The two Ok are for reports of a failed write; a cancelled
        // dialog may leave them unused.
        MessageAnswers answers({QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Ok});
        // An empty name stands for a cancelled dialog, here and in the tests below.
        FileAnswers files({{failWrite ? blocker + "/page.tkv" : QString(), {}}});
        if (command == "new")
            w->ui.mnuFileNew->trigger();
        else if (command == "open")
            w->DoTemplate(other, false);
        else
            QVERIFY(!w->close());

        // The same state is expected after all three commands: the window is still up, the block
        // is there, and the page is still changed and without a name.
        QVERIFY(w->isVisible());
        QCOMPARE(int(ChunkList.size()), 1);
        QCOMPARE(ChunkList[0]->Para->Text, QString("keep me"));
        QVERIFY(Modified);
        QVERIFY(w->DocumentFileName.isEmpty());
        // value(0) gives an empty text when no message came, so the comparison fails cleanly where
        // an index would be out of range.
        QCOMPARE(answers.texts().value(0), LoadStr(103));
        if (failWrite) {
            QVERIFY2(answers.texts().size() >= 2, "the failed write is reported");
            QVERIFY(answers.texts().last().contains(blocker));
        }
    }

    void yesThenSaveGoesOn()
    {
        addBlock(para("saved first"));
        // Only one answer is laid out, for the save question; the save itself has nothing to
        // report.
        MessageAnswers answers({QMessageBox::Yes});
        FileAnswers files({{Save() + "/first.tkv", {}}});
        w->ui.mnuFileNew->trigger();
        // The command went on after the save: the page is empty and untitled again, so the saved
        // text can only be found in the file.
        QVERIFY(ChunkList.empty());
        QVERIFY(!Modified && w->DocumentFileName.isEmpty());
        QCOMPARE(w->windowTitle(), caption(LoadStr(33)));
        const TDocumentContent back = DecodeDocument(TestEnv::readFile(Save() + "/first.tkv"));
        QCOMPARE(back.status, TDocumentContent::Loaded);
        QCOMPARE(back.Chunks[0]->Para->Text, QString("saved first"));
    }

    // --- Save As -------------------------------------------------------------------------
    void saveAsWritesDocumentThumbnailAndPageFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pageFile");
        QTest::newRow("plain") << "trip.tkv"
                               << "trip.html";
        // Only the last extension is replaced for the page file: "my.page.tkv" gives
        // "my.page.html", not "my.html".
        QTest::newRow("two dots") << "my.page.tkv"
                                  << "my.page.html";
        QTest::newRow("blank and capitals") << "Our Trip.tkv"
                                            << "Our Trip.html";
    }
    void saveAsWritesDocumentThumbnailAndPageFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, pageFile);
        PageTitle = "Our trip";
        // The line break inside the paragraph puts the line ends of the page file to the test
        // further down.
        addBlock(para("Line one\r\nLine two"));
        const QString file = Save() + "/" + name;

        MessageAnswers answers;
        FileAnswers files({{file, {}}});
        w->ui.menFileSaveAs->trigger();

        QCOMPARE(files.requests().size(), 1);
        const Dialogs::FileRequest &request = files.requests().first();
        QCOMPARE(request.mode, Dialogs::FileRequest::Save);
        QCOMPARE(request.filter, QString("Tarvik Velmora Files (*.tkv)"));
        QCOMPARE(request.defaultSuffix, QString("tkv"));
        // Both sides are cleaned, so that a trailing or doubled slash makes no difference.
        QCOMPARE(QDir::cleanPath(request.folder), QDir::cleanPath(Save()));
        QCOMPARE(saveInfoShown, 1);

        // The file must match the encoder's output byte for byte, with the style now selected and
        // the title set above.
        QCOMPARE(TestEnv::readFile(file),
                 EncodeDocument(w->SelectedStyleName(), "Our trip", ChunkList));
        QImage thumb;
        // The format is named, so the file has to be a real BMP and not just any picture under
        // that extension. The thumbnail's name is the full document name plus ".bmp", as in
        // "trip.tkv.bmp".
        QVERIFY(thumb.load(file + ".bmp", "bmp"));
        QCOMPARE(thumb.size(), QSize(196, 229));
        const QByteArray page = TestEnv::readFile(Html() + "/" + pageFile);
        QVERIFY(page.contains("Line one"));
        QVERIFY(page.contains("<TITLE>Our trip</TITLE>\r\n"));
        // With CR LF line ends even a blank line reads "\r\n\r\n". Two line feeds side by side
        // would mean that bare ones got into the file.
        QVERIFY(!page.contains("\n\n"));

        QCOMPARE(w->DocumentFileName, file);
        QCOMPARE(w->windowTitle(), caption(name));
        QVERIFY(!Modified);
        QVERIFY(answers.texts().isEmpty());
    }

    // The name as typed in the save dialog: "tkv" is added to every name that does not end
    // in ".tkv", also to one with a dot of its own, so that the chooser lists the page and
    // it opens again.
    void saveAsTypedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");  // the document's name on disk
        QTest::addColumn<QString>("pageFile");
        QTest::newRow("no dot") << "trip"
                                << "trip.tkv"
                                << "trip.html";
        QTest::newRow("a dot of its own") << "my.page"
                                          << "my.page.tkv"
                                          << "my.page.html";
        QTest::newRow("dot and blank") << "Mr. Smith"
                                       << "Mr. Smith.tkv"
                                       << "Mr. Smith.html";
        QTest::newRow("version number") << "v1.2"
                                        << "v1.2.tkv"
                                        << "v1.2.html";
        // A template's extension counts as part of the name here: "mine.tkt" becomes
        // "mine.tkt.tkv", and its page file "mine.tkt.html". In the next row ".TKV" already counts
        // as the suffix, so nothing is added and the capitals stay.
        QTest::newRow("template's extension") << "mine.tkt"
                                              << "mine.tkt.tkv"
                                              << "mine.tkt.html";
        QTest::newRow("extension in capitals") << "Home.TKV"
                                               << "Home.TKV"
                                               << "Home.html";
    }
    void saveAsTypedName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, pageFile);
        addBlock(para("first"));
        addBlock(para("second"));
        const QString file = Save() + "/" + name;
        {
            MessageAnswers none;
            // The answer is the bare typed name, without the suffix; the name checked below is the
            // completed one.
            FileAnswers files({{Save() + "/" + typed, {}}});
            w->ui.menFileSaveAs->trigger();
        }
        QCOMPARE(w->DocumentFileName, file);
        QCOMPARE(w->windowTitle(), caption(name));
        // Hidden files are listed too, so a temporary file left behind by the save would show up.
        // Sorted by name, the document comes before its thumbnail, whose name is longer by ".bmp".
        QCOMPARE(QDir(Save()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({name, name + ".bmp"}));
        QVERIFY(TestEnv::readFile(Html() + "/" + pageFile).contains("second"));

        // Listed by the chooser, and opened again by a double click.
        w->FileNew();
        // The chooser lists a page without its last extension: "v1.2.tkv" appears as "v1.2", and
        // "mine.tkt.tkv" as "mine.tkt".
        openFromChooser(StripExtension(name), file);
        QCOMPARE(w->CurrentState, TScreen::Build);
        QCOMPARE(NativePath(w->DocumentFileName), file);
        QCOMPARE(int(ChunkList.size()), 2);
        // The second block is looked at, because it shows that the whole page came back and not
        // just its start.
        QCOMPARE(ChunkList[1]->Para->Text, QString("second"));
    }

    // The real save dialog, as a user meets it: a name typed with a dot of its own and Enter
    // save the page under that name with ".tkv"; when that file is there, the dialog asks
    // before it replaces it.
    void realSaveDialogAddsTheSuffix_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("new name") << false;
        QTest::newRow("name of a saved page") << true;
    }
    void realSaveDialogAddsTheSuffix()
    {
        QFETCH(bool, exists);
        addBlock(para("typed by hand"));
        const QString file = Save() + "/my.page.tkv";
        // These bytes are no valid document, so any write to the file would be noticed.
        const QByteArray old = "not to be replaced";
        if (exists)
            QVERIFY(TestEnv::writeFile(file, old));
        Dialogs::setFileHook({});  // the real dialog

        // Answers the dialog as a user does once it is up: types the name and presses Enter;
        // asked whether to replace the file, says No and then cancels the dialog.
        QStringList questions;
        bool typed = false;
        // trigger() does not return until the dialog is closed, so the user's part has to run from
        // a timer, which goes on ticking in the dialog's own event loop.
        QTimer user;
        user.setInterval(20);
        connect(&user, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            // The box is looked for first: while the question is open it is the active modal
            // window, and the file dialog waits beneath it.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                questions << box->text();
                box->button(QMessageBox::No)->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
                // The dialog may be active before its name field can be seen; the next tick, 20 ms
                // later, tries again. The field is found by the object name it has in Qt's own
                // file dialog.
                if (!edit || !edit->isVisible())
                    return;
                // The dialog is still there after the name was entered, so the question was
                // answered No. Cancelling ends trigger(). With a new name this point is not
                // reached, since Enter closes the dialog.
                if (typed) {
                    dialog->reject();
                    return;
                }
                typed = true;
                edit->setFocus();
                QTest::keyClicks(edit, "my.page");
                // Enter may open the question, which waits: not inside this tick.
                QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
            }
        });
        user.start();
        MessageAnswers none;
        w->ui.menFileSaveAs->trigger();
        user.stop();

        QVERIFY(typed);
        QVERIFY(!QFile::exists(Save() + "/my.page"));
        if (exists) {
            // One question, and it names the file with its suffix: the dialog looked for
            // "my.page.tkv" and not for the name as typed.
            QCOMPARE(questions.size(), 1);
            QVERIFY2(questions[0].contains("my.page.tkv"), qPrintable(questions[0]));
            QCOMPARE(TestEnv::readFile(file), old);
            QVERIFY(w->DocumentFileName.isEmpty());
            QVERIFY(Modified);
        } else {
            QVERIFY(questions.isEmpty());
            QCOMPARE(DecodeDocument(TestEnv::readFile(file)).Chunks[0]->Para->Text,
                     QString("typed by hand"));
            QCOMPARE(NativePath(w->DocumentFileName), file);
            QVERIFY(QFile::exists(Html() + "/my.page.html"));
        }
    }

    // The longest name Save As takes leaves room for every file named after the page: its
    // thumbnail "<name>.tkv.bmp" beside it, and "<name>.html" and "<name>.nodir.html" in
    // the HTML folder. Such a page saves again and again; a longer name is refused at once.
    // Names are counted in the bytes the file system stores.
    void longNames_data()
    {
        QTest::addColumn<QString>("typed");  // without ".tkv"
        QTest::addColumn<bool>("taken");
        // The name is used in both folders, so the tighter of the two limits decides.
        const qsizetype longest = std::min(LongestFileName(Save()), LongestFileName(Html()));
        // ".nodir.html" has 11 bytes, more than the 8 of ".tkv.bmp". With a limit of 255 the room
        // is 244: 244 letters are taken and 245 refused.
        const qsizetype room = longest - 11;  // "<name>.nodir.html" is the longest of them
        const QString e = QString::fromUtf8("\xc3\xa9");
        QTest::newRow("longest") << QString(room, 'L') << true;
        QTest::newRow("one byte more") << QString(room + 1, 'L') << false;
        // The letter takes two bytes in UTF-8. With a room of 244 bytes, 122 letters fill it
        // exactly and 123 need 246. Counted in characters, both names would seem to fit easily.
        QTest::newRow("longest, two-byte letters") << e.repeated(room / 2) << true;
        QTest::newRow("one two-byte letter more") << e.repeated(room / 2 + 1) << false;
        QTest::newRow("far too long") << QString(300, 'L') << false;
    }
    void longNames()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        addBlock(para("first version"));
        const QString file = Save() + "/" + typed + ".tkv";
        // A name that is taken must save without any message; a refused one gets a single Ok for
        // its message.
        MessageAnswers answers(
            std::deque<QMessageBox::StandardButton>(taken ? 0 : 1, QMessageBox::Ok));
        {
            FileAnswers files({{Save() + "/" + typed, {}}});
            w->ui.menFileSaveAs->trigger();
        }
        if (!taken) {
            // One message and no files at all: the name is refused before anything is written, so
            // no document is left without its thumbnail or page file.
            QCOMPARE(answers.texts(), QStringList{LoadStr(7118)});
            QVERIFY(QDir(Save()).entryList(QDir::Files | QDir::Hidden).isEmpty());
            QVERIFY(QDir(Html()).entryList({"*.html"}, QDir::Files | QDir::Hidden).isEmpty());
            QVERIFY(w->DocumentFileName.isEmpty());
            QVERIFY(Modified);
            return;
        }
        QCOMPARE(w->DocumentFileName, file);
        // The second save uses the name the page now has. It shows that writing over an existing
        // file at the full length works as well as creating it.
        ChunkList[0]->Para->Text = "second version";
        Modified = true;
        w->ui.menFileSave->trigger();
        QVERIFY(answers.texts().isEmpty());
        QVERIFY(!Modified);
        QCOMPARE(DecodeDocument(TestEnv::readFile(file)).Chunks[0]->Para->Text,
                 QString("second version"));
        QVERIFY(!QImage(file + ".bmp").isNull());
        // Just the document and its thumbnail; hidden leftovers would count too.
        QCOMPARE(QDir(Save()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        QVERIFY(QFile::exists(Html() + "/" + typed + ".html"));
    }

    // A page saved under a longer name before (252 bytes with ".tkv") saves again: File >
    // Save and the save before Send write it each time, with no file left behind. Its
    // thumbnail's name cannot be written, which is said in the system's words.
    void longNameSavedBeforeSavesAgain()
    {
        // 248 letters and ".tkv" make 252 bytes. The page file needs 253 and still fits into a
        // limit of 255, but the thumbnail needs 256. The file is made directly on disk, because
        // Save As refuses such a name.
        const QString name = QString(248, 'n') + ".tkv";
        const QString file = makeFile(Save() + "/" + name, {"saved before"});
        openFromChooser(QString(248, 'n'), file);
        QCOMPARE(NativePath(w->DocumentFileName), file);

        // One Ok more than the four messages expected, so that an extra one is seen in the count
        // below.
        MessageAnswers answers(std::deque<QMessageBox::StandardButton>(5, QMessageBox::Ok));
        for (const char *text : {"first change", "second change"}) {
            ChunkList[0]->Para->Text = text;
            Modified = true;
            w->ui.menFileSave->trigger();
            // A thumbnail that fails does not make the save fail: the document is written and the
            // page counts as saved.
            QVERIFY(!Modified);
            QCOMPARE(DecodeDocument(TestEnv::readFile(file)).Chunks[0]->Para->Text, QString(text));
        }
        // Changed once more, and saved on the way to Send with the name it has.
        ChunkList[0]->Para->Text = "before Send";
        Modified = true;
        {
            // The save before Send asks for the name even though the page has one; the answer
            // gives the same file again.
            FileAnswers files({{file, {}}});
            QVERIFY(w->SaveDocument());
        }
        QCOMPARE(DecodeDocument(TestEnv::readFile(file)).Chunks[0]->Para->Text,
                 QString("before Send"));
        QVERIFY(
            TestEnv::readFile(Html() + "/" + QString(248, 'n') + ".html").contains("before Send"));
        QCOMPARE(QDir(Save()).entryList(QDir::Files | QDir::Hidden), QStringList{name});

        // The three thumbnails could not be written; the warning says why.
        QCOMPARE(answers.texts().size(), 4);
        // In order: a thumbnail warning for each of the two saves, then the question before Send,
        // then the warning of the third save.
        QCOMPARE(answers.texts()[2], LoadStr(101));
        for (int i : {0, 1, 3}) {
            QVERIFY(answers.texts()[i].startsWith(LoadStr(7103)));
            QVERIFY2(answers.texts()[i].endsWith(qt_error_string(ENAMETOOLONG)),
                     qPrintable(answers.texts()[i]));
        }
    }

    void saveInfoUntilTicked()
    {
        // Takes the place of the hook set in init(), so the counter has to be kept here. Any other
        // form is run as usual.
        Dialogs::setModalHook([this](QDialog *form) {
            auto *info = qobject_cast<TfrmSaveInfo *>(form);
            if (!info)
                return form->exec();
            ++saveInfoShown;
            // QCOMPARE leaves its function with a plain return, which does not fit into a hook
            // that returns an int. The inner lambda gives it a function without a result.
            [&] { QCOMPARE(info->windowTitle(), LoadStr(700)); }();
            // The form is never run: the box is ticked, the button clicked, and the result that
            // the click has set is returned.
            info->ui.chkShow->setChecked(true);
            info->ui.btnJoy->click();
            return info->result();
        });
        addBlock(para("x"));
        {
            FileAnswers files({{QString(), {}}});
            w->ui.menFileSaveAs->trigger();
        }
        QCOMPARE(saveInfoShown, 1);
        // The tick is kept as a setting, so it also holds for the next start of the program.
        QCOMPARE(ReadSetting("General", "SaveInfo"), QString("No"));
        FileAnswers files({{QString(), {}}, {QString(), {}}});
        w->ui.menFileSave->trigger();
        w->ui.menFileSaveAs->trigger();
        // The count stays at 1 while two more file dialogs come up: only the notice is gone, the
        // question for a name is not.
        QCOMPARE(saveInfoShown, 1);
        QCOMPARE(files.requests().size(), 2);
    }

    // --- File > Save ---------------------------------------------------------------------
    void saveTitledWritesSameFile()
    {
        addBlock(para("one"));
        const QString file = Save() + "/same.tkv";
        {
            FileAnswers files({{file, {}}});
            w->ui.menFileSaveAs->trigger();
        }
        ChunkList[0]->Para->Text = "two";
        Modified = true;
        // Without any answers laid out, this object only records: a dialog that came up would show
        // in requests().
        FileAnswers files;  // no dialog expected
        w->ui.menFileSave->trigger();
        QVERIFY(files.requests().isEmpty());
        QCOMPARE(DecodeDocument(TestEnv::readFile(file)).Chunks[0]->Para->Text, QString("two"));
        QVERIFY(!Modified);
    }

    void saveTitledButDeletedActsUntitled()
    {
        QDir().mkpath(tmp.path() + "/kept");
        // The folder exists but the file never did, which to the command is the same as a deleted
        // file. The name is set directly, so that nothing has to be opened first.
        w->DocumentFileName = tmp.path() + "/kept/gone.tkv";
        addBlock(para("x"));
        FileAnswers files({{QString(), {}}});
        w->ui.menFileSave->trigger();
        QCOMPARE(saveInfoShown, 1);
        QCOMPARE(files.requests().size(), 1);
        // The dialog starts in the folder of the lost file and not in "save". Cancelled, it leaves
        // both the name and the changed mark as they were.
        QCOMPARE(QDir::cleanPath(files.requests()[0].folder), tmp.path() + "/kept");
        QVERIFY(Modified);
        QCOMPARE(w->DocumentFileName, tmp.path() + "/kept/gone.tkv");
    }

    void failedWriteKeepsOldFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("disk full, File > Save") << "save" << true;
        QTest::newRow("disk full, File > Save As") << "save as" << true;
        QTest::newRow("disk full, Make Template") << "template" << true;
        QTest::newRow("no such folder, Save As") << "save as" << false;
    }
    void failedWriteKeepsOldFile()
    {
        QFETCH(QString, command);
        QFETCH(bool, diskFull);
        addBlock(para("old text"));
        // Make Template writes through another menu entry, into another folder and with another
        // extension; all else that is checked is the same for the three commands.
        const bool toTemplate = command == "template";
        const QString folder = toTemplate ? Templates() : Save();
        const QString file = folder + (toTemplate ? "/kept.tkt" : "/kept.tkv");
        {
            FileAnswers files({{file, {}}});
            (toTemplate ? w->ui.menFileMake : w->ui.menFileSaveAs)->trigger();
        }
        // The first save runs without a limit, so there is a complete document with its thumbnail
        // that a failed write could spoil.
        const QByteArray oldBytes = TestEnv::readFile(file);
        const QByteArray oldThumb = TestEnv::readFile(file + ".bmp");
        QVERIFY(!oldBytes.isEmpty() && !oldThumb.isEmpty());
        ChunkList[0]->Para->Text = "new text that is longer than the old one";
        Modified = true;
        const QString title = w->windowTitle();

        MessageAnswers answers({QMessageBox::Ok, QMessageBox::Ok});
        if (diskFull) {
            // Sixteen bytes end a document within its 23 bytes of marker and version, so the write
            // breaks off after it has begun. The limit ends with this block, before the results
            // are read.
            TestEnv::FileSizeLimit limit(16);
            FileAnswers files({{file, {}}});
            if (command == "save")
                w->ui.menFileSave->trigger();
            else
                (toTemplate ? w->ui.menFileMake : w->ui.menFileSaveAs)->trigger();
        } else {
            const QString blocker = tmp.path() + "/not-a-folder";
            TestEnv::writeFile(blocker, "x");
            FileAnswers files({{blocker + "/kept.tkv", {}}});
            // Here the target cannot even be opened. The earlier file in "save" is not the target,
            // but the page must keep it as its name.
            QVERIFY(!w->FileSaveAs());
        }
        QCOMPARE(TestEnv::readFile(file), oldBytes);
        QCOMPARE(TestEnv::readFile(file + ".bmp"), oldThumb);
        QVERIFY(Modified);
        QCOMPARE(w->DocumentFileName, file);
        QCOMPARE(w->windowTitle(), title);
        QVERIFY(!answers.texts().isEmpty());
        QVERIFY(answers.texts().last().startsWith(LoadStr(7102)));
        // Exactly the document and its thumbnail. A half-written file under a name starting with
        // "kept." would be a third.
        QVERIFY(QDir(folder).entryList({"kept.*"}, QDir::Files | QDir::Hidden).size() == 2);
    }

    void failedThumbnailKeepsDocument()
    {
        addBlock(para("document first"));
        const QString file = Save() + "/thumbless.tkv";
        // A folder takes the thumbnail's name, so only that write fails and the document beside it
        // can be written.
        QVERIFY(QDir().mkpath(file + ".bmp"));  // the thumbnail cannot be written there
        MessageAnswers answers({QMessageBox::Ok});
        // The result is true although the thumbnail failed: it tells about the document. The
        // thumbnail is only reported, in one message.
        QVERIFY(w->SaveBuilder(file));
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY(answers.texts()[0].startsWith(LoadStr(7103)));
        QCOMPARE(DecodeDocument(TestEnv::readFile(file)).Chunks[0]->Para->Text,
                 QString("document first"));
        QVERIFY(!Modified);
        QCOMPARE(w->DocumentFileName, file);
    }

    // A picture file that has gone away is no error: the page is previewed, saved with its
    // thumbnail and page file, and keeps the picture's name.
    void missingPictureKeepsThePage()
    {
        auto image = TWebChunk::ofKind(TBlockKind::Image);
        image->Image->FileName = "graphics\\gone.jpg";
        image->Image->Width = "60";
        image->Image->Height = "40";
        addBlock(std::move(image));
        QVERIFY(!QFile::exists(Html() + "/graphics/gone.jpg"));
        MessageAnswers answers;  // nothing is reported
        // Taken before the screen is shown. The page loads in the background, and a count read
        // afterwards might already include the load that is waited for.
        const int loads = w->Preview->ctlHTML->LoadsFinished();
        w->ShowRedPill(TScreen::Preview);
        QCOMPARE(w->CurrentState, TScreen::Preview);
        QTRY_VERIFY_WITH_TIMEOUT(w->Preview->ctlHTML->LoadsFinished() > loads, 20000);
        // The viewer may give the path back with either slash and in other capitals, so both forms
        // are accepted.
        QVERIFY(
            w->Preview->ctlHTML->CurrentHtml().contains("graphics/gone.jpg", Qt::CaseInsensitive)
            || w->Preview->ctlHTML->CurrentHtml().contains("graphics\\gone.jpg",
                                                           Qt::CaseInsensitive));

        const QString file = Save() + "/pictureless.tkv";
        {
            FileAnswers files({{file, {}}});
            QVERIFY(w->FileSaveAs());
        }
        QVERIFY(answers.texts().isEmpty());
        QVERIFY(!Modified);
        QVERIFY(!QImage(file + ".bmp").isNull());
        QVERIFY(TestEnv::readFile(Html() + "/pictureless.html").contains("gone.jpg"));
        const TDocumentContent saved = DecodeDocument(TestEnv::readFile(file));
        QCOMPARE(saved.status, TDocumentContent::Loaded);
        // The document keeps the name with its backslash, exactly as it was set.
        QCOMPARE(saved.Chunks[0]->Image->FileName, QString("graphics\\gone.jpg"));
        // Back to the Build screen, where the other tests expect to start.
        w->ShowRedPill(TScreen::Build);
    }

    // --- Open ----------------------------------------------------------------------------
    void damagedFileIsNotAdopted_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("blocks");  // -1: rejected whole
        TChunkList three;
        for (const char *t : {"a", "b", "c"})
            three.push_back(para(t));
        const QByteArray good = EncodeDocument("[None]", "T", three);
        // The last 38 bytes come after the blocks, so cutting off 50 reaches into the blocks as
        // well. The file is then refused as a whole, though its first blocks are complete.
        QTest::newRow("truncated") << good.left(good.size() - 50) << -1;
        QByteArray longTitle = good;
        // The title's length field (after marker, version and "[None]") claims 2 GB; the
        // block count follows the one-letter title at 38.
        longTitle.replace(33, 4, QByteArray("\xff\xff\xff\x7f", 4));
        QTest::newRow("huge length") << longTitle << -1;
        QByteArray count = good;
        count.replace(38, 4, QByteArray("\xff\xff\xff\x7f", 4));
        QTest::newRow("huge count") << count << -1;
        // Differs from the real marker only in its capitals: the comparison is exact.
        QTest::newRow("other marker") << QByteArray("tarvik velmora file1.50") << -1;
        QTest::newRow("not a page") << QByteArray("hello") << -1;
        // Kind of the third block set to 9.
        TChunkList two;
        two.push_back(para("a"));
        two.push_back(para("b"));
        // The file with two blocks has the same start as the one with three, and 38 bytes after
        // its last block. Its size less 38 is therefore where the third block begins.
        const qsizetype third = EncodeDocument("[None]", "T", two).size() - 38;
        QByteArray bad = good;
        // The length is given because the value holds zero bytes; without it the array would end
        // after the first byte.
        bad.replace(third, 4, QByteArray("\x09\0\0\0", 4));
        // The two blocks before the bad one are kept, unlike in the rows above, where nothing is
        // taken over.
        QTest::newRow("bad kind in the middle") << bad << 2;
    }
    void damagedFileIsNotAdopted()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, blocks);
        const QString file = Save() + "/damaged.tkv";
        QVERIFY(TestEnv::writeFile(file, bytes));
        MessageAnswers answers({QMessageBox::Ok});
        w->DoTemplate(file, true);

        QCOMPARE(answers.texts().size(), 1);
        // Two different messages: one for a file that is refused, one for a file that is read in
        // part. The page was empty before, so -1 stands for 0 blocks afterwards.
        QVERIFY(answers.texts()[0].startsWith(LoadStr(blocks < 0 ? 7100 : 7101)));
        QCOMPARE(int(ChunkList.size()), std::max(blocks, 0));
        // A page read only in part gets no name either, or the next save would replace the file
        // along with the blocks that could not be read.
        QVERIFY(w->DocumentFileName.isEmpty());
        QCOMPARE(w->windowTitle(), caption(LoadStr(33)));

        // A later save asks for a name: the damaged file is never overwritten.
        Modified = true;
        FileAnswers files({{QString(), {}}});
        w->ui.menFileSave->trigger();
        QCOMPARE(files.requests().size(), 1);
        QCOMPARE(TestEnv::readFile(file), bytes);
    }

    // A file that is refused, opened in any way, leaves the page as it was: its blocks, its
    // name, its Style, its screen. Nothing was read from the file, so nothing is replaced.
    void refusedFileKeepsThePage_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QByteArray>("bytes");
        // After the 23 bytes of marker and version, the eight 0xff bytes set the length fields of
        // Style and title to -1. The four that follow do the same to the block count.
        const QByteArray start = QByteArray("Tarvik Velmora File1.50") + QByteArray(8, '\xff');
        const QByteArray negative =
            start + QByteArray("\xff\xff\xff\xff", 4) + EncodeDocument("[None]", "T", {}).mid(43);
        // The Style's name starts at byte 27, so 30 bytes end after "[No".
        const QByteArray truncated = EncodeDocument("[None]", "T", {}).left(30);
        for (const char *way :
             {"File > Open", "chooser, saved page", "chooser, template", "command line"}) {
            QTest::newRow(qPrintable(QString("%1, negative count").arg(way))) << way << negative;
            QTest::newRow(qPrintable(QString("%1, cut short").arg(way))) << way << truncated;
        }
    }
    void refusedFileKeepsThePage()
    {
        QFETCH(QString, way);
        QFETCH(QByteArray, bytes);
        const QString mine = makeFile(Save() + "/mine.tkv", {"one", "two"});
        {
            MessageAnswers none;
            w->DoTemplate(mine, true);
        }
        QCOMPARE(int(ChunkList.size()), 2);
        QListWidget *styles = w->Preview->uiStyles.lstStyles;
        // Row 2 is selected next, so the list needs at least three entries.
        QVERIFY(styles->count() > 2);
        {
            // The row changes without its signal, so nothing connected to it runs. The page stays
            // unchanged, which the check of Modified at the end relies on.
            const QSignalBlocker quiet(styles);
            styles->setCurrentRow(2);
        }
        const QString style = w->SelectedStyleName();
        const QString caption = w->windowTitle();
        const TScreen screen = w->CurrentState;

        const QString bad = Save() + "/bad.tkv";
        QVERIFY(TestEnv::writeFile(bad, bytes));
        MessageAnswers answers({QMessageBox::Ok});
        if (way == "File > Open") {
            FileAnswers files({{bad, {}}});
            w->ui.menFileOpen->trigger();
        } else if (way == "command line") {
            w->OpenStartDocument(bad);
        } else {
            // The flag is what sets the two chooser ways apart: true opens the file as a page with
            // a name, false as a template.
            w->DoTemplate(bad, way == "chooser, saved page");
        }
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY(answers.texts()[0].startsWith(LoadStr(7100)));
        // Both texts are compared as well as the count, since a page emptied and filled again
        // could have the right number of blocks.
        QCOMPARE(int(ChunkList.size()), 2);
        QCOMPARE(ChunkList[0]->Para->Text, QString("one"));
        QCOMPARE(ChunkList[1]->Para->Text, QString("two"));
        QCOMPARE(w->DocumentFileName, mine);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->SelectedStyleName(), style);
        QCOMPARE(w->CurrentState, screen);
        QVERIFY(!Modified);
        QCOMPARE(TestEnv::readFile(bad), bytes);
    }

    void openFilterDecides_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("titled");
        // The filter alone decides: a ".tkv" opened with the template filter is untitled, a ".tkt"
        // opened with the documents filter keeps its name. An empty filter counts as the one for
        // documents.
        QTest::newRow("template filter, .tkv") << "save/a.tkv"
                                               << "Tarvik Velmora Template (*.tkt)" << false;
        QTest::newRow("documents filter, .tkt") << "template/b.tkt"
                                                << "Tarvik Velmora Files (*.tkv)" << true;
        QTest::newRow("documents filter, .tkv") << "save/c.tkv"
                                                << "" << true;
    }
    void openFilterDecides()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(bool, titled);
        // The row's name includes the folder, so each file lies where its kind belongs, whatever
        // filter it is opened with.
        const QString file = makeFile(NativePath(AppDir) + "/" + name, {"one", "two"});
        FileAnswers files({{file, filter}});
        w->ui.menFileOpen->trigger();
        QCOMPARE(files.requests().size(), 1);
        QCOMPARE(files.requests()[0].filter,
                 QString("Tarvik Velmora Files (*.tkv);;Tarvik Velmora Template (*.tkt)"));
        QCOMPARE(QDir::cleanPath(files.requests()[0].folder), QDir::cleanPath(Save()));
        QCOMPARE(int(ChunkList.size()), 2);
        QCOMPARE(w->DocumentFileName, titled ? file : QString());
        QCOMPARE(w->windowTitle(), caption(titled ? QFileInfo(file).fileName() : LoadStr(33)));
        QVERIFY(!Modified);
        QCOMPARE(w->CurrentState, TScreen::Build);
    }

    void openCancelledChangesNothing()
    {
        addBlock(para("stay"));
        // No answers are laid out: the changed page must not lead to a save question when no file
        // was chosen.
        MessageAnswers answers;
        FileAnswers files({{QString(), {}}});
        w->ui.menFileOpen->trigger();
        QVERIFY(answers.texts().isEmpty());
        QCOMPARE(int(ChunkList.size()), 1);
        QVERIFY(Modified);
    }

    void startDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("titled");
        // With no filter to go by, the extension decides, in any mix of capitals: a template opens
        // untitled, a ".tkv" under its name.
        QTest::newRow("tkt") << "s.tkt" << false;
        QTest::newRow("TKT") << "S.TKT" << false;
        QTest::newRow("Tkt") << "s2.Tkt" << false;
        QTest::newRow("tkv") << "s.tkv" << true;
        QTest::newRow("missing") << "none.tkv" << false;
    }
    void startDocument()
    {
        QFETCH(QString, name);
        QFETCH(bool, titled);
        const QString file = tmp.path() + "/" + name;
        if (name != "none.tkv")
            makeFile(file, {"p"});
        w->OpenStartDocument(file);
        QCOMPARE(w->DocumentFileName, titled ? file : QString());
        // The file that does not exist leaves an empty, untitled page; each of the others brings
        // its one paragraph.
        QCOMPARE(int(ChunkList.size()), name == "none.tkv" ? 0 : 1);
    }

    // --- Before Send ---------------------------------------------------------------------
    void saveDocumentBeforeSend()
    {
        addBlock(para("to send"));
        {
            MessageAnswers answers({QMessageBox::Ok});
            FileAnswers files({{Save() + "/send.tkv", {}}});
            QVERIFY(w->SaveDocument());
            // An untitled page gets this text, a changed page with a name gets 101 further down.
            QCOMPARE(answers.texts(), QStringList{LoadStr(100)});
        }
        const QString pageFile = Html() + "/send.html";
        QVERIFY(TestEnv::readFile(pageFile).contains("to send"));

        // Unchanged: nothing saved, but the page file is written again.
        QFile::remove(pageFile);
        // With both files gone, what is there afterwards tells what was written: the page file
        // comes back, the thumbnail does not, so the document was not saved again.
        QFile::remove(Save() + "/send.tkv.bmp");
        {
            MessageAnswers answers;
            QVERIFY(w->SaveDocument());
            QVERIFY(answers.texts().isEmpty());
        }
        QVERIFY(TestEnv::readFile(pageFile).contains("to send"));
        QVERIFY(!QFile::exists(Save() + "/send.tkv.bmp"));

        // Changed, and Cancel at the warning: the switch stays.
        Modified = true;
        MessageAnswers answers({QMessageBox::Cancel});
        // False stops the sending. The page still counts as changed, so the same question comes
        // again next time.
        QVERIFY(!w->SaveDocument());
        QCOMPARE(answers.texts(), QStringList{LoadStr(101)});
        QVERIFY(Modified);
    }

    // A changed page opened from a folder other than "save": the question before Send offers
    // the file that was opened, and saving writes that file, not a copy in "save".
    void saveBeforeSendOffersTheOpenedFile()
    {
        const QString file = makeFile(tmp.path() + "/elsewhere/mine.tkv", {"old"});
        {
            MessageAnswers none;
            w->DoTemplate(file, true);
        }
        QCOMPARE(w->DocumentFileName, file);
        ChunkList[0]->Para->Text = "new";
        Modified = true;
        MessageAnswers answers({QMessageBox::Ok});
        FileAnswers files({{file, {}}});  // Save with the name as offered
        QVERIFY(w->SaveDocument());
        QCOMPARE(files.requests().size(), 1);
        // The request's folder holds the whole path of the file, not just its folder; that is how
        // the name gets offered.
        QCOMPARE(QDir::cleanPath(files.requests()[0].folder), QDir::cleanPath(file));
        QCOMPARE(w->DocumentFileName, file);
        QCOMPARE(DecodeDocument(TestEnv::readFile(file)).Chunks[0]->Para->Text, QString("new"));
        QVERIFY(!QFile::exists(Save() + "/mine.tkv"));
    }

    // An untitled page saved before Send whose page file cannot be written is not sent; an
    // older page file of that name stays as it was.
    void saveDocumentBeforeSendPageFileFails_data()
    {
        QTest::addColumn<bool>("diskFull");  // else a folder stands where the file goes
        QTest::newRow("folder in its place") << false;
        QTest::newRow("disk full") << true;
    }
    void saveDocumentBeforeSendPageFileFails()
    {
        QFETCH(bool, diskFull);
        addBlock(para("to send"));
        const QString pageFile = Html() + "/blocked.html";
        const QByteArray oldPage = "<HTML>the page sent last time</HTML>";
        if (diskFull)
            QVERIFY(TestEnv::writeFile(pageFile, oldPage));
        else
            QVERIFY(QDir().mkpath(pageFile));
        const QString file = Save() + "/blocked.tkv";
        // The document fits on the disk; its thumbnail and page file do not.
        const rlim_t room = rlim_t(EncodeDocument(LoadStr(31), PageTitle, ChunkList).size());
        MessageAnswers answers(std::deque<QMessageBox::StandardButton>(5, QMessageBox::Ok));
        FileAnswers files({{file, {}}});
        {
            // An optional, so that the limit exists only in the disk-full row. It ends with the
            // block, before the files are read back.
            std::optional<TestEnv::FileSizeLimit> limit;
            if (diskFull)
                limit.emplace(room);
            QVERIFY(!w->SaveDocument());
        }
        // On a full disk the preview file fails as well, and is reported.
        if (!diskFull)
            QCOMPARE(answers.texts().size(), 2);
        QCOMPARE(answers.texts().first(), LoadStr(100));
        QVERIFY(answers.texts().last().startsWith(LoadStr(7104)));
        // The document's own write must not be among the failures. Only the page file keeps the
        // page from being sent, so the document is on disk and the page counts as saved.
        for (const QString &text : answers.texts())
            QVERIFY(!text.startsWith(LoadStr(7102)));
        QCOMPARE(DecodeDocument(TestEnv::readFile(file)).status, TDocumentContent::Loaded);
        QVERIFY(!Modified);
        if (diskFull)
            QCOMPARE(TestEnv::readFile(pageFile), oldPage);
        else
            QDir(pageFile).removeRecursively();
    }

    // --- The page file is the page as it is now ------------------------------------------
    void pageFileFollowsThePage()
    {
        addBlock(para("First version"));
        const QString file = Save() + "/now.tkv";
        {
            FileAnswers files({{file, {}}});
            QVERIFY(w->FileSaveAs());
        }
        ChunkList[0]->Para->Text = "Second version";
        Modified = true;
        {
            FileAnswers files({{file, {}}});
            QVERIFY(w->FileSaveAs());
        }
        // The same file was written twice; the older text must be gone, not just followed by the
        // new one.
        const QByteArray page = TestEnv::readFile(Html() + "/now.html");
        QVERIFY(page.contains("Second version"));
        QVERIFY(!page.contains("First version"));
        // The Build screen keeps an empty memo, so the Send screen generates afresh.
        QVERIFY(w->Preview->MemoText().isEmpty());

        // Accepted hand edits on the Preview screen are what is saved.
        w->ShowRedPill(TScreen::Preview);
        QCOMPARE(w->CurrentState, TScreen::Preview);
        // The edit is made in the HTML only, ChunkList still says "Second version". If the save
        // generated the page afresh, the text looked for below would not be there.
        w->Preview->SetMemoText(w->Preview->MemoText().replace("Second version", "Edited by hand"));
        // Text set by code is not typing, so the test sets the mark of a hand edit itself, along
        // with Modified.
        HtmlEditedByHand = true;
        Modified = true;
        {
            FileAnswers files({{file, {}}});
            QVERIFY(w->FileSaveAs());
        }
        QVERIFY(TestEnv::readFile(Html() + "/now.html").contains("Edited by hand"));
        w->FileNew();
    }
};

TV_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
