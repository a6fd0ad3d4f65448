#pragma once
// The main window: five screens (Choose, Build, Preview, Send, Done) under an animated
// toolbar. The class is split over several Main*.cpp files, one per concern; each concern
// keeps its declarations in its own section below.

#include <QMainWindow>
#include <QStringList>
#include <QMessageBox>

#include "MainView.h"
#include "ui_Main.h"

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
    void ShowRedPill(int Target);

    // ===== Interface skin (MainSkin.cpp) =====================================================
    void StringEmUp();
    void PaintEmUp();

    // ===== Build column (MainColumn.cpp) =====================================================
    int ScrollPos = 0;
    void HighLightBlock(int Slot);
    void DestroyTiles() override;
    void ResetColumnScrollBar() override;

    // ===== Block panels (MainPanels.cpp) =====================================================
    void ShowParaBlock() override;
    void ShowLinkBlock() override;
    void ShowImageBlock() override;
    void ShowHeadingBlock() override;
    void ShowEmailBlock() override;
    void ShowLineBlock() override;
    void ShowBlankPanel() override;

    // ===== Styles (MainStyles.cpp) ===========================================================
    void ShowStyles();

    // ===== Preview and HTML view (MainPreview.cpp) ==========================================
    void DeletePreviewFile();

    // ===== Documents (MainDocuments.cpp) =====================================================
    QString DocumentFileName;  // full path of the open document; empty while untitled
    // Yes, No or Cancel; No by itself when the page is not modified.
    QMessageBox::StandardButton AskForSave();
    // Returns true when the page was saved.
    bool FileSaveAs();
    void OpenDocument(const QString &FileName);

    // ===== Chooser (MainChooser.cpp) =========================================================

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

extern TfrmMain *frmMain;
