// The hand-over to the larger editor: the window test, the editor's folder, and the whole
// hand-over against a stand-in editor on this suite's private session bus.

#include <QtTest>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

#include "TestEnv.h"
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
    ~TestEditor() { stop(); }
    bool start(const QString &Folder)
    {
        m_process.start(QStringLiteral(TV_TEST_EDITOR), {Folder});
        if (!m_process.waitForStarted(5000))
            return false;
        return waitFor(true);
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
        waitFor(false);
    }

private:
    static bool waitFor(bool Running)
    {
        for (int i = 0; i < 100; ++i) {
            if (ProEditor::IsRunning() == Running)
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    QProcess m_process;
};

std::unique_ptr<TWebChunk> image(const QString &File)
{
    auto c = TWebChunk::ofKind(KindImage);
    c->Image->FileName = File;
    c->Image->LinkURL = QStringLiteral("http://");
    return c;
}

std::unique_ptr<TWebChunk> para(const QString &Text)
{
    auto c = TWebChunk::ofKind(KindPara);
    c->Para->Text = Text;
    return c;
}

}  // namespace

class TestHandOver : public QObject {
    Q_OBJECT

    QString savedHtmlDir;
    QTemporaryDir *app = nullptr;

    // A page with one picture; the program's HTML folder holds it, the logo button and a
    // background.
    void makePage()
    {
        const QString html = app->path() + "/HTMLFiles";
        QVERIFY(TestEnv::writeFile(html + "/graphics/sun.jpg", "SUN"));
        QVERIFY(TestEnv::writeFile(html + "/graphics/button.gif", "LOGO"));
        QVERIFY(TestEnv::writeFile(html + "/backgrnd/sea.jpg", "SEA"));
        ChunkList.push_back(para(QStringLiteral("Hello")));
        ChunkList.push_back(image(QStringLiteral("graphics\\sun.jpg")));
    }

    static TStyleChunk seaStyle()
    {
        TStyleChunk style = NewStyle(QStringLiteral("Sea"));
        style.Background = QStringLiteral("backgrnd\\sea.jpg");
        return style;
    }

private slots:
    void init()
    {
        savedHtmlDir = HtmlDir;
        app = new QTemporaryDir;
        HtmlDir = JoinPath(app->path(), QStringLiteral("HTMLFiles"));
        ChunkList.clear();
    }

    void cleanup()
    {
        ChunkList.clear();
        HtmlDir = savedHtmlDir;
        delete app;
        app = nullptr;
    }

    void editorWindow_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("editor");
        QTest::newRow("professional") << "TfrmMain" << "Tarvik Professional - page.html" << true;
        QTest::newRow("version 4") << "TfrmMain" << "Tarvik4" << true;
        QTest::newRow("class inside a longer name") << "XTfrmMainWnd" << "Tarvik4 x" << true;
        QTest::newRow("blanks and controls trimmed") << "  TfrmMain\t" << "\r\n Tarvik4\x01" << true;
        QTest::newRow("lower-case title") << "TfrmMain" << "tarvik4" << false;
        QTest::newRow("lower-case class") << "tfrmmain" << "Tarvik4" << false;
        QTest::newRow("other class") << "TfrmOther" << "Tarvik Professional" << false;
        QTest::newRow("title not at the start") << "TfrmMain" << "About Tarvik4" << false;
        QTest::newRow("short title") << "TfrmMain" << "Tarvik" << false;
        QTest::newRow("empty") << "" << "" << false;
        // Only the first 254 characters of each are read.
        QTest::newRow("class beyond 254") << QString(254, 'x') + "TfrmMain" << "Tarvik4" << false;
    }

    void editorWindow()
    {
        QFETCH(QString, className);
        QFETCH(QString, title);
        QFETCH(bool, editor);
        QCOMPARE(ProEditor::IsEditorWindow(className, title), editor);
    }

    void editorFolder_data()
    {
        QTest::addColumn<QString>("answer");  // "<dir>" the temporary folder, "<file>" a file
        QTest::addColumn<bool>("throws");
        QTest::addColumn<bool>("ok");
        QTest::newRow("existing folder") << "<dir>" << false << true;
        QTest::newRow("with trailing slash") << "<dir>/" << false << true;
        QTest::newRow("relative") << "editor" << false << false;
        QTest::newRow("missing") << "<dir>/missing" << false << false;
        QTest::newRow("a file") << "<file>" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("blank") << "   " << false << false;
        QTest::newRow("editor gone") << "" << true << false;
    }

    void editorFolder()
    {
        QFETCH(QString, answer);
        QFETCH(bool, throws);
        QFETCH(bool, ok);
        QTemporaryDir dir;
        QVERIFY(TestEnv::writeFile(dir.path() + "/file", "x"));
        answer.replace("<dir>", dir.path()).replace("<file>", dir.path() + "/file");
        const auto folder = EditorFolder([&]() -> QString {
            if (throws)
                throw std::runtime_error("no editor");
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
        const QString target = e + "/HTMLFiles/My Page.html";
        if (existing)
            QVERIFY(TestEnv::writeFile(target, "OLD"));
        TestEditor editor;
        QVERIFY(editor.start(e));

        const TStyleChunk style = seaStyle();
        QStringList asked;
        THandOverRequest request;
        request.DocumentFileName = app->path() + "/save/My Page.tkv";
        request.Style = withStyle ? &style : nullptr;
        request.Logo = logo;
        request.ConfirmOverwrite = [&](const QString &file) {
            asked << HandOverOverwriteQuestion(file);
            return overwrite;
        };
        const THandOverOutcome out = HandOverPage(request);

        QCOMPARE(out.TargetFile, target);
        QCOMPARE(asked, existing ? QStringList{"The HTML file " + target
                                               + " already exists. Do you wish to overwrite it?"}
                                 : QStringList());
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
        QCOMPARE(page, EncodeAnsi(BuildPageHTML(true, false, request.Style, logo)));
        QVERIFY(page.contains(withStyle ? "<BODY BACKGROUND=" : "<BODY>\r\n"));

        // The folders the page's references use, and the copies in them.
        QVERIFY(QFileInfo(e + "/HTMLFiles/graphics").isDir());
        QVERIFY(QFileInfo(e + "/HTMLFiles/backgrnd").isDir());
        QCOMPARE(TestEnv::readFile(e + "/HTMLFiles/graphics/sun.jpg"), QByteArray("SUN"));
        QCOMPARE(QFile::exists(e + "/HTMLFiles/graphics/button.gif"), logo);
        QCOMPARE(QFile::exists(e + "/HTMLFiles/backgrnd/sea.jpg"), withStyle);

        QString message = "The HTML file " + target
                          + " has been created and can now be opened within Tarvik "
                            "Professional.\r\nAny related images have been copied to the "
                          + e + "/HTMLFiles/graphics directory.";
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
        QVERIFY(ProEditor::IsRunning() == !answer.isEmpty());
        THandOverRequest request;
        request.DocumentFileName = app->path() + "/save/My Page.tkv";
        request.ConfirmOverwrite = [](const QString &) {
            QTest::qFail("no question expected", __FILE__, __LINE__);
            return true;
        };
        const THandOverOutcome out = HandOverPage(request);
        QCOMPARE(out.State, THandOverOutcome::EditorFailed);
        QVERIFY(!out.Detail.isEmpty());
        QVERIFY(out.TargetFile.isEmpty());
        // Nothing was made relative to the current folder.
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(answer.isEmpty() ? "HTMLFiles"
                                                                              : answer)));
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
        request.AppPath = [&] { return e; };
        THandOverOutcome out = HandOverPage(request);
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
        request.ConfirmOverwrite = [&](const QString &) { return ++questions > 0; };
        out = HandOverPage(request);
        QCOMPARE(questions, 1);
        QCOMPARE(out.State, THandOverOutcome::PageNotWritten);
        QVERIFY(!out.Failures.isEmpty());
        QVERIFY(out.Failures.first().contains(e + "/HTMLFiles/Blocked.html"));
        QVERIFY(out.Message.isEmpty());
    }

    void untitledPageNotHandedOver()
    {
        QTemporaryDir editorDir;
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
        QVERIFY(TestEnv::writeFile(editorDir.path() + "/blocked/HTMLFiles", "file"));
        const TResult blocked = PrepareEditorFolders(editorDir.path() + "/blocked");
        QVERIFY(!blocked.Ok());
        QVERIFY(blocked.Problem().contains("backgrnd"));
    }
};

TV_TEST_MAIN(TestHandOver)
#include "tst_handover.moc"
