#pragma once
// The Preview screen: the page rendered in ctlHTML and its HTML text in memHTML, the view size
// toggle, the title box, the hand-edit warning, File > External Preview, and the styles bar
// with the body tag of the selected Style.
// Holds TfrmMain's: uiView (as ui), uiStyles (as uiStyles), ctlHTML, InShowRover,
// HtmlWarnUndoing, SetupPreview, MemoText, SetMemoText, ShowRover, SetHTMLView,
// DeletePreviewFile, ShowLinesInViewer, SetMemoFromBlocks, IsFullPanelView, SetTitleBox,
// pagePreviewChange, imgViewClick, imgViewMouseDown, imgViewMouseUp, memHTMLChange,
// txtTitleChange, ExternalPreview1Click, WritePreviewText, DrawViewButton, LayoutFullPanel,
// StylesBar, AttachViewButton, SetupStyles, ShowStyles, BuildBodyWithStyle, AddBodyDef,
// SelectStyleByName, SelectedStyleName, SelectedStyle, WithSelectedBodyTag, SelectNoStyle,
// lstStylesClick, btnEditStyleClick.

#include <QObject>
#include <QRect>

#include "ui_StylesBar.h"
#include "ui_ViewScreen.h"

class QFrame;
class THtmlViewer;
class TfrmMain;
struct TStyleChunk;

class TPreviewScreen : public QObject {
    Q_OBJECT

public:
    // Sets the styles bar and the view's form up on the window's pnlView and wires them.
    explicit TPreviewScreen(TfrmMain *Main);

    Ui::ViewScreen ui;               // pagePreview, ctlHTML, memHTML, txtTitle, pnlTitle, imgView
    Ui::StylesBar uiStyles;          // panStyles on pnlView: lblPreStyle, lstStyles, btnEditStyle
    bool InShowRover = false;        // ShowRover is running (AddBodyDef then renders nothing)
    bool HtmlWarnUndoing = false;    // a refused hand edit is being undone
    THtmlViewer *ctlHTML = nullptr;  // the viewer (ui.ctlHTML)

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
    // Sets the title box to Text (its change handler stores nothing meanwhile).
    void SetTitleBox(const QString &Text);
    void pagePreviewChange();
    void imgViewClick();
    void imgViewMouseDown(Qt::MouseButton Button);
    void imgViewMouseUp(Qt::MouseButton Button);
    void memHTMLChange();
    void txtTitleChange();
    void ExternalPreview1Click();
    // Writes Text into FileName; tells the user and returns false when that failed.
    bool WritePreviewText(const QString &FileName, const QString &Text);

    // ----- Styles bar (PreviewStyles.cpp) -----
    // lstStyles: NoneStyleName, then the Name of every Style of StyleList; nothing selected.
    void ShowStyles();
    // The body tag of a Style, ending with CR LF.
    QString BuildBodyWithStyle(const TStyleChunk &Style);
    // Puts the selected entry's body tag into memHTML and, unless ShowRover called it, redraws
    // the preview.
    void AddBodyDef();
    // Selects the first entry equal to Name (any letter case); else no change.
    void SelectStyleByName(const QString &Name);
    // The text of the selected entry; entry 0 ("[None]") when none is selected.
    QString SelectedStyleName();
    // The Style of the selected entry; nullptr for entry 0 or no selection.
    const TStyleChunk *SelectedStyle() const;
    // Html with its body tag replaced by the selected entry's, on one line ("<BODY>" for no
    // Style).
    QString WithSelectedBodyTag(const QString &Html);
    // Selects entry 0 ("[None]") of lstStyles without a click.
    void SelectNoStyle();
    void lstStylesClick();
    void btnEditStyleClick();

private:
    void SetupPreview();
    void SetupStyles();
    void DrawViewButton(const QString &Picture);
    void LayoutFullPanel();
    QFrame *StylesBar() const;
    void AttachViewButton();
    QRect m_panBackLowerNormal;
    TfrmMain *Main;
};
