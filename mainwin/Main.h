#pragma once
// The main window: five screens (Choose, Build, Preview, Send, Done) under an animated
// toolbar. The class is split over several Main*.cpp files, one per concern; each concern
// keeps its declarations in its own section below.

#include <QMainWindow>
#include <QStringList>
#include <QMessageBox>
#include <QPixmap>  // screens
#include <QTimer>  // screens
#include <vector>  // skin

#include "MainView.h"
#include "ui_Main.h"
#include "ui_ChooseScreen.h"  // page chooser
#include "ui_BlockPanels.h"  // block panels
#include "HtmlViewer.h"      // preview
#include "ui_ViewScreen.h"  // preview
#include "ui_SendScreen.h"  // preview (logo box of the Send screen)
#include <QPointer>  // build column
#include <QTimer>  // build column
#include "WebBlock.h"  // build column
#include "ui_ColumnScreen.h"  // build column
#include "ui_StylesBar.h"  // styles
#include "VelmoraStyles.h"  // styles

class TfrmMain : public QMainWindow, public IMainView {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    Ui::TfrmMain ui;
    // Sets up the screens' own forms onto their panels (before FormCreate).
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
    int WhatsThisContext = 1;
    bool RenameWaiting = false;
    bool TitleUpdating = false;
    bool ServersFilling = false;

    // ===== Screens and toolbar (MainScreens.cpp) ============================================
    int CurrentState = 0;  // 0 Choose, 1 Build, 2 Preview, 3 Send, 4 Done
    int TavSlot = 0;       // the toolbar step the mascot stands on, 0 to 4
    // Timers of the toolbar, made with the window (object names as the members).
    QTimer *timTopTav = MakeTimer("timTopTav", 25, false, &TfrmMain::timTopTavTimer);
    QTimer *timInit = MakeTimer("timInit", 1000, true, &TfrmMain::timInitTimer);
    // Switches to screen Target (0 to 4); refused while a switch is running.
    void ShowRedPill(int Target);
    void ChangeState(int Target);
    void picToolBarMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void WalkTheTav(int Target);
    void MoveTavUp(int From, int To);
    void MoveTavDown(int From, int To);
    void timTopTavTimer();
    void timInitTimer();
    // Draws the toolbar picture ("Toolbar", or "TK4Toolbar" with the larger editor) on
    // picToolbar, wiping the mascot.
    void DrawToolbar();
    // For closeEvent: true while a switch runs; the window then closes once it has ended.
    bool CloseWaitsForSwitch();

private:
    // A timer of the window calling Handler; an error in it is reported by the application.
    QTimer *MakeTimer(const char *Name, int Interval, bool Running,
                      void (TfrmMain::*Handler)());
    void DrawTavFrame(const QPixmap &Mascot);
    void WalkOneSlot(int From, int Dir, const QPixmap &Mascot);
    void WaitTavTick();
    void OpenSelectedListPage();
    // The page from the blocks, with a plain body tag and the logo line when the box is checked.
    QString GeneratePageHTML();
    void StopFlashingPage();
    void EnterSendScreen();
    // The "What's This?" pop-up for Control at X, Y, and the pop-up menu's entry for it.
    void ShowWhatsThis(QWidget *Control, int X, int Y);
    void WhatsThis1Click();
    // Fills the Send screen's list of files to upload.
    void UpdateFileList();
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
    QString NoneStyleName, PreviewErrorText, DeleteConfirmText, VisitLogoText, ViewPageText;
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

    // ===== Build column (MainColumn.cpp) =====================================================
    Ui::ColumnScreen uiColumn;  // bricks, pnlToolBox, shredder, ScrollBar1, lblBuildRight
    void SetupColumn();         // timers and handlers of the column (after uiColumn.setupUi)
    QList<TWebBlock *> TileWidgets;  // the visible tiles; tile i shows TileList[i]
    QTimer *timAnim = nullptr;       // brick slide home, 10 ms
    QTimer *timUp = nullptr;         // auto-scroll up while dragging, 250 ms
    QTimer *timDown = nullptr;       // auto-scroll down while dragging, 250 ms
    QTimer *timShredder = nullptr;   // shredder animation, 125 ms
    int ScrollPos = 0;         // ScrollBar1's Position when the column last followed it
    bool Animating = false;    // a brick is sliding home
    bool DraggingTile = false;
    int ShredderFrame = 0;
    QPointer<TWebBlock> HomingBrick;   // the brick sliding home
    QPointer<TWebBlock> DraggedBrick;  // the brick being dragged
    QPointer<TWebBlock> PressedBrick;  // the brick whose press started the gesture
    QPointer<TWebBlock> DraggedTile;   // the tile following the pointer (not in TileWidgets)
    QPointer<TWebBlock> PressedTile;
    QPoint PressPoint;                 // the press, in the pressed control's coordinates
    int DraggedChunk = -1;             // block of the dragged tile when its drag began

    TWebBlock *BrickOfKind(int Kind) const;
    void BrickMouseDown(TWebBlock *Brick, Qt::MouseButton Button, int X, int Y);
    void BrickMouseMove(TWebBlock *Brick, Qt::MouseButtons Buttons,
                        Qt::KeyboardModifiers Shift, int X, int Y);
    void BrickMouseUp(TWebBlock *Brick, Qt::MouseButton Button, int X, int Y);
    void AnimateBrickHome(TWebBlock *Brick);
    void timAnimTimer();
    void InsertBlock(TWebBlock *Brick);
    // Makes the tile widgets show TileList (creating or removing tiles as needed).
    void RelayoutTiles();
    // A tile of the column, wired to the tile handlers; not shown yet.
    TWebBlock *NewTile();
    void ShowKindPicture(TWebBlock *Tile);
    void HighLightBlock(int Slot);
    void TileClick(TWebBlock *Tile);
    void TileMouseDown(TWebBlock *Tile, Qt::MouseButton Button, int X, int Y);
    void TileMouseMove(TWebBlock *Tile, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift,
                       int X, int Y);
    void TileMouseUp(TWebBlock *Tile, Qt::MouseButton Button, int X, int Y);
    void ArrayDrop(TWebBlock *Tile);
    void ShredWebBlock(TWebBlock *Tile);
    void AnimateShredder();
    void timShredderTimer();
    void ScrollColumnDown();
    void ScrollColumnUp();
    void ScrollBar1Change(int Position);
    void timUpTimer();
    void timDownTimer();
    // ScrollBar1 from TileList (Max, Position, shown), without firing its change handler.
    void UpdateColumnScrollBar();
    // The first block put into the column stops the Build hint's blinking.
    void StopBuildHint();
    void DestroyTiles() override;
    void ResetColumnScrollBar() override;
    void LoadChunk(int Index, bool Allocate) override;
    void AddBlockImage(int Index, TWebBlock *Brick);

    // ===== Block panels (MainPanels.cpp) =====================================================
    Ui::BlockPanels uiPanels;
    // Wires the panels' controls to their handlers and loads the two size lists.
    void SetupPanels();
    // Hides all seven panels, raises the kind's buttons and shows the kind's panel
    // (pnlBlank for a value outside 0 to 5).
    void ShowPanel(int Kind);
    void ShowParaBlock() override;
    void ShowLinkBlock() override;
    void ShowImageBlock() override;
    void ShowHeadingBlock() override;
    void ShowEmailBlock() override;
    void ShowLineBlock() override;
    void ShowBlankPanel() override;
    // Change handlers: store the control's text into the current block and set Modified.
    void txtParagraphChange();
    void txtLinkPreChange();
    void txtLinkURLChange();
    void txtLinkLinkChange();
    void txtLinkPostChange();
    void txtImgFileNameChange();
    void txtImgHeightChange();
    void txtImgWidthChange();
    void txtImgDescChange();
    void txtImgLinkChange();
    void cmbHeadSizeChange();
    void txtHeadingChange();
    void txtEmailPreChange();
    void txtEmailChange();
    void txtEmailLinkChange();
    void txtEmailPostChange();
    void txtLineWidthChange();
    void cmbLineThickChange();
    // Align buttons (at most one of a panel down; none = 0) and line-break buttons.
    void spdParaLeftClick();
    void spdParaCenterClick();
    void spdParaRightClick();
    void spdParaReturnClick();
    void spdLinkLeftClick();
    void spdLinkCenterClick();
    void spdLinkRightClick();
    void spdLinkReturnClick();
    void spdImageLeftClick();
    void spdImageCenterClick();
    void spdImageRightClick();
    void spdImageReturnClick();
    void spdHeadLeftClick();
    void spdHeadCenterClick();
    void spdHeadRightClick();
    void spdHeadReturnClick();
    void spdEmailLeftClick();
    void spdEmailCenterClick();
    void spdEmailRightClick();
    void spdEmailReturnClick();

private:
    bool PanelFilling = false;  // a filler writes the controls: the handlers store nothing
    // The current block's record of that kind while a handler may store; else nullptr.
    template <typename Rec> Rec *EditedRecord(std::unique_ptr<Rec> TWebChunk::*Member);
    void FillAlign(int Align, QToolButton *Left, QToolButton *Center, QToolButton *Right);
    void FillSizeCombo(QComboBox *Combo, const QString &Stored);
public:

    // ===== Picture picker (MainPicture.cpp) ==================================================
    // Lets the user choose a picture, copies it into the graphics folder (as JPEG when it is
    // neither JPEG nor GIF) and fills the image panel's file name, height and width.
    void spdImgFileClick();

    // ===== Styles (MainStyles.cpp) ===========================================================
    Ui::StylesBar uiStyles;  // panStyles on pnlView: lblPreStyle, lstStyles, btnEditStyle
    // Wires the styles bar (after uiStyles.setupUi).
    void SetupStyles();
    // lstStyles: NoneStyleName, then the Name of every Style of StyleList; nothing selected.
    void ShowStyles();
    // The body tag of a Style, ending with CR LF.
    QString BuildBodyWithStyle(const TStyleChunk &Style);
    // Puts the selected entry's body tag into memHTML and, unless ShowRover called it, redraws
    // the preview.
    void AddBodyDef();
    void SelectStyleByName(const QString &Name) override;
    QString SelectedStyleName() override;
    // The Style of the selected entry; nullptr for entry 0 or no selection.
    const TStyleChunk *SelectedStyle() const;
    // Html with its body tag replaced by the selected entry's, on one line ("<BODY>" for no
    // Style).
    QString WithSelectedBodyTag(const QString &Html);
    void lstStylesClick();
    void btnEditStyleClick();

    // ===== Preview and HTML view (MainPreview.cpp) ==========================================
    Ui::ViewScreen uiView;  // pagePreview, ctlHTML, memHTML, txtTitle, pnlTitle, imgView
    Ui::SendScreen uiSend;  // chkLogo
    bool InShowRover = false;      // ShowRover is running (AddBodyDef then renders nothing)
    bool HtmlWarnUndoing = false;  // a refused hand edit is being undone
    THtmlViewer *ctlHTML = nullptr;  // the viewer (uiView.ctlHTML)
    // Wires the Preview screen's controls and puts imgView on the styles bar.
    void SetupPreview();
    // The memo's text with CR LF line ends, and writing it (with MemoUpdating set).
    QString MemoText() const;
    void SetMemoText(const QString &Text);
    // Puts the Style's body tag into the memo, writes the preview file and renders the memo.
    void ShowRover();
    // Viewer back on the Web tab at its normal place, visible, in front; Web tab active.
    void SetHTMLView();
    void DeletePreviewFile();
    // Shows Lines in ctlHTML, resolving pictures against the HTML folder.
    void ShowLinesInViewer(const QStringList &Lines);
    // Puts a page just generated from the blocks into the memo (the memo then holds no hand
    // edits); with an empty Html it empties the memo.
    void SetMemoFromBlocks(const QString &Html);
    // Whether the viewer is spread over pnlMain by the view toggle.
    bool IsFullPanelView() const;
    void SetTitleBox(const QString &Text) override;
    void pagePreviewChange();
    void imgViewClick();
    void imgViewMouseDown(Qt::MouseButton Button);
    void imgViewMouseUp(Qt::MouseButton Button);
    void memHTMLChange();
    void txtTitleChange();
    void chkLogoClick();
    void ExternalPreview1Click();

private:
    // Writes Text into FileName; tells the user and returns false when that failed.
    bool WritePreviewText(const QString &FileName, const QString &Text);
    void DrawViewButton(const QString &Picture);
    void LayoutFullPanel();
    QFrame *StylesBar() const;
    void AttachViewButton();
    // The files to upload follow the page file (the logo's picture comes or goes).
    void RefreshUploadList();
    QRect m_panBackLowerNormal;
public:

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
    // Opens a saved document as itself; a file that is missing, rejected or read only in part
    // leaves the page untitled. True when the file was read whole.
    bool OpenDocument(const QString &FileName);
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
    // Writes the text of memHTML into FileName (atomically); false with Error on failure.
    bool SaveFromHTML(const QString &FileName, QString *Error = nullptr);
    // The page's HTML file in HtmlDir for a document name; "" for an untitled page.
    static QString PageFileName(const QString &DocumentFile);
    // The page as it is now, as HTML: the memo on the Preview, Send and Done screens (hand
    // edits included), else generated afresh from the blocks with the Style's body tag.
    QString CurrentPageHTML();
    // Writes CurrentPageHTML() to the page file of DocumentFileName; tells the user on failure.
    bool WritePageFile();
    // The message for a page file that could not be written.
    void ReportPageFileFailed(const QString &FileName, const QString &Error);
    // Renders the page off screen at ThumbWidth x ThumbHeight and saves it (Grab.cpp).
    bool MakePageThumbnail(const QString &ThumbFile) override;

private:
    // The document save dialog, set as File > Save / Save As set it; "" when cancelled.
    QString AskDocumentFile(const QString &InitialFolder, const QString &FileName);
    QString DefaultSaveFolder() const;
    // Reads a document or template into the cleared page; tells the user when the file is
    // rejected or read only in part. True when it was read whole.
    bool ReadDocument(const QString &FileName);
public:
    // Selects entry 0 ("[None]") of lstStyles without a click.
    void SelectNoStyle();

    // ===== Chooser (MainChooser.cpp) =========================================================
    Ui::ChooseScreen uiChoose;
    // Wires the list, its pop-up menu and File > Make Template.
    void SetupChooser();
    void GetTemplates();
    // Opens a page: as itself when Saved, else as a new untitled page from the template.
    void DoTemplate(const QString &FileName, bool Saved);
    // Opens a template as a new untitled page; true when read whole.
    bool LoadTemplate(const QString &FileName);
    void ShowPreview(const QString &FileName);
    // Shows the file's thumbnail when its header is accepted and the thumbnail exists.
    void LoadDocumentThumbnail(const QString &FileName);
    void lvTemplatesClick();
    void lvTemplatesDblClick();
    void lvTemplatesMouseUp(Qt::MouseButton Button, const QPoint &Pos);
    void Delete1Click();
    void Rename1Click();
    void menFileMakeClick();
    // The item the pop-up menu acts on (the one under the pointer when it opened).
    QListWidgetItem *PopupItem = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

extern TfrmMain *frmMain;
