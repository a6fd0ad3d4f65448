#pragma once
// Help for every form of the program: the help window, the right-click "What's This?" menu
// (a control's Tag is its context), the pop-up topics, and F1 on a control with a help context.
//
// Every screen needs one line: a right-click handler calls ShowWhatsThis(Control, X, Y), a
// help button calls ShowTopic(Context), and SetHelpContext(Control, Context) gives a control
// its F1 topic.

#include <QPoint>
#include <functional>
#include <vector>

class QLineEdit;
class QMenu;
class QString;
class QWidget;
class THelpViewer;

namespace Help {

// The context whose topic opens in the help window rather than as a pop-up (the Styles).
constexpr int StylesContext = 31;

// A control of the main window and its F1 help context.
struct TControlContext {
    const char *Control;  // object name
    int Context;
};
// The F1 contexts that AssignHelpContext gives the main window's controls.
const std::vector<TControlContext> &F1Contexts();
// Gives the named children of Form their F1 help contexts (the table above).
void AssignHelpContext(QWidget *Form);

// A control's Tag (its "What's This?" context) and its F1 help context; 0 when it has none.
int TagOf(const QWidget *Control);
int HelpContextOf(const QWidget *Control);
void SetHelpContext(QWidget *Control, int Context);
// The F1 context that applies to Control: its own or its nearest parent's; 0 for none.
int EffectiveHelpContext(const QWidget *Control);

// A palette brick's Tag (its home top) -> the context of the panel of its kind; 0 otherwise.
int BlockHelpContext(int Tag);

// The context of the last "What's This?" right-click (1 until the first one).
int WhatsThisContext();
// Pops up the "What's This?" menu at X, Y (Control's coordinates) for Control's Tag.
void ShowWhatsThis(QWidget *Control, int X, int Y);
// The same for a palette brick: its Tag mapped by BlockHelpContext.
void ShowBlockWhatsThis(QWidget *Brick, int X, int Y);
// The same with a given context.
void ShowWhatsThisFor(QWidget *Control, int X, int Y, int Context);
// The "What's This?" menu of Control's window (popWhatsThis, made on first use, with its one
// item popMenWhatsThis).
QMenu *WhatsThisMenu(QWidget *Control);
// What the menu's item does: the Styles' topic in the help window, any other as a pop-up at
// the point where the menu was opened.
void popMenWhatsThisClick();

// Right-clicking Edit shows its standard edit menu with "What's This?" (its Tag) at the end.
void AddWhatsThisToEditMenu(QLineEdit *Edit);

// A control of the main window whose right-button release shows "What's This?", and the
// context it uses (0: its Tag).
struct TWhatsThisControl {
    const char *Control;  // object name
    int Context = 0;
};
// The controls of the main window with a right-click "What's This?" of their own (the palette
// bricks, the column's tiles, the preview-size button and the page list have theirs in
// their screens).
const std::vector<TWhatsThisControl> &WhatsThisControls();
// A right-button release on Control shows "What's This?" for its Tag (or for Context when it
// is not 0); edit boxes keep their edit menu and gain the item in it.
void BindWhatsThis(QWidget *Control, int Context = 0);
// Binds every named child of Form listed in WhatsThisControls().
void BindWhatsThisControls(QWidget *Form);

// The topic of Context as a pop-up at a screen point.
void ShowPopup(int Context, const QPoint &GlobalPos, QWidget *Over = nullptr);
// The topic of Context in the help window.
void ShowTopic(int Context);
// The help window with its contents page.
void ShowContents();
// The short text of Context's topic (rich text; the "no help" text when it has none).
QString PopupText(int Context);

// The help window, made on first use.
THelpViewer *Viewer();
// Closes and deletes the help window (at the end of the program, and in tests).
void CloseViewer();

// Installs, once, the application-wide handler of F1.
void InstallF1Handler();

// Told of every pop-up shown (context and text), for tests; an empty function ends it.
using PopupObserver = std::function<void(int Context, const QString &Text)>;
void SetPopupObserver(PopupObserver Observer);

}  // namespace Help
