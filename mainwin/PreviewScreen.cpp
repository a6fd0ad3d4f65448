// The Preview screen: the page rendered in ctlHTML and its HTML text in memHTML, the view
// size toggle, the title box, the hand-edit warning and File > External Preview.

#include "mainwin/EventHook.h"
#include "mainwin/PreviewScreen.h"
#include "engine/SettingsKeys.h"
#include "engine/StringIds.h"
#include "mainwin/Main.h"
#include "ui_Main.h"

#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QUrl>

#include "platform/Dialogs.h"
#include "engine/Guards.h"
#include "platform/HtmlViewer.h"
#include "mainwin/HtmlWarning.h"
#include "engine/TextCodec.h"
#include "engine/Velmora.h"
#include "engine/uUtils.h"
#include "engine/SafeWrite.h"
#include "engine/VelmoraHtml.h"

namespace {

// This page file lives in HtmlDir and is rewritten by each ShowRover call. ExternalPreview1Click
// uses it too, except on the Preview screen when the document already has a file name.
const QString PreviewFileBase = QStringLiteral("~tmpprvw.html");
// "The file %1 could not be written: %2"

// The text the viewer gets: block-level DIVs become paragraphs, the memo keeps its text.
QString ViewerText(QString Text)
{
    // Matching only the start of the opening tag keeps its attributes, so a DIV with ALIGN=center
    // becomes a P with ALIGN=center. The closing DIV followed by BR has to be replaced before the
    // plain closing DIV. In the other order the BR would survive and add an empty line after the
    // paragraph.
    Text.replace(QStringLiteral("<DIV"), QStringLiteral("<P"), Qt::CaseInsensitive);
    Text.replace(QStringLiteral("</DIV><BR>"), QStringLiteral("</P>"), Qt::CaseInsensitive);
    Text.replace(QStringLiteral("</DIV>"), QStringLiteral("</P>"), Qt::CaseInsensitive);
    return Text;
}

QString PreviewFile() { return JoinPath(HtmlDir, PreviewFileBase); }

}  // namespace

// ----- Memo --------------------------------------------------------------------------------

QString TPreviewScreen::MemoText() const
{
    // The memo keeps paragraphs; the page text separates its lines by CR LF. The raw text
    // keeps no-break spaces, which the plain-text form turns into blanks.
    QString text = ui.memHTML->document()->toRawText();
    // Raw text marks the end of a paragraph with U+2029 and a line break inside a paragraph with
    // U+2028. Both become CR LF, so a memo holding two paragraphs a and b is returned as a, CR LF,
    // b.
    text.replace(QChar::ParagraphSeparator, CRLF);
    text.replace(QChar::LineSeparator, CRLF);
    return text;
}

void TPreviewScreen::SetMemoText(const QString &Text)
{
    // setPlainText emits textChanged before it returns, and memHTMLChange must see MemoUpdating
    // then, or it would take the program's text for a hand edit and ask the warning. Equal text is
    // not set again, because setPlainText would drop the undo history and the cursor position.
    FlagGuard updating(MemoUpdating);
    if (MemoText() != Text)
        ui.memHTML->setPlainText(Text);
}

void TPreviewScreen::SetMemoFromBlocks(const QString &Html)
{
    SetMemoText(Html);
    // This has to be cleared here, since memHTMLChange clears it by itself only when the program
    // leaves the memo empty.
    HtmlEditedByHand = false;
}

// ----- Set-up ------------------------------------------------------------------------------

TPreviewScreen::TPreviewScreen(TfrmMain *Main) : QObject(Main), Main(Main)
{
    // The order matters. The styles bar must exist before SetupPreview, whose last step moves
    // imgView onto it, and ui.setupUi must have created the view's widgets before SetupPreview
    // connects them.
    auto *bar = new QFrame(Main->ui.pnlView);
    bar->move(8, 251);
    uiStyles.setupUi(bar);
    SetupStyles();
    ui.setupUi(Main->ui.pnlView);
    SetupPreview();
}

void TPreviewScreen::SetupPreview()
{
    // IsFullPanelView and the rendering methods use this pointer without a test, so it is set
    // before any signal or event hook is connected.
    ctlHTML = ui.ctlHTML;
    ctlHTML->SetDefaultFont(QStringLiteral("Arial"));
    ctlHTML->SetDefaultFixedFont(QStringLiteral("Courier New"));
    ctlHTML->SetDefaultBackground(Qt::white);
    ctlHTML->SetBorder(true);
    ctlHTML->SetScrollBars(true);

    connect(ui.pagePreview, &QTabWidget::currentChanged, this,
            [this](int) { pagePreviewChange(); });
    connect(ui.memHTML, &QPlainTextEdit::textChanged, this, &TPreviewScreen::memHTMLChange);
    connect(ui.txtTitle, &QLineEdit::textChanged, this, [this] { txtTitleChange(); });
    connect(Main->ui.ExternalPreview1, &QAction::triggered, this,
            [this] { ExternalPreview1Click(); });

    new TEventHook(ui.imgView, [this](QEvent *Event) {
        if (Event->type() == QEvent::MouseButtonPress) {
            imgViewMouseDown(static_cast<QMouseEvent *>(Event)->button());
            return true;
        }
        // The click runs before imgViewMouseUp, so a toggle has already changed the view when the
        // released picture is chosen. A release outside the button does not toggle, but the button
        // still gets its raised picture back.
        if (Event->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(Event);
            if (me->button() == Qt::LeftButton
                && ui.imgView->rect().contains(me->position().toPoint()))
                imgViewClick();
            if (me->button() == Qt::RightButton)
                Main->ShowWhatsThis(ui.imgView, me->position().x(), me->position().y());
            imgViewMouseUp(me->button());
            return true;
        }
        return false;
    });
    // While the viewer fills the window, it follows the window's size.
    new TEventHook(Main->ui.pnlMain, [this](QEvent *Event) {
        if (Event->type() == QEvent::Resize && IsFullPanelView())
            LayoutFullPanel();
        return false;
    });
    // LayoutFullPanel overwrites this geometry, so the normal one is recorded once here, before
    // any toggle, and imgViewClick restores it.
    m_panBackLowerNormal = Main->ui.panBackLower->geometry();
    AttachViewButton();
}

QFrame *TPreviewScreen::StylesBar() const
{
    // The result is null when the list's parent is not a QFrame, so callers test it before use.
    return qobject_cast<QFrame *>(uiStyles.lstStyles->parentWidget());
}

void TPreviewScreen::AttachViewButton()
{
    // The size button sits on the styles bar at 13,12.
    QFrame *bar = StylesBar();
    // A second call changes nothing once the button is on the bar.
    if (!bar || ui.imgView->parentWidget() == bar)
        return;
    // setParent hides a widget, so the button has to be shown again afterwards. As a child of the
    // bar it then travels with it between pnlView and pnlMain.
    ui.imgView->setParent(bar);
    ui.imgView->setGeometry(13, 12, 54, 20);
    ui.imgView->show();
    ui.imgView->raise();
}

void TPreviewScreen::DrawViewButton(const QString &Picture)
{
    QPixmap pm(ui.imgView->size());
    pm.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the label. A picture
        // that cannot be drawn is only logged.
        QPainter p(&pm);
        if (const TResult drawn = DrawResourceBitmap(p, Picture, 0, 0); !drawn)
            qWarning("%s", qPrintable(drawn.Problem()));
    }
    ui.imgView->setPixmap(pm);
    ui.imgView->update();
}

// ----- Files -------------------------------------------------------------------------------

bool TPreviewScreen::WritePreviewText(const QString &FileName, const QString &Text)
{
    // A failure is reported to the user here, so callers add no message of their own: ShowRover
    // carries on regardless, while ExternalPreview1Click stops.
    const TResult written = WriteFileAtomic(FileName, EncodePage(Text));
    if (written)
        return true;
    Dialogs::MessageDlg(LoadStr(StrId::FileNotWritten).arg(NativePath(FileName), written.Problem()),
                        Dialogs::MsgKind::Error, QMessageBox::Ok, Main);
    return false;
}

void TPreviewScreen::DeletePreviewFile()
{
    const QString file = NativePath(PreviewFile());
    // A file that does not exist is not a problem, and a failed removal is only logged.
    if (QFile::exists(file) && !QFile::remove(file))
        qWarning("could not delete the preview file %s", qPrintable(file));
}

// ----- Rendering ---------------------------------------------------------------------------

void TPreviewScreen::ShowLinesInViewer(const QStringList &Lines)
{
    ctlHTML->LoadStrings(Lines, NativePath(HtmlDir));
}

void TPreviewScreen::ShowRover()
{
    // AddBodyDef calls ShowRover whenever this flag is clear, so without the guard the two would
    // call each other without end.
    FlagGuard rover(InShowRover);
    // AddBodyDef does nothing without a selection, so the first entry is chosen. The signal is
    // blocked because currentRowChanged leads to lstStylesClick, which would mark the page as
    // modified.
    if (QListWidget *styles = uiStyles.lstStyles; styles->currentRow() < 0 && styles->count() > 0) {
        const QSignalBlocker quiet(styles);
        styles->setCurrentRow(0);
    }
    // This must come before the memo is read, so that the file and the viewer both get the
    // selected body tag.
    AddBodyDef();
    const QString text = MemoText();
    // The preview file is what the browser and the style wizard open; the viewer itself
    // shows the text. A failed write is reported, and the preview is still shown.
    WritePreviewText(PreviewFile(), text);
    // PreviewLines holds the whole page as a single entry, not one entry per line.
    Main->PreviewLines.clear();
    Main->PreviewLines << ViewerText(text);
    ShowLinesInViewer(Main->PreviewLines);
    // Re-rendering keeps HtmlEditedByHand: the memo still holds the hand edits.
}

void TPreviewScreen::SetHTMLView()
{
    {
        // Blocking the signal keeps pagePreviewChange from rendering the memo just because the
        // program changes the tab.
        const QSignalBlocker quiet(ui.pagePreview);
        ui.pagePreview->setCurrentWidget(ui.tabWebView);
    }
    if (ctlHTML->parentWidget() != ui.tabWebView)
        ctlHTML->setParent(ui.tabWebView);
    ctlHTML->setGeometry(0, 0, 609, 181);
    ctlHTML->show();
    ctlHTML->raise();
}

// No separate flag records the view size: the viewer's parent is the state, so moving ctlHTML to
// another parent also switches what this returns.
bool TPreviewScreen::IsFullPanelView() const { return ctlHTML->parentWidget() == Main->ui.pnlMain; }

void TPreviewScreen::pagePreviewChange()
{
    // Coming back to the Web tab renders the memo as it stands, hand edits included. Unlike
    // ShowRover, this neither replaces the body tag nor writes the preview file.
    if (ui.pagePreview->currentWidget() != ui.tabWebView)
        return;
    Main->PreviewLines.clear();
    Main->PreviewLines << ViewerText(MemoText());
    ShowLinesInViewer(Main->PreviewLines);
}

// ----- View size ---------------------------------------------------------------------------

void TPreviewScreen::LayoutFullPanel()
{
    QFrame *bar = StylesBar();
    QWidget *main = Main->ui.pnlMain;
    const int barHeight = bar ? bar->height() : 41;
    // The lower panel keeps its height and goes to the bottom edge, and the viewer gets what the
    // bar and that panel leave. With pnlMain 600 high, a lower panel of 60 and a bar of 41, the
    // panel starts at 540 and the viewer is 600 - 60 - 2 - 41 = 497 high from y 2.
    Main->ui.panBackLower->setGeometry(0, main->height() - Main->ui.panBackLower->height(),
                                       main->width(), Main->ui.panBackLower->height());
    ctlHTML->setGeometry(2, 2, main->width() - 4,
                         main->height() - Main->ui.panBackLower->height() - 2 - barHeight);
    ctlHTML->raise();
    // This reads the width just given to panBackLower. At 800 wide with a pnlLower of 700, the
    // controls start at 50.
    const int lowerLeft = (Main->ui.panBackLower->width() - Main->ui.pnlLower->width()) / 2;
    Main->ui.pnlLower->move(lowerLeft, Main->ui.pnlLower->y());
    Main->ui.bevLine->move(lowerLeft, Main->ui.bevLine->y());
    if (bar) {
        bar->move(lowerLeft, ctlHTML->height() + ctlHTML->y() + 2);
        // Raised after the viewer, so the bar with its size button stays in front.
        bar->raise();
    }
}

void TPreviewScreen::imgViewClick()
{
    // The toggle works only while the Web tab is showing on the Preview screen.
    if (ui.pagePreview->currentWidget() != ui.tabWebView || Main->CurrentState != TScreen::Preview)
        return;
    QFrame *bar = StylesBar();
    if (!IsFullPanelView()) {
        // The window may grow while the viewer fills it.
        Main->ui.pnlMain->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // SetFixedSize holds the window to its size hint, so the constraint and both maximum sizes
        // are lifted before the window is maximized.
        Main->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        Main->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        Main->setWindowState(Main->windowState() | Qt::WindowMaximized);
        Main->ui.menFile->menuAction()->setEnabled(false);
        ctlHTML->setParent(Main->ui.pnlMain);
        if (bar) {
            bar->setParent(Main->ui.pnlMain);
            bar->show();
        }
        ctlHTML->show();
        // The viewer must already be a child of pnlMain, as its coordinates are relative to that
        // panel.
        LayoutFullPanel();
        DrawViewButton(QStringLiteral("Min_Up"));
    } else {
        Main->setWindowState(Main->windowState() & ~Qt::WindowMaximized);
        // Limiting the panel to its minimum size lets the fixed-size layout bring the window back
        // to its normal size.
        Main->ui.pnlMain->setMaximumSize(Main->ui.pnlMain->minimumSize());
        Main->layout()->setSizeConstraint(QLayout::SetFixedSize);
        Main->ui.menFile->menuAction()->setEnabled(true);
        // Restored before the centring below, which reads this panel's width.
        Main->ui.panBackLower->setGeometry(m_panBackLowerNormal);
        ctlHTML->setParent(ui.tabWebView);
        ctlHTML->setGeometry(0, 0, 609, 181);
        ctlHTML->show();
        ctlHTML->raise();
        if (bar) {
            bar->setParent(Main->ui.pnlView);
            bar->move(bar->x(), 251);
            bar->show();
        }
        const int lowerLeft = (Main->ui.panBackLower->width() - Main->ui.pnlLower->width()) / 2;
        Main->ui.pnlLower->move(lowerLeft, Main->ui.pnlLower->y());
        if (bar)
            bar->move(lowerLeft, 251);
        Main->ui.bevLine->move(lowerLeft + 2, Main->ui.bevLine->y());
        DrawViewButton(QStringLiteral("Max_Up"));
    }
    ui.imgView->update();
    // The page is rendered again after either change, once the viewer has its new parent and size.
    ShowRover();
}

void TPreviewScreen::imgViewMouseDown(Qt::MouseButton Button)
{
    if (Button != Qt::LeftButton || ui.pagePreview->currentWidget() != ui.tabWebView
        || Main->CurrentState != TScreen::Preview)
        return;
    DrawViewButton(IsFullPanelView() ? QStringLiteral("Min_Dn") : QStringLiteral("Max_Dn"));
}

void TPreviewScreen::imgViewMouseUp(Qt::MouseButton Button)
{
    if (Button != Qt::LeftButton || ui.pagePreview->currentWidget() != ui.tabWebView
        || Main->CurrentState != TScreen::Preview)
        return;
    DrawViewButton(IsFullPanelView() ? QStringLiteral("Min_Up") : QStringLiteral("Max_Up"));
}

// ----- Editing -----------------------------------------------------------------------------

void TPreviewScreen::memHTMLChange()
{
    // Changes made by the program also arrive here and must not count as hand edits.
    if (MemoUpdating) {
        // The program emptied the memo: no hand edits are left in it.
        if (ui.memHTML->document()->isEmpty())
            HtmlEditedByHand = false;
        return;
    }
    // undo() emits textChanged again, so without the first test a refused edit would bring the
    // warning up a second time. The second test limits the warning to the first edit until the
    // memo is refilled from the blocks or emptied.
    if (HtmlWarnUndoing || HtmlEditedByHand)
        return;
    // The memo now holds a hand edit, whether the warning is asked or not.
    if (ReadSetting(SettingKey::General, SettingKey::ShowHTMLWarning) == QLatin1String("No")) {
        HtmlEditedByHand = true;
        return;
    }
    TfrmHTMLWarn form(Main);
    Dialogs::ExecModal(&form);
    if (form.Accepted) {
        HtmlEditedByHand = true;
    } else {
        // HtmlEditedByHand stays false after a refusal, so the next edit asks again.
        FlagGuard undoing(HtmlWarnUndoing);
        ui.memHTML->undo();
    }
}

void TPreviewScreen::SetTitleBox(const QString &Text)
{
    FlagGuard updating(Main->TitleUpdating);
    ui.txtTitle->setText(Text);
}

void TPreviewScreen::txtTitleChange()
{
    // The title is stored only when the user types it, not while a document loads or SetTitleBox
    // fills the box.
    if (LoadingBlock || Main->TitleUpdating)
        return;
    PageTitle = ui.txtTitle->text();
    // The replacement text brings its own opening and closing tags. Going through SetMemoText
    // keeps the change from being taken for a hand edit.
    SetMemoText(ReplaceBetween(MemoText(), QStringLiteral("<TITLE>"), QStringLiteral("</TITLE>"),
                               QStringLiteral("<TITLE>") + PageTitle + QStringLiteral("</TITLE>")));
    Modified = true;
}

void TPreviewScreen::ExternalPreview1Click()
{
    QString file = PreviewFile();
    QString text;
    // The comparison relies on the order of the TScreen values, with the screens before Preview
    // counting as not yet previewed.
    if (Main->CurrentState < TScreen::Preview) {
        // From the Build screen the page is generated into a text of its own: the memo,
        // from which the page file is written and uploaded, stays as it is.
        text = Main->GeneratePageHTML();
    } else {
        text = MemoText();
        // A document with a file name is written to its own page file instead of the temporary
        // preview file.
        if (!Main->DocumentFileName.isEmpty())
            file = TfrmMain::PageFileName(Main->DocumentFileName);
    }
    if (!WritePreviewText(file, text))
        return;
    // The file is handed to the desktop's opener as an address, never through a shell.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(NativePath(file))))
        Dialogs::MessageDlg(Main->PreviewErrorText.isEmpty() ? LoadStr(StrId::BrowserPreviewFailed)
                                                             : Main->PreviewErrorText,
                            Dialogs::MsgKind::Information, QMessageBox::Ok, Main);
}
