// Start-up and the main window's life: settings written at start, the close question, and
// the program ending at once on SIGTERM.

#include <QProcess>
#include <QSettings>
#include <QLabel>
#include <QtTest>

#include <QDBusConnection>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QWebEngineView>

#include "mainwin/Main.h"
#include "mainwin/ChooseScreen.h"
#include "mainwin/ColumnScreen.h"
#include "mainwin/PreviewScreen.h"
#include "platform/HtmlViewer.h"
#include "ui_Main.h"
#include "platform/ProEditor.h"
#include "mainwin/Splash.h"
#include "engine/Seed.h"
#include "engine/TavFile.h"
#include "tests/TestEnv.h"
#include "engine/Velmora.h"
#include "engine/VelmoraStyles.h"
#include "engine/uRegistry.h"
#include "engine/uUtils.h"

namespace {
// Counts how often the watched object is shown. Being an event filter, it also catches a window
// that is shown and hidden again within one call, which a look at isVisible() afterwards would
// miss.
struct ShowCounter : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++count;
        // False lets the event go on to the watched object, so counting does not change its
        // behaviour.
        return false;
    }
};
}  // namespace

// Most tests here follow one pattern: prepare files, settings or dialog answers, then make a
// TfrmMain, since its constructor already reads and writes them, then compare window, globals and
// files. The splash test lets TfrmSplash make the window, and the SIGTERM test runs the real
// program as a separate process.
class TestStartup : public QObject {
    Q_OBJECT

    static QString settingsFile()
    {
        // Built from the standard config folder and not asked of the store, so it also works while
        // the store is damaged or a folder stands in its place.
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + "/Quorvin/Tarvik Velmora.conf";
    }

private slots:
    void init()
    {
        TestEnv::resetUserData();
        // The page and its changed flag are globals that outlive a window. A leftover Modified
        // would bring up the save question when a later test closes its window.
        ChunkList.clear();
        Modified = false;
    }

    void firstStartStoresPathAndSounds()
    {
        // Making the window is enough to write both values; it is never shown here.
        TfrmMain w;
        QCOMPARE(ReadSetting("General", "Path"), QCoreApplication::applicationFilePath());
        QCOMPARE(ReadSetting("General", "PlaySounds"), QString("Yes"));
        QVERIFY(w.ui.Sounds->isChecked());
        QVERIFY(QFileInfo::exists(settingsFile()));
    }

    void playSoundsSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("checked");
        // Just the exact text "No" turns sounds off. Anything else, "no" included, counts as on
        // and is rewritten as "Yes".
        QTest::newRow("No stays") << "No"
                                  << "No" << false;
        QTest::newRow("Yes") << "Yes"
                             << "Yes" << true;
        QTest::newRow("lower-case no is rewritten") << "no"
                                                    << "Yes" << true;
        QTest::newRow("anything else") << "Maybe"
                                       << "Yes" << true;
    }
    void playSoundsSetting()
    {
        QFETCH(QString, stored);
        QFETCH(QString, after);
        QFETCH(bool, checked);
        // Has to be stored before the window is made, because the constructor reads it.
        QVERIFY(WriteSetting("General", "PlaySounds", stored));
        TfrmMain w;
        QCOMPARE(ReadSetting("General", "PlaySounds"), after);
        QCOMPARE(w.ui.Sounds->isChecked(), checked);
    }

    void upgradeButton_data()
    {
        QTest::addColumn<QString>("proPrompt");
        QTest::addColumn<bool>("shown");
        // The button belongs to the value 2 alone: both neighbours and a missing setting hide it.
        QTest::newRow("2") << "2" << true;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("3") << "3" << false;
        QTest::newRow("missing") << "" << false;
    }
    void upgradeButton()
    {
        QFETCH(QString, proPrompt);
        QFETCH(bool, shown);
        // The "missing" row writes nothing, so the setting is really absent and not stored as an
        // empty text.
        if (!proPrompt.isEmpty())
            QVERIFY(WriteSetting("General", "ProPrompt", proPrompt));
        TfrmMain w;
        // isVisible() is false for any child of a hidden window, so the window must be up before
        // the button can be judged.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.ui.sbGetPro->isVisible(), shown);
    }

    void foldersFollowTheDataFolder()
    {
        TfrmMain w;
        // HtmlDir is compared after the window is made and must lie directly below the data
        // folder.
        QCOMPARE(HtmlDir, JoinPath(AppDir, "HTMLFiles"));
        QVERIFY(QFileInfo(NativePath(JoinPath(HtmlDir, "graphics"))).isDir());
        QVERIFY(!AppDir.endsWith('/') && !AppDir.endsWith('\\'));
    }

    // The shipped data is copied on first start only: a shipped template the user deleted
    // stays deleted, while the working folders come back whenever they are missing.
    void shippedDataSeededOnce()
    {
        const QString shipped = NativePath(JoinPath(AppDir, "template/Home Page.tkt"));
        QVERIFY(QFileInfo::exists(shipped));
        // The reset in init has already put the shipped files in place, so this stands for a
        // deletion by the user after the first start.
        QVERIFY(QFile::remove(shipped));
        const QString graphics = NativePath(JoinPath(HtmlDir, "graphics"));
        QVERIFY(QDir(graphics).removeRecursively());
        SeedAppDir();  // as at every start
        // The two checks pull in opposite directions: a seed that copies too much brings the
        // template back, one that does too little leaves the graphics folder missing.
        QVERIFY(!QFileInfo::exists(shipped));
        QVERIFY(QFileInfo(graphics).isDir());
    }

    // A damaged style list warns once at start; the Styles read before the damage are
    // offered and the file itself is left as it was.
    void damagedStyleListAtStart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("styles");  // Styles offered besides the first entry
        QTest::addColumn<bool>("warned");
        TStyleList three;
        for (const char *name : {"One", "Two", "Three"}) {
            three.push_back(TStyleChunk());
            three.back().Name = name;
        }
        const QByteArray good = EncodeStyles(three);
        // Five bytes short, the third Style is incomplete while the first two are whole, so two
        // are offered and the damage is reported.
        QTest::newRow("truncated") << good.left(good.size() - 5) << 2 << true;
        // Two bytes are not even a whole count, so no Style can be read.
        QTest::newRow("cut in the count") << good.left(2) << 0 << true;
        QByteArray badColour = good;
        // The last match lies in the third Style. The replacement has the same seven characters,
        // so every length in the file still fits and the colour name alone is wrong.
        badColour.replace(badColour.lastIndexOf("clBlack"), 7, "clBlaxx");
        QTest::newRow("bad colour") << badColour << 2 << true;
        QTest::newRow("not a style list") << QByteArray("hello, this is text\n") << 0 << true;
        // An empty file counts as a list without Styles, not as damage, so there is no warning.
        QTest::newRow("empty") << QByteArray() << 0 << false;
    }
    void damagedStyleListAtStart()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, styles);
        QFETCH(bool, warned);
        const QString file = NativePath(StylesFileName());
        QVERIFY(QFile::remove(file));
        QVERIFY(TestEnv::writeFile(file, bytes));
        SeedAppDir();  // as at every start: the damaged file is not replaced
        // The answer is queued before the window exists, since the warning comes up while it
        // starts. In the "empty" row it stays unused.
        TestEnv::MessageAnswers answers({QMessageBox::Ok});
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(answers.texts().size(), warned ? 1 : 0);
        // The list has one fixed entry ahead of the Styles that were read: a truncated file with
        // two good Styles gives 1 + 2 = 3 rows.
        QCOMPARE(w.Preview->uiStyles.lstStyles->count(), 1 + styles);
        QCOMPARE(w.Preview->uiStyles.lstStyles->item(0)->text(), LoadStr(31));
        QCOMPARE(w.CurrentState, TScreen::Choose);
        QCOMPARE(TestEnv::readFile(file), bytes);
        // Closing must not write the shortened list back either, or the user would lose what could
        // still be recovered from the file.
        QVERIFY(w.close());
        QCOMPARE(TestEnv::readFile(file), bytes);
    }

    // A settings file that is not one starts the program as without settings, and is left
    // as it was.
    void damagedSettingsAtStart_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // "" : a folder in its place
        // The length is passed because the bytes begin with a zero. Taken as a C string the array
        // would be empty, and the test would treat this row as the folder case.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe[General\x00PlaySounds=No\xff", 23);
        // The quote is never closed, so the "No" in it must not count: sounds are expected to be
        // on.
        QTest::newRow("cut line") << QByteArray("[General]\nPlaySounds=\"No");
        QTest::newRow("folder in its place") << QByteArray();
    }
    void damagedSettingsAtStart()
    {
        QFETCH(QByteArray, bytes);
        // The shared object is dropped first, so that it cannot write its own state over the
        // damaged file put there next.
        TarvikReg.reset();
        QFile::remove(settingsFile());
        if (bytes.isEmpty())
            QVERIFY(QDir().mkpath(settingsFile()));
        else
            QVERIFY(TestEnv::writeFile(settingsFile(), bytes));
        // Made after the damaged file is in place, so that it meets the damage just as it would at
        // a real start.
        TarvikReg = std::make_unique<TTarvikReg>();
        {
            TestEnv::MessageAnswers answers;  // nothing is asked or reported
            TfrmMain w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(w.ui.Sounds->isChecked());
            QCOMPARE(w.CurrentState, TScreen::Choose);
            QVERIFY(w.close());
            QVERIFY(answers.texts().isEmpty());
        }
        // Dropped before the comparison, so that anything it might still write on its way out
        // would be noticed.
        TarvikReg.reset();
        if (bytes.isEmpty()) {
            QVERIFY(QFileInfo(settingsFile()).isDir());
            // A folder in this place would get in the way of later tests, which need a file of
            // that name.
            QDir(settingsFile()).removeRecursively();
        } else {
            QCOMPARE(TestEnv::readFile(settingsFile()), bytes);
        }
    }

    // A plain file where a folder of the data folder belongs: the program starts, leaves
    // the file alone, and a save into that folder is reported and keeps the page.
    void blockedFolderAtStart_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("message");  // reported by Save As into it
        // 7102 stands for a page that could not be saved. With 7104 the save itself succeeds and
        // the message comes on top; with 0 nothing is reported.
        QTest::newRow("template") << "template" << 7102;
        QTest::newRow("save") << "save" << 7102;
        QTest::newRow("HTMLFiles") << "HTMLFiles" << 7104;
        QTest::newRow("graphics") << "HTMLFiles/graphics" << 0;
    }
    void blockedFolderAtStart()
    {
        QFETCH(QString, folder);
        QFETCH(int, message);
        const QString blocked = NativePath(JoinPath(AppDir, folder));
        // The folder has to go with its contents before a plain file can take its name.
        QVERIFY(QDir(blocked).removeRecursively());
        QVERIFY(TestEnv::writeFile(blocked, "mine"));
        TChunkList one;
        one.push_back(TWebChunk::ofKind(TBlockKind::Para));
        // The second document goes into whichever of the two folders is not blocked, so that the
        // Choose list has something to show in each row.
        const QString other = folder == "template" ? "save/other.tkv" : "template/other.tkt";
        QVERIFY(TestEnv::writeFile(NativePath(JoinPath(AppDir, other)),
                                   EncodeDocument("[None]", "T", one)));
        SeedAppDir();  // as at every start

        TestEnv::MessageAnswers answers;  // nothing is reported at start
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.CurrentState, TScreen::Choose);
        // The list shows a document by its file name without the extension.
        QVERIFY(!w.Choose->ui.lvTemplates->findItems("other", Qt::MatchExactly).isEmpty());
        QVERIFY(answers.texts().isEmpty());

        ChunkList.push_back(TWebChunk::ofKind(TBlockKind::Para));
        ChunkList.back()->Para->Text = "kept";
        // The block was put into the global list behind the window's back, so the window has to
        // load it before the save.
        w.LoadChunk(0, false);
        Modified = true;
        // For the two HTMLFiles rows the page goes into the intact save folder and just its HTML
        // side is blocked. In the other rows the target lies below a plain file, so the document
        // itself cannot be written.
        const QString target =
            folder.startsWith("HTMLFiles") ? NativePath(JoinPath(AppDir, "save")) : blocked;
        // More answers than needed: the number of messages is not what is tested, and the check
        // below looks at the last one.
        for (int i = 0; i < 8; ++i)
            answers.push(QMessageBox::Ok);
        TestEnv::answerSaveInfo();
        {
            TestEnv::FileAnswers files({{target + "/page.tkv", {}}});
            // Save As fails for 7102 only. For 7104 the document is on disk and the call still
            // returns true.
            QCOMPARE(w.FileSaveAs(), message != 7102);
        }
        if (message)
            QVERIFY(answers.texts().last().startsWith(LoadStr(message)));
        else
            QVERIFY(answers.texts().isEmpty());
        // The page stays marked as changed exactly when it was not saved, so that closing would
        // still ask about it.
        QCOMPARE(Modified, message == 7102);
        QCOMPARE(TestEnv::readFile(blocked), QByteArray("mine"));
        QVERIFY(QFileInfo(blocked).isFile());
        Modified = false;
        TestEnv::restoreDialogHooks();
        // The plain file is removed so that the next reset can make a folder there again. A check
        // that fails earlier skips this clean-up.
        QFile::remove(blocked);
    }

    void windowCaptionAndSize()
    {
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // On the Choose screen the caption is the bare program name, without a document name or
        // the text for an untitled page.
        QCOMPARE(w.windowTitle(), QString("Tarvik Velmora"));
        QCOMPARE(w.centralWidget()->size(), QSize(633, 438));
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    // The window is built without the preview's web view (the Choose screen does not show
    // it); the view is made once the window is up, into the same native window, and the
    // preview shows pages in it.
    void webViewMadeOnceTheWindowIsUp()
    {
        TfrmMain w;
        THtmlViewer *viewer = w.Preview->ctlHTML;
        QVERIFY(!viewer->HasView());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Taken while the viewer may still be without its view, for the comparison at the end. A
        // different id there would mean that the native window was replaced when the web view
        // joined it.
        const WId window = w.winId();
        // The view is made from the event loop, which this wait keeps running.
        QTRY_VERIFY_WITH_TIMEOUT(viewer->HasView(), 10000);
        QCOMPARE(w.CurrentState, TScreen::Choose);
        w.ShowRedPill(TScreen::Preview);
        // Both parts are needed: before the first load starts the viewer is not loading either, so
        // IsLoading() alone could pass too early.
        QTRY_VERIFY_WITH_TIMEOUT(viewer->LoadsFinished() >= 1 && !viewer->IsLoading(), 20000);
        QVERIFY(viewer->View()->isVisible());
        QCOMPARE(w.winId(), window);
    }

    void closingUnmodifiedPageAsksNothing()
    {
        TestEnv::MessageAnswers answers;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.close());
        QVERIFY(answers.texts().isEmpty());
    }

    void closeQuestion_data()
    {
        // The button is carried as an int and turned back into a StandardButton where the answer
        // is queued.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAsFile");  // in the data folder; "" cancels Save As
        QTest::addColumn<bool>("closes");
        QTest::newRow("No closes") << int(QMessageBox::No) << "" << true;
        QTest::newRow("Cancel stays") << int(QMessageBox::Cancel) << "" << false;
        QTest::newRow("Yes, Save As cancelled, stays") << int(QMessageBox::Yes) << "" << false;
        QTest::newRow("Yes, saved, closes") << int(QMessageBox::Yes) << "save/closed.tkv" << true;
    }
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QString, saveAsFile);
        QFETCH(bool, closes);
        // No answer is set up here for the information box shown on saving, so the setting turns
        // it off.
        QVERIFY(WriteSetting("General", "SaveInfo", "No"));
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ChunkList.push_back(NewChunk("imgBrPara"));
        ChunkList.back()->Para->Text = "on the page";
        // The list was changed directly, which does not mark the page, and without the mark
        // close() would ask nothing.
        Modified = true;
        const QString file =
            saveAsFile.isEmpty() ? QString() : NativePath(JoinPath(AppDir, saveAsFile));
        // Both answers must be waiting before close(), which does not return until its dialogs are
        // answered. An empty file name stands for a cancelled Save As.
        TestEnv::MessageAnswers answers({QMessageBox::StandardButton(answer)});
        TestEnv::FileAnswers files({{file, {}}});
        QCOMPARE(w.close(), closes);
        QCOMPARE(answers.texts().size(), 1);
        // Holds for the answer No as well: closing does not empty the page list.
        QCOMPARE(ChunkList.size(), size_t(1));  // nothing of the page was lost
        if (!closes)
            QVERIFY(w.isVisible());
        if (!file.isEmpty()) {
            // Decoding the file proves that the page was really written before the window closed,
            // not just that a file appeared.
            const TDocumentContent saved = DecodeDocument(TestEnv::readFile(file));
            QCOMPARE(saved.status, TDocumentContent::Loaded);
            QCOMPARE(saved.Chunks.size(), size_t(1));
            QCOMPARE(saved.Chunks[0]->Kind, TBlockKind::Para);
            QCOMPARE(saved.Chunks[0]->Para->Text, QString("on the page"));
        }
        // Still set after the rows that did not save; it is a global, so it is cleared here.
        Modified = false;
    }

    // A preview file and the viewer's hidden copies of large pages left behind by an earlier
    // run are deleted when the window is made; the other files of the folder stay.
    void stalePreviewDeletedAtStart()
    {
        const QString html = NativePath(JoinPath(AppDir, "HTMLFiles"));
        // The files must be there before the window is made, because its constructor does the
        // cleaning. The window is never shown.
        QVERIFY(TestEnv::writeFile(html + "/~tmpprvw.html", "<HTML>old</HTML>"));
        QVERIFY(TestEnv::writeFile(html + "/.~tkview-Ab12Cd.html", "<HTML>large</HTML>"));
        QVERIFY(TestEnv::writeFile(html + "/mine.html", "<HTML>mine</HTML>"));
        TfrmMain w;
        QCOMPARE(NativePath(HtmlDir), html);
        QVERIFY(!QFileInfo::exists(html + "/~tmpprvw.html"));
        QVERIFY(!QFileInfo::exists(html + "/.~tkview-Ab12Cd.html"));
        QCOMPARE(TestEnv::readFile(html + "/mine.html"), QByteArray("<HTML>mine</HTML>"));
    }

    // The document named on the command line opens before the window is used: the Build
    // screen with the first block selected and its panel taking edits at once.
    void startDocument_data()
    {
        QTest::addColumn<QString>("name");  // file in the data folder; "" none
        QTest::addColumn<int>("blocks");    // blocks written into it; -1: no file
        QTest::addColumn<int>("cut");       // bytes cut off its end
        QTest::addColumn<int>("read");      // blocks on the page
        QTest::addColumn<int>("message");   // text number reported; 0 none
        QTest::addColumn<TScreen>("screen");
        QTest::addColumn<bool>("titled");
        QTest::newRow("no document") << "" << -1 << 0 << 0 << 0 << TScreen::Choose << false;
        QTest::newRow("saved page")
            << "save/start.tkv" << 2 << 0 << 2 << 0 << TScreen::Build << true;
        // A template opens with its blocks but without its file name, so that saving cannot
        // overwrite it.
        QTest::newRow("template") << "template/start.tkt" << 3 << 0 << 3 << 0 << TScreen::Build
                                  << false;
        // A file that does not exist gives an empty untitled page on the Build screen, without a
        // message.
        QTest::newRow("missing file")
            << "save/missing.tkv" << -1 << 0 << 0 << 0 << TScreen::Build << false;
        // With 70 bytes cut from three blocks nothing is taken over. With 40 cut, in the next row,
        // the first two blocks survive and a different message says so.
        QTest::newRow("damaged page")
            << "save/start.tkv" << 3 << 70 << 0 << 7100 << TScreen::Build << false;
        QTest::newRow("page read in part")
            << "save/start.tkv" << 3 << 40 << 2 << 7101 << TScreen::Build << false;
    }
    void startDocument()
    {
        QFETCH(QString, name);
        QFETCH(int, blocks);
        QFETCH(int, cut);
        QFETCH(int, read);
        QFETCH(int, message);
        QFETCH(TScreen, screen);
        QFETCH(bool, titled);
        const QString file = name.isEmpty() ? QString() : NativePath(JoinPath(AppDir, name));
        QByteArray bytes;
        // Zero would still write a document, an empty one; -1 is what leaves the file out.
        if (blocks >= 0) {
            TChunkList chunks;
            for (int i = 0; i < blocks; ++i) {
                chunks.push_back(TWebChunk::ofKind(TBlockKind::Para));
                chunks.back()->Para->Text = QString("block %1").arg(i);
            }
            bytes = EncodeDocument("[None]", "T", chunks);
            bytes.chop(cut);
            QVERIFY(TestEnv::writeFile(file, bytes));
        }
        // Nothing is asked; a damaged document is reported once.
        TestEnv::MessageAnswers answers;
        // An answer is queued just for the rows that expect a report, so the others run without a
        // prepared one.
        if (message)
            answers.push(QMessageBox::Ok);
        TfrmMain w;
        // Set between making and showing the window: the constructor has no document yet, and by
        // the time the window is exposed the document must be open.
        w.StartDocument = file;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.CurrentState, screen);
        QCOMPARE(w.TavSlot, screen);
        // These flags block navigation, edits or focus while a page is being loaded. One left set
        // would make the window ignore the user.
        QVERIFY(!NavBusy && !LoadingBlock && !NoFocus);
        QCOMPARE(NativePath(w.DocumentFileName), titled ? file : QString());
        QCOMPARE(int(ChunkList.size()), read);
        QCOMPARE(answers.texts().size(), message ? 1 : 0);
        if (message)
            QVERIFY(answers.texts().first().startsWith(LoadStr(message)));
        // Opening must not change the file, not even a damaged one that was read in part.
        if (blocks >= 0)
            QCOMPARE(TestEnv::readFile(file), bytes);
        // The rest types into the first block, so rows without blocks end here.
        if (read <= 0)
            return;
        QCOMPARE(CurrentChunkIndex, 0);
        QVERIFY(w.Column->TileWidgets.at(0)->Highlighted);
        auto *text = w.findChild<QPlainTextEdit *>("txtParagraph");
        QVERIFY(text && text->isVisibleTo(&w));
        QCOMPARE(text->toPlainText(), QString("block 0"));
        QVERIFY(!Modified);
        // The cursor goes to the end so that the key is added there: "block 0" becomes "block 0!".
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, "!");
        // Shows that the panel is bound to the block, not merely filled with its text: the key
        // reaches the page list and marks the page as changed.
        QCOMPARE(ChunkList[0]->Para->Text, QString("block 0!"));
        QVERIFY(Modified);
        Modified = false;
    }

    // The splash carries its version label and credit line, each read whole over the
    // splash picture.
    void splashVersionAndCredit()
    {
        TfrmSplash splash;
        QFont f = splash.font();
        // Labels without a family of their own inherit this one, and the measurements below depend
        // on it.
        f.setFamily(LoadStr(32));
        splash.setFont(f);
        const struct {
            QLabel *label;
            int id;
        } captions[] = {{splash.lblVersion, 7700}, {splash.lblCredit, 7701}};
        for (const auto &c : captions) {
            QVERIFY(c.label);
            QCOMPARE(c.label->text(), LoadStr(c.id));
            QVERIFY(!c.label->text().isEmpty());
            QVERIFY(!c.label->isHidden());
            QVERIFY(splash.rect().contains(c.label->geometry()));
            // A label that overlaps the picture could be partly covered, so the two must not touch
            // at all.
            QVERIFY(!c.label->geometry().intersects(splash.imgPartner->geometry()));
            // Measures the text in the label's own font. A label smaller than this would cut its
            // text off, even though text() still returns the whole of it.
            const QRect need = QFontMetrics(c.label->font()).boundingRect(c.label->text());
            QVERIFY(need.width() <= c.label->width() && need.height() <= c.label->height());
        }
        QVERIFY(!splash.lblVersion->geometry().intersects(splash.lblCredit->geometry()));
    }

    void splashShowsThenMakesTheMainWindowOnce_data()
    {
        QTest::addColumn<bool>("editorRunning");
        QTest::newRow("alone") << false;
        QTest::newRow("larger editor running") << true;
    }
    void splashShowsThenMakesTheMainWindowOnce()
    {
        QFETCH(bool, editorRunning);
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The larger editor is not started. Owning its service name on the session bus is enough
        // to pass for it.
        if (editorRunning) {
            QVERIFY2(bus.isConnected(), "no session bus");
            QVERIFY(bus.registerService(ProEditor::ServiceName));
        }
        TfrmSplash splash;
        ShowCounter shows;
        // Installed before FormCreate, which shows the splash, waits and hides it again before it
        // returns.
        splash.installEventFilter(&shows);
        splash.FormCreate();
        // Given back before the first check, as a failing check leaves the function and would keep
        // the name taken for later tests.
        if (editorRunning)
            bus.unregisterService(ProEditor::ServiceName);
        // With the editor running the splash is skipped, but the main window is made all the same.
        QCOMPARE(shows.count, editorRunning ? 0 : 1);
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.timWait.isActive());
        // The splash stays up for 1000 ms, one second.
        QCOMPARE(splash.timWait.interval(), 1000);
        QVERIFY(splash.MainWindow());
        QVERIFY(splash.MainWindow()->isVisible());
        QCOMPARE(splash.MainWindow()->CurrentState, TScreen::Choose);
        // The main window is not a child of the splash, so findChildren must find none and the sum
        // is 0 + 1. A second window made as a child would give 2.
        QCOMPARE(splash.findChildren<TfrmMain *>().size() + (splash.MainWindow() ? 1 : 0), 1);
    }

    // The real program, started as a user would, ends at once with status 0 on SIGTERM,
    // even with the save question pending, and also when the signal comes while the main
    // window is still opening the document named on the command line.
    void sigtermEndsTheProgramAtOnce_data()
    {
        QTest::addColumn<int>("blocks");  // blocks of the start document; 0: none named
        QTest::addColumn<int>("run");     // length of a run without blanks in its first block
        QTest::newRow("no document") << 0 << 0;
        QTest::newRow("large start document") << 3000 << 0;
        // 1024 * 1024 is 1048576 characters with no place to break a line, which makes a single
        // block slow to lay out.
        QTest::newRow("paragraph of one long run") << 1 << 1024 * 1024;
    }
    void sigtermEndsTheProgramAtOnce()
    {
        QFETCH(int, blocks);
        QFETCH(int, run);
        QStringList args;
        if (blocks > 0) {
            TChunkList chunks;
            for (int i = 0; i < blocks; ++i)
                chunks.push_back(TWebChunk::ofKind(TBlockKind::Para));
            // With a run of 0 this is an empty text, so the 3000-block row tests the number of
            // blocks alone.
            chunks[0]->Para->Text = QString(run, QLatin1Char('x'));
            args << TestEnv::home() + "/start.tkv";
            QVERIFY(TestEnv::writeFile(args[0], EncodeDocument("[None]", "T", chunks)));
        }
        // Each row has a home of its own. In a shared one the "Path" left by the previous row
        // would end the wait below before this program had started up.
        const QString home = TestEnv::home() + "/sigterm-" + QTest::currentDataTag();
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        // Both folders are set as well as HOME, because values inherited from the environment
        // would take precedence over it.
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("XDG_DATA_HOME", home + "/.local/share");
        // Runs the program without a display, so no window appears on the tester's screen.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(TV_PROGRAM, args);
        QVERIFY(program.waitForStarted());
        const QString conf = home + "/.config/Quorvin/Tarvik Velmora.conf";
        // The main window's creation writes "Path".
        QTRY_VERIFY_WITH_TIMEOUT(QSettings(conf, QSettings::IniFormat).contains("General/Path"),
                                 20000);
        // Sent as soon as the setting is seen, without waiting for the document, so a large one
        // may still be opening.
        program.terminate();  // SIGTERM
        QVERIFY(program.waitForFinished(10000));
        // A program killed by the signal itself would be reported as CrashExit, so this shows that
        // it handles SIGTERM and leaves in the normal way.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The settings written at start must have survived the sudden end.
        QCOMPARE(QSettings(conf, QSettings::IniFormat).value("General/PlaySounds").toString(),
                 QString("Yes"));
    }
};

// As the Q_OBJECT class is defined in this .cpp, the include below has to bring in its moc output.
TV_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
