// The hand-over to the larger editor: the window test, the editor's folder, and the whole
// hand-over against a stand-in editor on this suite's private session bus.

#include <QtTest>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <stdexcept>

#include "TestEnv.h"
#include "mainwin/Main.h"
#include "mainwin/PreviewScreen.h"
#include "mainwin/RotatingWeb.h"
#include "mainwin/SendScreen.h"
#include "ui_Main.h"
#include "engine/HandOver.h"
#include "engine/TextCodec.h"
#include "engine/Velmora.h"
#include "engine/VelmoraHtml.h"
#include "engine/VelmoraStyles.h"
#include "engine/uUtils.h"
#include "platform/ProEditor.h"

namespace {

// The stand-in editor: owns the editor's bus name and answers GetAppPath with Folder.
class TestEditor {
public:
    // Stopping here frees the bus name even when a failed check leaves the test early.
    ~TestEditor() { stop(); }
    bool start(const QString &Folder)
    {
        m_process.start(QStringLiteral(TV_TEST_EDITOR), {Folder});
        if (!m_process.waitForStarted(5000))
            return false;
        // A started process has not necessarily claimed its bus name yet, so success is reported
        // only once ProEditor sees it. The two waits allow five seconds each.
        return waitFor(true);
    }
    void stop()
    {
        // Makes a second call harmless: windowEditorGone stops the editor itself and the
        // destructor then calls this again.
        if (m_process.state() == QProcess::NotRunning)
            return;
        // The process is asked to end first and killed only if it is still there after five
        // seconds.
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
        // Waits until the name has left the bus, so that what runs next does not still find this
        // editor.
        waitFor(false);
    }

private:
    static bool waitFor(bool Running)
    {
        // qWaitFor keeps handling events while it polls, and returns as soon as the state matches
        // or the time is up.
        return QTest::qWaitFor([Running] { return ProEditor::IsRunning() == Running; }, 5000);
    }
    QProcess m_process;
};

// Stands in for the desktop's opener of files: no browser starts.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QStringList pages;  // the opened file's text at each opening
    // Qt calls the handler by its name, so "open" has to remain a slot taking a QUrl, and the name
    // here must follow if it is renamed.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The handler is registered for the whole process and must be removed before this object is
    // gone.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
public slots:
    // The file is read at the moment of opening, so later changes to it do not alter what the test
    // compares.
    void open(const QUrl &Url) { pages << DecodeAnsi(TestEnv::readFile(Url.toLocalFile())); }
};

using TestEnv::image;
using TestEnv::para;

}  // namespace

// The tests work on the program's globals HtmlDir and ChunkList. init() points them at a fresh
// temporary folder and an empty page, and cleanup() undoes this, so rows do not depend on each
// other.
class TestHandOver : public QObject {
    Q_OBJECT

    QString savedHtmlDir;
    // Owned by this class: made in init(), deleted in cleanup(), and valid only between the two.
    QTemporaryDir *app = nullptr;

    // A page with one picture; the program's HTML folder holds it, the logo button and a
    // background.
    void makePage()
    {
        const QString html = app->path() + "/HTMLFiles";
        // The contents are short words, not real pictures. They differ from each other, so a copy
        // can be recognised by its bytes.
        QVERIFY(TestEnv::writeFile(html + "/graphics/sun.jpg", "SUN"));
        QVERIFY(TestEnv::writeFile(html + "/graphics/button.gif", "LOGO"));
        QVERIFY(TestEnv::writeFile(html + "/backgrnd/sea.jpg", "SEA"));
        ChunkList.push_back(para(QStringLiteral("Hello")));
        // The page refers to its picture with a backslash, while the file above is written with a
        // slash; the copying has to bring the two together.
        ChunkList.push_back(image(QStringLiteral("graphics\\sun.jpg")));
    }

    static TStyleChunk seaStyle()
    {
        TStyleChunk style = NewStyle(QStringLiteral("Sea"));
        // Names the file that makePage() writes, so a hand-over with this Style has a background
        // to copy.
        style.Background = QStringLiteral("backgrnd\\sea.jpg");
        return style;
    }

    // ----- The main window with the editor on the bus -----

    // The page is saved under Name, so that the fourth step asks nothing about saving.
    void saveDocument(TfrmMain *w, const QString &Name)
    {
        // The path is put into native form because it is compared with DocumentFileName as plain
        // text below.
        const QString file = NativePath(JoinPath(JoinPath(AppDir, "save"), Name));
        QDir().mkpath(QFileInfo(file).path());
        TestEnv::FileAnswers files({{file, {}}});
        TestEnv::MessageAnswers answers({QMessageBox::Ok, QMessageBox::Ok});
        TestEnv::answerSaveInfo();
        const bool saved = w->FileSaveAs();
        // The hooks are restored before the checks, because a failed QVERIFY returns at once and
        // would skip this step.
        TestEnv::restoreDialogHooks();
        QVERIFY(saved);
        QCOMPARE(w->DocumentFileName, file);
    }

    static void clickSendStep(TfrmMain *w)
    {
        // The steps are areas within one label, so the click is aimed by position. If the
        // toolbar's layout changes, this point must move with it.
        QTest::mouseClick(w->ui.picToolbar, Qt::LeftButton, {}, QPoint(420, 40));
    }

    static bool showsPicture(QLabel *Label, const char *Picture)
    {
        // QPixmap has no comparison of its own; as images the two are compared by their pixels.
        return Label->pixmap().toImage() == ResourcePixmap(Picture).toImage();
    }

    static void verifyScreen(TfrmMain *w, TScreen Screen)
    {
        // Both records of the current screen must agree, and navigation must have finished: the
        // busy flag is down and painting is switched on again.
        QCOMPARE(w->CurrentState, Screen);
        QCOMPARE(w->TavSlot, Screen);
        QVERIFY(!NavBusy);
        QVERIFY(w->updatesEnabled());
        QCOMPARE(w->ui.pnlChoose->isVisible(), Screen == TScreen::Choose);
        // Relies on the order of TScreen: the Send panel is expected on Send and on any value
        // after it.
        QCOMPARE(w->ui.pnlSend->isVisible(), Screen >= TScreen::Send);
    }

    static void closeWindow(TfrmMain *w)
    {
        Modified = false;
        delete w;
        // ChunkList is global and outlives the window, so it is emptied separately.
        ChunkList.clear();
    }

private slots:
    void init()
    {
        savedHtmlDir = HtmlDir;
        app = new QTemporaryDir;
        // The folder has the same name as the one makePage() fills, so references on the page
        // resolve inside the temporary folder.
        HtmlDir = JoinPath(app->path(), QStringLiteral("HTMLFiles"));
        ChunkList.clear();
    }

    void cleanup()
    {
        ChunkList.clear();
        // QtTest runs cleanup() after a failed test as well, so the program's own folder comes
        // back either way.
        HtmlDir = savedHtmlDir;
        delete app;
        app = nullptr;
    }

    void editorWindow_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("editor");
        QTest::newRow("professional") << "TfrmMain"
                                      << "Tarvik Professional - page.html" << true;
        QTest::newRow("version 4") << "TfrmMain"
                                   << "Tarvik4" << true;
        // The class name may stand anywhere in the window's class, whereas the title must begin
        // with the editor's name; the row "title not at the start" shows the other side.
        QTest::newRow("class inside a longer name") << "XTfrmMainWnd"
                                                    << "Tarvik4 x" << true;
        // Trimming matters for the title: with "\r\n " still in front, it would not begin with
        // "Tarvik4".
        QTest::newRow("blanks and controls trimmed") << "  TfrmMain\t"
                                                     << "\r\n Tarvik4\x01" << true;
        QTest::newRow("lower-case title") << "TfrmMain"
                                          << "tarvik4" << false;
        QTest::newRow("lower-case class") << "tfrmmain"
                                          << "Tarvik4" << false;
        // The title alone would match here, so this row shows that both conditions are needed.
        QTest::newRow("other class") << "TfrmOther"
                                     << "Tarvik Professional" << false;
        QTest::newRow("title not at the start") << "TfrmMain"
                                                << "About Tarvik4" << false;
        QTest::newRow("short title") << "TfrmMain"
                                     << "Tarvik" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        // Only the first 254 characters of each are read.
        QTest::newRow("class beyond 254") << QString(254, 'x') + "TfrmMain"
                                          << "Tarvik4" << false;
    }

    void editorWindow()
    {
        QFETCH(QString, className);
        QFETCH(QString, title);
        QFETCH(bool, editor);
        // In the last row 254 letters x fill the part that is read. The T of "TfrmMain" is at
        // index 254, just past it, so the class is not found.
        QCOMPARE(ProEditor::IsEditorWindow(className, title), editor);
    }

    void editorFolder_data()
    {
        // Placeholders are used because the temporary folder is made only when the row runs, and
        // its path is not known here.
        QTest::addColumn<QString>("answer");  // "<dir>" the temporary folder, "<file>" a file
        QTest::addColumn<bool>("fails");      // the editor cannot be asked
        QTest::addColumn<bool>("ok");
        QTest::newRow("existing folder") << "<dir>" << false << true;
        QTest::newRow("with trailing slash") << "<dir>/" << false << true;
        QTest::newRow("relative") << "editor" << false << false;
        QTest::newRow("missing") << "<dir>/missing" << false << false;
        QTest::newRow("a file") << "<file>" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("blank") << "   " << false << false;
        // Differs from the row "empty": there the editor answers with nothing, here asking it
        // fails.
        QTest::newRow("editor gone") << "" << true << false;
    }

    void editorFolder()
    {
        QFETCH(QString, answer);
        QFETCH(bool, fails);
        QFETCH(bool, ok);
        QTemporaryDir dir;
        QVERIFY(TestEnv::writeFile(dir.path() + "/file", "x"));
        // With a folder /tmp/ab, "<dir>/missing" becomes "/tmp/ab/missing". Answers without a
        // placeholder stay as they are.
        answer.replace("<dir>", dir.path()).replace("<file>", dir.path() + "/file");
        // EditorFolder takes the question as a function, so no bus is needed here. The stated
        // return type lets the failure and the text leave through the same result type.
        const auto folder = EditorFolder([&]() -> TValueResult<QString> {
            if (fails)
                return TResult::Failure("no editor");
            return answer;
        });
        QCOMPARE(folder.Ok(), ok);
        if (ok)
            QCOMPARE(folder.Value(), dir.path());
        else
            QVERIFY(!folder.Problem().isEmpty());
    }

    // The whole hand-over against the stand-in editor on the bus.
    void handOver_data()
    {
        // In the two rows for a new file the overwrite column has no effect, since no question is
        // expected.
        QTest::addColumn<bool>("withStyle");
        QTest::addColumn<bool>("logo");
        QTest::addColumn<bool>("existing");   // the page file is there already
        QTest::addColumn<bool>("overwrite");  // the answer to the question
        QTest::newRow("no style, new file") << false << false << false << false;
        QTest::newRow("style and logo, new file") << true << true << false << false;
        QTest::newRow("existing, overwrite") << true << false << true << true;
        QTest::newRow("existing, keep") << true << true << true << false;
    }

    void handOver()
    {
        QFETCH(bool, withStyle);
        QFETCH(bool, logo);
        QFETCH(bool, existing);
        QFETCH(bool, overwrite);
        makePage();
        QTemporaryDir editorDir;
        const QString e = editorDir.path();
        // The target keeps the document's base name and changes folder and extension: "/save/My
        // Page.tkv" leads to "HTMLFiles/My Page.html".
        const QString target = e + "/HTMLFiles/My Page.html";
        if (existing)
            QVERIFY(TestEnv::writeFile(target, "OLD"));
        TestEditor editor;
        // The request below sets no AppPath, unlike the one in failuresListed(), so the folder has
        // to come from the editor on the bus.
        QVERIFY(editor.start(e));

        const TStyleChunk style = seaStyle();
        QStringList asked;
        THandOverRequest request;
        request.DocumentFileName = app->path() + "/save/My Page.tkv";
        // The request holds a pointer, so the Style must outlive it; null means that no Style is
        // chosen.
        request.Style = withStyle ? &style : nullptr;
        request.Logo = logo;
        // Noting each question lets the test show that it came exactly once for an existing file
        // and not at all for a new one.
        request.ConfirmOverwrite = [&](const QString &file) {
            asked << HandOverOverwriteQuestion(file);
            return overwrite;
        };
        const THandOverOutcome out = HandOverPage(request);

        QCOMPARE(out.TargetFile, target);
        QCOMPARE(asked,
                 existing ? QStringList{"The HTML file " + target
                                        + " already exists. Do you wish to overwrite it?"}
                          : QStringList());
        // After a No the old file keeps its content and no picture is copied, so the question must
        // come before the copying. The outcome still names the target.
        if (existing && !overwrite) {
            QCOMPARE(out.State, THandOverOutcome::Declined);
            QCOMPARE(TestEnv::readFile(target), QByteArray("OLD"));
            QVERIFY(!QFile::exists(e + "/HTMLFiles/graphics/sun.jpg"));
            QVERIFY(out.Message.isEmpty());
            return;
        }
        QCOMPARE(out.State, THandOverOutcome::Done);
        QVERIFY2(out.Failures.isEmpty(), qPrintable(out.Failures.join('\n')));

        // The page as generated for export: the Style's own body tag.
        const QByteArray page = TestEnv::readFile(target);
        // The same folder: the logo's copy lands on itself.
        const auto again = ExportPageHTML(false, request.Style, logo,
                                          [e]() -> TValueResult<QString> { return e; });
        QVERIFY(again);
        // The page is generated a second time and compared as encoded bytes, so a wrong encoding
        // or line end in the written file would show up.
        QCOMPARE(page, EncodeAnsi(again.Value().Page));
        QVERIFY(page.contains(withStyle ? "<BODY BACKGROUND=" : "<BODY>\r\n"));

        // The folders the page's references use, and the copies in them.
        QVERIFY(QFileInfo(e + "/HTMLFiles/graphics").isDir());
        QVERIFY(QFileInfo(e + "/HTMLFiles/backgrnd").isDir());
        QCOMPARE(TestEnv::readFile(e + "/HTMLFiles/graphics/sun.jpg"), QByteArray("SUN"));
        // The two folders exist in either case; the logo is copied only when asked for, and the
        // background only with a Style.
        QCOMPARE(QFile::exists(e + "/HTMLFiles/graphics/button.gif"), logo);
        QCOMPARE(QFile::exists(e + "/HTMLFiles/backgrnd/sea.jpg"), withStyle);

        QString message = "The HTML file " + target
            + " has been created and can now be opened within Tarvik "
              "Professional.\r\nAny related images have been copied to the "
            + e + "/HTMLFiles/graphics directory.";
        // The sentence on the background is added only with a Style, and keeps the reference's
        // backslash as the Style holds it.
        if (withStyle)
            message += "\r\nThe backround image backgrnd\\sea.jpg has been copied to the " + e
                + "/HTMLFiles/backgrnd directory.";
        QCOMPARE(out.Message, message);
    }

    void editorGoneOrUnusable_data()
    {
        QTest::addColumn<QString>("answer");  // "" : the editor is not on the bus
        QTest::newRow("editor gone") << "";
        QTest::newRow("relative folder") << "editor-folder";
        QTest::newRow("missing folder") << "/nonexistent/editor";
    }

    void editorGoneOrUnusable()
    {
        QFETCH(QString, answer);
        makePage();
        TestEditor editor;
        if (!answer.isEmpty())
            QVERIFY(editor.start(answer));
        // Checks the starting point of the row: an editor left over from an earlier test would
        // make "editor gone" meaningless.
        QVERIFY(ProEditor::IsRunning() == !answer.isEmpty());
        THandOverRequest request;
        request.DocumentFileName = app->path() + "/save/My Page.tkv";
        request.ConfirmOverwrite = [](const QString &) {
            // QFAIL contains a bare return, which does not compile in a function returning bool,
            // so qFail is called directly.
            QTest::qFail("no question expected", __FILE__, __LINE__);
            return true;
        };
        const THandOverOutcome out = HandOverPage(request);
        QCOMPARE(out.State, THandOverOutcome::EditorFailed);
        QVERIFY(!out.Detail.isEmpty());
        // Without a usable folder there is no target to name, and the problem is reported in
        // Detail.
        QVERIFY(out.TargetFile.isEmpty());
        // Nothing was made relative to the current folder.
        QVERIFY(
            !QFileInfo::exists(QDir::current().filePath(answer.isEmpty() ? "HTMLFiles" : answer)));
    }

    // Every failed folder, copy and write is listed; a page that cannot be written is not
    // reported as handed over.
    void failuresListed()
    {
        makePage();
        QTemporaryDir editorDir;
        const QString e = editorDir.path();
        // A file stands where the picture folder should be.
        QVERIFY(TestEnv::writeFile(e + "/HTMLFiles/graphics", "not a folder"));
        THandOverRequest request;
        request.DocumentFileName = app->path() + "/save/Pics.tkv";
        request.Logo = true;
        // The folder is given directly, so this test needs no editor process.
        request.AppPath = [&] { return e; };
        THandOverOutcome out = HandOverPage(request);
        // The state follows the page itself: it was written, so the result is Done, with the
        // failed folder and both copies only listed as failures.
        QCOMPARE(out.State, THandOverOutcome::Done);
        QVERIFY(QFile::exists(e + "/HTMLFiles/Pics.html"));
        const QString all = out.Failures.join('\n');
        QVERIFY2(all.contains(e + "/HTMLFiles/graphics"), qPrintable(all));
        QVERIFY2(all.contains("sun.jpg"), qPrintable(all));
        QVERIFY2(all.contains("button.gif"), qPrintable(all));

        // A folder stands where the page file should go: asked, then not written.
        QVERIFY(QDir().mkpath(e + "/HTMLFiles/Blocked.html"));
        request.DocumentFileName = app->path() + "/save/Blocked.tkv";
        int questions = 0;
        // Counts the call and answers Yes in one step, since the counter is above zero after the
        // increment.
        request.ConfirmOverwrite = [&](const QString &) { return ++questions > 0; };
        out = HandOverPage(request);
        QCOMPARE(questions, 1);
        QCOMPARE(out.State, THandOverOutcome::PageNotWritten);
        QVERIFY(!out.Failures.isEmpty());
        // The file in place of the graphics folder is still there in this second run, yet the
        // page's own failure must head the list.
        QVERIFY(out.Failures.first().contains(e + "/HTMLFiles/Blocked.html"));
        QVERIFY(out.Message.isEmpty());
    }

    void untitledPageNotHandedOver()
    {
        QTemporaryDir editorDir;
        // DocumentFileName stays empty. A name built from it would be just ".html", which the last
        // check rules out.
        THandOverRequest request;
        request.AppPath = [&] { return editorDir.path(); };
        const THandOverOutcome out = HandOverPage(request);
        QCOMPARE(out.State, THandOverOutcome::PageNotWritten);
        QVERIFY(!QFileInfo::exists(editorDir.path() + "/HTMLFiles/.html"));
    }

    void prepareFolders()
    {
        QTemporaryDir editorDir;
        QVERIFY(PrepareEditorFolders(editorDir.path()).Ok());
        QVERIFY(QFileInfo(editorDir.path() + "/HTMLFiles/graphics").isDir());
        QVERIFY(QFileInfo(editorDir.path() + "/HTMLFiles/backgrnd").isDir());
        // A file takes the place of HTMLFiles itself, so neither folder can be made below it, and
        // the problem must name the one concerned.
        QVERIFY(TestEnv::writeFile(editorDir.path() + "/blocked/HTMLFiles", "file"));
        const TResult blocked = PrepareEditorFolders(editorDir.path() + "/blocked");
        QVERIFY(!blocked.Ok());
        QVERIFY(blocked.Problem().contains("backgrnd"));
    }
    // With the editor on the bus at start, the fourth step hands the page over and the
    // Choose screen returns; a second time the existing file is kept on No.
    void windowHandsOver()
    {
        QTemporaryDir editorDir;
        const QString e = editorDir.path();
        TestEditor editor;
        // Must come before the window is made, which looks for the editor at its start.
        QVERIFY(editor.start(e));
        TfrmMain *w = TestEnv::shownMainWindow();
        QVERIFY(w);
        QVERIFY(w->ProEditorRunning);
        // The editor's folders are made at start; the toolbar is the editor's own.
        QVERIFY(QFileInfo(e + "/HTMLFiles/graphics").isDir());
        QVERIFY(QFileInfo(e + "/HTMLFiles/backgrnd").isDir());
        QVERIFY(showsPicture(w->ui.picToolbar, "TK4Toolbar"));

        ChunkList.push_back(para(QStringLiteral("Handed over")));
        QVERIFY(!StyleList.empty());
        // The list is one row ahead of StyleList: row 1 is StyleList[0], as the checks on the
        // message and the body tag confirm.
        w->Preview->uiStyles.lstStyles->setCurrentRow(1);
        saveDocument(w, "My Page.tkv");
        const QString target = e + "/HTMLFiles/My Page.html";
        {
            // The block limits these answers to one click. One message is expected, the report of
            // success, because the target does not exist yet.
            TestEnv::MessageAnswers answers({QMessageBox::Ok});
            clickSendStep(w);
            QCOMPARE(answers.texts().size(), 1);
            QVERIFY(answers.texts()[0].startsWith("The HTML file " + target + " has been created"));
            QVERIFY(answers.texts()[0].contains("The backround image " + StyleList[0].Background));
        }
        verifyScreen(w, TScreen::Choose);
        const QByteArray page = TestEnv::readFile(target);
        QVERIFY(page.contains("Handed over"));
        QVERIFY(page.contains(EncodeAnsi(w->Preview->BuildBodyWithStyle(StyleList[0]))));

        // Replacing the page with a known word makes an unwanted second write visible.
        QVERIFY(TestEnv::writeFile(target, "KEEP"));
        {
            TestEnv::MessageAnswers answers({QMessageBox::No});
            clickSendStep(w);
            // The question is the only message: after a No, no report of success may follow.
            QCOMPARE(answers.texts(), QStringList{HandOverOverwriteQuestion(target)});
        }
        verifyScreen(w, TScreen::Choose);
        QCOMPARE(TestEnv::readFile(target), QByteArray("KEEP"));
        closeWindow(w);
    }

    // The editor went away after the start: string 5084 once, then the Send screen, and
    // from then on the fourth step is the Send screen without a word.
    void windowEditorGone()
    {
        TestEditor editor;
        QTemporaryDir editorDir;
        QVERIFY(editor.start(editorDir.path()));
        TfrmMain *w = TestEnv::shownMainWindow();
        QVERIFY(w);
        QVERIFY(w->ProEditorRunning);
        // The window has already noted the editor as running. stop() waits for the name to leave
        // the bus, so the click meets an editor that has gone.
        editor.stop();
        ChunkList.push_back(para(QStringLiteral("Nobody there")));
        saveDocument(w, "Gone.tkv");
        {
            TestEnv::MessageAnswers answers({QMessageBox::Ok});
            clickSendStep(w);
            QCOMPARE(answers.texts(), QStringList{LoadStr(5084)});
        }
        QVERIFY(w->isVisible());
        // The failed attempt must clear the flag and bring back the program's own toolbar
        // pictures, since later clicks depend on that state.
        QVERIFY(!w->ProEditorRunning);
        QVERIFY(showsPicture(w->ui.picToolbar, "Toolbar"));
        QVERIFY(showsPicture(w->ui.picRedPill, "Toolbutt4"));
        verifyScreen(w, TScreen::Send);
        {
            TestEnv::MessageAnswers answers;
            // Goes back to Choose first; otherwise the window would already be on Send and the
            // click would prove nothing.
            w->ShowRedPill(TScreen::Choose);
            clickSendStep(w);
            QVERIFY(answers.texts().isEmpty());
        }
        verifyScreen(w, TScreen::Send);
        closeWindow(w);
    }

    // The web on the Send panel at start, on entering Send, and the links at the foot.
    void windowWebAndLinks()
    {
        TfrmMain *w = TestEnv::shownMainWindow();
        QVERIFY(w);
        QVERIFY(!w->ProEditorRunning);
        TRotatingWeb *web = w->Send->Web;
        QWidget *send = w->ui.pnlSend;
        QCOMPARE(web->lblMag->text(), LoadStr(5077) + " Quorvin");
        // The Send panel is not showing yet, so isVisible() would be false for its children.
        // isVisibleTo() tells whether they would show once the panel does.
        QVERIFY(web->imgQuorPage->isVisibleTo(send));
        for (QLabel *page :
             {web->imgPalvPage, web->imgOrletPage, web->imgVenmPage, web->imgYourPage})
            QVERIFY(!page->isVisibleTo(send));
        // The skin found the web's controls.
        QVERIFY(showsPicture(web->imgUploadLeft, "Web_LeftUp"));
        QCOMPARE(web->lblUpRotate2->text(), LoadStr(5003));

        saveDocument(w, "Web.tkv");
        // A value other than the expected -1 is set first, so the check shows that entering Send
        // resets it.
        web->PartnerIndex = 2;
        w->ShowRedPill(TScreen::Send);
        verifyScreen(w, TScreen::Send);
        QCOMPARE(web->PartnerIndex, -1);
        QVERIFY(web->imgWebBack->isVisible());
        QVERIFY(web->imgUploadRight->isVisible());

        // Must exist before the clicks, so that the opened files reach it and not a browser.
        UrlCatcher urls;
        QTest::mouseClick(w->ui.imgLogo, Qt::LeftButton, {}, QPoint(5, 5));
        // The button is shown because a hidden one cannot be clicked in the usual way. Auto-raise
        // is switched off so that finding it on afterwards is the work of the click.
        w->ui.sbGetPro->show();
        w->ui.sbGetPro->setAutoRaise(false);
        QTest::mouseClick(w->ui.sbGetPro, Qt::LeftButton);
        QVERIFY(w->ui.sbGetPro->autoRaise());
        QCOMPARE(urls.pages.size(), 2);
        // Each link opens a local page that redirects to the address, so the caught text is
        // compared with that page. The order follows the clicks: logo first, then button.
        QCOMPARE(urls.pages[0], RedirectPageText(MakerSiteAddress()));
        QCOMPARE(urls.pages[1], RedirectPageText(EditorPageAddress()));
        closeWindow(w);
    }
};

TV_TEST_MAIN(TestHandOver)
#include "tst_handover.moc"
