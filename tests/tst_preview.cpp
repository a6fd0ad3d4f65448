// The preview: the HTML viewer rendering real pages off screen, and the Preview screen's
// rules (title box, logo box, hand edits, external preview) driven through the main window.

#include <QtTest>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <QCheckBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>

#include "engine/Guards.h"
#include "platform/HtmlViewer.h"
#include "mainwin/HtmlWarning.h"
#include "mainwin/Grab.h"
#include "mainwin/Main.h"
#include "mainwin/PreviewScreen.h"
#include "mainwin/SendScreen.h"
#include "ui_Main.h"
#include "tests/TestEnv.h"
#include "engine/Velmora.h"
#include "engine/VelmoraHtml.h"
#include "engine/VelmoraStyles.h"
#include "engine/uRegistry.h"
#include "engine/uUtils.h"

namespace {

// Tells whether a single pixel of Area is within Tol of C in red, green and blue alike; alpha is
// not compared. It stops at the first match, so it suits "is it there at all" checks, while
// ColourBox also says where.
bool HasColour(const QImage &Img, const QRect &Area, QColor C, int Tol = 40)
{
    // Area is cut to the picture first, so a caller may pass a rectangle that reaches past the
    // edge, as the text check below the image block does. With no overlap the result is a null
    // rectangle, whose bottom lies one above its top, so the loops do not run and the answer is
    // false.
    const QRect r = Area.intersected(Img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = Img.pixelColor(x, y);
            if (qAbs(p.red() - C.red()) <= Tol && qAbs(p.green() - C.green()) <= Tol
                && qAbs(p.blue() - C.blue()) <= Tol)
                return true;
        }
    return false;
}

// Bounding box of the pixels close to C.
QRect ColourBox(const QImage &Img, QColor C, int Tol = 40)
{
    // The box starts null, and uniting a null rectangle with a pixel gives that pixel. If no pixel
    // matches, it stays null: isValid() is false, left() is 0 and bottom() is -1, which callers
    // rely on to tell "not found". One stray pixel of the colour stretches the box.
    QRect box;
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x) {
            const QColor p = Img.pixelColor(x, y);
            if (qAbs(p.red() - C.red()) <= Tol && qAbs(p.green() - C.green()) <= Tol
                && qAbs(p.blue() - C.blue()) <= Tol)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// $00BBGGRR of a colour.
qint32 ColourValue(const QColor &C) { return C.red() | (C.green() << 8) | (C.blue() << 16); }

// Stands in for the desktop's opener of files.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    // Qt finds the handler by the slot's name, given here as text, so open must stay a slot of
    // that name taking a QUrl. While the object lives, file addresses land in the list instead of
    // starting a program.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The handler goes with the object; left in place, a later file address would be sent to an
    // object that is gone.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
public slots:
    void open(const QUrl &Url) { opened << Url; }
};

// Answers the hand-edit warning: Yes or No, optionally ticking "don't show again".
class WarningAnswers {
public:
    int asked = 0;
    bool yes = true;
    bool dontShowAgain = false;
    bool escape = false;  // answer No by Esc rather than the button
    // The hook holds this object's address and reads its fields at each warning, so a test may
    // change yes, dontShowAgain or escape after construction. The object must outlive every form
    // opened in the meantime.
    WarningAnswers(bool Yes = true) : yes(Yes)
    {
        Dialogs::setModalHook([this](QDialog *Form) {
            auto *warn = qobject_cast<TfrmHTMLWarn *>(Form);
            if (!warn) {
                // A form other than the hand-edit warning is refused rather than left open, where
                // it would wait for a user who is not there. It is not counted in asked.
                qWarning("unexpected form %s", Form->metaObject()->className());
                return int(QDialog::Rejected);
            }
            ++asked;
            // The tick is set before the answer, because the click or key below ends the form, and
            // what the form does with the tick it can only do by then.
            warn->ui.chkHTML->setChecked(dontShowAgain);
            if (escape)
                QTest::keyClick(warn, Qt::Key_Escape);
            else
                (yes ? warn->ui.butYes : warn->ui.butNo)->click();
            // The form's own result is passed on, not one made up from yes, so the wiring of its
            // buttons and of Esc is tested too.
            return warn->result();
        });
    }
    ~WarningAnswers() { TestEnv::restoreDialogHooks(); }
};

// Reads a file byte for character, without text mode, so CR LF pairs survive and the result can be
// compared with the memo. That comparison holds only for text whose characters are written as
// single Latin-1 bytes. A file that cannot be opened gives a marker text, which then shows up in
// the failed comparison.
QString ReadAnsi(const QString &NativeFile)
{
    QFile f(NativeFile);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    return QString::fromLatin1(f.readAll());
}

// Serves one page over HTTP on 127.0.0.1, declaring Charset in its Content-Type header; any
// other path is not found.
class CharsetServer : public QObject {
    Q_OBJECT
public:
    // The server listens as soon as it is made, on a port the system picks, so several can run
    // without a clash. A failure to listen is not reported here: ask listening() before using
    // url().
    CharsetServer(QByteArray Page, QByteArray Charset)
        : m_page(std::move(Page)), m_charset(std::move(Charset))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the loop
            // takes them until none is left.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                // A socket deletes itself once its connection has closed. The deletion waits for
                // the event loop, so answer() can still use the pointer after it has asked for the
                // disconnect.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/page.html").arg(m_server.serverPort()));
    }
    bool listening() const { return m_server.isListening(); }

private:
    void answer(QTcpSocket *s)
    {
        // A request may come in several pieces, each with its own readyRead. They are gathered per
        // socket until the blank line that ends the headers; before that, nothing is answered.
        QByteArray &request = m_requests[s];
        request += s->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The space after the path belongs to the match: only the exact path gets the page, and a
        // request such as one for an icon gets the 404 answer.
        const bool page = request.startsWith("GET /page.html ");
        const QByteArray body = page ? m_page : QByteArray("not found");
        // The charset stands in the header alone and the page's bytes go out unchanged, so the
        // browser has to decode them as the server claims. Content-Length counts those bytes, not
        // characters.
        s->write((page ? "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=" + m_charset
                       : QByteArray("HTTP/1.1 404 Not Found\r\nContent-Type: text/plain"))
                 + "\r\nContent-Length: " + QByteArray::number(body.size())
                 + "\r\nConnection: close\r\n\r\n" + body);
        // Closing this way first sends what is still waiting to be written, so the body is not cut
        // short. The gathered request is dropped afterwards, when the reference to it is no longer
        // needed.
        s->disconnectFromHost();
        m_requests.remove(s);
    }

    QTcpServer m_server;
    QByteArray m_page;
    QByteArray m_charset;
    QHash<QTcpSocket *, QByteArray> m_requests;
};

// The value of Script on a viewer's page, as text.
QString RunScript(THtmlViewer &Viewer, const QString &Script)
{
    // The page answers later, through the event loop, so the callback fills these two locals while
    // waitFor runs. A separate flag is needed because an empty text is a valid answer and could
    // not be told from none.
    QString result;
    bool done = false;
    Viewer.View()->page()->runJavaScript(Script, [&](const QVariant &v) {
        result = v.toString();
        done = true;
    });
    if (!TestEnv::waitFor([&] { return done; }, 10000))
        return QStringLiteral("<no answer>");
    return result;
}

// What a viewer's page shows: its text, the first picture's ALT text and the e-mail link.
QString VisibleText(THtmlViewer &Viewer)
{
    // The page must hold at least one picture and one mailto link; without either the script
    // throws and gives no usable text. getAttribute returns the address as the page has it,
    // whereas the href property would return it percent-encoded.
    return RunScript(
        Viewer,
        QStringLiteral("document.body.innerText + '|' + document.images[0].alt + '|' + "
                       "document.querySelector('a[href^=\"mailto:\"]').getAttribute('href')"));
}

}  // namespace

// The tests share one main window, the program's global state and the HTML folder, and Qt Test
// runs them in the order they are declared. init() puts back what they change in common, so a test
// that alters anything further, such as files in the HTML folder, has to undo it itself.
class TestPreview : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    // Made in initTestCase and deleted in cleanupTestCase; between the two, each test finds it in
    // the Build state with an unnamed document.
    TfrmMain *w = nullptr;

    // Colours of the test Style.
    const QColor bg{0xC0, 0xE0, 0xFF};
    const QColor text{0x00, 0x80, 0x00};
    const QColor link{0xFF, 0x00, 0xFF};
    // This and the next colour are checked only in the body tag; the rendering tests look for the
    // other ones, which lie far enough apart not to be confused within the tolerances used.
    const QColor alink{0xFF, 0x00, 0x00};
    const QColor vlink{0x80, 0x00, 0x80};
    const QColor stripe{0xFF, 0x80, 0x00};   // opaque rows of the background picture
    const QColor picture{0x00, 0x00, 0xFF};  // the image block's picture

    QString htmlDirNative() const { return NativePath(HtmlDir); }

    // Two rows of stripe colour at the top of a transparent 16 x 16 tile, so the Style's
    // background colour shows through the rest.
    void makePictures()
    {
        QDir(htmlDirNative()).mkpath("graphics");
        QDir(htmlDirNative()).mkpath("backgrnd");
        QImage tile(16, 16, QImage::Format_ARGB32);
        // Only the two top rows are painted, so 2 of 16 rows, or 12.5 percent, of any whole number
        // of tiles show the stripe and 87.5 percent the Style's colour. The share checks on the
        // rendered page rest on this.
        tile.fill(Qt::transparent);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 16; ++x)
                tile.setPixelColor(x, y, stripe);
        QVERIFY(tile.save(htmlDirNative() + "/backgrnd/stripe.png"));
        QImage pic(60, 40, QImage::Format_RGB32);
        pic.fill(picture);
        QVERIFY(pic.save(htmlDirNative() + "/graphics/blue.png"));
    }

    // A page of every kind of block, in page order: heading, paragraph, link, image,
    // e-mail, line.
    void buildPage()
    {
        // Other tests reach into the list by position: 1 is the paragraph, 3 the image and 4 the
        // e-mail block. Keep that order, or change those tests with it.
        ChunkList.clear();
        ChunkList.push_back(TestEnv::heading("1 (Largest)", "WWWWWW", TAlign::Center));
        ChunkList.push_back(TestEnv::para("MMMMMMMM MMMMMMMM", TAlign::Left, 1));
        ChunkList.push_back(
            TestEnv::link("", "http://example.invalid/", "LINKLINKLINK", "", TAlign::Right));
        ChunkList.push_back(TestEnv::image("graphics\\blue.png", "40", "60"));
        ChunkList.push_back(
            TestEnv::email("", "someone@example.invalid", "MAILMAILMAIL", "", TAlign::Center, 1));
        ChunkList.push_back(TestEnv::line("50", "6 (Thickest)"));
        PageTitle = "Colours";
    }

    void selectTestStyle()
    {
        StyleList.clear();
        TStyleChunk s;
        s.Name = "Test Style";
        // The name is given with a backslash and a capital S, while the file on disk is
        // stripe.png. The page is expected to name it as backgrnd/stripe.png, so the test covers
        // the change of slash and of case as well.
        s.Background = "backgrnd\\Stripe.png";
        s.BgColor = ColourValue(bg);
        s.TextColor = ColourValue(text);
        s.LinkColor = ColourValue(link);
        s.ALinkColor = ColourValue(alink);
        s.VLinkColor = ColourValue(vlink);
        StyleList.push_back(s);
        // The list box has to be filled from StyleList before the Style can be selected by name.
        w->Preview->ShowStyles();
        w->SelectStyleByName("Test Style");
        // Row 0 stands for no Style, which gives a plain BODY tag, so the only Style in the list
        // is row 1.
        QCOMPARE(w->Preview->uiStyles.lstStyles->currentRow(), 1);
    }

    // Goes to the Preview screen through the toolbar and waits for the viewer.
    void enterPreview()
    {
        // The count is taken before the switch: a load that finished during ShowRedPill would
        // otherwise go unnoticed and the wait would run out. A failed check here returns only from
        // this helper, so a caller that must not go on has to ask currentTestFailed().
        const int loads = w->Preview->ctlHTML->LoadsFinished();
        w->ShowRedPill(TScreen::Preview);
        QCOMPARE(w->CurrentState, TScreen::Preview);
        // A wait of its own: a failing QTRY waits on past its timeout.
        QVERIFY(
            TestEnv::waitFor([&] { return w->Preview->ctlHTML->LoadsFinished() > loads; }, 20000));
    }

    void leaveToBuild()
    {
        // With the flag still set, leaving Preview would ask whether the hand edits may be lost,
        // and no answer is prepared here.
        HtmlEditedByHand = false;
        w->ShowRedPill(TScreen::Build);
        QCOMPARE(w->CurrentState, TScreen::Build);
    }

    QPlainTextEdit *memo() const { return w->Preview->ui.memHTML; }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        w = TestEnv::shownMainWindow();
        QVERIFY(w);
        makePictures();
    }
    void cleanupTestCase()
    {
        Modified = false;
        HtmlEditedByHand = false;
        delete w;
    }
    void init()
    {
        // Several tests switch the warning off or delete its setting, so it is turned on again
        // before each test.
        QVERIFY(WriteSetting("General", "ShowHTMLWarning", "Yes"));
        // An empty name makes the external preview use the preview file; a test that wants the
        // page file sets a name of its own before it enters Preview.
        w->DocumentFileName.clear();
        w->Send->ui.chkLogo->setChecked(false);
        buildPage();
        Modified = false;
        // A test that ended on the Preview screen, or failed there, is taken back to Build, so
        // that the next enterPreview() is a real change of screen and builds a fresh page.
        if (w->CurrentState != TScreen::Build)
            leaveToBuild();
    }

    // --- The viewer ----------------------------------------------------------------------
    // A page too large to hand to the engine inline is shown as well, and leaves no file.
    void viewerRendersLinesWithRelativePicture_data()
    {
        QTest::addColumn<int>("padding");  // bytes of comment in the page
        QTest::newRow("small page") << 0;
        // 3 * 1024 * 1024 is 3145728 bytes, beyond the 2 MB that the web engine accepts as content
        // set directly, so this row needs another way of loading.
        QTest::newRow("page of 3 MB") << 3 * 1024 * 1024;
    }
    void viewerRendersLinesWithRelativePicture()
    {
        QFETCH(int, padding);
        QDir(tmp.path()).mkpath("graphics");
        QImage pic(40, 30, QImage::Format_RGB32);
        pic.fill(QColor(0, 200, 0));
        QVERIFY(pic.save(tmp.path() + "/graphics/green.png"));

        // The image is kept outside the block so that the viewer is already destroyed when the
        // folder is searched for leftovers.
        QImage img;
        {
            THtmlViewer viewer;
            viewer.resize(300, 200);
            // The padding sits in an HTML comment, so both rows must render the same and share the
            // checks below. The picture's address is relative and resolves only if the folder
            // given as the last argument is used.
            viewer.LoadStrings({"<HTML><BODY BGCOLOR=\"#FFFF00\">",
                                "<IMG SRC=\"graphics/green.png\">",
                                "<!--" + QString(padding, 'x') + "-->", "</BODY></HTML>"},
                               tmp.path());
            QTRY_VERIFY_WITH_TIMEOUT(viewer.LoadsFinished() == 1, 20000);
            img = viewer.RenderToImage(QSize(300, 200));
        }
        // Only files are listed, hidden ones included; the graphics folder does not count. An
        // empty list means that nothing was left beside the pictures.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(img.size(), QSize(300, 200));
        // This area lies right of and below the 40 x 30 picture in the corner, so it should be
        // almost wholly the page's yellow.
        QVERIFY(TestEnv::colourShare(img, QRect(200, 100, 80, 80), QColor(255, 255, 0)) > 0.95);
        // The picture is 40 x 30 pixels and is shown at its own size; two pixels either way are
        // allowed for smoothed edges.
        const QRect green = ColourBox(img, QColor(0, 200, 0), 20);
        QVERIFY2(green.width() >= 38 && green.width() <= 42,
                 qPrintable(QString::number(green.width())));
        QVERIFY(green.height() >= 28 && green.height() <= 32);
    }

    // Settings made before the web view is there are those of the view when it comes.
    void viewerSettingsBeforeTheView()
    {
        THtmlViewer viewer;
        viewer.SetDefaultFont("Courier New");
        viewer.SetDefaultBackground(QColor(0x12, 0x34, 0x56));
        viewer.SetScrollBars(false);
        // None of the setters may create the view. The call to View() on the next line does, and
        // the checks after it show that the stored settings were handed over.
        QVERIFY(!viewer.HasView());
        QWebEnginePage *page = viewer.View()->page();
        QVERIFY(viewer.HasView());
        QCOMPARE(page->settings()->fontFamily(QWebEngineSettings::StandardFont),
                 viewer.DefaultFontFamily());
        QCOMPARE(page->backgroundColor(), QColor(0x12, 0x34, 0x56));
        QVERIFY(!page->settings()->testAttribute(QWebEngineSettings::ShowScrollBars));
        // A viewer shown before any load makes its view then, shown with it.
        THtmlViewer later;
        later.resize(300, 100);
        later.show();
        QVERIFY(later.HasView());
        QVERIFY(later.View()->isVisible());
        later.LoadStrings({"<HTML><BODY>x</BODY></HTML>"}, tmp.path());
        QTRY_VERIFY_WITH_TIMEOUT(later.LoadsFinished() == 1, 20000);
    }

    void viewerDefaultFontAndLinks()
    {
        THtmlViewer viewer;
        viewer.SetDefaultFont("Arial");
        // Arial itself or its metric equivalent.
        QVERIFY(viewer.DefaultFontFamily() == "Arial"
                || viewer.DefaultFontFamily() == "Liberation Sans");
        QCOMPARE(viewer.View()->page()->settings()->fontFamily(QWebEngineSettings::StandardFont),
                 viewer.DefaultFontFamily());
        viewer.resize(300, 100);
        viewer.show();
        viewer.LoadStrings({"<HTML><BODY><A ID=\"a\" HREF=\"other.html\">go</A></BODY></HTML>"},
                           tmp.path());
        QTRY_VERIFY_WITH_TIMEOUT(viewer.LoadsFinished() == 1, 20000);
        // The address is remembered because a followed link would change it, even if the load of
        // other.html then failed.
        const QUrl before = viewer.View()->page()->url();
        // A click on the link (through the page, as a user's click arrives) goes nowhere.
        viewer.View()->page()->runJavaScript("document.getElementById('a').click();");
        QTest::qWait(0);
        bool done = false;
        // Scripts of a page run in order, so once this empty one has answered, the click before it
        // has been handled. Only then do an unchanged load count and address mean that the link
        // was not followed.
        viewer.View()->page()->runJavaScript("1", [&](const QVariant &) { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QCOMPARE(viewer.LoadsFinished(), 1);
        QCOMPARE(viewer.View()->page()->url(), before);
        QVERIFY(viewer.HasBorder());
        viewer.SetBorder(false);
        QVERIFY(!viewer.HasBorder());
    }

    // --- The page in the viewer ----------------------------------------------------------
    void pageWithStyleRendersItsColours()
    {
        selectTestStyle();
        enterPreview();

        // The memo holds the Style's body tag; the viewer got paragraphs for the DIVs.
        const QString html = w->Preview->MemoText();
        QVERIFY2(html.contains("<BODY BACKGROUND=\"backgrnd/stripe.png\" BGCOLOR=\"#C0E0FF\" "
                               "TEXT=\"#008000\" LINK=\"#FF00FF\" ALINK=\"#FF0000\" "
                               "VLINK=\"#800080\">"),
                 qPrintable(html));
        // The memo keeps the DIV tags as they are written to the file; the checks on CurrentHtml()
        // below show that only the viewer's copy has them replaced.
        QVERIFY(html.contains("<DIV ALIGN=Right>"));
        QVERIFY(html.contains("</DIV><BR>"));
        const QString shown = w->Preview->ctlHTML->CurrentHtml();
        QVERIFY(!shown.contains("DIV", Qt::CaseInsensitive));
        QVERIFY(shown.contains("<P ALIGN=Right>"));
        QVERIFY(shown.contains("<P ALIGN=Center>"));
        // The preview file holds the memo text.
        QCOMPARE(ReadAnsi(htmlDirNative() + "/~tmpprvw.html"), html);

        // The page is drawn 460 pixels high, well over the 181 of the viewer in its panel, so that
        // the blocks and some empty background below them fit in one image.
        const QImage img = w->Preview->ctlHTML->RenderToImage(QSize(609, 460));
        QVERIFY(!img.isNull());

        // The picture is 60 wide and 40 high. Its box also splits the page for the checks that
        // follow: heading, paragraph and link block lie above it, the e-mail block below.
        const QRect pic = ColourBox(img, picture, 10);
        QVERIFY2(pic.width() >= 58 && pic.width() <= 62 && pic.height() >= 38 && pic.height() <= 42,
                 qPrintable(QString("%1x%2").arg(pic.width()).arg(pic.height())));
        // Text colour above the picture (heading, paragraph), link colour both above it
        // (the link block) and below it (the e-mail block).
        const QRect textBox = ColourBox(img, text, 30);
        QVERIFY(textBox.isValid());
        QVERIFY(textBox.top() < pic.top());
        // The link block is aligned right.
        QVERIFY(HasColour(img, QRect(0, 0, 609, pic.top()), link, 30));
        // Copying from the left edge keeps x as it is on the page, so left() can be compared with
        // half the width, 304. If the colour were missing, left() would be 0 and the check would
        // fail.
        QVERIFY(ColourBox(img.copy(0, 0, 609, pic.top()), link, 30).left() > 609 / 2);
        // The e-mail block is centred.
        const QRect mailBox =
            ColourBox(img.copy(0, pic.bottom() + 1, 609, 460 - pic.bottom() - 1), link, 30);
        // Here the copy starts below the picture, so y is shifted but x is not, and only x is
        // used. The 30 pixels allowed either way cover letters that do not fill their line evenly.
        QVERIFY(mailBox.isValid());
        QVERIFY(qAbs(mailBox.center().x() - 609 / 2) < 30);
        QVERIFY(!HasColour(img, QRect(0, pic.bottom() + 1, 609, 460), text, 30)
                || ColourBox(img, link, 30).bottom() > pic.bottom());
        // The heading is centred: its text lies around the middle of the page.
        const QRect headRow = ColourBox(img.copy(0, 0, 609, textBox.top() + 20), text, 30);
        // The strip ends 20 pixels below the first text pixel, which leaves the paragraph out; its
        // left-aligned text would pull the middle of the box aside.
        QVERIFY(qAbs(headRow.center().x() - 609 / 2) < 30);
        // Below the blocks: the background picture's rows tiled over the Style's colour.
        const QRect empty(0, 400, 580, 48);  // three whole rows of tiles
        // The area is 48 rows high, three tiles of 16, so it holds 6 stripe rows wherever the
        // tiling starts: 6 / 48 is 0.125 and the remaining 42 / 48 is 0.875. The bounds leave a
        // little room around both shares.
        const double shareBg = TestEnv::colourShare(img, empty, bg, 12);
        const double shareStripe = TestEnv::colourShare(img, empty, stripe, 12);
        QVERIFY2(shareBg > 0.84 && shareBg < 0.9, qPrintable(QString::number(shareBg)));
        QVERIFY2(shareStripe > 0.11 && shareStripe < 0.14,
                 qPrintable(QString::number(shareStripe)));
    }

    void viewerTextHasParagraphsForDivs()
    {
        // The page is entered before the memo is changed, because entering builds the memo anew.
        // The change then counts as a hand edit, for which the warning gets a Yes.
        enterPreview();
        WarningAnswers answers(true);
        w->Preview->ui.pagePreview->setCurrentWidget(w->Preview->ui.tabHTML);
        memo()->setPlainText("<HTML><BODY><div align=Center>a</DIV><BR>\r\n<DIV>b</div>"
                             "</BODY></HTML>");
        // Going back to the web view tab loads the memo's text, so the count is taken just before
        // that step.
        const int loads = w->Preview->ctlHTML->LoadsFinished();
        w->Preview->ui.pagePreview->setCurrentWidget(w->Preview->ui.tabWebView);
        QTRY_VERIFY_WITH_TIMEOUT(w->Preview->ctlHTML->LoadsFinished() > loads, 20000);
        // The first block's closing tag and the BR after it together become one closing P, while
        // the second, which has no BR, gets a plain one. The tags match in either case, and the
        // attribute stays as typed.
        QCOMPARE(w->Preview->ctlHTML->CurrentHtml(),
                 QString("<HTML><BODY><P align=Center>a</P>\r\n<P>b</P></BODY></HTML>"));
        QVERIFY(w->Preview->MemoText().contains("<div align=Center>a</DIV><BR>"));
    }

    void noBreakSpacesKept()
    {
        const QString spaced = QStringLiteral("MMMM") + QChar(0xA0) + QStringLiteral("MMMM");
        // Position 1 is the paragraph block. The no-break space, U+00A0, must not turn into a
        // plain space on its way through memo, viewer and file.
        ChunkList[1]->Para->Text = spaced;
        selectTestStyle();
        enterPreview();
        QVERIFY(w->Preview->MemoText().contains(spaced));
        QVERIFY(w->Preview->ctlHTML->CurrentHtml().contains(spaced));
        // A Style click and the title box rewrite the memo; the page file comes from it.
        w->Preview->uiStyles.lstStyles->setCurrentRow(0);
        QVERIFY(w->Preview->MemoText().contains("<BODY>"));
        QTest::keyClicks(w->Preview->ui.txtTitle, "!");
        QVERIFY(w->Preview->MemoText().contains("Colours!</TITLE>"));
        QVERIFY(w->Preview->MemoText().contains(spaced));
        const QString pageFile = NativePath(TfrmMain::PageFileName(tmp.path() + "/Spaces.tkv"));
        const TResult written = w->SaveFromHTML(pageFile);
        QVERIFY2(written, qPrintable(written.Problem()));
        // In the file the character is written as a reference: 0xA0 is 160, hence &#160;. The
        // memo, checked above, holds the character itself.
        QVERIFY(TestEnv::readFile(pageFile).contains("MMMM&#160;MMMM"));
        QFile::remove(pageFile);
    }

    // --- Title and logo boxes -------------------------------------------------------------
    void titleBoxEditsTheMemo()
    {
        enterPreview();
        QVERIFY(w->Preview->MemoText().contains("<TITLE>Colours</TITLE>"));
        QCOMPARE(w->Preview->ui.txtTitle->text(), QString("Colours"));
        Modified = false;
        w->Preview->ui.txtTitle->setFocus();
        // With the old title selected, the first letter replaces it; otherwise the typed text
        // would be added to Colours.
        w->Preview->ui.txtTitle->selectAll();
        QTest::keyClicks(w->Preview->ui.txtTitle, "News");
        QCOMPARE(PageTitle, QString("News"));
        QVERIFY(w->Preview->MemoText().contains("<TITLE>News</TITLE>"));
        QCOMPARE(w->Preview->MemoText().count("<TITLE>"), 1);
        QVERIFY(Modified);
        // The program rewrote the memo here, not the user, so the change must not count as a hand
        // edit, although the document itself is modified.
        QVERIFY(!HtmlEditedByHand);

        // While a document is loaded, or the program fills the box: nothing changes.
        Modified = false;
        const QString before = w->Preview->MemoText();
        {
            // The guard holds LoadingBlock for this block only. The X does reach the box, yet
            // title, memo and Modified have to stay as they are.
            FlagGuard loading(LoadingBlock);
            QTest::keyClicks(w->Preview->ui.txtTitle, "X");
        }
        w->SetTitleBox("Other");
        QCOMPARE(w->Preview->MemoText(), before);
        QVERIFY(!Modified);
        QCOMPARE(PageTitle, QString("News"));
    }

    void logoBoxReactsToClicksOnly()
    {
        w->DocumentFileName = tmp.path() + "/My Page.tkv";
        const QString pageFile = NativePath(TfrmMain::PageFileName(w->DocumentFileName));
        QVERIFY(!pageFile.isEmpty());
        QFile::remove(pageFile);
        enterPreview();
        const QString start = w->Preview->MemoText();
        QVERIFY(!start.contains(LogoLine()));
        QCheckBox *box = w->Send->ui.chkLogo;
        // The box belongs to the Send panel, which is not on view in the Preview state. It is
        // shown on top for the clicks and hidden again at the end.
        w->ui.pnlSend->show();
        w->ui.pnlSend->raise();

        // Set by the program (New, Open): the memo and the page file stay as they are.
        box->setChecked(true);
        box->setChecked(false);
        QCOMPARE(w->Preview->MemoText(), start);
        QVERIFY(!QFile::exists(pageFile));

        // A check box reacts only on its mark and label, and the middle of a wide one may lie
        // beyond both, so the click goes 6 pixels from the left edge.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QVERIFY(box->isChecked());
        const QString withLogo = w->Preview->MemoText();
        // The logo line is expected centred, directly before the end of the body, and the page
        // file must have been rewritten by the same click.
        QVERIFY(withLogo.contains("<CENTER>" + LogoLine() + "</CENTER>\r\n</BODY>\r\n</HTML>\r\n"));
        QCOMPARE(ReadAnsi(pageFile), withLogo);

        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QVERIFY(!box->isChecked());
        QVERIFY(!w->Preview->MemoText().contains(LogoLine()));
        QCOMPARE(ReadAnsi(pageFile), w->Preview->MemoText());
        w->ui.pnlSend->hide();
    }

    // --- Hand edits -----------------------------------------------------------------------
    void handEdits_data()
    {
        // An empty setting means that the value is deleted from the registry, not that an empty
        // text is stored. asked is the number of warnings for the first edit, kept whether the
        // edit stays.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("kept");
        QTest::newRow("warning, accepted") << "Yes" << true << 1 << true;
        QTest::newRow("warning, refused") << "Yes" << false << 1 << false;
        QTest::newRow("missing setting") << "" << true << 1 << true;
        // The answer here is No, yet the edit is kept: with the warning off the question never
        // comes up, so the answer cannot matter.
        QTest::newRow("warning off") << "No" << false << 0 << true;
    }
    void handEdits()
    {
        QFETCH(QString, setting);
        QFETCH(bool, answer);
        QFETCH(int, asked);
        QFETCH(bool, kept);
        if (setting.isEmpty())
            TarvikReg->OpenProductKey("General", true), TarvikReg->DeleteValue("ShowHTMLWarning");
        else
            QVERIFY(WriteSetting("General", "ShowHTMLWarning", setting));
        enterPreview();
        w->Preview->ui.pagePreview->setCurrentWidget(w->Preview->ui.tabHTML);
        const QString before = w->Preview->MemoText();
        Modified = false;

        WarningAnswers answers(answer);
        memo()->setFocus();
        // The cursor goes to the end so that the typed letters are the last characters of the
        // memo, which the endsWith checks count on.
        memo()->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo(), "x");
        QCOMPARE(answers.asked, asked);
        QCOMPARE(HtmlEditedByHand, kept);
        // A hand edit changes the page's HTML, not the document, so it does not mark the document
        // as modified.
        QVERIFY(!Modified);
        // Whether the edit was kept or undone, none of these flags may stay set once the key has
        // been handled; one left set would affect how later changes are treated.
        QVERIFY(!MemoUpdating && !w->Preview->HtmlWarnUndoing && !w->Preview->InShowRover);
        if (!kept) {
            QCOMPARE(w->Preview->MemoText(), before);
            return;
        }
        QTest::keyClicks(memo(), "yz");
        QCOMPARE(answers.asked, asked);
        QVERIFY2(w->Preview->MemoText().endsWith("xyz"),
                 qPrintable(w->Preview->MemoText().right(40)));

        // Neither a Style click, the tab nor a re-render forgets the hand edit, and the
        // warning is not asked again for it.
        w->Preview->uiStyles.lstStyles->setCurrentRow(0);
        // Row 0 may already be the current one, in which case setting it changes nothing, so the
        // click's handler is also called directly.
        w->Preview->lstStylesClick();
        w->Preview->ui.pagePreview->setCurrentWidget(w->Preview->ui.tabWebView);
        w->Preview->ShowRover();
        QVERIFY(HtmlEditedByHand);
        QVERIFY(w->Preview->MemoText().endsWith("xyz"));
        w->Preview->ui.pagePreview->setCurrentWidget(w->Preview->ui.tabHTML);
        memo()->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo(), "!");
        QCOMPARE(answers.asked, asked);

        // Back to Build asks before the edits are lost; No stays on Preview.
        {
            // One answer is prepared for the one question expected. After No, both the screen and
            // the hand-edit flag must be as before.
            TestEnv::MessageAnswers messages({QMessageBox::No});
            w->ShowRedPill(TScreen::Build);
            QCOMPARE(messages.texts().size(), 1);
            QCOMPARE(w->CurrentState, TScreen::Preview);
            QVERIFY(HtmlEditedByHand);
        }
        // Yes: the memo is emptied and the state goes with it.
        {
            TestEnv::MessageAnswers messages({QMessageBox::Yes});
            w->ShowRedPill(TScreen::Build);
            QCOMPARE(w->CurrentState, TScreen::Build);
            QVERIFY(!HtmlEditedByHand);
        }
        // The next hand edit of a freshly built page asks again.
        enterPreview();
        w->Preview->ui.pagePreview->setCurrentWidget(w->Preview->ui.tabHTML);
        memo()->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo(), "q");
        // answers has counted since the start of the test: with the warning on, 1 becomes 2 after
        // the fresh page, and with it off, 0 stays 0.
        QCOMPARE(answers.asked, asked * 2);
    }

    void dontShowAgainSwitchesTheWarningOff_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("No button") << false;
        QTest::newRow("Esc") << true;
    }
    void dontShowAgainSwitchesTheWarningOff()
    {
        QFETCH(bool, escape);
        enterPreview();
        w->Preview->ui.pagePreview->setCurrentWidget(w->Preview->ui.tabHTML);
        WarningAnswers answers(false);
        // The tick is combined with No, by button or by Esc: this edit is still undone, but the
        // choice is saved, so the next key is accepted without a question.
        answers.dontShowAgain = true;
        answers.escape = escape;
        memo()->setFocus();
        QTest::keyClicks(memo(), "a");
        QCOMPARE(answers.asked, 1);
        QVERIFY(!HtmlEditedByHand);
        QCOMPARE(ReadSetting("General", "ShowHTMLWarning"), QString("No"));
        // The second letter meets the setting just saved: no new warning, and this time the edit
        // stays.
        QTest::keyClicks(memo(), "b");
        QCOMPARE(answers.asked, 1);
        QVERIFY(HtmlEditedByHand);
    }

    void viewToggleKeepsHandEdits()
    {
        // With the warning off, the typing below needs no prepared answers.
        QVERIFY(WriteSetting("General", "ShowHTMLWarning", "No"));
        enterPreview();
        QWidget *button = w->Preview->ui.imgView;
        QCOMPARE(button->parentWidget(), w->Preview->uiStyles.lstStyles->parentWidget());

        // HTML tab active: nothing changes.
        w->Preview->ui.pagePreview->setCurrentWidget(w->Preview->ui.tabHTML);
        memo()->setFocus();
        memo()->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo(), "hand");
        QVERIFY(HtmlEditedByHand);
        QTest::mouseClick(button, Qt::LeftButton);
        // With the HTML tab in front the button must not move the viewer, so its parent is still
        // the tab.
        QCOMPARE(w->Preview->ctlHTML->parentWidget(), w->Preview->ui.tabWebView);

        w->Preview->ui.pagePreview->setCurrentWidget(w->Preview->ui.tabWebView);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(w->Preview->IsFullPanelView());
        QVERIFY(!w->ui.menFile->menuAction()->isEnabled());
        QCOMPARE(w->ui.bevLine->x(), w->ui.pnlLower->x());
        // 181 is the viewer's height in its normal place. Its growth may take until the layout has
        // been worked through, so the check waits for it.
        QTRY_VERIFY_WITH_TIMEOUT(w->Preview->ctlHTML->height() > 181, 10000);
        QVERIFY(HtmlEditedByHand);
        QVERIFY(w->Preview->MemoText().endsWith("hand"));

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!w->Preview->IsFullPanelView());
        // The second click has to undo all of the first: the viewer's place, the menu, the line's
        // 2 pixel offset and the panel with the Style list are each checked.
        QCOMPARE(w->Preview->ctlHTML->geometry(), QRect(0, 0, 609, 181));
        QVERIFY(w->ui.menFile->menuAction()->isEnabled());
        QCOMPARE(w->ui.bevLine->x(), w->ui.pnlLower->x() + 2);
        QCOMPARE(w->Preview->uiStyles.lstStyles->parentWidget()->parentWidget(), w->ui.pnlView);
        QCOMPARE(w->Preview->uiStyles.lstStyles->parentWidget()->y(), 251);
        QVERIFY(!w->isMaximized());
        QVERIFY(HtmlEditedByHand);

        // On another screen the toggle does nothing.
        leaveToBuild();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!w->Preview->IsFullPanelView());
    }

    // --- Page files under a server's character set ----------------------------------------
    // The page file and the preview file are ASCII, so a server that declares UTF-8 shows the
    // same page as the file itself; the memo keeps the characters.
    void pageFilesReadTheSameUnderAnyCharset_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QByteArray>("charset");
        QTest::newRow("page file, UTF-8") << true << QByteArray("UTF-8");
        QTest::newRow("preview file, UTF-8") << false << QByteArray("UTF-8");
        QTest::newRow("page file, ISO-8859-1") << true << QByteArray("ISO-8859-1");
    }
    void pageFilesReadTheSameUnderAnyCharset()
    {
        QFETCH(bool, named);
        QFETCH(QByteArray, charset);
        // The accented letter fits in Latin-1, the euro sign and the curly quotes do not. Both
        // kinds are needed, since a file written in Latin-1 could pass with the first alone.
        const QString words = QString::fromUtf8("Caf\u00e9 \u20ac5 \u201cx\u201d");
        const QString address = QString::fromUtf8("zo\u00eb@example.invalid");
        ChunkList[1]->Para->Text = words;
        ChunkList[3]->Image->AltText = QString::fromUtf8("Caf\u00e9 au lait");
        ChunkList[4]->Email->Address = address;
        // The name decides which file the external preview writes: with one it is the page file,
        // without one the preview file.
        if (named)
            w->DocumentFileName = tmp.path() + "/Charset.tkv";
        enterPreview();
        QVERIFY(w->Preview->MemoText().contains(words));
        QVERIFY(w->Preview->MemoText().contains(address));

        UrlCatcher urls;
        w->Preview->ExternalPreview1Click();
        QCOMPARE(urls.opened.size(), 1);
        const QString file = urls.opened.first().toLocalFile();
        const QByteArray bytes = TestEnv::readFile(file);
        QVERIFY(!bytes.isEmpty());
        // The cast matters: where char is signed, a byte such as 0xE9 is negative and would pass
        // the comparison without it.
        for (char c : bytes)
            QVERIFY2(uchar(c) < 0x80, qPrintable(QString::fromLatin1(bytes)));
        // The numbers are the characters' code points in decimal: U+00E9 is 233, U+20AC is 8364,
        // U+201C is 8220 and U+201D is 8221.
        QVERIFY(bytes.contains("Caf&#233; &#8364;5 &#8220;x&#8221;"));

        CharsetServer server(bytes, charset);
        QVERIFY(server.listening());
        THtmlViewer served;
        // Asking for View() creates the view, so the spy is in place before the load begins and
        // cannot miss its end.
        QSignalSpy servedLoads(served.View(), &QWebEngineView::loadFinished);
        served.View()->load(server.url());
        QTRY_VERIFY_WITH_TIMEOUT(!servedLoads.isEmpty(), 20000);
        THtmlViewer local;
        QSignalSpy localLoads(local.View(), &QWebEngineView::loadFinished);
        local.LoadFromFile(file);
        QTRY_VERIFY_WITH_TIMEOUT(!localLoads.isEmpty(), 20000);

        const QString fromServer = VisibleText(served);
        const QString fromFile = VisibleText(local);
        // The same bytes are read once under the server's charset and once straight from the file;
        // as they are ASCII, both must show the same text.
        QCOMPARE(fromServer, fromFile);
        QVERIFY2(fromFile.contains(words), qPrintable(fromFile));
        QVERIFY2(fromFile.endsWith(QString::fromUtf8("|Caf\u00e9 au lait|mailto:") + address),
                 qPrintable(fromFile));
        // U+FFFD is what a decoder puts in place of bytes it cannot read, so a single one would
        // show that the charset was misapplied.
        QVERIFY(!fromFile.contains(QChar(0xFFFD)));
        QFile::remove(file);
    }

    // A script and a style typed into a paragraph read in the web engine, from the ASCII page
    // file, what was typed: the engine reads no references there.
    void scriptsAndStylesReadAsTyped_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("page file") << true;
        QTest::newRow("preview file") << false;
    }
    void scriptsAndStylesReadAsTyped()
    {
        QFETCH(bool, named);
        // The last character lies beyond U+FFFF and takes two QChars, so it also tests that a
        // surrogate pair is written as one character.
        const QString typed = QString::fromUtf8("Caf\u00e9 \u20ac \U0001F600");
        // One arg() call fills all three %1 places: the script's string, the generated content and
        // the font name. A numeric reference would stay literal text in each of them, so the file
        // must write these characters in some other ASCII form.
        ChunkList[1]->Para->Text =
            QStringLiteral("<span id=\"typed\">x</span><script>document.title = \"%1\";</script>"
                           "<style>#typed::before { content: \"%1\"; } "
                           "#typed { font-family: \"%1\"; }</style>")
                .arg(typed);
        if (named)
            w->DocumentFileName = tmp.path() + "/Scripts.tkv";
        enterPreview();
        UrlCatcher urls;
        w->Preview->ExternalPreview1Click();
        QCOMPARE(urls.opened.size(), 1);
        const QString file = urls.opened.first().toLocalFile();
        const QByteArray bytes = TestEnv::readFile(file);
        QVERIFY(bytes.contains("<script>"));
        for (char c : bytes)
            QVERIFY2(uchar(c) < 0x80, bytes.constData());

        THtmlViewer viewer;
        QSignalSpy loads(viewer.View(), &QWebEngineView::loadFinished);
        viewer.LoadFromFile(file);
        QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), 20000);
        QVERIFY(loads.first().first().toBool());
        QString shown;
        // Each part comes from a different reader in the engine: the title from the script, the
        // other two from the computed style, which shows whether the style sheet was understood.
        viewer.View()->page()->runJavaScript(
            QStringLiteral("const t = document.getElementById('typed');"
                           "document.title + '|' + getComputedStyle(t, '::before').content + '|'"
                           " + getComputedStyle(t).fontFamily"),
            [&](const QVariant &v) { shown = v.toString(); });
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 10000);
        // The engine returns generated content and such a font name with quotes around them, so
        // only the title is compared bare.
        const QString quoted = QLatin1Char('"') + typed + QLatin1Char('"');
        QCOMPARE(shown, typed + QLatin1Char('|') + quoted + QLatin1Char('|') + quoted);
        QFile::remove(file);
    }

    // --- External preview and files that cannot be written --------------------------------
    void externalPreviewFromBuildLeavesTheMemo()
    {
        // An old page in the memo (say, from an earlier Preview) stays untouched.
        w->Preview->SetMemoText("<HTML><BODY>old</BODY></HTML>");
        UrlCatcher urls;
        w->Preview->ExternalPreview1Click();
        QCOMPARE(urls.opened.size(), 1);
        const QString file = urls.opened.first().toLocalFile();
        QCOMPARE(QFileInfo(file).fileName(), QString("~tmpprvw.html"));
        const QString written = ReadAnsi(file);
        // The file is built from the blocks, as the heading's WWWWWW shows, and not from the old
        // text in the memo, which stays as it was.
        QVERIFY(written.contains("<BODY>\r\n"));
        QVERIFY(written.contains("WWWWWW"));
        QCOMPARE(w->Preview->MemoText(), QString("<HTML><BODY>old</BODY></HTML>"));
        // The memo is emptied again so that the old page does not reach the next test.
        w->Preview->SetMemoText(QString());
    }

    void externalPreviewOfNamedPageWritesThePageFile()
    {
        w->DocumentFileName = tmp.path() + "/Shown.tkv";
        enterPreview();
        UrlCatcher urls;
        w->Preview->ExternalPreview1Click();
        QCOMPARE(urls.opened.size(), 1);
        QCOMPARE(
            urls.opened.first().toLocalFile(),
            QFileInfo(NativePath(TfrmMain::PageFileName(w->DocumentFileName))).absoluteFilePath());
        QCOMPARE(ReadAnsi(urls.opened.first().toLocalFile()), w->Preview->MemoText());
    }

    void unwritableFilesAreReported()
    {
        // A folder where the file should go makes every write of it fail.
        const QString preview = htmlDirNative() + "/~tmpprvw.html";
        // An old file has to go first, since a folder cannot be made under a name that is taken.
        QFile::remove(preview);
        QVERIFY(QDir().mkpath(preview));
        w->DocumentFileName = tmp.path() + "/Locked.tkv";
        const QString pageFile = NativePath(TfrmMain::PageFileName(w->DocumentFileName));
        QFile::remove(pageFile);
        QVERIFY(QDir().mkpath(pageFile));

        {
            // The preview is still shown, and the failure reported once.
            TestEnv::MessageAnswers messages({QMessageBox::Ok});
            enterPreview();
            QCOMPARE(messages.texts().size(), 1);
            QVERIFY(messages.texts().first().contains("~tmpprvw.html"));
            QVERIFY(w->Preview->ctlHTML->CurrentHtml().contains("WWWWWW"));
        }
        // The failed write must not leave any of these flags set, or later changes in the memo and
        // the title box would be taken for the program's own.
        QVERIFY(!MemoUpdating && !w->Preview->InShowRover && !LoadingBlock);
        {
            TestEnv::MessageAnswers messages({QMessageBox::Ok});
            UrlCatcher urls;
            w->Preview->ExternalPreview1Click();
            QCOMPARE(messages.texts().size(), 1);
            // Nothing is opened when the write failed; the user gets the message instead.
            QVERIFY(urls.opened.isEmpty());
        }
        {
            TestEnv::MessageAnswers messages({QMessageBox::Ok});
            w->ui.pnlSend->show();
            QTest::mouseClick(w->Send->ui.chkLogo, Qt::LeftButton, {},
                              QPoint(6, w->Send->ui.chkLogo->height() / 2));
            w->ui.pnlSend->hide();
            QCOMPARE(messages.texts().size(), 1);
            // The logo still goes into the memo; only the copy on disk could not be written.
            QVERIFY(w->Preview->MemoText().contains(LogoLine()));
        }
        QVERIFY(!MemoUpdating);
        // Both folders are removed so that later tests can write files under these names, the
        // preview file above all.
        QDir(preview).removeRecursively();
        QDir(pageFile).removeRecursively();
        w->Send->ui.chkLogo->setChecked(false);
    }

    void deletePreviewFile()
    {
        const QString preview = htmlDirNative() + "/~tmpprvw.html";
        QFile f(preview);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        w->Preview->DeletePreviewFile();
        QVERIFY(!QFile::exists(preview));
        w->Preview->DeletePreviewFile();  // no file: nothing happens
    }

    // --- Local files that are not regular ------------------------------------------------
    // A picture that is a named pipe, or a link to one, is never opened: the preview finishes
    // loading with that picture left out and the rest of the page shown, and saving draws the
    // page's thumbnail with the picture beside it.
    void picturePipesAreLeftOut_data()
    {
        QTest::addColumn<bool>("linked");  // the page names a link to the pipe
        QTest::newRow("named pipe") << false;
        QTest::newRow("link to a named pipe") << true;
    }
    void picturePipesAreLeftOut()
    {
        QFETCH(bool, linked);
        const QString named = htmlDirNative() + "/graphics/pipe.jpg";
        // In the linked case the pipe lies in the test's own folder and the name the page uses is
        // a link to it; otherwise the pipe itself has that name.
        TestEnv::Fifo pipe(linked ? tmp.path() + "/pipe" : named);
        QVERIFY(pipe.isValid());
        if (linked)
            QVERIFY(QFile::link(tmp.path() + "/pipe", named));
        // The link is removed however the test ends, also after a failed check. Without a link the
        // name is the pipe's own, and the guard leaves it alone.
        const auto unlink = qScopeGuard([&] {
            if (linked)
                QFile::remove(named);
        });

        ChunkList.clear();
        ChunkList.push_back(TestEnv::para("Before the pictures"));
        ChunkList.push_back(TestEnv::image("graphics\\blue.png", "40", "60"));
        ChunkList.push_back(TestEnv::image("graphics\\pipe.jpg", "40", "60"));
        ChunkList.push_back(TestEnv::para("After the pictures"));
        enterPreview();
        // A failed check inside enterPreview() returns only from there, so the test has to stop
        // here itself, before it queries a page that may not have loaded.
        if (QTest::currentTestFailed())
            return;
        // Each picture: loaded, and its width in pixels (0: not shown).
        const QString shown = RunScript(
            *w->Preview->ctlHTML,
            "Array.from(document.images, i => i.complete + ' ' + i.naturalWidth).join(', ')"
            " + ' | ' + document.body.innerText.replace(/\\s+/g, ' ').trim()");
        // Both pictures count as complete, so no load is left hanging. The first is 60 pixels
        // wide; the second has width 0 because nothing was read for it. Runs of white space are
        // reduced to one space before the comparison.
        QCOMPARE(shown, QString("true 60, true 0 | Before the pictures After the pictures"));

        const QString file = tmp.path() + "/Pipe.tkv";
        QVERIFY(w->SaveBuilder(file));
        const QImage thumb(file + ".bmp");
        QCOMPARE(thumb.size(), QSize(ThumbWidth, ThumbHeight));
        // Blue in the thumbnail proves that the picture next to the pipe was drawn and that saving
        // did not give up at the pipe.
        QVERIFY(HasColour(thumb, thumb.rect(), picture, 20));
    }

    // A page file that is a named pipe is not opened either: its load ends, as a failure.
    void pagePipeIsNotOpened()
    {
        TestEnv::Fifo pipe(tmp.path() + "/page.html");
        QVERIFY(pipe.isValid());
        THtmlViewer viewer;
        QSignalSpy loaded(viewer.View()->page(), &QWebEnginePage::loadFinished);
        viewer.LoadFromFile(tmp.path() + "/page.html");
        // The load has to report its end by itself. Had the viewer opened the pipe, reading would
        // wait for a writer that never comes, and this wait would run out.
        QVERIFY(TestEnv::waitFor([&] { return loaded.size() == 1; }, 20000));
        QCOMPARE(loaded[0][0].toBool(), false);
        QVERIFY(!viewer.IsLoading());
    }
};

TV_TEST_MAIN(TestPreview)
#include "tst_preview.moc"
