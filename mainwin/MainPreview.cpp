// The Preview screen: the page rendered in ctlHTML and its HTML text in memHTML, the view
// size toggle, the title box, the logo box of the Send screen, the hand-edit warning and
// File > External Preview.

#include "EventHook.h"
#include "Main.h"

#include <QDesktopServices>
#include <QFile>
#include <QLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QUrl>

#include "Dialogs.h"
#include "Guards.h"
#include "HtmlViewer.h"
#include "HtmlWarning.h"
#include "TextCodec.h"
#include "Velmora.h"
#include "uUtils.h"
#include "SafeWrite.h"
#include "VelmoraHtml.h"

namespace {

const QString PreviewFileBase = QStringLiteral("~tmpprvw.html");
// "The file %1 could not be written: %2"
constexpr int WriteErrorText = 5086;

// The text the viewer gets: block-level DIVs become paragraphs, the memo keeps its text.
QString ViewerText(QString Text)
{
    Text.replace(QStringLiteral("<DIV"), QStringLiteral("<P"), Qt::CaseInsensitive);
    Text.replace(QStringLiteral("</DIV><BR>"), QStringLiteral("</P>"), Qt::CaseInsensitive);
    Text.replace(QStringLiteral("</DIV>"), QStringLiteral("</P>"), Qt::CaseInsensitive);
    return Text;
}

QString PreviewFile() { return JoinPath(HtmlDir, PreviewFileBase); }

}  // namespace

// ----- Memo --------------------------------------------------------------------------------

QString TfrmMain::MemoText() const
{
    // The memo keeps paragraphs; the page text separates its lines by CR LF. The raw text
    // keeps no-break spaces, which the plain-text form turns into blanks.
    QString text = uiView.memHTML->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, CRLF);
    text.replace(QChar::LineSeparator, CRLF);
    return text;
}

void TfrmMain::SetMemoText(const QString &Text)
{
    FlagGuard updating(MemoUpdating);
    if (MemoText() != Text)
        uiView.memHTML->setPlainText(Text);
}

void TfrmMain::SetMemoFromBlocks(const QString &Html)
{
    SetMemoText(Html);
    HtmlEditedByHand = false;
}

// ----- Set-up ------------------------------------------------------------------------------

void TfrmMain::SetupPreview()
{
    ctlHTML = uiView.ctlHTML;
    ctlHTML->SetDefaultFont(QStringLiteral("Arial"));
    ctlHTML->SetDefaultFixedFont(QStringLiteral("Courier New"));
    ctlHTML->SetDefaultBackground(Qt::white);
    ctlHTML->SetBorder(true);
    ctlHTML->SetScrollBars(true);

    connect(uiView.pagePreview, &QTabWidget::currentChanged, this,
            [this](int) { pagePreviewChange(); });
    connect(uiView.memHTML, &QPlainTextEdit::textChanged, this, &TfrmMain::memHTMLChange);
    connect(uiView.txtTitle, &QLineEdit::textChanged, this, [this] { txtTitleChange(); });
    // Only the user's clicks: the program checking the box (New, Open) writes nothing.
    connect(uiSend.chkLogo, &QCheckBox::clicked, this, [this] { chkLogoClick(); });
    connect(ui.ExternalPreview1, &QAction::triggered, this, [this] { ExternalPreview1Click(); });

    new TEventHook(uiView.imgView, [this](QEvent *Event) {
        if (Event->type() == QEvent::MouseButtonPress) {
            imgViewMouseDown(static_cast<QMouseEvent *>(Event)->button());
            return true;
        }
        if (Event->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(Event);
            if (me->button() == Qt::LeftButton
                && uiView.imgView->rect().contains(me->position().toPoint()))
                imgViewClick();
            imgViewMouseUp(me->button());
            return true;
        }
        return false;
    });
    // While the viewer fills the window, it follows the window's size.
    new TEventHook(ui.pnlMain, [this](QEvent *Event) {
        if (Event->type() == QEvent::Resize && IsFullPanelView())
            LayoutFullPanel();
        return false;
    });
    m_panBackLowerNormal = ui.panBackLower->geometry();
    AttachViewButton();
}

QFrame *TfrmMain::StylesBar() const
{
    return qobject_cast<QFrame *>(uiStyles.lstStyles->parentWidget());
}

void TfrmMain::AttachViewButton()
{
    // The size button sits on the styles bar at 13,12.
    QFrame *bar = StylesBar();
    if (!bar || uiView.imgView->parentWidget() == bar)
        return;
    uiView.imgView->setParent(bar);
    uiView.imgView->setGeometry(13, 12, 54, 20);
    uiView.imgView->show();
    uiView.imgView->raise();
}

void TfrmMain::DrawViewButton(const QString &Picture)
{
    QPixmap pm(uiView.imgView->size());
    pm.fill(Qt::transparent);
    try {
        QPainter p(&pm);
        DrawResourceBitmap(p, Picture, 0, 0);
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }
    uiView.imgView->setPixmap(pm);
    uiView.imgView->update();
}

// ----- Files -------------------------------------------------------------------------------

bool TfrmMain::WritePreviewText(const QString &FileName, const QString &Text)
{
    QString error;
    if (WriteFileAtomic(FileName, EncodeAnsi(Text), &error))
        return true;
    Dialogs::MessageDlg(LoadStr(WriteErrorText).arg(NativePath(FileName), error), Dialogs::MsgKind::Error,
                        QMessageBox::Ok, this);
    return false;
}

void TfrmMain::DeletePreviewFile()
{
    const QString file = NativePath(PreviewFile());
    if (QFile::exists(file) && !QFile::remove(file))
        qWarning("could not delete the preview file %s", qPrintable(file));
}

// ----- Rendering ---------------------------------------------------------------------------

void TfrmMain::ShowLinesInViewer(const QStringList &Lines)
{
    ctlHTML->LoadStrings(Lines, NativePath(HtmlDir));
}

void TfrmMain::ShowRover()
{
    FlagGuard rover(InShowRover);
    if (QListWidget *styles = uiStyles.lstStyles;
        styles->currentRow() < 0 && styles->count() > 0) {
        const QSignalBlocker quiet(styles);
        styles->setCurrentRow(0);
    }
    AddBodyDef();
    const QString text = MemoText();
    // The preview file is what the browser and the style wizard open; the viewer itself
    // shows the text. A failed write is reported, and the preview is still shown.
    WritePreviewText(PreviewFile(), text);
    PreviewLines.clear();
    PreviewLines << ViewerText(text);
    ShowLinesInViewer(PreviewLines);
    // Re-rendering keeps HtmlEditedByHand: the memo still holds the hand edits.
}

void TfrmMain::SetHTMLView()
{
    {
        const QSignalBlocker quiet(uiView.pagePreview);
        uiView.pagePreview->setCurrentWidget(uiView.tabWebView);
    }
    if (ctlHTML->parentWidget() != uiView.tabWebView)
        ctlHTML->setParent(uiView.tabWebView);
    ctlHTML->setGeometry(0, 0, 609, 181);
    ctlHTML->show();
    ctlHTML->raise();
}

bool TfrmMain::IsFullPanelView() const { return ctlHTML->parentWidget() == ui.pnlMain; }

void TfrmMain::pagePreviewChange()
{
    if (uiView.pagePreview->currentWidget() != uiView.tabWebView)
        return;
    PreviewLines.clear();
    PreviewLines << ViewerText(MemoText());
    ShowLinesInViewer(PreviewLines);
}

// ----- View size ---------------------------------------------------------------------------

void TfrmMain::LayoutFullPanel()
{
    QFrame *bar = StylesBar();
    QWidget *main = ui.pnlMain;
    const int barHeight = bar ? bar->height() : 41;
    ui.panBackLower->setGeometry(0, main->height() - ui.panBackLower->height(), main->width(),
                                 ui.panBackLower->height());
    ctlHTML->setGeometry(2, 2, main->width() - 4,
                         main->height() - ui.panBackLower->height() - 2 - barHeight);
    ctlHTML->raise();
    const int lowerLeft = (ui.panBackLower->width() - ui.pnlLower->width()) / 2;
    ui.pnlLower->move(lowerLeft, ui.pnlLower->y());
    ui.bevLine->move(lowerLeft, ui.bevLine->y());
    if (bar) {
        bar->move(lowerLeft, ctlHTML->height() + ctlHTML->y() + 2);
        bar->raise();
    }
}

void TfrmMain::imgViewClick()
{
    if (uiView.pagePreview->currentWidget() != uiView.tabWebView || CurrentState != 2)
        return;
    QFrame *bar = StylesBar();
    if (!IsFullPanelView()) {
        // The window may grow while the viewer fills it.
        ui.pnlMain->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setWindowState(windowState() | Qt::WindowMaximized);
        ui.menFile->menuAction()->setEnabled(false);
        ctlHTML->setParent(ui.pnlMain);
        if (bar) {
            bar->setParent(ui.pnlMain);
            bar->show();
        }
        ctlHTML->show();
        LayoutFullPanel();
        DrawViewButton(QStringLiteral("Min_Up"));
    } else {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        ui.pnlMain->setMaximumSize(ui.pnlMain->minimumSize());
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        ui.menFile->menuAction()->setEnabled(true);
        ui.panBackLower->setGeometry(m_panBackLowerNormal);
        ctlHTML->setParent(uiView.tabWebView);
        ctlHTML->setGeometry(0, 0, 609, 181);
        ctlHTML->show();
        ctlHTML->raise();
        if (bar) {
            bar->setParent(ui.pnlView);
            bar->move(bar->x(), 251);
            bar->show();
        }
        const int lowerLeft = (ui.panBackLower->width() - ui.pnlLower->width()) / 2;
        ui.pnlLower->move(lowerLeft, ui.pnlLower->y());
        if (bar)
            bar->move(lowerLeft, 251);
        ui.bevLine->move(lowerLeft + 2, ui.bevLine->y());
        DrawViewButton(QStringLiteral("Max_Up"));
    }
    uiView.imgView->update();
    ShowRover();
}

void TfrmMain::imgViewMouseDown(Qt::MouseButton Button)
{
    if (Button != Qt::LeftButton || uiView.pagePreview->currentWidget() != uiView.tabWebView
        || CurrentState != 2)
        return;
    DrawViewButton(IsFullPanelView() ? QStringLiteral("Min_Dn") : QStringLiteral("Max_Dn"));
}

void TfrmMain::imgViewMouseUp(Qt::MouseButton Button)
{
    if (Button != Qt::LeftButton || uiView.pagePreview->currentWidget() != uiView.tabWebView
        || CurrentState != 2)
        return;
    DrawViewButton(IsFullPanelView() ? QStringLiteral("Min_Up") : QStringLiteral("Max_Up"));
}

// ----- Editing -----------------------------------------------------------------------------

void TfrmMain::memHTMLChange()
{
    if (MemoUpdating) {
        // The program emptied the memo: no hand edits are left in it.
        if (uiView.memHTML->document()->isEmpty())
            HtmlEditedByHand = false;
        return;
    }
    if (HtmlWarnUndoing || HtmlEditedByHand)
        return;
    // The memo now holds a hand edit, whether the warning is asked or not.
    if (ReadSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning"))
        == QLatin1String("No")) {
        HtmlEditedByHand = true;
        return;
    }
    TfrmHTMLWarn form(this);
    Dialogs::ExecModal(&form);
    if (form.Accepted) {
        HtmlEditedByHand = true;
    } else {
        FlagGuard undoing(HtmlWarnUndoing);
        uiView.memHTML->undo();
    }
}

void TfrmMain::SetTitleBox(const QString &Text)
{
    FlagGuard updating(TitleUpdating);
    uiView.txtTitle->setText(Text);
}

void TfrmMain::txtTitleChange()
{
    if (LoadingBlock || TitleUpdating)
        return;
    PageTitle = uiView.txtTitle->text();
    SetMemoText(ReplaceBetween(MemoText(), QStringLiteral("<TITLE>"), QStringLiteral("</TITLE>"),
                               QStringLiteral("<TITLE>") + PageTitle
                                   + QStringLiteral("</TITLE>")));
    Modified = true;
}

void TfrmMain::chkLogoClick()
{
    const QString logo = LogoLine();
    QString text = MemoText();
    if (uiSend.chkLogo->isChecked()) {
        text = ReplaceBetween(text, QStringLiteral("</BODY>"), QStringLiteral("</HTML>"),
                              QStringLiteral("<CENTER>") + logo + QStringLiteral("</CENTER>")
                                  + CRLF + QStringLiteral("</BODY>") + CRLF
                                  + QStringLiteral("</HTML>") + CRLF);
    } else {
        text = ReplaceBetween(text, QStringLiteral("<CENTER>") + logo,
                              QStringLiteral("</CENTER>"), QString());
    }
    SetMemoText(text);
    // An untitled page has no page file (the Send screen, where the box is, needs a name).
    const QString pageFile = PageFileName(DocumentFileName);
    if (!pageFile.isEmpty())
        WritePreviewText(pageFile, MemoText());
    RefreshUploadList();
}

void TfrmMain::ExternalPreview1Click()
{
    QString file = PreviewFile();
    QString text;
    if (CurrentState < 2) {
        // From the Build screen the page is generated into a text of its own: the memo,
        // from which the page file is written and uploaded, stays as it is.
        text = GeneratePageHTML();
    } else {
        text = MemoText();
        if (!DocumentFileName.isEmpty())
            file = PageFileName(DocumentFileName);
    }
    if (!WritePreviewText(file, text))
        return;
    // The file is handed to the desktop's opener as an address, never through a shell.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(NativePath(file))))
        Dialogs::MessageDlg(PreviewErrorText.isEmpty() ? LoadStr(5079) : PreviewErrorText,
                            Dialogs::MsgKind::Information, QMessageBox::Ok, this);
}

void TfrmMain::RefreshUploadList() { UpdateFileList(); }
