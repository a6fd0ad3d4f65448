// The interface skin: every caption, hint, menu text and list item from the string table and
// every picture and hand cursor from the resources, applied by object name; the painting lock
// and the Sounds switch.
//
// A control that is not there (yet) is skipped with a debug note; a missing picture leaves
// its control empty. Neither stops the start.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QtDebug>

#include "platform/Dialogs.h"
#include "platform/HtmlViewer.h"
#include "engine/SettingsKeys.h"
#include "engine/StringIds.h"
#include "mainwin/Main.h"
#include "ui_Main.h"
#include "engine/uUtils.h"

using Prop = TfrmMain::SkinProp;

// StringEmUp applies these rows from top to bottom. A row holds the control's object name, what to
// set, the string number and, for item lists, how many strings follow on from it. A null name
// stands for the window itself. A name that matches no control costs only a debug note, so a
// control renamed in the form silently loses its text until its row is renamed too.
const std::vector<TfrmMain::SkinText> &TfrmMain::SkinTexts()
{
    // Built on the first call and kept, so the returned reference stays valid. The two Items rows
    // read neighbouring runs: cmbLineThick takes strings 17 to 22 and cmbHeadSize 23 to 28. A
    // count of 7 for the thicknesses would therefore pull in string 23, the first heading size.
    static const std::vector<SkinText> table = {
        // Main window
        {nullptr, Prop::Caption, 5000},
        // Fonts that do not follow the window's (the interface font, string 32)
        {"pnlTitle", Prop::Font, 32},
        {"lblPreStyle", Prop::Font, 32},
        {"lblEmailEG2", Prop::Font, 32},
        {"lblLinkEG2", Prop::Font, 32},
        {"ctlHTML", Prop::Font, 32},
        // Choose screen
        {"lblChooseDesc1", Prop::Caption, 5007},
        {"lblChooseDesc2", Prop::Caption, 5008},
        {"lblChoosePages", Prop::Caption, 5009},
        {"lblChoosePreview", Prop::Caption, 5010},
        {"lvTemplates", Prop::Hint, 5011},
        // Build screen
        {"lblBuildLeft", Prop::Caption, 5012},
        {"lblBuildRight", Prop::Caption, 5013},
        {"lblBuildBlocks", Prop::Caption, 5052},
        {"lblDelete", Prop::Caption, 5053},
        // Paragraph panel
        {"lblPara", Prop::Caption, 5024},
        {"lblParaDesc", Prop::Caption, 5019},
        {"lblParaPara", Prop::Caption, 5018},
        // Link panel
        {"lblLinkPre", Prop::Caption, 5025},
        {"lblLinkLink", Prop::Caption, 5026},
        {"lblLinkPost", Prop::Caption, 5027},
        {"lblLInkDesc", Prop::Caption, 5028},
        {"lblLinkURL", Prop::Caption, 5029},
        {"lblLinkEG1", Prop::Caption, 5030},
        {"lblLinkEG2", Prop::Caption, 5031},
        {"lblLinkEG3", Prop::Caption, 5032},
        // Image panel
        {"lblImgFilename", Prop::Caption, 5033},
        {"lblImgHeight", Prop::Caption, 5034},
        {"lblImgWidth", Prop::Caption, 5035},
        {"lblImgAlt", Prop::Caption, 5036},
        {"lblImgURL", Prop::Caption, 5037},
        {"lblImgLink", Prop::Caption, 5038},
        {"lblImg", Prop::Caption, 5039},
        // Heading panel
        {"lblHeadDesc", Prop::Caption, 5040},
        {"lblHeadHeading", Prop::Caption, 5041},
        {"lblHeadSize", Prop::Caption, 5042},
        {"lblHead2", Prop::Caption, 5043},
        // E-mail panel
        {"lblEmailAddr", Prop::Caption, 5044},
        {"lblEmailLink", Prop::Caption, 5045},
        {"lblEmailPost", Prop::Caption, 5046},
        {"lblEmailPre", Prop::Caption, 5047},
        {"lblEmailEG1", Prop::Caption, 5048},
        {"lblEmailEG2", Prop::Caption, 5049},
        {"lblEmailEG3", Prop::Caption, 5050},
        {"lblEmailDesc", Prop::Caption, 5051},
        // Line panel
        {"lblLine", Prop::Caption, 5014},
        {"lblLineDesc1", Prop::Caption, 5015},
        {"lblLineWidth", Prop::Caption, 5016},
        {"lblLineThick", Prop::Caption, 5017},
        // Preview screen
        {"lblPreDesc", Prop::Caption, 5054},
        {"tabWebView", Prop::Caption, 5055},
        {"tabHTML", Prop::Caption, 5056},
        {"lblPreStyle", Prop::Caption, 5081},
        {"btnEditStyle", Prop::Caption, 5057},
        {"pnlTitle", Prop::Caption, 5058},
        {"imgView", Prop::Hint, 5059},
        // Send screen
        {"spdEditWWW", Prop::Caption, 5001},
        {"lblUpServer", Prop::Caption, 5002},
        {"lblUpRotate1", Prop::Caption, 5003},
        {"lblUpRotate2", Prop::Caption, 5003},
        {"lblUpDesc", Prop::Caption, 5004},
        {"lblUploadFiles", Prop::Caption, 5005},
        {"chkLogo", Prop::Caption, 5006},
        // Menus
        {"menFile", Prop::Caption, 5061},
        {"mnuFileNew", Prop::Caption, 5062},
        {"menFileOpen", Prop::Caption, 5063},
        {"menFileSave", Prop::Caption, 5064},
        {"menFileSaveAs", Prop::Caption, 5065},
        {"menFileMake", Prop::Caption, 5066},
        {"ExternalPreview1", Prop::Caption, 5067},
        {"menFileExit", Prop::Caption, 5068},
        {"mnuHelp", Prop::Caption, 5069},
        {"mnuHelpTopics", Prop::Caption, 5070},
        {"menHelpAbout", Prop::Caption, 5072},
        {"popMenWhatsThis", Prop::Caption, 5073},
        {"Delete1", Prop::Caption, 5074},
        {"Rename1", Prop::Caption, 5076},
        {"WhatsThis1", Prop::Caption, 5073},
        // Align and new-line buttons of the block panels
        {"spdParaLeft", Prop::Hint, 5020},
        {"spdLinkLeft", Prop::Hint, 5020},
        {"spdImageLeft", Prop::Hint, 5020},
        {"spdHeadLeft", Prop::Hint, 5020},
        {"spdEmailLeft", Prop::Hint, 5020},
        {"spdParaCenter", Prop::Hint, 5021},
        {"spdLinkCenter", Prop::Hint, 5021},
        {"spdImageCenter", Prop::Hint, 5021},
        {"spdHeadCenter", Prop::Hint, 5021},
        {"spdEmailCenter", Prop::Hint, 5021},
        {"spdParaRight", Prop::Hint, 5022},
        {"spdLinkRight", Prop::Hint, 5022},
        {"spdImageRight", Prop::Hint, 5022},
        {"spdHeadRight", Prop::Hint, 5022},
        {"spdEmailRight", Prop::Hint, 5022},
        {"spdParaReturn", Prop::Hint, 5023},
        {"spdLinkReturn", Prop::Hint, 5023},
        {"spdImageReturn", Prop::Hint, 5023},
        {"spdHeadReturn", Prop::Hint, 5023},
        {"spdEmailReturn", Prop::Hint, 5023},
        // List items: heading sizes largest first, line thicknesses thickest first
        {"cmbHeadSize", Prop::Items, 23, 6},
        {"cmbLineThick", Prop::Items, 17, 6},
    };
    return table;
}

// PaintEmUp looks these names up among widgets only, so a menu action cannot have a row here. In
// the picToolbar row the picture name is not what gets drawn, since DrawToolbar picks the name
// itself.
const std::vector<TfrmMain::SkinPicture> &TfrmMain::SkinPictures()
{
    static const std::vector<SkinPicture> table = {
        {"picToolbar", "Toolbar", 620, 96},  // "TK4Toolbar" while the larger editor runs
        {"imgLogo", "Logo", 86, 38},
        {"imgFrontTav", "Preview", 83, 98},
        {"imgView", "Max_Dis", 54, 20},
        {"imgWebBack", "Web_Back", 420, 210},
        {"imgUploadLeft", "Web_LeftUp", 51, 54},
        {"imgUploadRight", "Web_RightUp", 53, 55},
        {"imgUpload", "Web_Page", 71, 93},
        {"imgQuorPage", "Web_Quor", 70, 41, Qt::PointingHandCursor},
        {"imgPalvPage", "Web_Palv", 70, 12, Qt::PointingHandCursor},
        {"imgOrletPage", "Web_Orlet", 68, 49, Qt::PointingHandCursor},
        {"imgVenmPage", "Web_Venm", 70, 25, Qt::PointingHandCursor},
        {"imgYourPage", "Web_Your", 50, 50, Qt::PointingHandCursor},
        {"imgBackground", "Page_Back", 300, 272},
        {"imgBrPara", "Para", 95, 22, Qt::OpenHandCursor},
        {"imgBrLink", "Link", 95, 22, Qt::OpenHandCursor},
        {"imgBrImage", "Image", 95, 22, Qt::OpenHandCursor},
        {"imgBrHeading", "Heading", 95, 22, Qt::OpenHandCursor},
        {"imgBrEmail", "Email", 95, 22, Qt::OpenHandCursor},
        {"imgBrLine", "Line", 95, 22, Qt::OpenHandCursor},
        {"imgShredderBack", "Page_BuzzBack", 96, 24},
        {"imgParagraphT", "Para_T", 83, 16},
        {"imgLinkT", "Link_T", 83, 16},
        {"imgImageT", "Image_T", 83, 16},
        {"imgHeadingT", "Heading_T", 83, 16},
        {"imgEmailT", "Email_T", 83, 16},
        {"imgLineT", "Line_T", 83, 16},
        // The mascot pictures the toolbar walk draws from.
        {"imgWindyTav", "WindyTav", 64, 59},
        {"imgWindyTavB", "WindyTavB", 64, 59},
    };
    return table;
}

namespace {

// Control is never null here, because StringEmUp turns a row without a name into the window, which
// is always found.
void SkipNote(const char *Control) { qDebug("skin: no control %s (skipped)", Control); }

// A caption: the text of a label, button, action or check box, the title of a menu or group
// box, or the tab text of a tab page.
void SetControlCaption(QObject *Control, const QString &Text)
{
    // An action is not a widget, so it has to be dealt with before the widget cases below.
    if (auto *action = qobject_cast<QAction *>(Control)) {
        action->setText(Text);
        return;
    }
    if (auto *menu = qobject_cast<QMenu *>(Control)) {
        menu->setTitle(Text);
        return;
    }
    if (auto *box = qobject_cast<QGroupBox *>(Control)) {
        box->setTitle(Text);
        return;
    }
    if (auto *page = qobject_cast<QWidget *>(Control)) {
        // A page of a tab widget sits in the tab widget's stack.
        QWidget *stack = page->parentWidget();
        if (auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr) {
            const int index = tabs->indexOf(page);
            // indexOf gives -1 for a widget that lies two levels below a tab widget without being
            // one of its pages. Such a widget goes on to the property lookup below.
            if (index >= 0) {
                tabs->setTabText(index, Text);
                return;
            }
        }
    }
    // Looking the property up by name serves labels, buttons and check boxes without a cast for
    // each class. The check is needed because setProperty with an undeclared name would just
    // attach a new dynamic property and show nothing.
    if (Control->metaObject()->indexOfProperty("text") >= 0)
        Control->setProperty("text", Text);
    else if (Control->metaObject()->indexOfProperty("title") >= 0)
        Control->setProperty("title", Text);
    else
        qDebug("skin: %s has no caption", qPrintable(Control->objectName()));
}

// An object that is neither action nor widget is passed over without a note.
void SetHint(QObject *Control, const QString &Text)
{
    if (auto *action = qobject_cast<QAction *>(Control))
        action->setToolTip(Text);
    else if (auto *widget = qobject_cast<QWidget *>(Control))
        widget->setToolTip(Text);
}

void SetFontFamily(QObject *Control, const QString &Family)
{
    // A missing family name leaves the control with the font it has.
    if (Family.isEmpty())
        return;
    // Has to come before the plain widget case: the viewer is given the family as the default font
    // of its pages, and its widget font is left alone.
    if (auto *viewer = qobject_cast<THtmlViewer *>(Control)) {
        viewer->SetDefaultFont(Family);
        return;
    }
    if (auto *widget = qobject_cast<QWidget *>(Control)) {
        // Changing a copy of the current font keeps its size and weight. The family is then set on
        // this widget explicitly, so it no longer takes the window's.
        QFont f = widget->font();
        f.setFamily(Family);
        widget->setFont(f);
    }
}

// Refills a combo box from Count consecutive strings and keeps the selected position, not the
// selected text. With First 23 and Count 6, strings 23 to 28 become items 0 to 5.
void SetItems(QObject *Control, int First, int Count)
{
    auto *combo = qobject_cast<QComboBox *>(Control);
    if (!combo)
        return;
    const int index = combo->currentIndex();
    // Clearing and the first addItem both move the current index. Blocked signals keep handlers
    // from taking that for a choice by the user; the block ends when the method returns.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (int i = 0; i < Count; ++i)
        combo->addItem(LoadStr(First + i));
    // An index of -1 is put back as well, which undoes the automatic selection of item 0 by the
    // first addItem. With 6 items, an old index of 4 stays 4, while 6 or more becomes -1.
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}

}  // namespace

// Each text overwrites the one before, so a second run is possible and combo selections survive
// it. It would also set the window title back to string 5000, whatever the title showed by then.
void TfrmMain::StringEmUp()
{
    // The window's own font first; the few controls that keep their own font follow in the
    // table.
    const QString family = LoadStr(StrId::DefaultFont);
    if (!family.isEmpty()) {
        // Qt passes this font down to child widgets that have no family of their own, so most
        // controls need no Font row.
        QFont f = font();
        f.setFamily(family);
        setFont(f);
    }

    for (const SkinText &row : SkinTexts()) {
        // The search goes through all levels below the window and asks for QObject, not QWidget,
        // so that menu actions are found too.
        QObject *control = row.Control ? findChild<QObject *>(QLatin1String(row.Control))
                                       : static_cast<QObject *>(this);
        if (!control) {
            SkipNote(row.Control);
            continue;
        }
        switch (row.What) {
        case SkinProp::Caption:
            // The window's title is neither a "text" nor a "title" property, so SetControlCaption
            // would not find it.
            if (control == this)
                setWindowTitle(LoadStr(row.Ident));
            else
                SetControlCaption(control, LoadStr(row.Ident));
            break;
        case SkinProp::Hint:
            SetHint(control, LoadStr(row.Ident));
            break;
        case SkinProp::Items:
            // Here Ident is the first of Count strings, not a single text.
            SetItems(control, row.Ident, row.Count);
            break;
        case SkinProp::Font:
            SetFontFamily(control, LoadStr(row.Ident));
            break;
        }
    }

    NoneStyleName = LoadStr(StrId::NoneStyle);
    PreviewErrorText = LoadStr(StrId::BrowserPreviewFailed);
    DeleteConfirmText = LoadStr(StrId::DeleteConfirm);
}

void TfrmMain::PaintEmUp()
{
    for (const SkinPicture &row : SkinPictures()) {
        auto *control = findChild<QWidget *>(QLatin1String(row.Control));
        if (!control) {
            SkipNote(row.Control);
            continue;
        }
        // DrawToolbar also stores the picture in m_toolbarPicture, the background DrawTavFrame
        // copies for each step of the walk, and installs the mouse hook on its first call. Setting
        // the label's pixmap directly would skip both.
        if (control == ui.picToolbar) {
            DrawToolbar();
        } else if (*row.Picture) {
            // A null pixmap is still set, which clears the control. If a mascot picture is
            // missing, the walk still runs its frames but draws the toolbar alone.
            const QPixmap pm = ResourcePixmap(QLatin1String(row.Picture));
            if (pm.isNull())
                qWarning("skin: no picture %s for %s", row.Picture, row.Control);
            if (auto *label = qobject_cast<QLabel *>(control))
                label->setPixmap(pm);
            else if (control->metaObject()->indexOfProperty("pixmap") >= 0)
                control->setProperty("pixmap", pm);
        }
        // The arrow stands for "leave the cursor alone": the control goes on using its parent's
        // cursor instead of getting a fixed arrow.
        if (row.Cursor != Qt::ArrowCursor)
            control->setCursor(row.Cursor);
    }
}

// ----- Painting lock ---------------------------------------------------------------------------

TfrmMain::TWindowLock::TWindowLock(TfrmMain *Window) : m_window(Window)
{
    // Locks may nest, and only the outermost one switches painting. Two locks take the depth from
    // 0 to 1 (painting off) to 2, and back through 1 to 0 (painting on).
    if (m_window->m_lockDepth++ == 0)
        m_window->setUpdatesEnabled(false);
}

// The new lock takes over the release without raising the depth. The source is emptied, otherwise
// both destructors would count down and a depth of 1 would end at -1.
TfrmMain::TWindowLock::TWindowLock(TWindowLock &&Other) noexcept : m_window(Other.m_window)
{
    Other.m_window = nullptr;
}

TfrmMain::TWindowLock::~TWindowLock()
{
    if (!m_window)
        return;
    if (--m_window->m_lockDepth == 0) {
        // Painting must be on before the palette call, because repaint does nothing while updates
        // are disabled. For the same reason the call ChangeState makes under ShowRedPill's lock
        // paints nothing, and this one does the work.
        m_window->setUpdatesEnabled(true);
        // An exception leaving a destructor would end the program, so it stops here with a
        // warning.
        try {
            m_window->RealizeToolbarPalette();
        } catch (...) {
            qWarning("palette realisation failed");
        }
    }
}

// The result must be kept in a variable for as long as painting is to stay off; a discarded one
// unlocks at once. ShowRedPill takes it after the mascot walk, whose frames have to be seen.
TfrmMain::TWindowLock TfrmMain::LockWindow() { return TWindowLock(this); }

// Screens of 256 colours or fewer only; true-colour screens need nothing.
void TfrmMain::RealizeToolbarPalette()
{
    if (!PaletteMode || RealizingPalette)
        return;
    // repaint runs the paint handlers before it returns. The flag makes a call from one of them
    // return at once instead of recursing.
    RealizingPalette = true;
    repaint();
    RealizingPalette = false;
}

// ----- Sounds ----------------------------------------------------------------------------------

// The menu item has already changed its check mark; the setting follows it, and the sound
// routine reads the setting each time it plays.
void TfrmMain::SoundsClick()
{
    if (const TResult stored =
            WriteSetting(SettingKey::General, SettingKey::PlaySounds,
                         ui.Sounds->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No"));
        !stored) {
        // The sounds go on as the setting says; so does the check mark.
        ui.Sounds->setChecked(!ui.Sounds->isChecked());
        // Shown after the check mark is put back, so the menu already agrees with the stored
        // setting while the message is open.
        Dialogs::MessageDlg(LoadStr(StrId::SettingNotSaved).arg(stored.Problem()),
                            Dialogs::MsgKind::Warning, QMessageBox::Ok, this);
    }
}
