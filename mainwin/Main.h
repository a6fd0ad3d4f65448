#pragma once
// The main window: five screens (Choose, Build, Preview, Send, Done) under an animated
// toolbar. The class is split over several Main*.cpp files, one per concern; each concern
// keeps its declarations in its own section below.

#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

#include "base/Result.h"
#include "engine/MainView.h"

namespace Ui {
class TfrmMain;
}
class TChooseScreen;
class TColumnScreen;
class TPanelsScreen;
class TPreviewScreen;
class TSendScreen;

// The five screens, in the order of the toolbar's steps.
enum class TScreen { Choose = 0, Build = 1, Preview = 2, Send = 3, Done = 4 };

class TfrmMain : public QMainWindow, public IMainView {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

private:
    std::unique_ptr<Ui::TfrmMain> m_ui;

public:
    Ui::TfrmMain &ui;  // the window's own form: toolbar, menus and the five screens' panels
    // Makes the screens, each setting its form up on its panel (before FormCreate).
    void SetupForms();

    // ===== Lifecycle (Main.cpp) ==============================================================
    // The document named on the command line, opened by FormShow ("" for none).
    QString StartDocument;
    void FormCreate();
    void FormShow();
    // Returns false when the window is to stay open.
    bool FormClose();
    void FormDestroy();
    void menFileExitClick();

    QStringList PreviewLines;  // lines handed to ctlHTML by the preview
    QStringList HtmlLines;     // lines handed to ctlHTML when the memo is shown unchanged

    bool PaletteMode = false;
    bool ProEditorRunning = false;
    bool RealizingPalette = false;
    bool RenameWaiting = false;
    bool TitleUpdating = false;
    bool ServersFilling = false;

    // ===== Screens and toolbar (MainScreens.cpp) ============================================
    TScreen CurrentState = TScreen::Choose;
    TScreen TavSlot = TScreen::Choose;  // the toolbar step the mascot stands on
    // Timers of the toolbar, made with the window (object names as the members).
    QTimer *timTopTav = MakeTimer("timTopTav", 25, false, &TfrmMain::timTopTavTimer);
    QTimer *timInit = MakeTimer("timInit", 1000, true, &TfrmMain::timInitTimer);
    // Switches to screen Target; refused while a switch is running.
    void ShowRedPill(TScreen Target);
    void ChangeState(TScreen Target);
    void picToolBarMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void WalkTheTav(TScreen Target);
    void MoveTavUp(TScreen From, TScreen To);
    void MoveTavDown(TScreen From, TScreen To);
    void timTopTavTimer();
    void timInitTimer();
    // Draws the toolbar picture ("Toolbar", or "TK4Toolbar" with the larger editor) on
    // picToolbar, wiping the mascot.
    void DrawToolbar();
    // For closeEvent: true while a switch runs; the window then closes once it has ended.
    bool CloseWaitsForSwitch();

    // The page from the blocks, with a plain body tag and the logo line when the box is checked.
    QString GeneratePageHTML();
    // ===== Help (MainHelp.cpp) ================================================================
    // The "What's This?" menu for Control's Tag at X, Y (Control's coordinates), and the page
    // list's own menu entry for it.
    void ShowWhatsThis(QWidget *Control, int X, int Y);
    void WhatsThis1Click();
    // F1 contexts of the edit controls, the right-click "What's This?" of the controls that
    // have one, and the menu it opens (before the skin gives the menu its caption).
    void AssignHelpContext();
    // Hands the help to the forms that ask for it through the main window.
    void ConnectHelp();
    void mnuHelpTopicsClick();
    void menHelpAboutClick();

private:
    // A timer of the window calling Handler; an error in it is reported by the application.
    QTimer *MakeTimer(const char *Name, int Interval, bool Running, void (TfrmMain::*Handler)());
    void DrawTavFrame(const QPixmap &Mascot);
    void WalkOneSlot(TScreen From, int Dir, const QPixmap &Mascot);
    void WaitTavTick();
    void OpenSelectedListPage();
    // True: the Choose screen follows; false: the editor is not there (hand-over mode ends).
    bool HandOverToEditor();
    bool m_inSwitch = false;        // ShowRedPill runs (also before NavBusy is set)
    bool m_listPageOpened = false;  // this switch has opened the Choose list's page
    bool m_closePending = false;    // a close came while a switch ran
    QObject *m_toolbarMouse = nullptr;
    QPixmap m_toolbarPicture;

public:
    // ===== Interface skin (MainSkin.cpp) =====================================================
    // The skin's tables: which control gets which text or picture.
    enum class SkinProp { Caption, Hint, Items, Font };
    struct SkinText {
        const char *Control;  // object name; nullptr = the window itself
        SkinProp What;
        int Ident;  // string number (Items: the first of Count numbers)
        int Count = 1;
    };
    struct SkinPicture {
        const char *Control;  // object name
        const char *Picture;  // resource picture name ("" = none, only a cursor)
        int Width, Height;    // the picture's size
        Qt::CursorShape Cursor = Qt::ArrowCursor;  // ArrowCursor: leave the cursor alone
    };
    static const std::vector<SkinText> &SkinTexts();
    static const std::vector<SkinPicture> &SkinPictures();
    // Texts kept for later messages and captions.
    QString NoneStyleName, PreviewErrorText, DeleteConfirmText;
    void StringEmUp();
    void PaintEmUp();
    // Freezes the window's painting while the guard lives (nested guards are balanced); the
    // last one to end repaints and realises the toolbar palette.
    class TWindowLock {
    public:
        explicit TWindowLock(TfrmMain *Window);
        TWindowLock(TWindowLock &&Other) noexcept;
        TWindowLock(const TWindowLock &) = delete;
        TWindowLock &operator=(const TWindowLock &) = delete;
        TWindowLock &operator=(TWindowLock &&) = delete;
        ~TWindowLock();

    private:
        TfrmMain *m_window;
    };
    [[nodiscard]] TWindowLock LockWindow();
    void RealizeToolbarPalette();
    Q_SLOT void SoundsClick();

private:
    int m_lockDepth = 0;

public:
    // ===== Links to the web (MainLinks.cpp) ==================================================
    // The maker's logo and the upgrade button open their pages; the rotating web's turns
    // freeze the window's painting.
    void SetupLinks();
    void imgLogoClick();
    void sbGetProClick();

    // ===== Screens' own classes ===============================================================
    // Each screen owns its form, timers, guard flags and handlers; the window wires them.
    TChooseScreen *Choose = nullptr;
    TColumnScreen *Column = nullptr;
    TPanelsScreen *Panels = nullptr;
    TPreviewScreen *Preview = nullptr;
    TSendScreen *Send = nullptr;

    // The engine's view interface, handed on to the screen concerned.
    void ShowParaBlock() override;
    void ShowLinkBlock() override;
    void ShowImageBlock() override;
    void ShowHeadingBlock() override;
    void ShowEmailBlock() override;
    void ShowLineBlock() override;
    void ShowBlankPanel() override;
    void DestroyTiles() override;
    void ResetColumnScrollBar() override;
    void LoadChunk(int Index, bool Allocate) override;
    void SelectStyleByName(const QString &Name) override;
    QString SelectedStyleName() override;
    void SetTitleBox(const QString &Text) override;

    // ===== Documents (MainDocuments.cpp) =====================================================
    QString DocumentFileName;  // full path of the open document; empty while untitled
    // Caption: the application's title, " - ", the document's file name or "Untitled".
    void SetCaption();
    // Yes, No or Cancel; No by itself when the page is not modified.
    QMessageBox::StandardButton AskForSave();
    // Asks the save question before the page is replaced; false when the command is to stop
    // (Cancel, or Yes followed by a cancelled or failed Save As).
    bool SaveBeforeReplace();
    void mnuFileNewClick();
    void FileNew();
    // An empty untitled, unmodified page with the logo box checked.
    void ClearToUntitled();
    void menFileOpenClick();
    // Opens a saved document as itself; a file read only in part becomes an untitled page, one
    // that is missing or refused leaves the page as it was. True when the file was read whole.
    bool OpenDocument(const QString &FileName, bool *Replaced = nullptr);
    // The document named on the command line: a ".tkt" (any letter case) opens as a new
    // untitled page from the template, anything else as itself.
    void OpenStartDocument(const QString &FileName);
    void menFileSaveClick();
    void menFileSaveAsClick();
    // Returns true when the page was saved.
    bool FileSaveAs(bool *PageWritten = nullptr);
    bool SaveChanges();
    // The save step before the Send screen; true when the switch may go on.
    bool SaveDocument();
    // Writes the document file and its thumbnail; on failure tells the user and changes
    // nothing (Modified stays set). True when written.
    bool SaveBuilder(const QString &FileName);
    // Writes the text of memHTML into FileName (atomically); a failure says why.
    TResult SaveFromHTML(const QString &FileName);
    // The page's HTML file in HtmlDir for a document name; "" for an untitled page.
    static QString PageFileName(const QString &DocumentFile);
    // The page as it is now, as HTML: the memo on the Preview, Send and Done screens (hand
    // edits included), else generated afresh from the blocks with the Style's body tag.
    QString CurrentPageHTML();
    // True, after telling the user, when a page cannot take the name FileName: its own file
    // or one named after it would be too long for its folder. The open page's file, when it
    // is there, keeps its name.
    bool PageNameTooLong(const QString &FileName);
    // Writes CurrentPageHTML() to the page file of DocumentFileName; tells the user on failure.
    bool WritePageFile();
    // The message for a page file that could not be written.
    void ReportPageFileFailed(const QString &FileName, const QString &Error);
    // Renders the page off screen at ThumbWidth x ThumbHeight and saves it (Grab.cpp).
    bool MakePageThumbnail(const QString &ThumbFile) override;

private:
    // The document save dialog, set as File > Save / Save As set it; "" when cancelled or
    // when the name chosen is too long (the user was told).
    QString AskDocumentFile(const QString &InitialFolder, const QString &FileName);
    QString DefaultSaveFolder() const;
    // Reads a document or template and, when it is accepted, puts it in place of the page
    // as an untitled page; tells the user when the file is refused or read only in part. A
    // file that is missing or refused leaves the page as it was; *Replaced tells whether the
    // page was replaced. True when it was read whole.
    bool ReadDocument(const QString &FileName, bool *Replaced = nullptr);

public:
    // Opens a page: as itself when Saved, else as a new untitled page from the template.
    void DoTemplate(const QString &FileName, bool Saved);
    // Opens a template as a new untitled page; true when read whole.
    bool LoadTemplate(const QString &FileName, bool *Replaced = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

extern TfrmMain *frmMain;
