#pragma once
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
};

// The main window once it exists; nullptr before (and in engine-only tests).
extern IMainView *MainView;
