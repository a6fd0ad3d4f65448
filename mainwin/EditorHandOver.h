#pragma once
// The main window's side of the hand-over to the larger editor: finding the editor at start,
// and running the hand-over with its question and messages.

class QString;
class QWidget;
struct TStyleChunk;

// Whether the larger editor runs (its automation object is on the session bus). When it
// does, its picture and background folders are made; a failure there is only logged.
bool TarvikRunning();

enum class THandOverNext {
    ChooseScreen,  // handed over, declined or failed after the editor answered: back to Choose
    SendScreen,    // the editor could not be reached (said once): on to the Send screen
};

// Hands the saved document's page to the editor: asks before overwriting, tells the user
// where everything went or what failed.
THandOverNext RunHandOver(QWidget *Parent, const QString &DocumentFileName,
                          const TStyleChunk *Style, bool Logo);
