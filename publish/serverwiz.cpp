/*
 * Shows the state of a wizard controller in a five-page dialog and passes the user's actions back
 * to it. Nearly every signal goes through Run, which calls one controller method and then Sync,
 * and Sync copies the controller's whole state into the controls. The controls therefore hold no
 * state of their own that matters: a change made only in a widget is overwritten by the next Sync.
 * While Sync writes, m_syncing is set, so that the signals it causes aren't taken for the user's.
 * Questions and warnings travel the other way, through callbacks given to the controller when it
 * is built.
 */
#include "publish/serverwiz.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleFactory>
#include <exception>

#include "engine/StringIds.h"
#include "engine/uUtils.h"
#include "platform/Dialogs.h"

using Ctl = TServerWizardController;

// Both are shared by all wizard forms and start out empty, so the code tests them before each
// call.
std::function<void(int)> TfrmServerWizard::HelpHandler;
std::function<void(QWidget *, const QPoint &)> TfrmServerWizard::WhatsThisHandler;

namespace {

// Each callback keeps the bare form pointer as the parent for its message box. This holds because
// the form owns the controller that receives the callbacks.
Ctl::Prompts PromptsFor(QWidget *Form)
{
    using Dialogs::MessageDlg;
    using Dialogs::MsgKind;
    Ctl::Prompts p;
    p.Warn = [Form](const QString &Text) {
        MessageDlg(Text, MsgKind::Warning, QMessageBox::Ok, Form);
    };
    p.Error = [Form](const QString &Text) {
        MessageDlg(Text, MsgKind::Error, QMessageBox::Ok, Form);
    };
    p.AskSave = [Form]() {
        switch (MessageDlg(LoadStr(StrId::WizSaveChangesQuestion), MsgKind::Plain,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Form,
                           LoadStr(StrId::WizListChangedCaption))) {
        case QMessageBox::Yes:
            return Ctl::SaveAnswer::Yes;
        case QMessageBox::No:
            return Ctl::SaveAnswer::No;
        // Any answer other than Yes or No counts as Cancel.
        default:
            return Ctl::SaveAnswer::Cancel;
        }
    };
    return p;
}

// The first control of a page that Tab would reach.
void FocusFirstOf(QWidget *Page)
{
    // Qt's focus chain is a ring through the whole window, so the walk ends when it is back at
    // Page, and controls of other pages have to be skipped. isVisibleTo asks whether the control
    // would show if Page did, which also works before the form is on the screen. If nothing fits,
    // the focus stays where it is.
    for (QWidget *w = Page->nextInFocusChain(); w && w != Page; w = w->nextInFocusChain())
        if (Page->isAncestorOf(w) && w->isVisibleTo(Page) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

// The style that draws a disabled text embossed, with the palette's light colour as its
// shadow. One for all the wizard forms opened; it lives as long as the application.
QStyle *EmbossingStyle()
{
    // QWidget::setStyle doesn't take ownership, so the application object becomes the parent. The
    // QPointer turns null when that parent deletes the style, where a plain static pointer would
    // dangle. The result is null if Qt can't create the style, and the caller then keeps the
    // default one.
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Windows"));
        if (style)
            style->setParent(qApp);
    }
    return style;
}

// QLineEdit::setText moves the cursor to the end and clears the undo history. Sync runs after each
// keystroke, so without the comparison a letter typed in the middle of "ftp.net" would throw the
// cursor behind the "t".
void SetText(QLineEdit *Edit, const QString &Text)
{
    if (Edit->text() != Text)
        Edit->setText(Text);
}

}  // namespace

TfrmServerWizard::TfrmServerWizard(QWidget *parent)
    : TfrmServerWizard(
        ServerList, ISPList, [] { return SaveServerList(); }, parent)
{
}

TfrmServerWizard::TfrmServerWizard(TServerList &Target, const TISPList &Presets,
                                   TServerWizardController::StoreFn Store, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    // The order matters: the controls must exist before FormCreate fills them, and the controller
    // must exist too, because FormCreate ends with a Sync that reads it.
    ui.setupUi(this);
    m_ctl = std::make_unique<Ctl>(Target, Presets, std::move(Store), PromptsFor(this));
    FormCreate();
}

TfrmServerWizard::~TfrmServerWizard() = default;

void TfrmServerWizard::FormCreate()
{
    QFont font = this->font();
    font.setFamily(LoadStr(StrId::DefaultFont));
    setFont(font);
    setWindowTitle(LoadStr(StrId::WizCaption));
    setFixedSize(417, 287);

    // Silver pages. A disabled caption is dark grey with a white shadow below it, which shows
    // on silver where the style's own disabled grey does not. (A palette rather than a style
    // sheet: the controls inherit it.)
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Disabled, QPalette::Light, Qt::white);
    setPalette(pal);
    // A style set on a widget isn't passed on to its children, so each label, check box and group
    // box gets it by itself. Other kinds of control keep the normal style.
    if (QStyle *embossing = EmbossingStyle())
        for (QWidget *w : ui.PageControl1->findChildren<QWidget *>())
            if (qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w)
                || qobject_cast<QGroupBox *>(w))
                w->setStyle(embossing);

    const struct {
        QWidget *control;
        int id;
    } texts[] = {
        {ui.lbl1, StrId::WizIntro1},
        {ui.lbl2, StrId::WizIntro2},
        {ui.lbl3, StrId::WizIntro3},
        {ui.RadioButton1, StrId::WizAddServer},
        {ui.RadioButton2, StrId::WizModifyServer},
        {ui.RadioButton3, StrId::WizDeleteServer},
        {ui.Label1, StrId::WizIspIntro},
        {ui.Label2, StrId::WizIspCommonHint},
        {ui.lblISP, StrId::WizIspLabel},
        {ui.lblName, StrId::WizDescriptionLabel},
        {ui.lblServer, StrId::WizServerAddressLabel},
        {ui.butAdvanced, StrId::ButtonAdvanced},
        {ui.lblModDesc, StrId::WizModifyHint},
        {ui.lblDelDesc, StrId::WizDeleteHint},
        {ui.lblDelete, StrId::WizFinishHint},
        {ui.lblModify, StrId::WizModifyAddressHint},
        {ui.butDelete, StrId::ButtonDelete},
        {ui.butHelp, StrId::ButtonHelp},
        {ui.BackButt, StrId::ButtonBack},
        {ui.NextButt, StrId::ButtonNext},
        {ui.FinishButt, StrId::ButtonFinish},
        {ui.CancelButt, StrId::ButtonCancel},
    };
    // Labels and buttons have no common base class with setText, so the text goes in through the
    // Qt property of that name. A group box has "title" instead and is set separately below.
    for (const auto &t : texts)
        t.control->setProperty("text", LoadStr(t.id));
    ui.grpAdvanced->setTitle(LoadStr(StrId::WizAdvancedDetails));

    const QPixmap picture = ResourcePixmap(QStringLiteral("ServerWiz"));
    for (QLabel *img : {ui.imgPage1, ui.imgPage2, ui.imgPage3, ui.imgPage4, ui.imgPage5})
        img->setPixmap(picture);

    ui.FinishButt->lower();  // Next covers Finish where both are shown

    connect(ui.NextButt, &QPushButton::clicked, this, &TfrmServerWizard::NextButtClick);
    connect(ui.BackButt, &QPushButton::clicked, this, &TfrmServerWizard::BackButtClick);
    connect(ui.FinishButt, &QPushButton::clicked, this, &TfrmServerWizard::FinishButtClick);
    connect(ui.CancelButt, &QPushButton::clicked, this, &TfrmServerWizard::CancelButtClick);
    connect(ui.butHelp, &QPushButton::clicked, this, &TfrmServerWizard::butHelpClick);
    connect(ui.butAdvanced, &QPushButton::clicked, this, &TfrmServerWizard::butAdvancedClick);

    const std::pair<QRadioButton *, Ctl::Action> radios[] = {
        {ui.RadioButton1, Ctl::Action::Add},
        {ui.RadioButton2, Ctl::Action::Modify},
        {ui.RadioButton3, Ctl::Action::Delete},
    };
    for (const auto &[radio, action] : radios)
        connect(radio, &QRadioButton::toggled, this, [this, action = action](bool on) {
            // One choice toggles two buttons, the old one off and the new one on; only the second
            // counts. Sync's setChecked fires this signal as well, and without the m_syncing test
            // it would start another Run from inside Sync.
            if (on && !m_syncing)
                Run([this, action] { m_ctl->ChooseAction(action); });
        });

    const std::pair<QLineEdit *, Ctl::Field> edits[] = {
        {ui.txtName, Ctl::fName},           {ui.txtAddress, Ctl::fAddress},
        {ui.txtLogin, Ctl::fLogin},         {ui.txtPassword, Ctl::fPassword},
        {ui.txtDirectory, Ctl::fDirectory}, {ui.txtURL, Ctl::fURL},
    };
    // textEdited, and likewise clicked and activated below, come only from the user and not from
    // setText, setChecked or setCurrentIndex. That is why these handlers need no m_syncing test.
    for (const auto &[edit, field] : edits)
        connect(edit, &QLineEdit::textEdited, this, [this, field = field](const QString &text) {
            Run([this, field, text] { m_ctl->EditField(field, text); });
        });
    connect(ui.chkDir, &QCheckBox::clicked, this,
            [this](bool on) { Run([this, on] { m_ctl->ClickFlatDir(on); }); });
    connect(ui.cmbServerType, &QComboBox::activated, this,
            [this](int index) { Run([this, index] { m_ctl->ChooseISP(index); }); });

    // A server is chosen only by the user's click or key: the list's current row alone (as
    // focus sets it) chooses nothing.
    connect(ui.lstServers, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing the list or setting its row in Sync changes the selection too, and those
        // changes must not reach the controller as a choice.
        if (m_syncing)
            return;
        const QList<QListWidgetItem *> chosen = ui.lstServers->selectedItems();
        if (chosen.isEmpty())
            return;
        const int row = ui.lstServers->row(chosen.first());
        // The row number is passed on rather than the item, since the Sync at the end of Run may
        // rebuild the list and delete its items.
        Run([this, row] { m_ctl->ChooseServer(row); });
    });
    connect(ui.lstServers, &QListWidget::itemDoubleClicked, this,
            [this] { Run([this] { m_ctl->OpenServer(); }); });
    connect(ui.spbUp, &QToolButton::clicked, this, [this] { Run([this] { m_ctl->MoveUp(); }); });
    connect(ui.spbDown, &QToolButton::clicked, this,
            [this] { Run([this] { m_ctl->MoveDown(); }); });
    connect(ui.butDelete, &QPushButton::clicked, this,
            [this] { Run([this] { m_ctl->DeleteServer(); }); });

    // The labels are watched as well as the page, so that a right click on one of them is also
    // caught by eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(ui.tabISP), static_cast<QWidget *>(ui.lblISP),
                       static_cast<QWidget *>(ui.Label1), static_cast<QWidget *>(ui.Label2)})
        w->installEventFilter(this);

    // All connections are in place by now, so this first Sync already relies on m_syncing. It may
    // also move the focus, which is why the first radio button gets it afterwards.
    Sync();
    ui.RadioButton1->setFocus();

    Dialogs::CentreOnScreen(this, parentWidget() ? parentWidget()->screen() : nullptr);
}

void TfrmServerWizard::Run(const std::function<void()> &Event)
{
    // Qt doesn't support exceptions passing through its event loop, so they end here as a logged
    // warning. Sync follows in either case and shows whatever state the controller was left in.
    try {
        Event();
    } catch (const std::exception &e) {
        qWarning("Server Wizard: %s", e.what());
    } catch (...) {
        qWarning("Server Wizard: unknown error");
    }
    Sync();
}

void TfrmServerWizard::NextButtClick()
{
    Run([this] { m_ctl->Next(); });
}
void TfrmServerWizard::BackButtClick()
{
    Run([this] { m_ctl->Back(); });
}
void TfrmServerWizard::butAdvancedClick()
{
    Run([this] { m_ctl->Advanced(); });
}

void TfrmServerWizard::FinishButtClick()
{
    // Stays false if Finish throws, so the form then remains open. Closing waits until Run has
    // returned, after its Sync.
    bool close = false;
    Run([this, &close] { close = m_ctl->Finish() == Ctl::Outcome::Close; });
    if (close)
        accept();
}

// Closes with the rejected result without calling the controller, so none of its prompts appear
// here.
void TfrmServerWizard::CancelButtClick() { reject(); }

void TfrmServerWizard::butHelpClick()
{
    if (HelpHandler)
        HelpHandler(HelpContext);
}

bool TfrmServerWizard::eventFilter(QObject *Watched, QEvent *Event)
{
    // A right-button release is consumed even when no handler is set; everything else goes on to
    // QDialog. The cast of Watched to QWidget holds because FormCreate installs this filter on
    // widgets only.
    if (Event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(Event);
        if (mouse->button() == Qt::RightButton) {
            if (WhatsThisHandler)
                WhatsThisHandler(static_cast<QWidget *>(Watched),
                                 mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TfrmServerWizard::Sync()
{
    const Ctl &c = *m_ctl;
    // Must be set before the first control is touched and cleared only after the last one, as the
    // radio buttons and the server list signal changes made by code too.
    m_syncing = true;
    // The controller's page value is the index here, so the order must match its enumeration:
    // value 1 shows tabISP, value 2 shows tab2. The radio buttons below depend on the action's
    // value in the same way.
    QWidget *pages[] = {ui.tab1, ui.tabISP, ui.tab2, ui.tab3, ui.tab4};
    QWidget *page = pages[int(c.CurrentPage())];
    const bool pageChanged = ui.PageControl1->currentWidget() != page;
    ui.PageControl1->setCurrentWidget(page);

    QRadioButton *radios[] = {ui.RadioButton1, ui.RadioButton2, ui.RadioButton3};
    radios[int(c.CurrentAction())]->setChecked(true);

    SetText(ui.txtName, c.Text(Ctl::fName));
    SetText(ui.txtAddress, c.Text(Ctl::fAddress));
    SetText(ui.txtLogin, c.Text(Ctl::fLogin));
    SetText(ui.txtPassword, c.Text(Ctl::fPassword));
    SetText(ui.txtDirectory, c.Text(Ctl::fDirectory));
    SetText(ui.txtURL, c.Text(Ctl::fURL));
    ui.chkDir->setChecked(c.FlatDirChecked());

    // The names are refilled only when they differ, so that an ordinary Sync leaves the box alone.
    // Clearing it loses the current index, which is why the index is set after this step.
    QStringList items;
    for (int i = 0; i < ui.cmbServerType->count(); ++i)
        items << ui.cmbServerType->itemText(i);
    if (items != c.ISPNames()) {
        ui.cmbServerType->clear();
        ui.cmbServerType->addItems(c.ISPNames());
    }
    ui.cmbServerType->setCurrentIndex(c.ISPIndex());

    // An unneeded refill would delete the items while the list may still be handling the click
    // that led here. Moving a server changes the order of the texts and so causes a refill; if two
    // neighbours have the same text, the lists compare equal and only the current row moves.
    QStringList entries;
    for (int i = 0; i < ui.lstServers->count(); ++i)
        entries << ui.lstServers->item(i)->text();
    if (entries != c.ListEntries()) {
        ui.lstServers->clear();
        ui.lstServers->addItems(c.ListEntries());
    }
    if (c.ListRow() >= 0)
        ui.lstServers->setCurrentRow(c.ListRow());
    else
        ui.lstServers->setCurrentIndex(QModelIndex());  // and focus makes no row current

    // Read-only rather than disabled, so the address can still be selected and copied.
    ui.txtAddress->setReadOnly(c.AddressReadOnly());
    for (QWidget *w :
         {static_cast<QWidget *>(ui.lblLogin), static_cast<QWidget *>(ui.txtLogin),
          static_cast<QWidget *>(ui.lblPassword), static_cast<QWidget *>(ui.txtPassword)})
        w->setEnabled(c.LoginEnabled());
    ui.grpAdvanced->setEnabled(c.AdvancedGroupEnabled());
    for (QWidget *w : {static_cast<QWidget *>(ui.lblDir), static_cast<QWidget *>(ui.txtDirectory),
                       static_cast<QWidget *>(ui.lblURL), static_cast<QWidget *>(ui.txtURL)})
        w->setEnabled(c.AdvancedFieldsEnabled());
    // These four captions depend on the controller's state, so they are loaded at each Sync and
    // are absent from the fixed table in FormCreate.
    ui.lblLogin->setText(LoadStr(c.LoginLabel()));
    ui.lblPassword->setText(LoadStr(c.PasswordLabel()));
    ui.lblDir->setText(LoadStr(c.DirLabel()));
    ui.lblURL->setText(LoadStr(c.URLLabel()));

    ui.BackButt->setEnabled(c.BackEnabled());
    ui.NextButt->setVisible(c.NextVisible());
    ui.FinishButt->setVisible(c.FinishVisible());
    ui.butDelete->setVisible(c.DeleteVisible());
    ui.lblModify->setVisible(c.ModifyLabelVisible());
    ui.lblModDesc->setVisible(c.ModifyDescVisible());
    ui.lblDelete->setVisible(c.DeleteLabelVisible());
    ui.lblDelDesc->setVisible(c.DeleteDescVisible());
    // Enter presses the button in front.
    ui.NextButt->setDefault(c.NextVisible());
    // With both buttons visible, Next is the default; Finish becomes it only when Next is hidden.
    ui.FinishButt->setDefault(!c.NextVisible() && c.FinishVisible());
    m_syncing = false;

    // The call needs a non-const controller; the cast is valid because the object behind m_ctl
    // isn't const. This part comes last because FocusFirstOf looks at which controls are visible
    // and enabled, which was settled above. Without a request for the name field, the focus moves
    // only if the page changed and the focus isn't on it already, so typing in a field doesn't
    // lose its place.
    if (const_cast<Ctl &>(c).TakeNameFocus())
        ui.txtName->setFocus();
    else if (pageChanged && !page->isAncestorOf(QApplication::focusWidget()))
        FocusFirstOf(page);
}
