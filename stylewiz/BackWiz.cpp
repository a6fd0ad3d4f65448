/*
 * Drives a paged dialog: tab1 picks the action, tab3 lists the Styles and tab2 edits one of them.
 * Edits in the fields go straight into WizardStyles, the controller with the working copy, and the
 * sample page is rebuilt from there. List rows double as controller indexes, so a move or a
 * removal has to be made on both sides. LoadingStyle tells text set by the dialog from text the
 * user typed. Finish checks the name, asks whether to save and writes the file; the dialog ends in
 * accept() only after a successful write.
 */
#include "stylewiz/BackWiz.h"

#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QSignalBlocker>
#include <QWebEngineView>

#include "engine/Guards.h"
#include "engine/SafeWrite.h"
#include "engine/StringIds.h"
#include "engine/TextCodec.h"
#include "engine/uUtils.h"
#include "platform/Dialogs.h"
#include "stylewiz/ColourPanel.h"

namespace {

// A Style's colour ($00BBGGRR, or a system colour) as the screen shows it.
QColor ToQColor(qint32 Color) { return QColor(QLatin1Char('#') + ColorToHTMLHex(Color)); }

// The inverse of ToQColor for plain colours: red goes into the lowest byte and blue into the
// third. Red 0x12, green 0x34, blue 0x56 gives 0x12 | 0x3400 | 0x560000 = 0x563412. Alpha is
// dropped and the top byte stays 0, so the result is never a system colour.
qint32 FromQColor(const QColor &Color)
{
    const QColor c = Color.toRgb();
    return qint32(quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16);
}

}  // namespace

TfrmStyleWiz::TfrmStyleWiz(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    // Must come first: it creates the widgets that the connections and settings below refer to.
    ui.setupUi(this);
    ui.PageControl1->setCurrentWidget(ui.tab1);

    connect(ui.NextButt, &QPushButton::clicked, this, &TfrmStyleWiz::NextButtClick);
    connect(ui.BackButt, &QPushButton::clicked, this, &TfrmStyleWiz::BackButtClick);
    connect(ui.FinishButt, &QPushButton::clicked, this, &TfrmStyleWiz::FinishButtClick);
    connect(ui.CancelButt, &QPushButton::clicked, this, &TfrmStyleWiz::CancelButtClick);
    connect(ui.butHelp, &QPushButton::clicked, this, &TfrmStyleWiz::butHelpClick);
    connect(ui.radAdd, &QRadioButton::clicked, this, &TfrmStyleWiz::radAddClick);
    connect(ui.radModify, &QRadioButton::clicked, this, &TfrmStyleWiz::radModifyClick);
    connect(ui.radDelete, &QRadioButton::clicked, this, &TfrmStyleWiz::radDeleteClick);
    // textChanged also fires when the program sets the text, unlike textEdited. The handler
    // therefore needs LoadingStyle to ignore the dialog's own filling, while the picture button
    // relies on the signal to store its result.
    connect(ui.txtStyleName, &QLineEdit::textChanged, this, &TfrmStyleWiz::txtStyleNameChange);
    connect(ui.txtImgFilename, &QLineEdit::textChanged, this, &TfrmStyleWiz::txtImgFilenameChange);
    connect(ui.spdImgFile, &QToolButton::clicked, this, &TfrmStyleWiz::spdImgFileClick);
    connect(ui.butClear, &QPushButton::clicked, this, &TfrmStyleWiz::butClearClick);
    connect(ui.pnlBack, &TColourPanel::Clicked, this, &TfrmStyleWiz::pnlBackClick);
    connect(ui.pnlDoc, &TColourPanel::Clicked, this, &TfrmStyleWiz::pnlDocClick);
    connect(ui.pnlStandard, &TColourPanel::Clicked, this, &TfrmStyleWiz::pnlStandardClick);
    connect(ui.pnlActive, &TColourPanel::Clicked, this, &TfrmStyleWiz::pnlActiveClick);
    connect(ui.pnlVisited, &TColourPanel::Clicked, this, &TfrmStyleWiz::pnlVisitedClick);
    // A Style is chosen only by the user's click or key: the list's current row alone (as
    // focus sets it) chooses nothing.
    connect(ui.lstStyles, &QListWidget::itemSelectionChanged, this, [this] {
        // The signal also comes when a selection is cleared; then there is no Style to load and
        // the edited one stays as it is.
        if (!ui.lstStyles->selectedItems().isEmpty())
            lstStylesClick();
    });
    connect(ui.spbUp, &QToolButton::clicked, this, &TfrmStyleWiz::spbUpClick);
    connect(ui.spbDown, &QToolButton::clicked, this, &TfrmStyleWiz::spbDownClick);
    connect(ui.butDelete, &QPushButton::clicked, this, &TfrmStyleWiz::butDeleteClick);

    // The sample page: no border of its own beyond one line, no scroll bars, nothing to
    // click or select in it.
    ui.ctlHTML->SetDefaultBackground(QColor(0xC0, 0xC0, 0xC0));
    ui.ctlHTML->SetBorder(true);
    ui.ctlHTML->SetDefaultFont(LoadStr(StrId::DefaultFont).isEmpty() ? QStringLiteral("Arial")
                                                                     : LoadStr(StrId::DefaultFont));
    ui.ctlHTML->SetDefaultFixedFont(QStringLiteral("Courier New"));
    ui.ctlHTML->SetScrollBars(false);
    ui.ctlHTML->setFocusPolicy(Qt::NoFocus);
    // A disabled view gets no mouse or keyboard input, so the links on the sample page cannot be
    // followed.
    ui.ctlHTML->View()->setEnabled(false);

    ui.Image1->setPixmap(ResourcePixmap(QStringLiteral("StyleWiz")));
    ui.spdImgFile->setIcon(QIcon(ResourcePixmap(QStringLiteral("Wiz_Folder"))));
    ui.spbUp->setIcon(QIcon(ResourcePixmap(QStringLiteral("Wiz_Up"))));
    ui.spbDown->setIcon(QIcon(ResourcePixmap(QStringLiteral("Wiz_Down"))));

    // Comes last because it fills the widgets and runs through handlers that are connected by now.
    FormCreate();
}

// The file lies directly in HtmlDir, so a relative picture name in the sample page resolves from
// that folder, as it does for the base given to LoadStrings in RefreshHTML.
QString TfrmStyleWiz::PreviewFileName()
{
    return JoinPath(HtmlDir, QStringLiteral("~tmpprvw.html"));
}

// Puts the dialog into its starting state: texts, a fresh working copy, action Add and the first
// page. The Styles have to be loaded before the Ids are noted, the fields filled and the list
// built, since all three read WizardStyles.
void TfrmStyleWiz::FormCreate()
{
    QFont f = font();
    f.setFamily(LoadStr(StrId::DefaultFont));
    setFont(f);
    // The form's own texts stay where the string table holds none.
    const auto text = [](int Ident, auto *Control, auto Set) {
        // Set is a pointer to the setter of the control, so one helper serves window titles,
        // labels, group boxes and buttons alike.
        const QString s = LoadStr(Ident);
        if (!s.isEmpty())
            (Control->*Set)(s);
    };
    text(StrId::StyleWizCaption, this, &QWidget::setWindowTitle);
    text(StrId::StyleWizIntro1, ui.lbl1, &QLabel::setText);
    text(StrId::StyleWizIntro2, ui.lbl2, &QLabel::setText);
    text(StrId::StyleWizIntro3, ui.lbl4, &QLabel::setText);
    text(StrId::StyleWizHelpHint, ui.lbl3, &QLabel::setText);
    text(StrId::StyleWizModify, ui.radModify, &QAbstractButton::setText);
    text(StrId::StyleWizAdd, ui.radAdd, &QAbstractButton::setText);
    text(StrId::StyleWizDelete, ui.radDelete, &QAbstractButton::setText);
    text(StrId::StyleWizNameLabel, ui.lblName, &QLabel::setText);
    text(StrId::StyleWizBackground, ui.grpBack, &QGroupBox::setTitle);
    text(StrId::StyleWizBackColour, ui.lblColour, &QLabel::setText);
    text(StrId::StyleWizChooseImage, ui.lblImg, &QLabel::setText);
    text(StrId::StyleWizClearImage, ui.butClear, &QAbstractButton::setText);
    text(StrId::StyleWizDocumentText, ui.lblDocText, &QLabel::setText);
    text(StrId::StyleWizActiveLink, ui.lblActive, &QLabel::setText);
    text(StrId::StyleWizVisitedLink, ui.lblVisited, &QLabel::setText);
    text(StrId::StyleWizStandardLink, ui.lblStandard, &QLabel::setText);
    text(StrId::StyleWizFinishHint, ui.lblDelete, &QLabel::setText);
    text(StrId::StyleWizModifyHint, ui.lblModify, &QLabel::setText);
    text(StrId::StyleWizListHint, ui.lblMsg1, &QLabel::setText);
    text(StrId::StyleWizColours, ui.grpLinks, &QGroupBox::setTitle);
    text(StrId::ButtonHelp, ui.butHelp, &QAbstractButton::setText);
    text(StrId::ButtonNext, ui.NextButt, &QAbstractButton::setText);
    text(StrId::ButtonBack, ui.BackButt, &QAbstractButton::setText);
    text(StrId::ButtonCancel, ui.CancelButt, &QAbstractButton::setText);
    text(StrId::ButtonFinish, ui.FinishButt, &QAbstractButton::setText);
    text(StrId::ButtonDelete, ui.butDelete, &QAbstractButton::setText);

    // The working copy of the Styles; a new Style is edited until the user picks one.
    {
        FlagGuard loading(LoadingStyle);
        WizardStyles.Load(StyleList);
    }
    // Notes the Ids in the order of the list as opened. WrittenNameOf later goes from an old index
    // through its Id to the Style, wherever that has moved to.
    m_openedIds.clear();
    for (int i = 0; i < WizardStyles.Count(); ++i)
        m_openedIds.push_back(WizardStyles.IdAt(i));
    ClearStyle();
    // Set by hand because setChecked() does not emit clicked, the signal that radAddClick listens
    // to.
    WizardAction = ActionAdd;
    ui.radAdd->setChecked(true);
    ui.PageControl1->setCurrentWidget(ui.tab1);
    ui.BackButt->setEnabled(false);
    ShowNext();
    ui.lblModify->hide();
    ui.lblDelete->hide();
    ShowStyles();
    // Done after all the filling, so that only what the user does from here on makes Finish ask
    // about saving.
    WizardStyles.ClearChanged();

    Dialogs::CentreOnScreen(this);
}

// --- Navigation ------------------------------------------------------------------------------

void TfrmStyleWiz::ShowNext()
{
    ui.FinishButt->hide();
    ui.NextButt->show();
    // The default flag moves along with the visibility, so that Enter presses the button the user
    // can see and not the hidden one.
    ui.FinishButt->setDefault(false);
    ui.NextButt->setDefault(true);
}

void TfrmStyleWiz::ShowFinish()
{
    ui.NextButt->hide();
    ui.FinishButt->show();
    ui.NextButt->setDefault(false);
    ui.FinishButt->setDefault(true);
}

// Leaves the first page by WizardAction, or goes from the list to the details of the selected
// Style. The buttons and hints are first put into a common state, and each branch then changes
// what its page needs differently.
void TfrmStyleWiz::NextButtClick()
{
    QWidget *page = ui.PageControl1->currentWidget();
    ui.BackButt->setEnabled(true);
    ShowNext();
    ui.butDelete->show();
    ui.lblModify->hide();
    ui.lblDelete->hide();

    if (page == ui.tab1) {
        switch (WizardAction) {
        case ActionAdd:
            // BeginAdd has to run before ClearStyle, which merely copies the edited record into
            // the fields. In the other order the fields would show the Style edited before.
            WizardStyles.BeginAdd();
            ClearStyle();
            ui.PageControl1->setCurrentWidget(ui.tab2);
            UpdateHTML();
            ShowFinish();
            ui.txtStyleName->setFocus();
            break;
        case ActionModify:
            ui.butDelete->hide();
            ui.lblModify->show();
            ui.PageControl1->setCurrentWidget(ui.tab3);
            ui.lstStyles->setFocus();
            break;
        case ActionDelete:
            ui.lblDelete->show();
            ui.PageControl1->setCurrentWidget(ui.tab3);
            ui.BackButt->setEnabled(true);
            // Deleting has no further page, so the list page itself offers Finish.
            ShowFinish();
            ui.lstStyles->setFocus();
            break;
        }
    } else if (page == ui.tab3) {
        // A list can have a current row that is not selected, so both are tested. The test for a
        // negative row stands first because item() returns null for it.
        const int row = ui.lstStyles->currentRow();
        if (row < 0 || !ui.lstStyles->item(row)->isSelected()) {
            Dialogs::MessageDlg(LoadStr(StrId::StyleWizSelectFirst), Dialogs::MsgKind::Plain,
                                QMessageBox::Ok, this, QCoreApplication::applicationName());
            return;
        }
        // Loads the Style again even though selecting it already did. The selection may stem from
        // an earlier visit to the page, and a Style added since then would have made another
        // record the edited one.
        lstStylesClick();
        ui.PageControl1->setCurrentWidget(ui.tab2);
        ShowFinish();
        UpdateHTML();
        ui.txtStyleName->setFocus();
    }
}

// Goes back one page: from the details to the list when modifying, otherwise to the first page.
// Edits are not undone, as they are already in the working copy.
void TfrmStyleWiz::BackButtClick()
{
    QWidget *page = ui.PageControl1->currentWidget();
    // A Style being modified keeps a name it may have.
    if (page == ui.tab2 && WizardAction == ActionModify
        && RefuseEditedName(StrId::StyleNameMissing))
        return;

    // Reached only when the name was accepted; after a refusal the page and its buttons stay as
    // they were.
    ShowNext();
    ui.butDelete->hide();
    ui.lblModify->hide();
    ui.lblDelete->hide();
    if (page == ui.tab1) {
        ui.BackButt->setEnabled(false);
    } else if (page == ui.tab2) {
        if (WizardAction == ActionModify) {
            ui.lblModify->show();
            ui.PageControl1->setCurrentWidget(ui.tab3);
        } else {
            ui.PageControl1->setCurrentWidget(ui.tab1);
        }
    } else if (page == ui.tab3) {
        ui.PageControl1->setCurrentWidget(ui.tab1);
    }
    // Looks at the page now shown, not at the one just left, because there is nothing before the
    // first page.
    if (ui.PageControl1->currentWidget() == ui.tab1)
        ui.BackButt->setEnabled(false);
}

// Asks the controller about the name, and on a problem shows the message and selects the text so
// that typing replaces it. EmptyText is the string for an empty name, which differs between
// callers; the text for a duplicate is the same for all.
bool TfrmStyleWiz::RefuseEditedName(int EmptyText)
{
    QString text;
    switch (WizardStyles.CheckEditedName()) {
    case TStyleWizardController::NameProblem::None:
        return false;
    case TStyleWizardController::NameProblem::Empty:
        text = LoadStr(EmptyText);
        break;
    case TStyleWizardController::NameProblem::Duplicate:
        text = LoadStr(StrId::StyleNameTaken).arg(WizardStyles.Edited().Name.trimmed());
        break;
    }
    Dialogs::MessageDlg(text, Dialogs::MsgKind::Plain, QMessageBox::Ok, this,
                        QCoreApplication::applicationName());
    ui.txtStyleName->setFocus();
    ui.txtStyleName->selectAll();
    return true;
}

// Takes the Add or Modify result, then asks about saving. Cancel at the question or a failed write
// leaves the dialog open with the working copy intact, so the user can go on or try again.
void TfrmStyleWiz::FinishButtClick()
{
    if (WizardAction == ActionAdd) {
        if (RefuseEditedName(StrId::StyleWizNameRequired))
            return;
        // Once: after Cancel at the question the Style is already at the end of the list.
        WizardStyles.AppendEdited();
    } else if (WizardAction == ActionModify && ui.PageControl1->currentWidget() == ui.tab2) {
        if (RefuseEditedName(StrId::StyleNameMissing))
            return;
    }

    const QMessageBox::StandardButton answer = AskForSave();
    // For an added Style the record is in the working copy by now. Further typing changes that
    // record, because AppendEdited made it the edited one.
    if (answer == QMessageBox::Cancel)
        return;
    if (answer == QMessageBox::Yes) {
        const TResult written = WriteStylesToFile();
        if (!written) {
            Dialogs::MessageDlg(LoadStr(StrId::StyleListNotSaved).arg(written.Problem()),
                                Dialogs::MsgKind::Error, QMessageBox::Ok, this);
            return;
        }
        accept();
        return;
    }
    // Reached for the answer No, which AskForSave also gives without asking when nothing was
    // changed.
    reject();
}

void TfrmStyleWiz::CancelButtClick() { reject(); }

// The help topic is the number kept in the button's dynamic property "Tag"; without such a
// property toInt() yields 0.
void TfrmStyleWiz::butHelpClick() { emit HelpRequested(ui.butHelp->property("Tag").toInt()); }

void TfrmStyleWiz::radAddClick()
{
    // The action may change only on the first page, since the other pages decide by it where Back
    // leads and what Finish checks.
    if (ui.PageControl1->currentWidget() == ui.tab1)
        WizardAction = ActionAdd;
}

void TfrmStyleWiz::radModifyClick()
{
    if (ui.PageControl1->currentWidget() == ui.tab1)
        WizardAction = ActionModify;
}

void TfrmStyleWiz::radDeleteClick()
{
    if (ui.PageControl1->currentWidget() == ui.tab1)
        WizardAction = ActionDelete;
}

// --- The Style's details ----------------------------------------------------------------------

void TfrmStyleWiz::txtStyleNameChange(const QString &Text)
{
    // Text that ShowMyDetails puts into the field comes from the record itself. Storing it again
    // would mark the list as changed merely because a Style was shown.
    if (LoadingStyle)
        return;
    WizardStyles.SetName(Text);
}

void TfrmStyleWiz::txtImgFilenameChange(const QString &Text)
{
    if (LoadingStyle)
        return;
    WizardStyles.SetBackground(Text);
}

// Copies the chosen picture into the backgrounds folder and keeps the name under which it was
// stored there. Cancelling the dialog or a failed copy leaves the old background in place.
void TfrmStyleWiz::spdImgFileClick()
{
    Dialogs::FileRequest request;
    request.mode = Dialogs::FileRequest::Open;
    request.caption = LoadStr(StrId::StyleWizChooseImage);
    request.folder = NativePath(JoinPath(HtmlDir, QStringLiteral("backgrnd")));
    // Letter case does not matter to the user; the shipped backgrounds are PNG pictures.
    request.filter = QStringLiteral("JPG Files (*.jpg *.JPG *.jpeg *.JPEG);;"
                                    "GIF Files (*.gif *.GIF);;PNG Files (*.png *.PNG)");
    const QString chosen = Dialogs::FileDialog(request, this);
    if (chosen.isEmpty())
        return;
    const TValueResult<QString> copied = CopyBackgroundPicture(chosen, HtmlDir);
    if (!copied) {
        Dialogs::MessageDlg(copied.Problem(), Dialogs::MsgKind::Error, QMessageBox::Ok, this);
        return;
    }
    // LoadingStyle is not set here, so the field's change handler stores the name in the edited
    // Style. UpdateHTML follows because the sample page reads the picture from this field.
    ui.txtImgFilename->setText(copied.Value());
    UpdateHTML();
}

void TfrmStyleWiz::butClearClick()
{
    // Clearing fires textChanged, which empties the Background of the edited Style too. An already
    // empty field sends no signal, so nothing is marked as changed.
    ui.txtImgFilename->clear();
    UpdateHTML();
}

// Maps a colour field to its panel, so that ColourClick and ShowMyDetails need no code of their
// own for each colour.
TColourPanel *TfrmStyleWiz::Swatch(Field Which) const
{
    switch (Which) {
    case Field::BgColor:
        return ui.pnlBack;
    case Field::TextColor:
        return ui.pnlDoc;
    case Field::LinkColor:
        return ui.pnlStandard;
    case Field::ALinkColor:
        return ui.pnlActive;
    case Field::VLinkColor:
        return ui.pnlVisited;
    }
    // Reached only by a value outside the enumeration; callers may use the result without a null
    // test.
    return ui.pnlBack;
}

// Shared by the five colour panels: opens the colour dialog on the stored colour, then updates
// record, panel and sample page. A cancelled dialog changes none of them.
void TfrmStyleWiz::ColourClick(Field Which)
{
    QColor colour = ToQColor(TStyleWizardController::ColorOf(WizardStyles.Edited(), Which));
    if (!Dialogs::ColorDialog(colour, this))
        return;
    const qint32 value = FromQColor(colour);
    WizardStyles.SetColor(Which, value);
    // The panel gets the stored value converted back, not the dialog's colour, so it shows exactly
    // what the Style now holds.
    Swatch(Which)->SetColour(ToQColor(value));
    UpdateHTML();
}

void TfrmStyleWiz::pnlBackClick() { ColourClick(Field::BgColor); }
void TfrmStyleWiz::pnlDocClick() { ColourClick(Field::TextColor); }
void TfrmStyleWiz::pnlStandardClick() { ColourClick(Field::LinkColor); }
void TfrmStyleWiz::pnlActiveClick() { ColourClick(Field::ALinkColor); }
void TfrmStyleWiz::pnlVisitedClick() { ColourClick(Field::VLinkColor); }

// Shows a new Style only if the controller has been switched to one. Load, BeginAdd and Remove do
// that, and each caller runs one of them first.
void TfrmStyleWiz::ClearStyle()
{
    // The edited record already holds the defaults of a new Style; the fields follow it.
    ShowMyDetails();
}

// Copies the edited record into the fields and panels. The guard covers both setText calls, whose
// handlers would otherwise write back and mark the list as changed.
void TfrmStyleWiz::ShowMyDetails()
{
    FlagGuard loading(LoadingStyle);
    const TStyleChunk &s = WizardStyles.Edited();
    ui.txtStyleName->setText(s.Name);
    ui.txtImgFilename->setText(s.Background);
    for (Field f :
         {Field::BgColor, Field::TextColor, Field::LinkColor, Field::ALinkColor, Field::VLinkColor})
        Swatch(f)->SetColour(ToQColor(TStyleWizardController::ColorOf(s, f)));
}

// Rebuilds the list so that row i is controller index i. Signals are blocked because changes of
// selection during the rebuild would otherwise make some Style the edited one.
void TfrmStyleWiz::ShowStyles()
{
    const QSignalBlocker quiet(ui.lstStyles);
    ui.lstStyles->clear();
    for (int i = 0; i < WizardStyles.ListedCount(); ++i)
        ui.lstStyles->addItem(WizardStyles.ListedName(i));
    ui.lstStyles->setCurrentIndex(QModelIndex());  // and focus makes no row current
}

// --- The list -----------------------------------------------------------------------------------

void TfrmStyleWiz::lstStylesClick()
{
    // The selected entry: while the selection changes, the current row is still the old one.
    const QList<QListWidgetItem *> chosen = ui.lstStyles->selectedItems();
    // The row can be passed on as the controller's index because the listed records come first
    // there, in the same order.
    if (!chosen.isEmpty() && WizardStyles.BeginModify(ui.lstStyles->row(chosen.first())))
        ShowMyDetails();
}

// Moves the selected Style one place, up for a negative By and down otherwise. The controller goes
// first and returns the new index, or -1 at either end of the list, in which case the widget is
// left alone.
void TfrmStyleWiz::MoveSelected(int By)
{
    QListWidget *list = ui.lstStyles;
    const int row = list->currentRow();
    if (row < 0 || !list->item(row)->isSelected())
        return;
    const int to = By < 0 ? WizardStyles.MoveUp(row) : WizardStyles.MoveDown(row);
    if (to < 0)
        return;
    // Taking the item out changes the selection for a moment. With signals on, lstStylesClick
    // could load a neighbour while rows and indexes are out of step.
    const QSignalBlocker quiet(list);
    // takeItem hands the item over to the caller and insertItem gives it back to the list, so it
    // is neither copied nor deleted.
    QListWidgetItem *item = list->takeItem(row);
    list->insertItem(to, item);
    // The moved Style stays selected, so the next step acts on it.
    list->setCurrentRow(to);
}

void TfrmStyleWiz::spbUpClick() { MoveSelected(-1); }
void TfrmStyleWiz::spbDownClick() { MoveSelected(+1); }

void TfrmStyleWiz::butDeleteClick()
{
    const int row = ui.lstStyles->currentRow();
    if (row < 0 || !ui.lstStyles->item(row)->isSelected())
        return;
    RemoveStyle(row);
    ui.lstStyles->repaint();
    // Remove has switched the controller to a new Style, so the fields must stop showing the
    // deleted one.
    ClearStyle();
}

// Removes the row and the record with the same index. Signals stay blocked until both are gone; a
// selection signal in between would be resolved against a controller that still has the old
// numbering.
void TfrmStyleWiz::RemoveStyle(int Index)
{
    const QSignalBlocker quiet(ui.lstStyles);
    // The list gives up ownership of an item it hands out, so the item has to be deleted here.
    delete ui.lstStyles->takeItem(Index);
    // Qt may make a neighbouring row current after a removal. Clearing it means a second press of
    // Delete does nothing until the user picks another Style.
    ui.lstStyles->setCurrentIndex(QModelIndex());
    ui.lstStyles->clearSelection();
    WizardStyles.Remove(Index);
}

// --- Saving -------------------------------------------------------------------------------------

QMessageBox::StandardButton TfrmStyleWiz::AskForSave()
{
    // Answering No here lets Finish close an unchanged dialog without a question and without
    // writing the file.
    if (!WizardStyles.Changed())
        return QMessageBox::No;
    return Dialogs::MessageDlg(LoadStr(StrId::StyleWizSaveChangesQuestion), Dialogs::MsgKind::Plain,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this,
                               LoadStr(StrId::StyleWizListChangedCaption));
}

TResult TfrmStyleWiz::WriteStylesToFile()
{
    if (const TResult written = WriteStylesFile(WizardStyles.Styles()); !written)
        return written;
    // Set only after the write succeeded; until then WrittenNameOf returns nothing but empty
    // names.
    m_written = true;
    return TResult();
}

// Follows a Style from its old place to its present name. If the list opened as A, B, C and C was
// moved up and renamed to D, index 2 still gives "D"; had it been deleted, IndexOf gives -1 and
// the result is empty.
QString TfrmStyleWiz::WrittenNameOf(int Index) const
{
    if (!m_written || Index < 0 || Index >= int(m_openedIds.size()))
        return {};
    const int now = WizardStyles.IndexOf(m_openedIds[size_t(Index)]);
    return now < 0 ? QString() : WizardStyles.At(now).Name;
}

// --- The sample page ----------------------------------------------------------------------------

QString TfrmStyleWiz::CreateHTML() const
{
    const TStyleChunk &s = WizardStyles.Edited();
    const QString q = QStringLiteral("\"");
    const auto hex = [](qint32 c) { return ColorToHTMLHex(c); };
    QString body = QStringLiteral("<BODY");
    // Taken from the field, not from the record, so the field must be set before the page is
    // built. An empty name leaves the attribute out altogether.
    const QString picture = ui.txtImgFilename->text();
    if (!picture.isEmpty())
        body += QStringLiteral(" BACKGROUND=") + q + picture + q;
    body += QStringLiteral(" BGCOLOR=") + q + hex(s.BgColor) + q;
    body += QStringLiteral(" TEXT=") + q + hex(s.TextColor) + q;
    body += QStringLiteral(" LINK=") + q + hex(s.LinkColor) + q;
    body += QStringLiteral(" ALINK=") + q + hex(s.ALinkColor) + q;
    body += QStringLiteral(" VLINK=") + q + hex(s.VLinkColor) + q;
    body += u'>';
    const auto line = [&](const QString &Lead, qint32 Colour, int Text) {
        // Each sample line is coloured by a FONT tag, so the active and visited link colours can
        // be seen without a link in that state.
        return Lead + QStringLiteral("<FONT COLOR=") + q + hex(Colour) + q + QStringLiteral("> ")
            + LoadStr(Text) + QStringLiteral(" </FONT>");
    };
    const QStringList lines{
        QStringLiteral("<HTML>"),
        body,
        QStringLiteral("<CENTER><BOLD>"),
        line(QStringLiteral("<P><BR>"), s.TextColor, StrId::StyleWizDocumentText),
        line(QStringLiteral("<P> "), s.LinkColor, StrId::StyleWizStandardLink),
        line(QStringLiteral("<P> "), s.ALinkColor, StrId::StyleWizActiveLink),
        line(QStringLiteral("<P> "), s.VLinkColor, StrId::StyleWizVisitedLink),
        QStringLiteral("</CENTER></BOLD>"),
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    };
    return lines.join(CRLF);
}

// Writes m_sample, not the current state of the fields, so RefreshHTML has to build the text
// first.
TResult TfrmStyleWiz::SaveFromHTML(const QString &FileName)
{
    return WriteFileAtomic(FileName, EncodePage(m_sample));
}

void TfrmStyleWiz::UpdateHTML() { RefreshHTML(); }

// Builds the sample, stores it for SampleText, and shows it from the preview file when that could
// be written.
void TfrmStyleWiz::RefreshHTML()
{
    m_sample = CreateHTML();
    const QString file = PreviewFileName();
    if (SaveFromHTML(file)) {
        ui.ctlHTML->LoadFromFile(file);
    } else {
        // Without a preview file the sample is shown from its text, with the same base.
        ui.ctlHTML->LoadStrings(m_sample.split(CRLF), HtmlDir);
    }
}
