/*
 * Turns right clicks and F1 into topics of the help viewer, using integer contexts stored as
 * dynamic properties on the widgets. The two ways use separate properties: Tag for "What's This?"
 * and HelpContext for F1. A right click leaves its context, control and screen point in the
 * globals below, and the menu item reads them when it is clicked. F1 is caught by an
 * application-wide event filter that searches upwards from the focused control. Both ways end in
 * Viewer(), which makes the help window when it is needed.
 */
#include "mainwin/HelpContexts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractScrollArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWhatsThis>

#include "mainwin/EventHook.h"
#include "platform/HelpViewer.h"
#include "engine/StringIds.h"
#include "engine/uUtils.h"

namespace Help {

namespace {

const char *const TagProperty = "Tag";
const char *const HelpContextProperty = "HelpContext";

// These values carry a right click over to the later click on the menu item, because popup()
// returns at once. They hold one request at a time, the latest.
int g_whatsThisContext = 1;
QPoint g_whatsThisPoint;  // where the last "What's This?" menu opened (screen)
// Becomes null by itself if the control is deleted while the menu is open.
QPointer<QWidget> g_whatsThisControl;
// Becomes null when the window is deleted, by whatever way, which tells Viewer() to make a new
// one.
QPointer<THelpViewer> g_viewer;
PopupObserver g_popupObserver;

// A property that was never set, or whose value is not a number, reads as 0, as does a null
// control. Callers can therefore treat 0 as "no context".
int IntProperty(const QWidget *Control, const char *Name)
{
    if (!Control)
        return 0;
    bool ok = false;
    const int value = Control->property(Name).toInt(&ok);
    return ok ? value : 0;
}

// F1 anywhere in the program: the topic of the focused control or of its nearest parent
// with a help context. Controls without one get no help.
class TF1Handler : public QObject {
protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // The filter sees the events of every object in the program. A key press reaches the
        // native window object before the widget, and the widget test lets that first delivery
        // pass.
        if (Event->type() != QEvent::KeyPress || !Watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(Event);
        // F1 with a modifier, such as Shift+F1, is left to its usual handling.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        QWidget *focus = QApplication::focusWidget();
        // With no focused widget the search starts at the widget that received the key.
        const int context = EffectiveHelpContext(focus ? focus : static_cast<QWidget *>(Watched));
        // Without a context the key is not taken, so the control can still use F1 itself.
        if (context <= 0)
            return false;
        ShowTopic(context);
        return true;
    }
};

}  // namespace

const std::vector<TControlContext> &F1Contexts()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<TControlContext> table = {
        {"txtParagraph", 50},
        {"txtLinkPre", 52},
        {"txtLinkURL", 53},
        {"txtLinkLink", 54},
        {"txtLinkPost", 55},
        {"cmbHeadSize", 44},
        {"txtHeading", 45},
        {"txtLineWidth", 47},
        {"cmbLineThick", 48},
        {"memHTML", 32},
        {"lstFiles", 41},
        {"txtImgFileName", 56},
        {"txtImgHeight", 57},
        {"txtImgWidth", 57},
        {"txtImgDesc", 59},
        // The picture's link box has the topic of its label and of the link address.
        {"txtImgLink", 53},
        {"txtEmailPre", 61},
        {"txtEmail", 62},
        {"txtEmailLink", 63},
        {"txtEmailPost", 64},
        {"lstStyles", 31},
        {"ctlHTML", 21},
    };
    return table;
}

void AssignHelpContext(QWidget *Form)
{
    if (!Form)
        return;
    // The search covers nested children too, and a name that Form lacks is passed over.
    for (const TControlContext &entry : F1Contexts())
        if (auto *control = Form->findChild<QWidget *>(QLatin1String(entry.Control)))
            SetHelpContext(control, entry.Context);
}

int TagOf(const QWidget *Control) { return IntProperty(Control, TagProperty); }

int HelpContextOf(const QWidget *Control) { return IntProperty(Control, HelpContextProperty); }

void SetHelpContext(QWidget *Control, int Context)
{
    if (Control)
        Control->setProperty(HelpContextProperty, Context);
}

int EffectiveHelpContext(const QWidget *Control)
{
    // The walk does not stop at a window's edge: the parent of a dialog is the window that owns
    // it, so a control in a dialog can take its context from there. Values of 0 or less are
    // skipped.
    for (const QWidget *w = Control; w; w = w->parentWidget())
        if (const int context = HelpContextOf(w); context > 0)
            return context;
    return 0;
}

int BlockHelpContext(int Tag)
{
    // The tags lie 22 apart and must match exactly: 45 gives 14, while 46 gives 0.
    switch (Tag) {
    case 1:
        return 12;
    case 23:
        return 13;
    case 45:
        return 14;
    case 67:
        return 15;
    case 89:
        return 16;
    case 111:
        return 17;
    default:
        return 0;
    }
}

int WhatsThisContext() { return g_whatsThisContext; }

QMenu *WhatsThisMenu(QWidget *Control)
{
    QWidget *window = Control ? Control->window() : nullptr;
    if (!window)
        return nullptr;
    // The menu is found again by its object name, so each window gets one menu and its item is
    // connected once. The window owns it and deletes it.
    if (auto *menu = window->findChild<QMenu *>(QStringLiteral("popWhatsThis")))
        return menu;
    auto *menu = new QMenu(window);
    menu->setObjectName(QStringLiteral("popWhatsThis"));
    QAction *item = menu->addAction(LoadStr(StrId::WhatsThis));
    item->setObjectName(QStringLiteral("popMenWhatsThis"));
    QObject::connect(item, &QAction::triggered, menu, [] { popMenWhatsThisClick(); });
    return menu;
}

void ShowWhatsThisFor(QWidget *Control, int X, int Y, int Context)
{
    QMenu *menu = WhatsThisMenu(Control);
    if (!menu)
        return;
    // The request is stored only after a menu is certain, so a call that shows nothing leaves the
    // previous one in place.
    g_whatsThisContext = Context;
    g_whatsThisControl = Control;
    g_whatsThisPoint = Control->mapToGlobal(QPoint(X, Y));
    menu->popup(g_whatsThisPoint);
}

void ShowWhatsThis(QWidget *Control, int X, int Y)
{
    ShowWhatsThisFor(Control, X, Y, TagOf(Control));
}

void ShowBlockWhatsThis(QWidget *Brick, int X, int Y)
{
    // A brick with an unlisted Tag still opens the menu, with context 0.
    ShowWhatsThisFor(Brick, X, Y, BlockHelpContext(TagOf(Brick)));
}

void popMenWhatsThisClick()
{
    // Styles is the one context that needs neither the stored point nor the control, as its topic
    // opens in the help window.
    if (g_whatsThisContext == StylesContext)
        ShowTopic(g_whatsThisContext);
    else
        ShowPopup(g_whatsThisContext, g_whatsThisPoint, g_whatsThisControl);
}

void AddWhatsThisToEditMenu(QLineEdit *Edit)
{
    if (!Edit)
        return;
    Edit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The standard menu is made afresh for each right click, so its entries fit the state of the
    // box at that moment. The request is stored here directly, since ShowWhatsThisFor would open
    // the window's shared menu instead.
    QObject::connect(Edit, &QWidget::customContextMenuRequested, Edit, [Edit](const QPoint &At) {
        QMenu *menu = Edit->createStandardContextMenu();
        // This name differs from popWhatsThis, so WhatsThisMenu cannot mistake this short-lived
        // menu for the shared one.
        menu->setObjectName(QStringLiteral("popEditWhatsThis"));
        // Frees the menu when it closes; otherwise one would pile up in Edit with each right
        // click.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        QAction *item = menu->addAction(LoadStr(StrId::WhatsThis));
        item->setObjectName(QStringLiteral("popMenWhatsThis"));
        g_whatsThisContext = TagOf(Edit);
        g_whatsThisControl = Edit;
        g_whatsThisPoint = Edit->mapToGlobal(At);
        QObject::connect(item, &QAction::triggered, Edit, [] { popMenWhatsThisClick(); });
        menu->popup(g_whatsThisPoint);
    });
}

const std::vector<TWhatsThisControl> &WhatsThisControls()
{
    // An entry without a number has context 0, which makes BindWhatsThis use the control's Tag.
    static const std::vector<TWhatsThisControl> table = {
        // paragraph panel
        {"pnlPara"},
        {"lblParaPara"},
        {"lblParaDesc"},
        {"imgParagraphT"},
        {"lblPara"},
        // link panel
        {"pnlLink"},
        {"lblLinkPre"},
        {"lblLinkLink"},
        {"lblLinkPost"},
        {"lblLInkDesc"},
        {"lblLinkURL"},
        {"imgLinkT"},
        {"lblLinkEG1"},
        {"lblLinkEG2"},
        {"lblLinkEG3"},
        // image panel
        {"pnlImage"},
        {"lblImgFilename"},
        {"lblImgHeight"},
        {"lblImgWidth"},
        {"lblImgAlt"},
        {"spdImgFile"},
        {"imgImageT"},
        {"lblImgURL"},
        {"lblImgLink"},
        {"lblImg"},
        // heading panel
        {"pnlHeading"},
        {"lblHeadDesc"},
        {"lblHeadHeading"},
        {"imgHeadingT"},
        {"lblHeadSize"},
        {"lblHead2"},
        // e-mail panel
        {"pnlEmail"},
        {"lblEmailAddr"},
        {"lblEmailLink"},
        {"lblEmailPost"},
        {"lblEmailPre"},
        {"imgEmailT"},
        {"lblEmailEG1"},
        {"lblEmailEG2"},
        {"lblEmailEG3"},
        {"lblEmailDesc"},
        // line panel
        {"pnlLine"},
        {"lblLineDesc1"},
        {"lblLineWidth"},
        {"lblLineThick"},
        {"imgLineT"},
        {"lblLine"},
        // align and line-break buttons of the panels
        {"spdParaLeft"},
        {"spdParaCenter"},
        {"spdParaRight"},
        {"spdParaReturn"},
        {"spdLinkLeft"},
        {"spdLinkCenter"},
        {"spdLinkRight"},
        {"spdLinkReturn"},
        {"spdImageLeft"},
        {"spdImageCenter"},
        {"spdImageRight"},
        {"spdImageReturn"},
        {"spdHeadLeft"},
        {"spdHeadCenter"},
        {"spdHeadRight"},
        {"spdHeadReturn"},
        {"spdEmailLeft"},
        {"spdEmailCenter"},
        {"spdEmailRight"},
        {"spdEmailReturn"},
        // the e-mail boxes (their edit menu gains the item)
        {"txtEmail"},
        {"txtEmailPre"},
        {"txtEmailLink"},
        {"txtEmailPost"},
        // Build screen
        {"imgBackground"},
        {"imgShredderBack"},
        {"imgShredder"},
        // Preview screen
        {"lstStyles"},
        {"btnEditStyle"},
        {"pnlTitle"},
        // Choose screen
        {"Panel2"},
        {"imgPreView"},
        {"imgFrontTav"},
        // Send screen; the page's Tag is its flash phase and the web is made without one, so
        // both have a fixed context
        {"chkLogo"},
        {"imgWebBack", 75},
        {"lstFiles"},
        {"imgUpload", 40},
    };
    return table;
}

void BindWhatsThis(QWidget *Control, int Context)
{
    if (!Control)
        return;
    // An edit box already has a context menu on the right button, so the item is added there and
    // no hook is installed.
    if (auto *edit = qobject_cast<QLineEdit *>(Control)) {
        AddWhatsThisToEditMenu(edit);
        return;
    }
    // A scrolling control gets its mouse input on its viewport.
    QWidget *target = Control;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(Control))
        target = area->viewport();
    // The hook is a child of target and lives no longer than it, so the plain pointer to target is
    // enough; the control itself is watched through a QPointer.
    QPointer<QWidget> control(Control);
    new TEventHook(target, [control, target, Context](QEvent *Event) {
        if (Event->type() != QEvent::MouseButtonRelease || !control)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(Event);
        if (mouse->button() != Qt::RightButton)
            return false;
        // The mouse position is relative to target, but ShowWhatsThisFor expects the control's own
        // coordinates. If a viewport starts 2 pixels inside its frame, (10, 10) there becomes (12,
        // 12) here.
        const QPoint at = target->mapTo(control->window(), mouse->position().toPoint());
        const QPoint local = control->mapFrom(control->window(), at);
        // The Tag is read at the click, not when binding, so a later change of it takes effect.
        ShowWhatsThisFor(control, local.x(), local.y(), Context ? Context : TagOf(control));
        return true;  // the parents' own "What's This?" is not asked as well
    });
}

void BindWhatsThisControls(QWidget *Form)
{
    if (!Form)
        return;
    for (const TWhatsThisControl &entry : WhatsThisControls())
        if (auto *control = Form->findChild<QWidget *>(QLatin1String(entry.Control)))
            BindWhatsThis(control, entry.Context);
}

void ShowPopup(int Context, const QPoint &GlobalPos, QWidget *Over)
{
    const QString text = PopupText(Context);
    // The observer is told after the pop-up has been shown, with the same text.
    QWhatsThis::showText(GlobalPos, text, Over);
    if (g_popupObserver)
        g_popupObserver(Context, text);
}

void ShowTopic(int Context)
{
    if (THelpViewer *viewer = Viewer())
        viewer->ShowTopic(Context);
}

void ShowContents()
{
    if (THelpViewer *viewer = Viewer())
        viewer->ShowContents();
}

QString PopupText(int Context)
{
    THelpViewer *viewer = Viewer();
    return viewer ? viewer->PopupText(Context) : QString();
}

THelpViewer *Viewer()
{
    // The texts are loaded only when the window is made; an open viewer keeps those it was given.
    if (!g_viewer) {
        THelpTexts texts;
        texts.Caption = LoadStr(StrId::HelpCaption);
        texts.Contents = LoadStr(StrId::HelpContents);
        texts.Index = LoadStr(StrId::HelpIndex);
        texts.Back = LoadStr(StrId::HelpBack);
        texts.Forward = LoadStr(StrId::HelpForward);
        texts.NoTopic = LoadStr(StrId::HelpNoTopic);
        texts.NoHelpFile = LoadStr(StrId::HelpFileMissing);
        g_viewer = new THelpViewer(THelpViewer::FindHelpFile(), texts);
        // The window has no parent to delete it, so it is closed before the application object
        // goes. The connection is tied to the viewer and ends with it, so a viewer made later adds
        // its own.
        if (qApp)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, g_viewer, [] { CloseViewer(); });
    }
    return g_viewer;
}

// Deleting null does nothing, so this may be called with no window open; the next Viewer() call
// makes a new one.
void CloseViewer() { delete g_viewer.data(); }

void InstallF1Handler()
{
    static TF1Handler *handler = nullptr;
    // A call made before the application object exists does nothing and may be repeated later.
    // Once installed, the handler belongs to qApp.
    if (handler || !qApp)
        return;
    handler = new TF1Handler;
    handler->setParent(qApp);
    qApp->installEventFilter(handler);
}

void SetPopupObserver(PopupObserver Observer) { g_popupObserver = std::move(Observer); }

}  // namespace Help
