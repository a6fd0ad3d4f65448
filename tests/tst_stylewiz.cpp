// The Style Wizard: its working list (controller), the background picture copy, the sample
// page (text and rendering), and the real dialog driven by clicks, down to the bytes of
// "Styles.data".

#include <QtTest>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <deque>
#include <memory>

#include "tests/TestEnv.h"
#include "engine/StringIds.h"
#include "engine/Velmora.h"
#include "engine/VelmoraStyles.h"
#include "engine/uUtils.h"
#include "mainwin/Main.h"
#include "mainwin/PreviewScreen.h"
#include "mainwin/SaveInfo.h"
#include "ui_Main.h"
#include "platform/Dialogs.h"
#include "platform/HtmlViewer.h"
#include "stylewiz/BackWiz.h"
#include "stylewiz/ColourPanel.h"
#include "stylewiz/StyleWizardController.h"

namespace {

using TestEnv::int32;
using TestEnv::lenstr;

// Colours are kept with red in the lowest byte and blue in the third, so 0x00F5E6C8 means red C8,
// green E6, blue F5. The fields not set here keep what NewStyle gives them, which lets whole
// Styles be compared with ==.
TStyleChunk style(const QString &name, const QString &bg, quint32 bgc)
{
    TStyleChunk s = NewStyle(name);
    s.Background = bg;
    s.BgColor = qint32(bgc);
    return s;
}

// Sea and Lake, and a second Sea that a file may well hold.
TStyleList fixtureStyles()
{
    // The tests address these entries by row: 0 is Sea with a picture, 1 is Lake, 2 is the twin
    // Sea. The twins differ in picture and ground colour, so comparing whole lists tells which of
    // them was moved, changed or deleted. Adding or reordering entries here shifts the row numbers
    // and counts used throughout the tests.
    return {style("Sea", "backgrnd\\sea.png", 0x00F5E6C8), style("Lake", "", 0x00FFFFFF),
            style("Sea", "", 0x00000080)};
}

// Keeps list order and repeated names, so comparing the result also checks positions and that a
// Style was added just once.
QStringList names(const TStyleList &list)
{
    QStringList out;
    for (const TStyleChunk &s : list)
        out << s.Name;
    return out;
}

QString stylesPath() { return NativePath(StylesFileName()); }

// Decodes the file from disk and does not look at StyleList. The wizard leaves that list alone, so
// it could not show what was written.
TStyleList fileStyles()
{
    const TStylesRead read = DecodeStyles(TestEnv::readFile(stylesPath()));
    return read.Styles;
}

// Answers the colour dialog in order; an invalid colour means Cancel.
class ColourAnswers {
public:
    explicit ColourAnswers(std::deque<QColor> answers) : m_answers(std::move(answers))
    {
        // The hook holds a pointer to this object, so it may only stay installed while the object
        // lives. Tests therefore wrap the object in a block around the clicks that open the
        // dialog.
        Dialogs::setColorHook([this](QColor &c) {
            // The colour the dialog was opened with is noted before an answer is looked up, so
            // cancelled and unanswered calls are counted in m_asked too. When the answers run out
            // the call acts as Cancel and does not fail the test.
            m_asked << c;
            if (m_answers.empty())
                return false;
            const QColor a = m_answers.front();
            m_answers.pop_front();
            // The invalid colour has already been taken off the queue, so the next dialog gets the
            // next answer. The caller's colour is left as it was, just as with a real Cancel.
            if (!a.isValid())
                return false;
            c = a;
            return true;
        });
    }
    ~ColourAnswers()
    {
        // A failing hook goes in here, so a colour dialog that opens after the block is reported
        // as an error. qFail only records the failure and does not leave the lambda, which is why
        // a return value must follow.
        Dialogs::setColorHook([](QColor &) {
            QTest::qFail("unexpected colour dialog", __FILE__, __LINE__);
            return false;
        });
    }
    QList<QColor> m_asked;

private:
    std::deque<QColor> m_answers;
};

// A failed check here returns from click alone: the test is marked as failed, but the caller runs
// on. The check comes first because a click on a hidden or disabled button would otherwise only
// show up later as some puzzling mismatch. For radio buttons the point lies 6 pixels from the left
// edge, since the centre of a wide button can fall beyond its text.
void click(QAbstractButton *b)
{
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(b->objectName()));
    // A radio button takes clicks on its mark and text only.
    if (qobject_cast<QRadioButton *>(b))
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    else
        QTest::mouseClick(b, Qt::LeftButton);
}

void clickRow(QListWidget *list, int row)
{
    // visualItemRect answers in viewport coordinates, so the click has to go to the viewport and
    // not to the list itself. The row must exist and be in view, because nothing here scrolls to
    // it.
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// Works through key events, so the field reacts as it does to a user, one character at a time. The
// old text is selected and deleted first; an empty text therefore leaves the field empty, which
// the tests for refused names rely on. The detail page must be showing.
void typeName(TfrmStyleWiz *w, const QString &text)
{
    w->ui.txtStyleName->setFocus();
    w->ui.txtStyleName->selectAll();
    QTest::keyClick(w->ui.txtStyleName, Qt::Key_Delete);
    QTest::keyClicks(w->ui.txtStyleName, text);
}

QImage solidPicture(const QColor &c)
{
    // One flat colour without alpha: tiled as a background it looks the same wherever a tile
    // begins, so the rendering tests can sample any patch of the page.
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

}  // namespace

// The tests share the Styles file on disk and the global StyleList. init rebuilds both before each
// test function and each data row, so no test depends on what an earlier one saved. The temporary
// folder, in contrast, lives as long as the class and keeps its pictures between tests.
class TestStyleWiz : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;

    // Writes the Styles to the file and reads them into StyleList, as at start.
    void useStyles(const TStyleList &styles)
    {
        QVERIFY(WriteStylesFile(styles));
        QCOMPARE(LoadStyles(), QString());
        // Comparing the loaded list with the source proves that the trip through the file keeps
        // order, the repeated name and the colours. Without that, a later mismatch could come from
        // the file code and not from the wizard. A failure here counts as a failed init, and Qt
        // then skips the test function.
        QCOMPARE(StyleList, styles);
    }

    // The wizard takes its Styles from StyleList, so that list must be loaded before this call.
    // The caller owns the window and must check for null, which means it was not exposed in time.
    std::unique_ptr<TfrmStyleWiz> openWizard()
    {
        auto w = std::make_unique<TfrmStyleWiz>();
        // show is used and not exec, so control comes straight back and the test can click by
        // itself. After closing, the object still exists and can be asked for result() and
        // StylesWritten().
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        return w;
    }

    // Modify or Delete, Next: the list page.
    void toList(TfrmStyleWiz *w, QRadioButton *action)
    {
        // The action must be Modify or Delete. With Add, Next leads to the detail page and the
        // comparison below fails.
        click(action);
        click(w->ui.NextButt);
        QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab3);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        TestEnv::resetUserData();
    }
    void init()
    {
        // The hooks come first: a test that stopped at a failed check may have left behind a hook
        // that refers to its own local variables, which are gone by now.
        TestEnv::restoreDialogHooks();
        useStyles(fixtureStyles());
    }

    // --- The working list ------------------------------------------------------------------
    void copyIsDeepAndUnchanged()
    {
        const TStyleList source = fixtureStyles();
        TStyleWizardController c(source);
        QVERIFY(!c.Changed());
        // The controller opens on a new, still unlisted Style. BeginModify then makes a list entry
        // the edited one, and the setters write straight into that entry; there is no separate
        // step to store the edits, as At(0) shows below.
        QVERIFY(c.EditingNew());
        QCOMPARE(c.Edited(), NewStyle());
        QVERIFY(c.BeginModify(0));
        c.SetName("Ocean");
        c.SetBackground("backgrnd\\x.png");
        c.SetColor(TStyleWizardController::Field::VLinkColor, 0x00123456);
        QVERIFY(c.Changed());
        QCOMPARE(source, fixtureStyles());
        QCOMPARE(c.At(0).Name, QString("Ocean"));
        QCOMPARE(c.At(0).VLinkColor, 0x00123456);
        // The list shows the names as they were loaded.
        QCOMPARE(c.ListedName(0), QString("Sea"));
    }

    void nameChecks_data()
    {
        QTest::addColumn<int>("modify");  // index edited; -1 adds a new Style
        QTest::addColumn<QString>("name");
        // The enum travels as int, so it need not be registered with Qt's meta type system to be
        // used in a data column.
        QTest::addColumn<int>("problem");
        using P = TStyleWizardController::NameProblem;
        QTest::newRow("add new name") << -1 << "River" << int(P::None);
        QTest::newRow("add empty") << -1 << "" << int(P::Empty);
        QTest::newRow("add blanks") << -1 << "   " << int(P::Empty);
        QTest::newRow("add taken, other case") << -1 << "LAKE" << int(P::Duplicate);
        // Index 2 is Sea, and index 0 has that name too. Still no clash, because the name equals
        // the one this entry was loaded with. Otherwise the colours of a twin could not be saved
        // without renaming it first.
        QTest::newRow("keep a name the file has twice") << 2 << "Sea" << int(P::None);
        QTest::newRow("rename to a taken name") << 1 << "sea" << int(P::Duplicate);
        // SEA differs from the loaded Sea, so the exception for an unchanged name does not hold.
        // The comparison ignores case and finds index 0. Lake in the next row has no twin, so
        // changing only its case clashes with nobody.
        QTest::newRow("rename a twin to its twin's case") << 2 << "SEA" << int(P::Duplicate);
        QTest::newRow("rename own case") << 1 << "LAKE" << int(P::None);
        QTest::newRow("rename to empty") << 1 << "" << int(P::Empty);
        QTest::newRow("rename to a new name") << 0 << "Ocean" << int(P::None);
    }
    void nameChecks()
    {
        QFETCH(int, modify);
        QFETCH(QString, name);
        QFETCH(int, problem);
        TStyleWizardController c(fixtureStyles());
        // For -1 nothing is chosen, and the name goes to the new Style that the controller starts
        // with.
        if (modify >= 0)
            QVERIFY(c.BeginModify(modify));
        c.SetName(name);
        QCOMPARE(int(c.CheckEditedName()), problem);
    }

    void moves_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("by");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("order");  // by background colour's name tag below
        // The result is the index the Style ends up at, or -1 when it did not move. Moving index 2
        // up gives 1 and the order a, c, b.
        QTest::newRow("first up") << 0 << -1 << -1 << QStringList{"a", "b", "c"};
        QTest::newRow("last down") << 2 << +1 << -1 << QStringList{"a", "b", "c"};
        QTest::newRow("last up") << 2 << -1 << 1 << QStringList{"a", "c", "b"};
        QTest::newRow("first down") << 0 << +1 << 1 << QStringList{"b", "a", "c"};
        QTest::newRow("nothing selected") << -1 << -1 << -1 << QStringList{"a", "b", "c"};
    }
    void moves()
    {
        QFETCH(int, index);
        QFETCH(int, by);
        QFETCH(int, result);
        QFETCH(QStringList, order);
        TStyleList source = fixtureStyles();
        // Two of the Styles are called Sea, so names could not show which of them moved. The
        // letters in the picture field make each entry recognisable.
        source[0].Background = "a";
        source[1].Background = "b";
        source[2].Background = "c";
        TStyleWizardController c(source);
        // The identity is read before the move and must turn up at the returned index afterwards.
        // For an index of -1 the value is fetched but not compared, since the result is -1 as
        // well.
        const auto moved = c.IdAt(index);
        QCOMPARE(by < 0 ? c.MoveUp(index) : c.MoveDown(index), result);
        QStringList got;
        for (int i = 0; i < c.Count(); ++i)
            got << c.At(i).Background;
        QCOMPARE(got, order);
        // A move that is refused at either end, or without a selection, must not count as a
        // change, or Finish would ask about saving an untouched list.
        QCOMPARE(c.Changed(), result >= 0);
        if (result >= 0)
            QCOMPARE(c.IdAt(result), moved);
    }

    // A Style added in this opening stands after the listed ones and is not moved into.
    void addedStyleStaysLastAndOnce()
    {
        TStyleWizardController c(fixtureStyles());
        c.SetName("River");
        // The first call puts the edited Style into the list, and a second one refuses. The wizard
        // needs this because Finish can be pressed again after Cancel at the question or after a
        // failed write.
        QVERIFY(c.AppendEdited());
        QVERIFY(!c.AppendEdited());
        QCOMPARE(c.Count(), 4);
        QCOMPARE(c.ListedCount(), 3);
        // Index 3 exists, but it holds the added Style. Only the 3 listed entries trade places, so
        // index 2 counts as the last one and cannot move down.
        QCOMPARE(c.MoveDown(2), -1);
        QCOMPARE(c.At(3).Name, QString("River"));
        // Edits after the append go to the entry in the list.
        c.SetName("Brook");
        QCOMPARE(c.At(3).Name, QString("Brook"));
    }

    void removeNeverLeavesTheEditedStyleDangling()
    {
        TStyleWizardController c(fixtureStyles());
        QVERIFY(c.BeginModify(1));
        QVERIFY(c.Remove(1));
        // Removing the entry that is being edited sends the controller back to a blank new Style.
        // The name set next goes to that one: the list stays at Sea, Sea and no Fresh appears in
        // it.
        QVERIFY(c.EditingNew());
        QCOMPARE(c.Edited(), NewStyle());
        c.SetName("Fresh");
        QCOMPARE(names(c.Styles()), QStringList({"Sea", "Sea"}));
        // Only two entries are left, so index 5 is out of range. The call says no and does not
        // touch the list.
        QVERIFY(!c.Remove(5));
    }

    // --- The background picture ------------------------------------------------------------
    void backgroundCopy_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("pick");        // relative to the temporary folder, or "@x"
                                                  // for HTMLFiles/x
        QTest::addColumn<QString>("stored");      // "" when the copy must fail
        QTest::addColumn<QStringList>("folder");  // the background folder afterwards
        QTest::newRow("from elsewhere, lower-cased, blank kept")
            << ""
            << "Pics/Blue Tile.JPG"
            << "backgrnd\\blue tile.jpg" << QStringList{"blue tile.jpg", "sea.png"};
        QTest::newRow("folder missing is made")
            << "nofolder"
            << "Pics/Blue Tile.JPG"
            << "backgrnd\\blue tile.jpg" << QStringList{"blue tile.jpg"};
        QTest::newRow("already in the folder") << ""
                                               << "@backgrnd/sea.png"
                                               << "backgrnd\\sea.png" << QStringList{"sea.png"};
        // The path goes through graphics and back, and names the same file as the row above.
        // Recognising the place and not the spelling avoids a second copy. The detour only
        // resolves because the test creates the graphics folder.
        QTest::newRow("already there, other spelling")
            << ""
            << "@graphics/../backgrnd/./sea.png"
            << "backgrnd\\sea.png" << QStringList{"sea.png"};
        // Needs a file system that tells Wave.PNG from wave.png, as both are expected side by
        // side. Sorting by name puts capitals before small letters, hence the order of the
        // expected list.
        QTest::newRow("in the folder in capitals: a lower-case copy")
            << "capitals"
            << "@backgrnd/Wave.PNG"
            << "backgrnd\\wave.png" << QStringList{"Wave.PNG", "sea.png", "wave.png"};
        // Sea.png becomes sea.png in lower case, and a blue picture already has that name. The red
        // one is stored as sea-2.png, because overwriting would change the look of pages that use
        // the blue one. In the listing, "-" sorts before ".", so sea-2.png comes first.
        QTest::newRow("same name, other picture: a name of its own")
            << ""
            << "Pics/Sea.png"
            << "backgrnd\\sea-2.png" << QStringList{"sea-2.png", "sea.png"};
        // The name clashes here too, but the bytes are equal, so the existing file is used and the
        // folder gains nothing.
        QTest::newRow("same name, same picture: used as it is")
            << "twin"
            << "Pics/Sea.png"
            << "backgrnd\\sea.png" << QStringList{"sea.png"};
        QTest::newRow("folder cannot be made") << "blocked"
                                               << "Pics/Blue Tile.JPG"
                                               << "" << QStringList{};
        QTest::newRow("picture gone") << ""
                                      << "Pics/none.jpg"
                                      << "" << QStringList{"sea.png"};
    }
    void backgroundCopy()
    {
        QFETCH(QString, setup);
        QFETCH(QString, pick);
        QFETCH(QString, stored);
        QFETCH(QStringList, folder);

        QTemporaryDir dir;
        // Each row gets a folder tree of its own, so copies made by one row cannot turn into name
        // clashes for the next.
        const QString html = dir.filePath("HTMLFiles");
        const QString bg = html + "/backgrnd";
        QVERIFY(QDir().mkpath(html + "/graphics"));
        const QImage sea = solidPicture(Qt::blue), other = solidPicture(Qt::red);
        if (setup == "blocked") {
            QVERIFY(TestEnv::writeFile(bg, "a file where the folder belongs"));
        } else if (setup != "nofolder") {
            QVERIFY(QDir().mkpath(bg));
            QVERIFY(sea.save(bg + "/sea.png"));
        }
        if (setup == "capitals")
            QVERIFY(other.save(bg + "/Wave.PNG"));
        QVERIFY(QDir().mkpath(dir.filePath("Pics")));
        // The format is given explicitly, so this file holds PNG data under a .JPG name. The copy
        // is expected to go by the file name and to carry the bytes over as they are.
        QVERIFY(other.save(dir.filePath("Pics/Blue Tile.JPG"), "PNG"));
        // The twin is made by copying the file and not by saving the image again, so that it
        // matches sea.png byte for byte.
        if (setup == "twin")
            QVERIFY(QFile::copy(bg + "/sea.png", dir.filePath("Pics/Sea.png")));
        else
            QVERIFY(other.save(dir.filePath("Pics/Sea.png")));
        // In the setups without a background folder there is no sea.png to read. The comparison at
        // the end is skipped when nothing was read here.
        const QByteArray seaBytes = TestEnv::readFile(bg + "/sea.png");

        const QString file = pick.startsWith('@') ? html + "/" + pick.mid(1) : dir.filePath(pick);
        const TValueResult<QString> r = CopyBackgroundPicture(file, html);
        if (stored.isEmpty()) {
            QVERIFY(!r);
            // The message has to name the background folder in the platform's spelling. This holds
            // for both failing rows, also when it is the picture that is missing.
            QVERIFY(r.Problem().contains(QDir::toNativeSeparators(bg)));
        } else {
            QVERIFY2(r, qPrintable(r.Problem()));
            QCOMPARE(r.Value(), stored);
            const QString copy = html + "/" + NativePath(stored);
            QCOMPARE(TestEnv::readFile(copy), TestEnv::readFile(file));
        }
        // Listing the whole folder also catches leftovers, such as a half-made copy after a
        // failure or a second copy of a picture that was already there.
        QCOMPARE(QDir(bg).entryList(QDir::Files, QDir::Name), folder);
        // The user's pictures are never touched.
        if (!seaBytes.isEmpty())
            QCOMPARE(TestEnv::readFile(bg + "/sea.png"), seaBytes);
        QVERIFY(QFileInfo::exists(dir.filePath("Pics/Blue Tile.JPG")));
    }

    // --- The sample page -------------------------------------------------------------------
    void sampleTextOfANewStyle()
    {
        auto w = openWizard();
        QVERIFY(w);
        // Add is preselected, so a single Next leads to the detail page with the new Style in it.
        click(w->ui.NextButt);
        QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab2);
        // The colours are written as red, green, blue without "#". No BACKGROUND attribute appears
        // because the new Style has no picture, and no line break follows the last tag.
        const QString expected =
            "<HTML>\r\n"
            "<BODY BGCOLOR=\"C0C0C0\" TEXT=\"000000\" LINK=\"0000FF\" ALINK=\"FF0000\" "
            "VLINK=\"FF00FF\">\r\n"
            "<CENTER><BOLD>\r\n"
            "<P><BR><FONT COLOR=\"000000\"> Document Text </FONT>\r\n"
            "<P> <FONT COLOR=\"0000FF\"> Standard Link </FONT>\r\n"
            "<P> <FONT COLOR=\"FF0000\"> Active Link </FONT>\r\n"
            "<P> <FONT COLOR=\"FF00FF\"> Visited Link </FONT>\r\n"
            "</CENTER></BOLD>\r\n"
            "</BODY>\r\n"
            "</HTML>";
        QCOMPARE(w->SampleText(), expected);
        // The preview file holds exactly that text.
        QCOMPARE(TestEnv::readFile(NativePath(TfrmStyleWiz::PreviewFileName())),
                 expected.toLatin1());
    }

    // The engine reads colours without "#" and the picture path with "\" as meant.
    void sampleRendersItsColours_data()
    {
        QTest::addColumn<QString>("pictureFile");  // none: colours only
        QTest::newRow("colours") << QString();
        QTest::newRow("background picture") << QString("Deep Blue.PNG");
        // This name keeps its accented letter in the wizard's field and in SampleText, while the
        // preview file may hold ASCII only. The row makes sure that the picture is still found
        // from that file.
        QTest::newRow("background picture named above ASCII")
            << QString::fromUtf8("Caf\u00e9 Bleu.PNG");
    }
    void sampleRendersItsColours()
    {
        QFETCH(QString, pictureFile);
        const bool picture = !pictureFile.isEmpty();
        const QString stored = "backgrnd\\" + pictureFile.toLower();
        auto w = openWizard();
        QVERIFY(w);
        click(w->ui.NextButt);
        {
            // The answers are used in click order: green for the ground, red for the document
            // text. The colours asked show that each dialog opens on the panel's present colour,
            // silver and black for a new Style. value() gives an invalid colour if a dialog never
            // opened, so the comparison fails cleanly and does not run past the end of the list.
            ColourAnswers colours({QColor(0, 160, 0), QColor(200, 0, 0)});
            QTest::mouseClick(w->ui.pnlBack, Qt::LeftButton);
            QTest::mouseClick(w->ui.pnlDoc, Qt::LeftButton);
            QCOMPARE(colours.m_asked.value(0), QColor(0xC0, 0xC0, 0xC0));
            QCOMPARE(colours.m_asked.value(1), QColor(0, 0, 0));
        }
        QCOMPARE(w->ui.pnlBack->Colour(), QColor(0, 160, 0));
        if (picture) {
            QVERIFY(solidPicture(QColor(0, 0, 255)).save(tmp.filePath(pictureFile), "PNG"));
            TestEnv::FileAnswers files({{tmp.filePath(pictureFile), {}}});
            click(w->ui.spdImgFile);
            QCOMPARE(files.requests().size(), 1);
            // The file dialog must start in the folder that holds the background pictures.
            QCOMPARE(files.requests()[0].folder, NativePath(JoinPath(HtmlDir, "backgrnd")));
            QCOMPARE(w->ui.txtImgFilename->text(), stored);
            QVERIFY(w->SampleText().contains("BACKGROUND=\"" + stored + "\""));
        }
        QVERIFY(w->SampleText().contains("BGCOLOR=\"00A000\""));

        // The slash at the end matters: a relative address is resolved against the last folder of
        // the base, and without the slash HtmlDir itself would be dropped from the picture's path.
        const QUrl base = QUrl::fromLocalFile(NativePath(HtmlDir) + "/");
        const QImage img = THtmlViewer::RenderHtml(w->SampleText(), base, QSize(125, 225), "Arial",
                                                   QColor(0xC0, 0xC0, 0xC0));
        QVERIFY(!img.isNull());
        // The picture covers the ground colour. Blue therefore proves that it was found and drawn,
        // while green would mean that only BGCOLOR took effect.
        const QColor ground = picture ? QColor(0, 0, 255) : QColor(0, 160, 0);
        // The patch lies near the bottom of the 225 pixel high page, below the sample lines, so it
        // should be almost pure ground. For the text only one percent is asked, with a wider
        // tolerance, because letters cover little and their edges are blended.
        QVERIFY(TestEnv::colourShare(img, QRect(2, 200, 120, 20), ground, 10) > 0.95);
        // The document text in its own colour.
        QVERIFY(TestEnv::colourShare(img, QRect(0, 0, 125, 60), QColor(200, 0, 0), 40) > 0.01);

        // The wizard's own viewer shows the same page from the preview file.
        QTRY_VERIFY_WITH_TIMEOUT(!w->ui.ctlHTML->IsLoading(), 20000);
        // Drawn only after the wait above, since the viewer loads in the background and could
        // otherwise still hold the page from before the colours changed.
        const QImage shown = w->ui.ctlHTML->RenderToImage(QSize(125, 225));
        QVERIFY(TestEnv::colourShare(shown, QRect(2, 200, 120, 20), ground, 10) > 0.95);
        // That file is ASCII, as every page file is.
        const QByteArray file = TestEnv::readFile(NativePath(TfrmStyleWiz::PreviewFileName()));
        QVERIFY(file.contains("BGCOLOR=\"00A000\""));
        // The cast is needed where char is signed: a byte such as 0xC3 would count as -61 there
        // and pass as smaller than 0x80.
        for (const char c : file)
            QVERIFY2(uchar(c) < 0x80, file.constData());
    }

    // --- The dialog ----------------------------------------------------------------------------
    void formFrameAndKeys()
    {
        auto w = openWizard();
        QVERIFY(w);
        QCOMPARE(w->size(), QSize(417, 295));
        QCOMPARE(w->property("Tag").toInt(), 12);
        QCOMPARE(w->windowTitle(), QString("Tarvik Velmora Style Wizard"));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The allowance of 2 pixels covers rounding, as the odd size of 417 by 295 has no exact
        // middle on a screen of even size.
        QVERIFY(qAbs(w->geometry().center().x() - screen.center().x()) <= 2);
        QVERIFY(qAbs(w->geometry().center().y() - screen.center().y()) <= 2);
        QVERIFY(!w->ui.BackButt->isEnabled());
        QVERIFY(w->ui.radAdd->isChecked());
        // Help asks for the topic stored on the button.
        QSignalSpy help(w.get(), &TfrmStyleWiz::HelpRequested);
        click(w->ui.butHelp);
        QCOMPARE(help.size(), 1);
        QCOMPARE(help[0][0].toInt(), 31);
        // Enter presses Next, then Tab walks the detail page in reading order.
        QTest::keyClick(w.get(), Qt::Key_Return);
        QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab2);
        QVERIFY(w->ui.FinishButt->isDefault());
        QCOMPARE(QApplication::focusWidget(), w->ui.txtStyleName);
        const QList<QWidget *> order{w->ui.txtImgFilename, w->ui.spdImgFile, w->ui.butClear,
                                     w->ui.pnlBack,        w->ui.pnlDoc,     w->ui.pnlStandard,
                                     w->ui.pnlActive,      w->ui.pnlVisited, w->ui.butHelp,
                                     w->ui.BackButt,       w->ui.FinishButt, w->ui.CancelButt};
        // Each Tab goes to whatever has the focus at that moment, so the loop follows the real
        // chain and stops at the first widget out of order. Object names are compared because they
        // make the failure readable.
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next->objectName());
        }
        // Esc is Cancel: nothing asked, nothing written.
        typeName(w.get(), "River");
        const QByteArray before = TestEnv::readFile(stylesPath());
        // The line edit has no use for Escape and passes it on to the dialog, which rejects. A
        // name has been typed by then, so this also shows that Cancel drops edits without a
        // question.
        QTest::keyClick(w->ui.txtStyleName, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QCOMPARE(TestEnv::readFile(stylesPath()), before);
    }

    // Enter presses the button that has the focus, not the default one.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("steps");   // as in pagesAndButtons
        QTest::addColumn<QString>("button");  // reached with Tab, then Enter
        QTest::addColumn<QString>("after");   // the page shown then, or "closed"
        QTest::newRow("Cancel") << ""
                                << "CancelButt"
                                << "closed";
        QTest::newRow("Help") << ""
                              << "butHelp"
                              << "tab1";
        QTest::newRow("Back") << "an"
                              << "BackButt"
                              << "tab1";
        QTest::newRow("Clear Image") << "an"
                                     << "butClear"
                                     << "tab2";
        // The list page for Delete is also its last page, so Finish is the default button there.
        // If Enter went to the default, the wizard would finish and not delete the chosen row.
        QTest::newRow("Delete") << "dns"
                                << "butDelete"
                                << "tab3";
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, steps);
        QFETCH(QString, button);
        QFETCH(QString, after);
        const QByteArray before = TestEnv::readFile(stylesPath());
        auto w = openWizard();
        QVERIFY(w);
        QSignalSpy help(w.get(), &TfrmStyleWiz::HelpRequested);
        for (const QChar step : steps) {
            if (step == u'a')
                click(w->ui.radAdd);
            else if (step == u'd')
                click(w->ui.radDelete);
            else if (step == u'n')
                click(w->ui.NextButt);
            else if (step == u's')
                clickRow(w->ui.lstStyles, 0);
        }
        // Counted after the steps and just before Enter, so the check below sees the effect of
        // that one key press: one row fewer for Delete, the same number for the others.
        const int listed = w->ui.lstStyles->count();
        auto *target = w->findChild<QPushButton *>(button);
        QVERIFY(target && target->isVisible() && target->isEnabled());
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Return);
        if (after == "closed") {
            QVERIFY(!w->isVisible());
            QCOMPARE(w->result(), int(QDialog::Rejected));
        } else {
            QVERIFY(w->isVisible());
            QCOMPARE(w->ui.PageControl1->currentWidget()->objectName(), after);
        }
        QCOMPARE(help.size(), button == "butHelp" ? 1 : 0);
        QCOMPARE(w->ui.lstStyles->count(), button == "butDelete" ? listed - 1 : listed);
        // Holds for Delete as well, as it only changes the working list. The file is written by
        // Finish.
        QCOMPARE(TestEnv::readFile(stylesPath()), before);
    }

    // Each state of the wizard, reached by its buttons: the page, Back, Next or Finish, and
    // what the list page shows.
    void pagesAndButtons_data()
    {
        QTest::addColumn<QString>("steps");  // a: add, m: modify, d: delete, n: Next, s: pick
                                             // row 0, b: Back
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("finish");
        QTest::addColumn<bool>("deleteShown");
        QTest::addColumn<bool>("modifyHint");
        QTest::addColumn<bool>("deleteHint");
        QTest::newRow("opening") << ""
                                 << "tab1" << false << false << false << false << false;
        QTest::newRow("adding") << "an"
                                << "tab2" << true << true << false << false << false;
        QTest::newRow("modify, choosing") << "mn"
                                          << "tab3" << true << false << false << true << false;
        // Modify, Next opens the list, picking row 0 and Next opens the detail page. One more
        // Back, as in the row for going back from editing, returns to the list and not to the
        // first page.
        QTest::newRow("modify, editing") << "mnsn"
                                         << "tab2" << true << true << false << false << false;
        // With Delete the list page is the end of the path, so Finish takes the place of Next
        // there. With Modify the same page still shows Next, because the detail page follows.
        QTest::newRow("delete") << "dn"
                                << "tab3" << true << true << true << false << true;
        QTest::newRow("back from adding") << "anb"
                                          << "tab1" << false << false << false << false << false;
        QTest::newRow("back from editing") << "mnsnb"
                                           << "tab3" << true << false << false << true << false;
        QTest::newRow("back from the list") << "dnb"
                                            << "tab1" << false << false << false << false << false;
    }
    void pagesAndButtons()
    {
        QFETCH(QString, steps);
        QFETCH(QString, page);
        QFETCH(bool, back);
        QFETCH(bool, finish);
        QFETCH(bool, deleteShown);
        QFETCH(bool, modifyHint);
        QFETCH(bool, deleteHint);
        auto w = openWizard();
        QVERIFY(w);
        for (const QChar step : steps) {
            switch (step.unicode()) {
            case 'a':
                click(w->ui.radAdd);
                break;
            case 'm':
                click(w->ui.radModify);
                break;
            case 'd':
                click(w->ui.radDelete);
                break;
            case 'n':
                click(w->ui.NextButt);
                break;
            case 'b':
                click(w->ui.BackButt);
                break;
            case 's':
                clickRow(w->ui.lstStyles, 0);
                break;
            }
        }
        QCOMPARE(w->ui.PageControl1->currentWidget()->objectName(), page);
        QCOMPARE(w->ui.BackButt->isEnabled(), back);
        QCOMPARE(w->ui.FinishButt->isVisible(), finish);
        // Just one of Next and Finish is visible at a time, and that one must be the default, so
        // that Enter moves on from a text field.
        QCOMPARE(w->ui.NextButt->isVisible(), !finish);
        QCOMPARE((finish ? w->ui.FinishButt : w->ui.NextButt)->isDefault(), true);
        // The Delete button and both hints belong to the list page. On the other pages their
        // columns are not checked.
        if (page == "tab3") {
            QCOMPARE(w->ui.butDelete->isVisible(), deleteShown);
            QCOMPARE(w->ui.lblModify->isVisible(), modifyHint);
            QCOMPARE(w->ui.lblDelete->isVisible(), deleteHint);
        }
    }

    // Add a Style, change its colour, Finish, Yes: the file gains it at the end, byte for byte.
    void addWritesTheFile()
    {
        const QByteArray before = TestEnv::readFile(stylesPath());
        auto w = openWizard();
        QVERIFY(w);
        click(w->ui.NextButt);
        typeName(w.get(), "River");
        {
            ColourAnswers colours({QColor(0xFF, 0x80, 0x40)});
            QTest::mouseClick(w->ui.pnlStandard, Qt::LeftButton);
        }
        TestEnv::MessageAnswers answers({QMessageBox::Yes});
        click(w->ui.FinishButt);
        QCOMPARE(answers.texts(), QStringList{LoadStr(523)});
        QVERIFY(!w->isVisible());
        QVERIFY(w->StylesWritten());
        // The file starts with a 4-byte count, so the old content is kept from byte 4 on and the
        // count goes from 3 to 4. The record holds name, picture, then ground, text, link, active
        // and visited colour. Colours with a known name are stored by it; the chosen FF, 80, 40
        // has none and becomes $004080FF, with blue first and red last.
        const QByteArray expected = int32(4) + before.mid(4) + lenstr("River") + lenstr("")
            + lenstr("clSilver") + lenstr("clBlack") + lenstr("$004080FF") + lenstr("clRed")
            + lenstr("clFuchsia");
        QCOMPARE(TestEnv::readFile(stylesPath()), expected);
        // The wizard never changes the shared list itself.
        QCOMPARE(StyleList, fixtureStyles());

        // The next opening starts unchanged: looking at a Style and Finish asks nothing.
        QCOMPARE(LoadStyles(), QString());
        auto again = openWizard();
        QVERIFY(again);
        toList(again.get(), again->ui.radModify);
        // The added Style is an ordinary listed one now that the file was read again, so it can be
        // picked in row 3.
        QCOMPARE(again->ui.lstStyles->count(), 4);
        clickRow(again->ui.lstStyles, 3);
        click(again->ui.NextButt);
        QCOMPARE(again->ui.txtStyleName->text(), QString("River"));
        click(again->ui.FinishButt);
        QVERIFY(!again->isVisible());
        QVERIFY(!again->StylesWritten());
    }

    void addRefusesBadNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << LoadStr(522);
        // The clash is with Lake, but the message quotes the name as it was typed.
        QTest::newRow("taken") << "lake" << LoadStr(StrId::StyleNameTaken).arg("lake");
    }
    void addRefusesBadNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        auto w = openWizard();
        QVERIFY(w);
        click(w->ui.NextButt);
        typeName(w.get(), name);
        TestEnv::MessageAnswers answers({QMessageBox::Ok});
        click(w->ui.FinishButt);
        QCOMPARE(answers.texts(), QStringList{message});
        QVERIFY(w->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->ui.txtStyleName);
        // The name is checked before the Style joins the list. If it were added first, a refused
        // name would stay in the working list and could be saved by a later Finish.
        QCOMPARE(w->WizardStyles.Count(), 3);
    }

    // Cancel at the question keeps the wizard and its edits; Finish again adds the Style once.
    void cancelAtTheQuestion()
    {
        auto w = openWizard();
        QVERIFY(w);
        click(w->ui.NextButt);
        typeName(w.get(), "River");
        const QByteArray before = TestEnv::readFile(stylesPath());
        {
            TestEnv::MessageAnswers answers({QMessageBox::Cancel});
            click(w->ui.FinishButt);
            QCOMPARE(answers.texts(), QStringList{LoadStr(523)});
        }
        QVERIFY(w->isVisible());
        QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab2);
        QCOMPARE(TestEnv::readFile(stylesPath()), before);
        TestEnv::MessageAnswers answers({QMessageBox::Yes});
        click(w->ui.FinishButt);
        QVERIFY(!w->isVisible());
        // The first Finish had got as far as the question. A second append on the second try would
        // give five names here.
        QCOMPARE(names(fileStyles()), QStringList({"Sea", "Lake", "Sea", "River"}));
    }

    void noAtTheQuestionWritesNothing()
    {
        auto w = openWizard();
        QVERIFY(w);
        toList(w.get(), w->ui.radDelete);
        clickRow(w->ui.lstStyles, 0);
        click(w->ui.butDelete);
        const QByteArray before = TestEnv::readFile(stylesPath());
        TestEnv::MessageAnswers answers({QMessageBox::No});
        click(w->ui.FinishButt);
        QVERIFY(!w->isVisible());
        // The wizard closes on No just as it does on Yes, so only StylesWritten tells whether the
        // file was replaced.
        QVERIFY(!w->StylesWritten());
        QCOMPARE(TestEnv::readFile(stylesPath()), before);
    }

    void modifyRenames()
    {
        auto w = openWizard();
        QVERIFY(w);
        toList(w.get(), w->ui.radModify);
        QVERIFY(!w->ui.butDelete->isVisible());
        QVERIFY(w->ui.lblModify->isVisible());
        {
            // Next without a choice: the list page stays, with Delete shown.
            TestEnv::MessageAnswers answers({QMessageBox::Ok});
            // The warning changes the state of the list page: the hint for Modify goes and the
            // Delete button appears, although Modify is still the chosen action. Next still leads
            // to the detail page afterwards.
            click(w->ui.NextButt);
            QCOMPARE(answers.texts(), QStringList{LoadStr(521)});
        }
        QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab3);
        QVERIFY(w->ui.butDelete->isVisible());
        QVERIFY(!w->ui.lblModify->isVisible());
        clickRow(w->ui.lstStyles, 1);
        click(w->ui.NextButt);
        QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab2);
        QCOMPARE(w->ui.txtStyleName->text(), QString("Lake"));
        QCOMPARE(w->ui.pnlBack->Colour(), QColor(255, 255, 255));
        // Filling the detail page from the chosen Style must not count as an edit, or merely
        // looking at a Style would bring up the question at Finish.
        QVERIFY(!w->WizardStyles.Changed());
        typeName(w.get(), "Pond");
        TestEnv::MessageAnswers answers({QMessageBox::Yes});
        click(w->ui.FinishButt);
        QVERIFY(!w->isVisible());
        TStyleList expected = fixtureStyles();
        expected[1].Name = "Pond";
        // Comparing the full list also shows that Lake kept its colours and that the other two
        // Styles were left alone.
        QCOMPARE(fileStyles(), expected);
    }

    // A name that two Styles of the file share is kept while only the colours change; a
    // rename onto another Style's name is refused, on Back as on Finish.
    void modifyKeepsTwinsButRefusesNewClash()
    {
        auto w = openWizard();
        QVERIFY(w);
        toList(w.get(), w->ui.radModify);
        clickRow(w->ui.lstStyles, 2);
        click(w->ui.NextButt);
        QCOMPARE(w->ui.txtStyleName->text(), QString("Sea"));
        {
            ColourAnswers colours({QColor(0, 0, 0x40)});
            QTest::mouseClick(w->ui.pnlBack, Qt::LeftButton);
        }
        typeName(w.get(), "lake");
        {
            TestEnv::MessageAnswers answers({QMessageBox::Ok});
            // Back checks the name too, because edits go straight into the working list. Leaving
            // the page with a clash would keep the bad name there, where a later Finish could save
            // it.
            click(w->ui.BackButt);
            QCOMPARE(answers.texts(), QStringList{LoadStr(StrId::StyleNameTaken).arg("lake")});
        }
        QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab2);
        QVERIFY(w->ui.FinishButt->isVisible());
        // Typing the loaded name again makes it acceptable, although row 0 is called Sea as well.
        // The colour chosen earlier survives the refused rename.
        typeName(w.get(), "Sea");
        TestEnv::MessageAnswers answers({QMessageBox::Yes});
        click(w->ui.FinishButt);
        QVERIFY(!w->isVisible());
        TStyleList expected = fixtureStyles();
        // Blue 0x40 belongs in the third byte, hence 0x00400000.
        expected[2].BgColor = 0x00400000;
        QCOMPARE(fileStyles(), expected);
    }

    // No change, or a cancelled colour dialog: Finish closes without asking.
    void unchangedFinishesWithoutQuestion()
    {
        auto w = openWizard();
        QVERIFY(w);
        toList(w.get(), w->ui.radModify);
        clickRow(w->ui.lstStyles, 0);
        click(w->ui.NextButt);
        {
            ColourAnswers colours({QColor()});
            QTest::mouseClick(w->ui.pnlVisited, Qt::LeftButton);
            // Makes sure the dialog really opened and was cancelled. Without this a click that
            // missed the panel would pass as well.
            QCOMPARE(colours.m_asked.size(), 1);
        }
        QCOMPARE(w->ui.pnlVisited->Colour(), QColor(0xFF, 0x00, 0xFF));
        click(w->ui.FinishButt);  // an unexpected question fails the test
        QVERIFY(!w->isVisible());
        QVERIFY(!w->StylesWritten());
    }

    // The list page chooses no Style until the user picks one: focus alone makes no row
    // current, and the first Down picks the first Style.
    void listChoiceIsTheUsers()
    {
        auto w = openWizard();
        QVERIFY(w);
        toList(w.get(), w->ui.radModify);
        QListWidget *list = w->ui.lstStyles;
        // The focus may arrive only after some events have run, so it is waited for. The next
        // checks are about what the list does once it has the focus.
        QTRY_VERIFY(list->hasFocus());
        QCOMPARE(list->currentRow(), -1);
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(w->ui.txtStyleName->text(), QString());
        TestEnv::MessageAnswers answers({QMessageBox::Ok});
        click(w->ui.NextButt);  // nothing chosen: a warning, and the page stays
        QCOMPARE(answers.texts().size(), 1);
        QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab3);
        // With no current row, Down has to land on row 0. If gaining the focus had made row 0
        // current, this key would go to row 1 and the first Style would be skipped.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(w->ui.txtStyleName->text(), fixtureStyles()[0].Name);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(w->ui.txtStyleName->text(), fixtureStyles()[1].Name);
        clickRow(list, 2);
        QCOMPARE(w->ui.txtStyleName->text(), fixtureStyles()[2].Name);
    }

    // After a move the moved Style stays selected, so Delete removes the Style the user
    // chose, also where two Styles share its name.
    void moveThenDeleteActsOnTheMovedStyle()
    {
        auto w = openWizard();
        QVERIFY(w);
        toList(w.get(), w->ui.radDelete);
        QVERIFY(w->ui.butDelete->isVisible());
        QVERIFY(w->ui.lblDelete->isVisible());
        QVERIFY(w->ui.FinishButt->isVisible());
        clickRow(w->ui.lstStyles, 2);
        click(w->ui.spbUp);
        // The selection must follow the Style. The twin from row 2 stands at row 1 now, and after
        // the next click at row 0, which gives twin, Sea, Lake.
        QCOMPARE(w->ui.lstStyles->currentRow(), 1);
        click(w->ui.spbUp);
        QCOMPARE(w->ui.lstStyles->currentRow(), 0);
        click(w->ui.spbUp);  // already first: nothing
        QCOMPARE(w->ui.lstStyles->currentRow(), 0);
        click(w->ui.butDelete);
        QCOMPARE(w->ui.lstStyles->count(), 2);
        // Deleting selects no neighbour. The fields go back to a new Style's values, such as the
        // silver ground below, so a second click on Delete cannot take a Style the user did not
        // pick.
        QCOMPARE(w->ui.lstStyles->selectedItems().size(), 0);
        QCOMPARE(w->ui.txtStyleName->text(), QString());
        QCOMPARE(w->ui.pnlBack->Colour(), QColor(0xC0, 0xC0, 0xC0));
        TestEnv::MessageAnswers answers({QMessageBox::Yes});
        click(w->ui.FinishButt);
        const TStyleList full = fixtureStyles();
        // What remains is the Sea with the picture and Lake, in their old order. Names alone could
        // not show that the right Sea was removed.
        QCOMPARE(fileStyles(), TStyleList({full[0], full[1]}));
    }

    void moveAtTheEndsChangesNothing()
    {
        auto w = openWizard();
        QVERIFY(w);
        toList(w.get(), w->ui.radDelete);
        clickRow(w->ui.lstStyles, 0);
        click(w->ui.spbUp);
        clickRow(w->ui.lstStyles, 2);
        click(w->ui.spbDown);
        QCOMPARE(w->ui.lstStyles->currentRow(), 2);
        // Both moves were refused, so the list counts as unchanged and Finish has no reason to
        // ask.
        QVERIFY(!w->WizardStyles.Changed());
        click(w->ui.FinishButt);  // no question
        QVERIFY(!w->isVisible());
    }

    // Every Style deleted and saved: the file holds only its count, 0.
    void deleteAllLeavesFourBytes()
    {
        auto w = openWizard();
        QVERIFY(w);
        toList(w.get(), w->ui.radDelete);
        for (int i = 0; i < 3; ++i) {
            // The rows move up after each deletion, so row 0 is the next Style every time. It has
            // to be clicked again because deleting clears the selection.
            clickRow(w->ui.lstStyles, 0);
            click(w->ui.butDelete);
        }
        QCOMPARE(w->ui.lstStyles->count(), 0);
        TestEnv::MessageAnswers answers({QMessageBox::Yes});
        click(w->ui.FinishButt);
        QCOMPARE(TestEnv::readFile(stylesPath()), QByteArray(4, '\0'));
    }

    // A failed write is reported; the wizard stays open with its edits and can try again.
    void failedWriteKeepsTheEdits()
    {
        const QByteArray before = TestEnv::readFile(stylesPath());
        auto w = openWizard();
        QVERIFY(w);
        click(w->ui.NextButt);
        typeName(w.get(), "River");
        {
            // Yes answers the question about saving, Ok the error message that follows. The limit
            // of 16 bytes is too small for the new list, so the write fails. It ends with this
            // block, which lets the second Finish succeed.
            TestEnv::MessageAnswers answers({QMessageBox::Yes, QMessageBox::Ok});
            TestEnv::FileSizeLimit full(16);
            click(w->ui.FinishButt);
            QCOMPARE(answers.texts().size(), 2);
            // Only the first line of the message is compared; what stands after it is not checked.
            QVERIFY(answers.texts()[1].startsWith(
                LoadStr(StrId::StyleListNotSaved).section("\r\n", 0, 0)));
        }
        QVERIFY(w->isVisible());
        QVERIFY(!w->StylesWritten());
        // The old file must survive in full, so a failed write may not leave a shortened one
        // behind.
        QCOMPARE(TestEnv::readFile(stylesPath()), before);
        // River stays in the working list after the failure. The second Finish must write it as it
        // is and not add it again, as the final list of names shows.
        QCOMPARE(w->WizardStyles.Count(), 4);
        TestEnv::MessageAnswers answers({QMessageBox::Yes});
        click(w->ui.FinishButt);
        QVERIFY(!w->isVisible());
        QCOMPARE(names(fileStyles()), QStringList({"Sea", "Lake", "Sea", "River"}));
    }

    // Adding after looking at another Style leaves that Style as it was.
    void addAfterChoosingLeavesTheOtherStyle()
    {
        auto w = openWizard();
        QVERIFY(w);
        toList(w.get(), w->ui.radModify);
        clickRow(w->ui.lstStyles, 0);
        click(w->ui.NextButt);
        QCOMPARE(w->ui.txtImgFilename->text(), QString("backgrnd\\sea.png"));
        // The first Back returns to the list, the second to the first page. Sea was the edited
        // Style until then, so choosing Add has to switch to a blank one; otherwise River would be
        // typed over Sea.
        click(w->ui.BackButt);
        click(w->ui.BackButt);
        QCOMPARE(w->ui.PageControl1->currentWidget(), w->ui.tab1);
        click(w->ui.radAdd);
        click(w->ui.NextButt);
        QCOMPARE(w->ui.txtStyleName->text(), QString());
        QCOMPARE(w->ui.txtImgFilename->text(), QString());
        typeName(w.get(), "River");
        // The new Style has no picture, so Clear changes nothing about it. Were Sea still the
        // edited entry, its picture would be lost here and the final comparison would fail.
        click(w->ui.butClear);
        TestEnv::MessageAnswers answers({QMessageBox::Yes});
        click(w->ui.FinishButt);
        TStyleList expected = fixtureStyles();
        expected.push_back(NewStyle("River"));
        QCOMPARE(fileStyles(), expected);
    }

    // --- Through the main window -----------------------------------------------------------
    // Preview, Edit Styles, a new Style with a background picture, Finish, Yes: the Style is
    // in the list, choosing it writes its body tag, and the page file written for Send shows
    // the picture from HTMLFiles/backgrnd. Renaming the Style the page uses keeps it the
    // page's Style; deleting it marks the page modified when it falls back to no Style.
    void throughTheWindow()
    {
        std::unique_ptr<TfrmMain> w(TestEnv::shownMainWindow());
        QVERIFY(w);
        // Counted once the window is up, as all rows below are reckoned from it. The list on
        // Preview has an extra first row for no Style, the wizard's list has not. With 3 Styles,
        // the added one is row 4 on Preview (shipped + 1) and row 3 in the wizard (shipped).
        const int shipped = int(StyleList.size());
        QVERIFY(solidPicture(QColor(0, 0, 255)).save(tmp.filePath("Blue Tile.JPG"), "JPG", 100));

        int infos = 0;
        std::function<void(TfrmStyleWiz *)> drive;
        // The hook stands in for running a dialog modally. It shows the wizard, lets the current
        // drive function click through it, and hands back the result the wizard has set, all
        // before the click that opened it returns. So the checks after such a click need no
        // waiting.
        Dialogs::setModalHook([&](QDialog *Form) {
            if (auto *info = qobject_cast<TfrmSaveInfo *>(Form)) {
                ++infos;
                info->ui.btnJoy->click();
                return int(QDialog::Accepted);
            }
            auto *wiz = qobject_cast<TfrmStyleWiz *>(Form);
            // An empty drive is tested for as well, because calling an empty std::function throws.
            if (!wiz || !drive) {
                QTest::qFail("unexpected form", __FILE__, __LINE__);
                return int(QDialog::Rejected);
            }
            wiz->show();
            if (QTest::qWaitForWindowExposed(wiz))
                drive(wiz);
            return wiz->result();
        });
        // Declared after infos and drive, so it is destroyed before them. The hook refers to both
        // and is thus gone while they still exist, also when a check leaves the test early.
        struct Restore {
            ~Restore() { TestEnv::restoreDialogHooks(); }
        } restore;

        QWidget *toolbar = w->ui.picToolbar;
        QTest::mouseClick(toolbar, Qt::LeftButton, {}, QPoint(300, 40));
        QTRY_COMPARE(w->CurrentState, TScreen::Preview);
        QListWidget *list = w->Preview->uiStyles.lstStyles;
        auto *edit = w->findChild<QPushButton *>("btnEditStyle");
        QVERIFY(edit);

        // Add "Tiles": a picture and a green background colour.
        drive = [this](TfrmStyleWiz *wiz) {
            click(wiz->ui.NextButt);
            typeName(wiz, "Tiles");
            TestEnv::FileAnswers files({{tmp.filePath("Blue Tile.JPG"), {}}});
            click(wiz->ui.spdImgFile);
            ColourAnswers colours({QColor(0, 160, 0)});
            QTest::mouseClick(wiz->ui.pnlBack, Qt::LeftButton);
            TestEnv::MessageAnswers answers({QMessageBox::Yes});
            click(wiz->ui.FinishButt);
            QCOMPARE(answers.texts(), QStringList{LoadStr(523)});
        };
        QTest::mouseClick(edit, Qt::LeftButton);
        // The shared list has gained the Style, although the wizard does not write to it. The new
        // Style is listed but not chosen: the page stays on row 0, no Style.
        QCOMPARE(int(StyleList.size()), shipped + 1);
        QCOMPARE(list->count(), shipped + 2);
        QCOMPARE(list->item(shipped + 1)->text(), QString("Tiles"));
        QCOMPARE(list->currentRow(), 0);
        const QString picture = NativePath(JoinPath(HtmlDir, "backgrnd\\blue tile.jpg"));
        QCOMPARE(TestEnv::readFile(picture), TestEnv::readFile(tmp.filePath("Blue Tile.JPG")));

        // Choosing it rewrites the body tag and shows the picture.
        Modified = false;
        {
            // The count is read before the click, and the wait is for it to grow. Asking only
            // whether the viewer is loading could be answered before the new load has begun.
            const int loads = w->Preview->ctlHTML->LoadsFinished();
            clickRow(list, shipped + 1);
            QTRY_VERIFY_WITH_TIMEOUT(w->Preview->ctlHTML->LoadsFinished() > loads, 20000);
        }
        QVERIFY(Modified);
        // The page gets its colours with "#" and the picture path with "/", unlike the wizard's
        // sample, which has neither. The ground colour 0, 160, 0 appears as #00A000.
        const QString body = "<BODY BACKGROUND=\"backgrnd/blue tile.jpg\" BGCOLOR=\"#00A000\" "
                             "TEXT=\"#000000\" LINK=\"#0000FF\" ALINK=\"#FF0000\" "
                             "VLINK=\"#FF00FF\">";
        QVERIFY2(w->Preview->MemoText().contains(body), qPrintable(w->Preview->MemoText()));
        const QImage shown = w->Preview->ctlHTML->RenderToImage(QSize(300, 180));
        // The picture is a real JPEG this time, and its colours can drift a little, so the
        // tolerance is wider than in the sample tests.
        QVERIFY(TestEnv::colourShare(shown, QRect(200, 120, 90, 50), QColor(0, 0, 255), 24) > 0.9);

        // Send: saved under a name, the page file refers to the picture.
        const QString document = NativePath(JoinPath(JoinPath(AppDir, "save"), "tiles.tkv"));
        {
            TestEnv::MessageAnswers answers({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok});
            TestEnv::FileAnswers files({{document, {}}});
            QTest::mouseClick(toolbar, Qt::LeftButton, {}, QPoint(450, 40));
            QTRY_COMPARE(w->CurrentState, TScreen::Send);
        }
        QCOMPARE(NativePath(w->DocumentFileName), document);
        QCOMPARE(infos, 1);
        // The page file takes its name from the document: tiles.tkv gives tiles.html.
        const QByteArray page = TestEnv::readFile(NativePath(JoinPath(HtmlDir, "tiles.html")));
        QVERIFY2(page.contains(body.toLatin1()), page.constData());

        // Back on Preview, the Style is deleted in the wizard: the page falls back to no
        // Style and is marked modified.
        QTest::mouseClick(toolbar, Qt::LeftButton, {}, QPoint(300, 40));
        QTRY_COMPARE(w->CurrentState, TScreen::Preview);
        // The chosen Style outlasts the trip to Send and back, which the renames below need as
        // their starting point.
        QCOMPARE(list->currentRow(), shipped + 1);

        // The Style the page uses is renamed in the wizard: it stays the page's Style under
        // its new name, and the page is modified. A rename not saved (No) changes nothing.
        const struct {
            QString name;
            QMessageBox::StandardButton answer;
            QString shown;
            bool modified;
        } renames[] = {{"Mosaic", QMessageBox::Yes, "Mosaic", true},
                       {"Other", QMessageBox::No, "Mosaic", false}};
        // The second round builds on the first. The Style is called Mosaic by then, so answering
        // No to Other must leave Mosaic in the list and the page unmodified.
        for (const auto &r : renames) {
            Modified = false;
            // The lambda refers to the current row of the table, so it is only valid within this
            // round. It is replaced before the wizard is opened again.
            drive = [&r, shipped](TfrmStyleWiz *wiz) {
                click(wiz->ui.radModify);
                click(wiz->ui.NextButt);
                clickRow(wiz->ui.lstStyles, shipped);
                click(wiz->ui.NextButt);
                typeName(wiz, r.name);
                TestEnv::MessageAnswers answers({r.answer});
                click(wiz->ui.FinishButt);
                QCOMPARE(answers.texts(), QStringList{LoadStr(523)});
            };
            QTest::mouseClick(edit, Qt::LeftButton);
            QCOMPARE(list->currentRow(), shipped + 1);
            QCOMPARE(list->item(shipped + 1)->text(), r.shown);
            QCOMPARE(w->Preview->SelectedStyleName(), r.shown);
            QCOMPARE(Modified, r.modified);
            // The body tag holds colours and picture but no Style name, so a rename leaves it as
            // it was.
            QVERIFY2(w->Preview->MemoText().contains(body), qPrintable(w->Preview->MemoText()));
        }
        Modified = false;
        drive = [shipped](TfrmStyleWiz *wiz) {
            click(wiz->ui.radDelete);
            click(wiz->ui.NextButt);
            clickRow(wiz->ui.lstStyles, shipped);
            click(wiz->ui.butDelete);
            TestEnv::MessageAnswers answers({QMessageBox::Yes});
            click(wiz->ui.FinishButt);
        };
        QTest::mouseClick(edit, Qt::LeftButton);
        // Only the shipped Styles and the row for no Style are left. The page lost its Style, so
        // row 0 is current and its body tag is bare.
        QCOMPARE(list->count(), shipped + 1);
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(w->Preview->MemoText().contains("<BODY>"));
        QVERIFY(Modified);
        // The picture stays: another page may use it.
        QVERIFY(QFileInfo::exists(picture));
        // Modified is a global flag, so it is cleared before the window goes away.
        Modified = false;
    }
};

// The class with Q_OBJECT is defined in this source file, so the code moc makes for it has to be
// included after it; without that its meta object would be missing at link time.
TV_TEST_MAIN(TestStyleWiz)
#include "tst_stylewiz.moc"
