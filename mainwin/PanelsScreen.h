#pragma once
// The Build screen's edit panels, one per block kind plus the blank one, and the image panel's
// picture picker. Fillers show the current block's record; every change in a control is
// written back at once.
// Holds TfrmMain's: uiPanels (as ui), SetupPanels, ShowPanel, ShowParaBlock, ShowLinkBlock,
// ShowImageBlock, ShowHeadingBlock, ShowEmailBlock, ShowLineBlock, ShowBlankPanel, every
// txt...Change and cmb...Change handler, every spd...Click handler, spdImgFileClick,
// PanelFilling, EditedRecord, FillAlign, FillSizeCombo.

#include <QObject>
#include <memory>

#include "ui_BlockPanels.h"

class QComboBox;
class QToolButton;
class TfrmMain;
struct TWebChunk;
enum class TAlign : quint8;
enum class TBlockKind : qint32;

class TPanelsScreen : public QObject {
    Q_OBJECT

public:
    // Sets the panels' form up on the window's pnlBuild and wires the controls.
    explicit TPanelsScreen(TfrmMain *Main);

    Ui::BlockPanels ui;
    // Hides all seven panels, raises the kind's buttons and shows the kind's panel
    // (pnlBlank for None).
    void ShowPanel(TBlockKind Kind);
    // Fill the kind's edit panel from the current block and show it.
    void ShowParaBlock();
    void ShowLinkBlock();
    void ShowImageBlock();
    void ShowHeadingBlock();
    void ShowEmailBlock();
    void ShowLineBlock();
    // Shows pnlBlank in front, so no block panel is visible.
    void ShowBlankPanel();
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
    // Align buttons (at most one of a panel down; none down = TAlign::None) and line-break
    // buttons.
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
    // Lets the user choose a picture, copies it into the graphics folder (as JPEG when it is
    // neither JPEG nor GIF) and fills the image panel's file name, height and width.
    void spdImgFileClick();

private:
    void SetupPanels();
    bool PanelFilling = false;  // a filler writes the controls: the handlers store nothing
    // The current block's record of that kind while a handler may store; else nullptr.
    template <typename Rec>
    Rec *EditedRecord(std::unique_ptr<Rec> TWebChunk::*Member);
    void FillAlign(TAlign Align, QToolButton *Left, QToolButton *Center, QToolButton *Right);
    void FillSizeCombo(QComboBox *Combo, const QString &Stored);
    TfrmMain *Main;
};
