#include "mainwin/Main.h"
#include "engine/SettingsKeys.h"
#include "engine/StringIds.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "mainwin/ChooseScreen.h"
#include "mainwin/ColumnScreen.h"
#include "mainwin/PanelsScreen.h"
#include "mainwin/PreviewScreen.h"
#include "mainwin/EditorHandOver.h"
#include "mainwin/RotatingWeb.h"
#include "mainwin/SendScreen.h"
#include "publish/WWWServer.h"
#include "ui_Main.h"
#include "platform/Dialogs.h"
#include "engine/Guards.h"
#include "engine/Velmora.h"
#include "engine/VelmoraHtml.h"
#include "engine/VelmoraStyles.h"
#include "engine/uRegistry.h"
#include "engine/uUtils.h"
#include "platform/HtmlViewer.h"
#include "platform/ViewerSpill.h"

TfrmMain *frmMain = nullptr;

namespace {

// Runs Work once from the event loop after Target's first paint. It belongs to Target, so it
// does not run once Target is gone.
class TAfterFirstPaint : public QObject {
public:
    TAfterFirstPaint(QWidget *Target, std::function<void()> Work)
        : QObject(Target), m_work(std::move(Work))
    {
        Target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint) {
            Watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                deleteLater();
                m_work();
            });
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

}  // namespace

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::TfrmMain>()),
      ui(*m_ui)
{
    frmMain = this;
    MainView = this;
    ui.setupUi(this);
    SetupForms();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    Dialogs::CentreOnScreen(this);
    FormCreate();
}

void TfrmMain::SetupForms()
{
    // In this order: the column's bricks lie above the panels on pnlBuild, and the styles bar
    // is made before the view's form on pnlView.
    Panels = new TPanelsScreen(this);
    Choose = new TChooseScreen(this);
    Column = new TColumnScreen(this);
    Preview = new TPreviewScreen(this);
    Send = new TSendScreen(this);
    SetupLinks();

    connect(ui.mnuFileNew, &QAction::triggered, this, &TfrmMain::mnuFileNewClick);
    connect(ui.menFileOpen, &QAction::triggered, this, &TfrmMain::menFileOpenClick);
    connect(ui.menFileSave, &QAction::triggered, this, &TfrmMain::menFileSaveClick);
    connect(ui.menFileSaveAs, &QAction::triggered, this, &TfrmMain::menFileSaveAsClick);
}

// ----- The engine's view interface -------------------------------------------------------------

void TfrmMain::ShowParaBlock() { Panels->ShowParaBlock(); }
void TfrmMain::ShowLinkBlock() { Panels->ShowLinkBlock(); }
void TfrmMain::ShowImageBlock() { Panels->ShowImageBlock(); }
void TfrmMain::ShowHeadingBlock() { Panels->ShowHeadingBlock(); }
void TfrmMain::ShowEmailBlock() { Panels->ShowEmailBlock(); }
void TfrmMain::ShowLineBlock() { Panels->ShowLineBlock(); }
void TfrmMain::ShowBlankPanel() { Panels->ShowBlankPanel(); }
void TfrmMain::DestroyTiles() { Column->DestroyTiles(); }
void TfrmMain::ResetColumnScrollBar() { Column->ResetColumnScrollBar(); }
void TfrmMain::LoadChunk(int Index, bool Allocate) { Column->LoadChunk(Index, Allocate); }
void TfrmMain::SelectStyleByName(const QString &Name) { Preview->SelectStyleByName(Name); }
QString TfrmMain::SelectedStyleName() { return Preview->SelectedStyleName(); }
void TfrmMain::SetTitleBox(const QString &Text) { Preview->SetTitleBox(Text); }

TfrmMain::~TfrmMain()
{
    FormDestroy();
    if (MainView == this)
        MainView = nullptr;
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::FormCreate()
{
    // Steps run in their fixed order; an error in one is logged and does not skip the rest.
    auto step = [](const char *name, auto &&work) {
        try {
            work();
        } catch (const std::exception &e) {
            qWarning("start-up step %s failed: %s", name, e.what());
        } catch (...) {
            qWarning("start-up step %s failed", name);
        }
    };

    PreviewLines.clear();
    HtmlLines.clear();
    PaletteMode = false;
    ProEditorRunning = false;
    step("editor", [&] { ProEditorRunning = TarvikRunning(); });

    Column->ScrollPos = 0;
    OpeningFromList = false;
    RealizingPalette = false;
    CurrentChunkIndex = -1;
    RenameWaiting = false;
    TitleUpdating = false;
    ServersFilling = false;

    ChunkList.clear();

    // Start-up writes the user did not ask for: a store that cannot be written leaves them out.
    (void)WriteSetting(SettingKey::General, SettingKey::Path,
                       QCoreApplication::applicationFilePath());
    HtmlDir = JoinPath(AppDir, QStringLiteral("HTMLFiles"));
    step("help", [&] { ConnectHelp(); });

    step("palette", [&] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        PaletteMode = screen && screen->depth() <= 8;
    });

    step("sounds", [&] {
        if (ReadSetting(SettingKey::General, SettingKey::PlaySounds) == QLatin1String("No")) {
            ui.Sounds->setChecked(false);
        } else {
            (void)WriteSetting(SettingKey::General, SettingKey::PlaySounds, QStringLiteral("Yes"));
            ui.Sounds->setChecked(true);
        }
    });

    step("help contexts", [&] { AssignHelpContext(); });

    step("strings", [&] {
        StringEmUp();
        LoadAlignWords();
    });
    step("pictures", [&] { PaintEmUp(); });
    step("preview file", [&] {
        Preview->DeletePreviewFile();
        // Hidden copies of large pages the viewer of a killed run left behind.
        RemoveViewerSpillFiles(NativePath(HtmlDir));
    });
    step("styles", [&] {
        // A damaged style list warns once; the Styles read before the damage stay.
        const QString problem = ReloadStyles();
        Preview->ShowStyles();
        if (!problem.isEmpty())
            Dialogs::MessageDlg(problem, Dialogs::MsgKind::Warning, QMessageBox::Ok, this);
    });
    step("servers", [&] {
        // A server that cannot be read is left out and named; the others are offered. The
        // passwords in the keyring are read when they are needed, so a slow keyring holds up
        // nothing here.
        const TResult loaded = LoadServerList(TPasswordReading::WhenNeeded);
        if (!loaded)
            Dialogs::MessageDlg(loaded.Problem(), Dialogs::MsgKind::Warning, QMessageBox::Ok, this);
    });
    step("choose screen", [&] { ShowRedPill(TScreen::Choose); });
    step("upgrade button", [&] {
        if (ReadSetting(SettingKey::General, SettingKey::ProPrompt) == QLatin1String("2"))
            ui.sbGetPro->show();
    });
    step("send screen pages", [&] {
        // The magnifier's caption and the pages under it belong to the Send screen's web.
        TRotatingWeb *web = Send->Web;
        web->lblMag->setText(LoadStr(StrId::VisitLogoCaption) + QStringLiteral(" Quorvin"));
        for (QLabel *page :
             {web->imgYourPage, web->imgPalvPage, web->imgOrletPage, web->imgVenmPage})
            page->hide();
    });

    connect(ui.menFileExit, &QAction::triggered, this, &TfrmMain::menFileExitClick);
}

void TfrmMain::FormShow()
{
    if (StartDocument.isEmpty())
        return;
    FlagGuard loading(LoadingBlock);
    {
        FlagGuard noFocus(NoFocus);
        OpenStartDocument(StartDocument);
        if (!ChunkList.empty()) {
            SelectChunk(0);
            Column->HighLightBlock(0);
        }
    }
    if (!OpeningFromList)
        ShowRedPill(TScreen::Build);
}

bool TfrmMain::FormClose()
{
    switch (AskForSave()) {
    case QMessageBox::Cancel:
        return false;
    case QMessageBox::Yes:
        // A cancelled or failed Save As keeps the window, as Cancel does.
        if (!FileSaveAs())
            return false;
        break;
    default:
        break;
    }
    PreviewLines.clear();
    HtmlLines.clear();
    Preview->DeletePreviewFile();
    return true;
}

void TfrmMain::FormDestroy()
{
    DestroyTiles();
    ChunkList.clear();
    CurrentChunk = nullptr;
    CurrentChunkIndex = -1;
}

void TfrmMain::menFileExitClick() { close(); }

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (CloseWaitsForSwitch()) {
        event->ignore();
        return;
    }
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
        // Only Preview shows the web view: it is made once the window has painted, from the
        // event loop (or before, where Preview needs it first).
        new TAfterFirstPaint(this, [this] { Preview->ctlHTML->CreateView(); });
    }
}
