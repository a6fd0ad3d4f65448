// The five screens and the toolbar: the screen switch with its checks and each screen's entry
// work, the mascot walking between the toolbar steps, and the blinking Build hint.

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QtDebug>

#include "platform/Dialogs.h"
#include "engine/StringIds.h"
#include "engine/Guards.h"
#include "platform/HtmlViewer.h"
#include "mainwin/EditorHandOver.h"
#include "mainwin/EventHook.h"
#include "mainwin/Main.h"
#include "mainwin/ChooseScreen.h"
#include "mainwin/ColumnScreen.h"
#include "mainwin/PreviewScreen.h"
#include "mainwin/RotatingWeb.h"
#include "mainwin/SendScreen.h"
#include "ui_Main.h"
#include "engine/Velmora.h"
#include "engine/VelmoraHtml.h"
#include "engine/uUtils.h"

namespace {

// Set while the hand-over returns to Choose: the page, hand edits included, went to the
// larger editor, so leaving the memo asks nothing.
bool ReturningFromHandOver = false;

// Whether entering Target from Current empties or remakes the HTML memo: Choose and Build
// empty it, Preview entered from Preview makes it again from the blocks.
bool SwitchDiscardsMemo(TScreen Current, TScreen Target)
{
    return Target == TScreen::Choose || Target == TScreen::Build
        || (Target == TScreen::Preview && Current == TScreen::Preview);
}

// The place of a screen's step on the toolbar, from the left (the index of the step tables),
// and the screen at a place, 0 (Choose) to 4 (Done).
constexpr int StepIndex(TScreen Screen) { return int(Screen); }
constexpr TScreen ScreenAtStep(int Index) { return TScreen(Index); }

// One toolbar step: its highlight pictures and where the highlight stands.
struct TStep {
    const char *Pill;     // highlight picture
    const char *PillTK4;  // the same while the larger editor runs
    int Width;
    int Left;
};
constexpr TStep Steps[5] = {
    {"Toolbutt1", "Toolbutt1", 146, 0},      {"Toolbutt2", "Toolbutt2", 170, 103},
    {"Toolbutt3", "TK4Toolbutt3", 170, 230}, {"Toolbutt4", "TK4Toolbutt4", 170, 354},
    {"Toolbutt5", "TK4Toolbutt5", 140, 481},
};
// The mascot's left edge at each step.
constexpr int SlotLeft[5] = {24, 156, 284, 408, 532};
constexpr int TavFrames = 10;
constexpr int ToolbarClickLimit = 480;  // right of it lies the Done step: no click
constexpr int StepWidth = 140;
// The screen of the toolbar band at X, 0 to ToolbarClickLimit: Choose to Send.
constexpr TScreen ScreenAtToolbarX(int X) { return ScreenAtStep(X / StepWidth); }

// Sets the picture of an image control (a label, or a widget with a "pixmap" property).
void SetPicture(QWidget *Image, const QString &Picture)
{
    if (!Image)
        return;
    const QPixmap pm = ResourcePixmap(Picture);
    if (pm.isNull())
        qDebug("screens: no picture %s", qPrintable(Picture));
    if (auto *label = qobject_cast<QLabel *>(Image))
        label->setPixmap(pm);
    else if (Image->metaObject()->indexOfProperty("pixmap") >= 0)
        Image->setProperty("pixmap", pm);
    Image->repaint();
}

// While a switch runs, input that would open a page, run a menu command or start another
// switch is dropped: double-clicks and Enter in the Choose list, clicks and keys in the
// window's menus (Esc still closes an open menu) and the window's shortcuts.
class SwitchInputBlock : public QObject {
public:
    explicit SwitchInputBlock(TfrmMain *Window) : m_window(Window)
    {
        qApp->installEventFilter(this);
    }
    ~SwitchInputBlock() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        switch (Event->type()) {
        case QEvent::MouseButtonDblClick:
            if (InList(Watched))
                return true;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            return InMenu(Watched);
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent *>(Event)->key();
            if (InList(Watched) && (key == Qt::Key_Return || key == Qt::Key_Enter))
                return true;
            return InMenu(Watched) && key != Qt::Key_Escape;
        }
        case QEvent::Shortcut:
            return OfWindow(Watched);
        default:
            return false;
        }
    }

private:
    bool OfWindow(QObject *Object) const
    {
        for (QObject *o = Object; o; o = o->parent())
            if (o == m_window)
                return true;
        return false;
    }
    bool InMenu(QObject *Object) const
    {
        return (qobject_cast<QMenu *>(Object) || qobject_cast<QMenuBar *>(Object))
            && OfWindow(Object);
    }
    bool InList(QObject *Object) const
    {
        for (QObject *o = Object; o && o != m_window; o = o->parent())
            if (o == m_window->Choose->ui.lvTemplates)
                return true;
        return false;
    }

    TfrmMain *m_window;
};

}  // namespace

// ----- Set-up ----------------------------------------------------------------------------------

QTimer *TfrmMain::MakeTimer(const char *Name, int Interval, bool Running,
                            void (TfrmMain::*Handler)())
{
    auto *timer = new QTimer(this);
    timer->setObjectName(QLatin1String(Name));
    timer->setInterval(Interval);
    connect(timer, &QTimer::timeout, this, Handler);
    if (Running)
        timer->start();
    return timer;
}

void TfrmMain::DrawToolbar()
{
    if (!m_toolbarMouse) {
        // The toolbar picture's releases of any button, in its own co-ordinates.
        m_toolbarMouse = new TEventHook(ui.picToolbar, [this](QEvent *Event) {
            if (Event->type() != QEvent::MouseButtonRelease)
                return false;
            auto *mouse = static_cast<QMouseEvent *>(Event);
            const QPoint p = mouse->position().toPoint();
            picToolBarMouseUp(mouse->button(), mouse->modifiers(), p.x(), p.y());
            return true;
        });
    }
    const QString name =
        ProEditorRunning ? QStringLiteral("TK4Toolbar") : QStringLiteral("Toolbar");
    m_toolbarPicture = ResourcePixmap(name);
    if (m_toolbarPicture.isNull()) {
        qDebug("screens: no picture %s", qPrintable(name));
        m_toolbarPicture = QPixmap(ui.picToolbar->size());
        m_toolbarPicture.fill(palette().color(QPalette::Window));
    } else {
        ui.picToolbar->resize(m_toolbarPicture.size());
    }
    ui.picToolbar->setPixmap(m_toolbarPicture);
    ui.picToolbar->repaint();
}

// ----- Toolbar click ---------------------------------------------------------------------------

void TfrmMain::picToolBarMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    // Only a release over the picture counts; right of x 480 lies the Done step.
    if (Button != Qt::LeftButton || NavBusy || m_inSwitch)
        return;
    if (X < 0 || Y < 0 || X > ToolbarClickLimit || X >= ui.picToolbar->width()
        || Y >= ui.picToolbar->height())
        return;
    try {
        ShowRedPill(ScreenAtToolbarX(X));
    } catch (const std::exception &e) {
        qWarning("screen switch: %s", e.what());
    }
}

// ----- Screen switch ---------------------------------------------------------------------------

void TfrmMain::ShowRedPill(TScreen Target)
{
    if (m_inSwitch || NavBusy) {
        qDebug("screens: switch to %d refused, a switch is running", StepIndex(Target));
        return;
    }
    bool handOverDone = false;
    // Every way out of the switch releases its guards, the input block and the painting
    // freeze; a close asked for meanwhile happens afterwards.
    auto run = [&] {
        FlagGuard inSwitch(m_inSwitch);
        FlagGuard opened(m_listPageOpened, false);

        // The page selected in the Choose list is opened first.
        if (CurrentState == TScreen::Choose && !LoadingBlock)
            OpenSelectedListPage();

        // Send needs a saved document.
        if (Target == TScreen::Send && !SaveDocument())
            return;

        // Hand edits of the HTML are kept unless the user agrees to lose them.
        if (HtmlEditedByHand && !ReturningFromHandOver && SwitchDiscardsMemo(CurrentState, Target)
            && Dialogs::MessageDlg(LoadStr(StrId::LoseHtmlChanges), Dialogs::MsgKind::Warning,
                                   QMessageBox::Yes | QMessageBox::No, this)
                != QMessageBox::Yes)
            return;

        FlagGuard nav(NavBusy);
        SwitchInputBlock block(this);
        ui.picRedPill->hide();

        WalkTheTav(Target);

        TWindowLock lock = LockWindow();
        DrawToolbar();
        const TStep &step = Steps[StepIndex(Target)];
        SetPicture(ui.picRedPill, QLatin1String(ProEditorRunning ? step.PillTK4 : step.Pill));
        if (Target == TScreen::Send && ProEditorRunning) {
            // The page goes to the larger editor instead of the Send screen; afterwards the
            // Choose screen returns.
            if (HandOverToEditor()) {
                handOverDone = true;
                return;
            }
            // The editor cannot be reached: the normal toolbar, and on to the Send screen.
            DrawToolbar();
            SetPicture(ui.picRedPill, QLatin1String(step.Pill));
        }
        ui.picRedPill->resize(step.Width, ui.picRedPill->height());
        ui.picRedPill->move(step.Left, 0);
        ui.picRedPill->raise();
        ui.picRedPill->repaint();
        ui.picRedPill->show();
        ChangeState(Target);
    };
    auto closeIfAsked = [this] {
        if (m_closePending && !m_inSwitch) {
            m_closePending = false;
            QTimer::singleShot(0, this, [this] { close(); });
        }
    };
    // Last of all, also when the switch ends by an error.
    const auto closeLast = qScopeGuard(closeIfAsked);
    run();
    if (handOverDone) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FlagGuard returning(ReturningFromHandOver);
        ShowRedPill(TScreen::Choose);
        QApplication::restoreOverrideCursor();
    }
}

bool TfrmMain::CloseWaitsForSwitch()
{
    if (!m_inSwitch && !NavBusy)
        return false;
    m_closePending = true;
    return true;
}

void TfrmMain::OpenSelectedListPage()
{
    if (m_listPageOpened)
        return;
    QListWidget *list = Choose->ui.lvTemplates;
    if (list->selectedItems().isEmpty())
        return;
    // Copies: opening the page may refill the list.
    QListWidgetItem *item = list->selectedItems().first();
    const QString file = item->data(Qt::UserRole).toString();
    const bool saved = item->data(Qt::UserRole + 1).toInt() == 1;
    m_listPageOpened = true;
    FlagGuard fromList(OpeningFromList);
    DoTemplate(file, saved);
}

QString TfrmMain::GeneratePageHTML()
{
    return BuildPageHTML(false, nullptr, Send->ui.chkLogo->isChecked());
}

// ----- Screen entry ----------------------------------------------------------------------------

void TfrmMain::ChangeState(TScreen Target)
{
    QPlainTextEdit *memo = Preview->ui.memHTML;
    // An emptied memo holds no hand edits any more.
    auto clearMemo = [&] {
        FlagGuard updating(MemoUpdating);
        Preview->SetMemoFromBlocks(QString());
    };

    Preview->ui.imgView->setToolTip(QString());
    SetPicture(Preview->ui.imgView, QStringLiteral("Max_Dis"));
    Send->StopFlashingPage();
    ui.ExternalPreview1->setEnabled(true);
    Send->Web->ScreenChanged();

    switch (Target) {
    case TScreen::Choose:
        ui.ExternalPreview1->setEnabled(false);
        Choose->ui.imgFrontTav->show();
        Choose->ui.imgPreView->hide();
        Choose->GetTemplates();
        ui.pnlChoose->show();
        ui.pnlChoose->raise();
        ui.pnlView->hide();
        ui.pnlBuild->hide();
        ui.pnlSend->hide();
        clearMemo();
        break;
    case TScreen::Build:
        // While a page is being opened (File > Open, the list's double-click) that page stays:
        // the list's selection is neither opened instead nor read a second time.
        if (CurrentState == TScreen::Choose && !LoadingBlock)
            OpenSelectedListPage();
        if (DocumentFileName.isEmpty())
            SetCaption();
        ui.pnlChoose->hide();
        ui.pnlView->hide();
        ui.pnlSend->hide();
        ui.pnlBuild->show();
        ui.pnlBuild->raise();
        Column->ui.imgShredderBack->raise();
        Column->ui.imgShredder->raise();
        clearMemo();
        break;
    case TScreen::Preview:
        Preview->ui.imgView->setToolTip(LoadStr(StrId::ViewToggleHint));
        SetPicture(Preview->ui.imgView, QStringLiteral("Max_Up"));
        ui.pnlBuild->hide();
        ui.pnlChoose->hide();
        if (CurrentState == TScreen::Send || CurrentState == TScreen::Done) {
            // Back from Send or Done: the HTML text is shown as it stands.
            HtmlLines = Preview->MemoText().split(CRLF);
            Preview->ctlHTML->LoadStrings(HtmlLines, NativePath(HtmlDir));
        } else {
            {
                FlagGuard updating(MemoUpdating);
                Preview->SetMemoFromBlocks(GeneratePageHTML());
            }
            Preview->ShowRover();
        }
        ui.pnlSend->hide();
        Preview->SetHTMLView();
        ui.pnlView->show();
        ui.pnlView->raise();
        break;
    case TScreen::Send:
        if (memo->toPlainText().isEmpty() || memo->toPlainText() == QLatin1String("<BODY>")) {
            {
                FlagGuard updating(MemoUpdating);
                Preview->SetMemoFromBlocks(GeneratePageHTML());
            }
            Preview->ShowRover();
            // The save step has written the page file already; this writes it again with the
            // page just generated.
            const QString file = PageFileName(DocumentFileName);
            if (const TResult written = SaveFromHTML(file); !written)
                ReportPageFileFailed(file, written.Problem());
        }
        Send->EnterSendScreen();
        break;
    case TScreen::Done:
        break;  // the Send panel stays
    }

    {
        FlagGuard updating(TitleUpdating);
        Preview->ui.txtTitle->setText(PageTitle);
    }
    CurrentState = Target;
    RealizeToolbarPalette();
}

// ----- Mascot walk -----------------------------------------------------------------------------

void TfrmMain::WalkTheTav(TScreen Target)
{
    if (Target == TavSlot)
        return;
    PlaySoundRes(QStringLiteral("wavGlide"));
    if (Target > TavSlot)
        MoveTavUp(TavSlot, Target);
    else
        MoveTavDown(TavSlot, Target);
}

// One slot of the walk from slot From, to the right (Dir 1) or left (-1); the steps between
// Choose and Build are a pixel longer.
void TfrmMain::WalkOneSlot(TScreen From, int Dir, const QPixmap &Mascot)
{
    QWidget *windy = ui.picWindy;
    const int step = From == (Dir > 0 ? TScreen::Choose : TScreen::Build) ? 13 : 12;
    windy->move(SlotLeft[StepIndex(From)], windy->y());
    windy->raise();
    windy->repaint();
    for (int frame = 0; frame < TavFrames; ++frame) {
        windy->move(windy->x() + Dir * step, windy->y());
        DrawTavFrame(Mascot);
        WaitTavTick();
    }
}

void TfrmMain::MoveTavUp(TScreen From, TScreen To)
{
    if (From >= TScreen::Done || To <= From)
        return;
    WalkOneSlot(From, 1, ui.imgWindyTav->pixmap());
    const TScreen next = ScreenAtStep(StepIndex(From) + 1);
    if (next != To)
        MoveTavUp(next, To);
    TavSlot = To;
}

void TfrmMain::MoveTavDown(TScreen From, TScreen To)
{
    if (From <= TScreen::Choose || To >= From)
        return;
    WalkOneSlot(From, -1, ui.imgWindyTavB->pixmap());
    const TScreen next = ScreenAtStep(StepIndex(From) - 1);
    if (next != To)
        MoveTavDown(next, To);
    TavSlot = To;
}

// The toolbar picture with the mascot at picWindy's place. The art has a transparent
// background, so the mascot is drawn over the toolbar (inverting colours would spoil it).
void TfrmMain::DrawTavFrame(const QPixmap &Mascot)
{
    QPixmap frame = m_toolbarPicture.isNull() ? ui.picToolbar->pixmap() : m_toolbarPicture;
    if (frame.isNull())
        return;
    if (!Mascot.isNull()) {
        QPainter canvas(&frame);
        canvas.drawPixmap(ui.picWindy->pos(), Mascot);
    }
    ui.picToolbar->setPixmap(frame);
    ui.picToolbar->repaint();
}

// One frame lasts at least one tick of timTopTav; input and timers run meanwhile.
void TfrmMain::WaitTavTick()
{
    timTopTav->start();
    QEventLoop loop;
    while (timTopTav->isActive())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void TfrmMain::timTopTavTimer() { timTopTav->stop(); }

// ----- Build hint ------------------------------------------------------------------------------

void TfrmMain::timInitTimer()
{
    QWidget *hint = Column->ui.lblBuildRight;
    if (!hint->isHidden()) {
        hint->hide();
        timInit->setInterval(500);
    } else {
        hint->show();
        timInit->setInterval(1000);
    }
}

// ----- Calls into other screens' work ----------------------------------------------------------

// Hands the page to the larger editor. True when the Choose screen is to follow; false when
// the editor could not be reached and the Send screen follows instead.
bool TfrmMain::HandOverToEditor()
{
    const THandOverNext next = RunHandOver(this, DocumentFileName, Preview->SelectedStyle(),
                                           Send->ui.chkLogo->isChecked());
    if (next == THandOverNext::ChooseScreen)
        return true;
    // Said once: from now on the fourth step is the Send screen.
    ProEditorRunning = false;
    return false;
}
