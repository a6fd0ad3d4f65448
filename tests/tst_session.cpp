// Whole sessions of a beginner in the real main window, with mouse and keyboard only: a
// template opened from the Choose list, changed, given a Style on the Preview screen, saved,
// and opened again; and a session that ends by closing the window with unsaved changes.

#include <QtTest>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "mainwin/Main.h"
#include "mainwin/ChooseScreen.h"
#include "mainwin/ColumnScreen.h"
#include "mainwin/PanelsScreen.h"
#include "mainwin/PreviewScreen.h"
#include "ui_Main.h"
#include "engine/TavFile.h"
#include "tests/TestEnv.h"
#include "engine/Velmora.h"
#include "engine/VelmoraColumn.h"
#include "engine/VelmoraStyles.h"
#include "engine/uUtils.h"

using TestEnv::FileAnswers;
using TestEnv::MessageAnswers;

namespace {

QString Save() { return NativePath(JoinPath(AppDir, "save")); }
QString Templates() { return NativePath(JoinPath(AppDir, "template")); }
QString Html() { return NativePath(HtmlDir); }

// The Style the user picks: no background picture, so its colour is what the page shows.
const QColor SunBg(0xFF, 0xE0, 0x40);
const QColor SunText(0x20, 0x20, 0x20);

qint32 ColourValue(const QColor &C) { return C.red() | (C.green() << 8) | (C.blue() << 16); }

}  // namespace

// A helper's failed check ends the session there.
#define STEP(call)                                                                                 \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

class TestSession : public QObject {
    Q_OBJECT

    TfrmMain *w = nullptr;
    QTemporaryDir tmp;
    int saveInfoShown = 0;

    // ---- the user's hands -------------------------------------------------------------------
    QWindow *win() const { return w->windowHandle(); }
    QPoint at(QWidget *W, QPoint P) const { return W->mapTo(w, P); }
    // A click where the pointer is over W at P; whatever lies on top there gets it.
    void click(QWidget *W, QPoint P) { QTest::mouseClick(win(), Qt::LeftButton, {}, at(W, P)); }
    void click(QWidget *W) { click(W, W->rect().center()); }

    // A toolbar step: the click lands on the toolbar picture itself, not on the highlight or
    // the mascot.
    void toolbar(int X, TScreen Screen)
    {
        const QPoint p = at(w->ui.picToolbar, QPoint(X, 40));
        QCOMPARE(w->childAt(p), static_cast<QWidget *>(w->ui.picToolbar));
        QTest::mouseClick(win(), Qt::LeftButton, {}, p);
        QCOMPARE(w->CurrentState, Screen);
        QVERIFY(!NavBusy);
    }
    // The same, on to the Preview screen, until the viewer shows the page.
    void toolbarToPreview()
    {
        const int loads = w->Preview->ctlHTML->LoadsFinished();
        toolbar(300, TScreen::Preview);
        QTRY_VERIFY_WITH_TIMEOUT(w->Preview->ctlHTML->LoadsFinished() > loads, 20000);
    }

    // Types Text into a one-line box in place of what it holds.
    void retype(QLineEdit *Box, const QString &Text)
    {
        click(Box);
        QVERIFY(Box->hasFocus());
        QTest::keyClick(Box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Box, Text);
        QCOMPARE(Box->text(), Text);
    }

    // File menu: opened on the menu bar, the entry clicked in the menu.
    void fileMenu(QAction *Entry)
    {
        QMenuBar *bar = w->ui.menMain;
        QMenu *menu = w->ui.menFile;
        click(bar, bar->actionGeometry(menu->menuAction()).center());
        QTRY_VERIFY(menu->isVisible());
        const QRect r = menu->actionGeometry(Entry);
        QVERIFY(r.isValid());
        QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
        QTRY_VERIFY(!menu->isVisible());
    }

    // A brick dragged from the palette and dropped with its left edge at 199 in column Row.
    void dropBrick(TBlockKind Kind, int Row)
    {
        TWebBlock *b = w->Column->BrickOfKind(Kind);
        const int home = b->property("Tag").toInt();
        QVERIFY(TestEnv::dropBrick(w, Kind, 199, Row));
        QTRY_VERIFY(!w->Column->timAnim->isActive());
        QCOMPARE(b->pos(), QPoint(1, home));
    }

    QListWidgetItem *listItem(const QString &Caption) const
    {
        const auto found = w->Choose->ui.lvTemplates->findItems(Caption, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Double-click on a page of the Choose list (after the click that selects it).
    void openFromList(const QString &Caption)
    {
        QListWidget *list = w->Choose->ui.lvTemplates;
        QListWidgetItem *item = listItem(Caption);
        QVERIFY2(item, qPrintable(Caption));
        const QPoint p = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        QVERIFY(w->Choose->ui.imgPreView->isVisible());  // its thumbnail
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(w->CurrentState, TScreen::Build);
    }

    QImage renderViewer() const { return w->Preview->ctlHTML->RenderToImage(QSize(609, 460)); }
    // The page's left margin, where nothing but the body's background shows.
    static QRect margin() { return QRect(0, 0, 6, 450); }

private slots:
    void initTestCase() { QVERIFY(tmp.isValid()); }

    void init()
    {
        TestEnv::resetUserData();
        // A Style of the user's own ahead of the shipped ones.
        TStylesRead styles = DecodeStyles(TestEnv::readFile(NativePath(StylesFileName())));
        QVERIFY(styles.Problem.isEmpty() && !styles.Styles.empty());
        TStyleChunk sun;
        sun.Name = "Sunshine";
        sun.BgColor = ColourValue(SunBg);
        sun.TextColor = ColourValue(SunText);
        sun.LinkColor = ColourValue(QColor(0x00, 0x00, 0xC0));
        sun.ALinkColor = ColourValue(QColor(0xC0, 0x00, 0x00));
        sun.VLinkColor = ColourValue(QColor(0x60, 0x00, 0x60));
        styles.Styles.insert(styles.Styles.begin(), sun);
        QVERIFY(WriteStylesFile(styles.Styles));

        saveInfoShown = 0;
        TestEnv::answerSaveInfo(&saveInfoShown);
        ChunkList.clear();
        Modified = false;
        HtmlEditedByHand = false;
        w = new TfrmMain;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->CurrentState, TScreen::Choose);
    }
    void cleanup()
    {
        TestEnv::restoreDialogHooks();
        Modified = false;
        delete w;
        w = nullptr;
    }

    // A template becomes the user's own page, is saved and comes back whole.
    void templateToSavedPageAndBack()
    {
        TDocumentContent shipped = DecodeDocument(TestEnv::readFile(Templates() + "/About Me.tkt"));
        QCOMPARE(shipped.status, TDocumentContent::Loaded);
        QVERIFY(shipped.Chunks.size() > 3);
        QCOMPARE(shipped.Chunks[0]->Kind, TBlockKind::Heading);
        QCOMPARE(shipped.Chunks[0]->Heading->Text, QString("All About Me"));

        // --- Choose: the template opens as a new untitled page on the Build screen.
        STEP(openFromList("About Me"));
        QVERIFY(w->DocumentFileName.isEmpty());
        QCOMPARE(w->windowTitle(), "Tarvik Velmora - " + LoadStr(33));
        QCOMPARE(ChunkList.size(), shipped.Chunks.size());
        QCOMPARE(PageTitle, shipped.Title);
        QVERIFY(!Modified);

        // --- Build: the heading gets new words.
        click(w->Column->TileWidgets[0], QPoint(40, 10));
        QCOMPARE(CurrentChunkIndex, 0);
        QVERIFY(w->Panels->ui.pnlHeading->isVisible());
        QCOMPARE(w->Panels->ui.txtHeading->text(), QString("All About Me"));
        STEP(retype(w->Panels->ui.txtHeading, "All About Kim"));
        QCOMPARE(ChunkList[0]->Heading->Text, QString("All About Kim"));
        QVERIFY(Modified);

        // A paragraph of two lines below the heading.
        STEP(dropBrick(TBlockKind::Para, 1));
        QCOMPARE(ChunkList.size(), shipped.Chunks.size() + 1);
        QCOMPARE(CurrentChunkIndex, 1);
        QCOMPARE(ChunkList[1]->Kind, TBlockKind::Para);
        QVERIFY(w->Panels->ui.pnlPara->isVisible());
        click(w->Panels->ui.txtParagraph);
        QTest::keyClicks(w->Panels->ui.txtParagraph, "I keep bees.");
        QTest::keyClick(w->Panels->ui.txtParagraph, Qt::Key_Return);
        QTest::keyClicks(w->Panels->ui.txtParagraph, "Come and see them.");
        QCOMPARE(ChunkList[1]->Para->Text, QString("I keep bees.\r\nCome and see them."));

        // An image block below it, with a picture of the user's own.
        QImage picture(48, 32, QImage::Format_RGB32);
        picture.fill(QColor(0x80, 0x50, 0x10));
        const QString source = tmp.filePath("Bees.png");
        QVERIFY(picture.save(source));
        STEP(dropBrick(TBlockKind::Image, 2));
        QCOMPARE(CurrentChunkIndex, 2);
        QCOMPARE(ChunkList[2]->Kind, TBlockKind::Image);
        QVERIFY(w->Panels->ui.pnlImage->isVisible());
        {
            MessageAnswers noMessage;
            FileAnswers files({{source, {}}});
            click(w->Panels->ui.spdImgFile);
            QCOMPARE(files.requests().size(), 1);
            QCOMPARE(files.requests()[0].mode, Dialogs::FileRequest::Open);
            QVERIFY(noMessage.texts().isEmpty());
        }
        QCOMPARE(w->Panels->ui.txtImgFileName->text(), QString("graphics\\bees.jpg"));
        QCOMPARE(w->Panels->ui.txtImgHeight->text(), QString("32"));
        QCOMPARE(w->Panels->ui.txtImgWidth->text(), QString("48"));
        QVERIFY(QFile::exists(Html() + "/graphics/bees.jpg"));
        STEP(retype(w->Panels->ui.txtImgDesc, "My bees"));
        QCOMPARE(ChunkList[2]->Image->FileName, QString("graphics\\bees.jpg"));
        QCOMPARE(ChunkList[2]->Image->AltText, QString("My bees"));

        // --- Preview: a Style and a title.
        STEP(toolbarToPreview());
        QVERIFY(w->ui.pnlView->isVisible());
        QVERIFY(TestEnv::colourShare(renderViewer(), margin(), Qt::white, 12) > 0.95);
        QListWidget *styles = w->Preview->uiStyles.lstStyles;
        QVERIFY(styles->count() > 1);
        QCOMPARE(styles->item(1)->text(), QString("Sunshine"));
        {
            const int loads = w->Preview->ctlHTML->LoadsFinished();
            QTest::mouseClick(styles->viewport(), Qt::LeftButton, {},
                              styles->visualItemRect(styles->item(1)).center());
            QTRY_VERIFY_WITH_TIMEOUT(w->Preview->ctlHTML->LoadsFinished() > loads, 20000);
        }
        const QString body = "<BODY BGCOLOR=\"#FFE040\" TEXT=\"#202020\" LINK=\"#0000C0\" "
                             "ALINK=\"#C00000\" VLINK=\"#600060\">";
        QVERIFY2(w->Preview->MemoText().contains(body),
                 qPrintable(w->Preview->MemoText().left(600)));
        const QImage styled = renderViewer();
        const double styledMargin = TestEnv::colourShare(styled, margin(), SunBg, 12);
        QVERIFY2(styledMargin > 0.95, qPrintable(QString::number(styledMargin)));
        QVERIFY(TestEnv::colourShare(styled, styled.rect(), SunText, 40) > 0);  // the text colour
        STEP(retype(w->Preview->ui.txtTitle, "Kim and her bees"));
        QCOMPARE(PageTitle, QString("Kim and her bees"));
        QVERIFY(w->Preview->MemoText().contains("<TITLE>Kim and her bees</TITLE>"));

        // --- File > Save As into the save folder.
        const QString file = Save() + "/kim.tkv";
        {
            MessageAnswers noMessage;
            FileAnswers files({{file, {}}});
            STEP(fileMenu(w->ui.menFileSaveAs));
            QCOMPARE(files.requests().size(), 1);
            QCOMPARE(files.requests()[0].mode, Dialogs::FileRequest::Save);
            QCOMPARE(QDir::cleanPath(files.requests()[0].folder), QDir::cleanPath(Save()));
            QVERIFY(noMessage.texts().isEmpty());
        }
        QCOMPARE(saveInfoShown, 1);
        QCOMPARE(w->DocumentFileName, file);
        QCOMPARE(w->windowTitle(), QString("Tarvik Velmora - kim.tkv"));
        QVERIFY(!Modified);

        // The document: the template's blocks with the user's changes, the title, the Style.
        const QByteArray saved = TestEnv::readFile(file);
        TChunkList expected = std::move(shipped.Chunks);
        expected[0]->Heading->Text = "All About Kim";
        auto para = NewChunk("imgBrPara");
        para->Para->Text = "I keep bees.\r\nCome and see them.";
        auto image = NewChunk("imgBrImage");
        image->Image->FileName = "graphics\\bees.jpg";
        image->Image->Height = "32";
        image->Image->Width = "48";
        image->Image->AltText = "My bees";
        expected.insert(expected.begin() + 1, std::move(para));
        expected.insert(expected.begin() + 2, std::move(image));
        QCOMPARE(saved, EncodeDocument("Sunshine", "Kim and her bees", expected));

        // Its thumbnail shows the page in its Style.
        QImage thumb;
        QVERIFY(thumb.load(file + ".bmp", "bmp"));
        QCOMPARE(thumb.size(), QSize(196, 229));
        const double thumbMargin = TestEnv::colourShare(thumb, QRect(0, 0, 1, 229), SunBg, 16);
        QVERIFY2(thumbMargin > 0.9, qPrintable(QString::number(thumbMargin)));

        // The page file: what the viewer showed.
        const QByteArray page = TestEnv::readFile(Html() + "/kim.html");
        QVERIFY(page.contains("<TITLE>Kim and her bees</TITLE>\r\n"));
        QVERIFY(page.contains(body.toLatin1() + "\r\n"));
        QVERIFY(page.contains("All About Kim"));
        QVERIFY(page.contains("I keep bees.<BR>\r\nCome and see them."));
        QVERIFY(
            page.contains("<IMG SRC=\"graphics/bees.jpg\" HEIGHT=32 WIDTH=48 ALT=\"My bees\">"));
        QCOMPARE(QString::fromLatin1(page), w->Preview->MemoText());

        // --- File > New: an empty untitled page, no question (nothing changed since).
        {
            MessageAnswers noMessage;
            STEP(fileMenu(w->ui.mnuFileNew));
            QVERIFY(noMessage.texts().isEmpty());
        }
        QVERIFY(ChunkList.empty());
        QVERIFY(w->DocumentFileName.isEmpty());
        QCOMPARE(w->windowTitle(), "Tarvik Velmora - " + LoadStr(33));
        QCOMPARE(styles->currentRow(), 0);

        // --- Choose: the saved page opens as itself.
        STEP(toolbar(50, TScreen::Choose));
        QVERIFY(listItem("kim"));
        STEP(openFromList("kim"));
        QCOMPARE(NativePath(w->DocumentFileName), file);
        QCOMPARE(w->windowTitle(), QString("Tarvik Velmora - kim.tkv"));
        QVERIFY(!Modified);
        QCOMPARE(PageTitle, QString("Kim and her bees"));
        QCOMPARE(w->SelectedStyleName(), QString("Sunshine"));
        QCOMPARE(EncodeDocument(w->SelectedStyleName(), PageTitle, ChunkList), saved);
        QCOMPARE(w->Column->TileWidgets.size(), std::min(int(ChunkList.size()), 8));
        QCOMPARE(w->Column->TileWidgets[1]->PictureKind, TBlockKind::Para);
        QCOMPARE(w->Column->TileWidgets[2]->PictureKind, TBlockKind::Image);
        click(w->Column->TileWidgets[2], QPoint(40, 10));
        QCOMPARE(w->Panels->ui.txtImgDesc->text(), QString("My bees"));
        QVERIFY(!Modified);

        // The Preview shows it as it was saved.
        STEP(toolbarToPreview());
        QCOMPARE(w->Preview->ui.txtTitle->text(), QString("Kim and her bees"));
        QCOMPARE(styles->currentItem()->text(), QString("Sunshine"));
        QVERIFY(w->Preview->MemoText().contains(body));
        QVERIFY(TestEnv::colourShare(renderViewer(), margin(), SunBg, 12) > 0.95);
        QVERIFY(!Modified);
    }

    // Closing with unsaved changes: Cancel stays, Yes with Save As cancelled stays, No closes.
    void closeWithUnsavedChanges()
    {
        STEP(toolbar(200, TScreen::Build));
        STEP(dropBrick(TBlockKind::Heading, 0));
        STEP(retype(w->Panels->ui.txtHeading, "Draft"));
        STEP(toolbarToPreview());
        const QString preview = Html() + "/~tmpprvw.html";
        QVERIFY(QFile::exists(preview));
        QVERIFY(Modified);

        {
            MessageAnswers answers({QMessageBox::Cancel});
            STEP(fileMenu(w->ui.menFileExit));
            QCOMPARE(answers.texts(), QStringList{LoadStr(103)});
        }
        QVERIFY(w->isVisible());
        QCOMPARE(w->CurrentState, TScreen::Preview);
        QCOMPARE(int(ChunkList.size()), 1);
        QCOMPARE(ChunkList[0]->Heading->Text, QString("Draft"));
        QVERIFY(Modified);
        QCOMPARE(saveInfoShown, 0);

        {
            MessageAnswers answers({QMessageBox::Yes});
            FileAnswers files({{QString(), {}}});
            STEP(fileMenu(w->ui.menFileExit));
            QCOMPARE(answers.texts(), QStringList{LoadStr(103)});
            QCOMPARE(files.requests().size(), 1);
        }
        QCOMPARE(saveInfoShown, 1);
        QVERIFY(w->isVisible());
        QCOMPARE(ChunkList[0]->Heading->Text, QString("Draft"));
        QVERIFY(Modified);
        QVERIFY(w->DocumentFileName.isEmpty());
        QVERIFY(QDir(Save()).entryList(QDir::Files).isEmpty());
        QVERIFY(QFile::exists(preview));

        {
            MessageAnswers answers({QMessageBox::No});
            STEP(fileMenu(w->ui.menFileExit));
            QCOMPARE(answers.texts(), QStringList{LoadStr(103)});
        }
        QVERIFY(!w->isVisible());
        QVERIFY(!QFile::exists(preview));
        QVERIFY(QDir(Save()).entryList(QDir::Files).isEmpty());
    }
};

TV_TEST_MAIN(TestSession)
#include "tst_session.moc"
