#pragma once

#include <QString>
// What the page engine needs of the main window. TfrmMain implements it; tests may give a
// small fake. Each concern adds its calls in its own section.

struct TWebChunk;

class IMainView {
public:
    virtual ~IMainView() = default;

    // The current block, whose kind record the edit panels read and write.
    TWebChunk *CurrentChunk = nullptr;

    // --- Block panels: fill the kind's edit panel from CurrentChunk and show it ------------
    virtual void ShowParaBlock() = 0;
    virtual void ShowLinkBlock() = 0;
    virtual void ShowImageBlock() = 0;
    virtual void ShowHeadingBlock() = 0;
    virtual void ShowEmailBlock() = 0;
    virtual void ShowLineBlock() = 0;
    // Shows pnlBlank in front, so no block panel is visible.
    virtual void ShowBlankPanel() = 0;

    // --- Build column ---------------------------------------------------------------------
    // Destroys every visible tile (TileList becomes empty).
    virtual void DestroyTiles() = 0;
    // ScrollBar1: Max 0, Position 0, hidden.
    virtual void ResetColumnScrollBar() = 0;
    // Makes the tiles of block Index just read from a file (visible when in the first rows).
    virtual void LoadChunk(int /*Index*/, bool /*MakeRecord*/) { }

    // --- Styles ---------------------------------------------------------------------------
    // Selects the first style list entry equal to Name (any letter case); else no change.
    virtual void SelectStyleByName(const QString & /*Name*/) { }
    // The text of the selected style list entry; entry 0 ("[None]") when none is selected.
    virtual QString SelectedStyleName() { return QString(); }

    // --- Preview --------------------------------------------------------------------------
    // Sets the title box to Text (its change handler stores nothing while LoadingBlock).
    virtual void SetTitleBox(const QString & /*Text*/) { }

    // --- Thumbnails -----------------------------------------------------------------------
    // Renders the page off screen and saves it as ThumbFile (a program path); false when
    // that failed.
    virtual bool MakePageThumbnail(const QString & /*ThumbFile*/) { return false; }
};

// The main window once it exists; nullptr before (and in engine-only tests).
extern IMainView *MainView;
