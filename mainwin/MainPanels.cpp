// The edit panels of the Build screen: one per block kind plus the blank one. Fillers show
// the current block's record; every change in a control is written back at once.

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextDocument>
#include <QToolButton>
#include <limits>

#include "Guards.h"
#include "Main.h"
#include "Velmora.h"
#include "uUtils.h"

namespace {

// Moves the fields of the current block between its record and the controls of its edit panel. A
// filler copies the record, has ShowPanel swap the panels and raise the buttons, then sets the
// controls while PanelFilling is on. The controls' signals lead to the change and button handlers,
// which ask EditedRecord for the record, write one field and set Modified. EditedRecord gives null
// during filling or loading, so showing a block stores nothing. SetupPanels makes the connections
// and has to run before the panels are used.
const QColor PanelColor(192, 192, 192);  // silver

// The pictures of the align and line-break buttons: Align 1-3 = left, centre, right text
// lines; 0 = the new-line arrow.
QIcon ButtonPicture(int Align)
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined contents, so it is cleared before drawing; the transparent ground
    // lets the button's face show through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    if (Align == 0) {
        p.drawLine(12, 3, 12, 10);
        p.drawLine(12, 10, 4, 10);
        p.drawLine(4, 10, 7, 7);
        p.drawLine(4, 10, 7, 13);
    } else {
        const int lens[] = {12, 8, 12, 6, 10};
        for (int i = 0; i < 5; ++i) {
            const int len = lens[i];
            // The text lines lie between x 2 and x 14, 12 wide at most. For a length of 8, left
            // starts at 2, centre at 2 + (12 - 8) / 2 = 4 and right at 14 - 8 = 6.
            const int x = Align == 1 ? 2 : Align == 2 ? 2 + (12 - len) / 2 : 14 - len;
            p.drawLine(x, 3 + i * 2, x + len, 3 + i * 2);
        }
    }
    // The painter has to let go of the pixmap before the icon takes its copy.
    p.end();
    return QIcon(pm);
}

// Text of the paragraph memo <-> stored text (lines separated by CR LF).
QString MemoToStored(QString Text)
{
    // Raw document text marks its line ends with Unicode separators. Both kinds become LF first,
    // so one last step turns them into CR LF. The input must not hold CR LF already, as its LF
    // would be expanded again and give CR CR LF.
    Text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    Text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return Text.replace(QLatin1Char('\n'), CRLF);
}

// The way back from MemoToStored. CR LF pairs go first: if single CRs were replaced before them,
// "a CR LF b" would show an empty line between a and b. A lone CR or LF also shows as a line end,
// and becomes CR LF when the paragraph is next stored.
QString StoredToMemo(QString Text)
{
    Text.replace(CRLF, QStringLiteral("\n"));
    return Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

// Gives the record that a handler may write to, or null when nothing may be stored. Member picks
// the record kind in the chunk, and Rec is deduced from it. The chunk keeps ownership, so the
// pointer is for use at once and not for keeping.
template <typename Rec>
Rec *TfrmMain::EditedRecord(std::unique_ptr<Rec> TWebChunk::*Member)
{
    // Qt sends textChanged for text set by the program too, so without the two flags, filling a
    // panel would write back to the record and mark the document as modified.
    if (LoadingBlock || PanelFilling || !CurrentChunk)
        return nullptr;
    // Null again when the chunk has no record of this kind, so a handler of another block's panel
    // changes nothing.
    return (CurrentChunk->*Member).get();
}

void TfrmMain::SetupPanels()
{
    Ui::BlockPanels &p = uiPanels;

    for (QFrame *panel :
         {p.pnlPara, p.pnlLink, p.pnlImage, p.pnlHeading, p.pnlEmail, p.pnlLine, p.pnlBlank}) {
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, PanelColor);
        panel->setPalette(pal);
        // A plain child widget doesn't paint its own background by default, so the palette colour
        // would not show without this.
        panel->setAutoFillBackground(true);
    }

    // The boxes store any text of any length.
    for (QFrame *panel : {p.pnlLink, p.pnlImage, p.pnlHeading, p.pnlEmail, p.pnlLine}) {
        // A line edit stops at 32767 characters by default and would cut longer stored text on
        // filling; the next edit would then store the shortened text. The paragraph panel is left
        // out, as its memo has no such limit.
        for (QLineEdit *edit : panel->findChildren<QLineEdit *>())
            edit->setMaxLength(std::numeric_limits<int>::max());
    }

    // Only whole numbers (or nothing) in the size boxes.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    // The validator holds back typed text but not setText, so a stored size with other characters
    // is still shown as it is. The star in the pattern lets the box be emptied. The edit is the
    // validator's parent and deletes it.
    for (QLineEdit *edit : {p.txtImgHeight, p.txtImgWidth, p.txtLineWidth})
        edit->setValidator(new QRegularExpressionValidator(digits, edit));

    // Text handlers.
    auto onEdit = [this](QLineEdit *edit, void (TfrmMain::*handler)()) {
        connect(edit, &QLineEdit::textChanged, this, handler);
    };
    connect(p.txtParagraph, &QPlainTextEdit::textChanged, this, &TfrmMain::txtParagraphChange);
    onEdit(p.txtLinkPre, &TfrmMain::txtLinkPreChange);
    onEdit(p.txtLinkURL, &TfrmMain::txtLinkURLChange);
    onEdit(p.txtLinkLink, &TfrmMain::txtLinkLinkChange);
    onEdit(p.txtLinkPost, &TfrmMain::txtLinkPostChange);
    onEdit(p.txtImgFileName, &TfrmMain::txtImgFileNameChange);
    onEdit(p.txtImgHeight, &TfrmMain::txtImgHeightChange);
    onEdit(p.txtImgWidth, &TfrmMain::txtImgWidthChange);
    onEdit(p.txtImgDesc, &TfrmMain::txtImgDescChange);
    onEdit(p.txtImgLink, &TfrmMain::txtImgLinkChange);
    onEdit(p.txtHeading, &TfrmMain::txtHeadingChange);
    onEdit(p.txtEmailPre, &TfrmMain::txtEmailPreChange);
    onEdit(p.txtEmail, &TfrmMain::txtEmailChange);
    onEdit(p.txtEmailLink, &TfrmMain::txtEmailLinkChange);
    onEdit(p.txtEmailPost, &TfrmMain::txtEmailPostChange);
    onEdit(p.txtLineWidth, &TfrmMain::txtLineWidthChange);
    // The user's choice only: a choice made by the program stores nothing.
    connect(p.cmbHeadSize, &QComboBox::activated, this, &TfrmMain::cmbHeadSizeChange);
    connect(p.cmbLineThick, &QComboBox::activated, this, &TfrmMain::cmbLineThickChange);

    // Align groups: pressing a raised button lowers it and raises the other two; pressing
    // the lowered one raises it. The group behaviour runs before the button's handler.
    using Handler = void (TfrmMain::*)();
    // Entries 0 to 2 are left, centre and right, in the order of the Align codes 1 to 3; entry 3
    // is the line-break button. Handlers stand at the same index as their buttons.
    struct Group {
        QToolButton *buttons[4];
        Handler handlers[4];
    };
    const Group groups[] = {
        {{p.spdParaLeft, p.spdParaCenter, p.spdParaRight, p.spdParaReturn},
         {&TfrmMain::spdParaLeftClick, &TfrmMain::spdParaCenterClick,
          &TfrmMain::spdParaRightClick, &TfrmMain::spdParaReturnClick}},
        {{p.spdLinkLeft, p.spdLinkCenter, p.spdLinkRight, p.spdLinkReturn},
         {&TfrmMain::spdLinkLeftClick, &TfrmMain::spdLinkCenterClick,
          &TfrmMain::spdLinkRightClick, &TfrmMain::spdLinkReturnClick}},
        {{p.spdImageLeft, p.spdImageCenter, p.spdImageRight, p.spdImageReturn},
         {&TfrmMain::spdImageLeftClick, &TfrmMain::spdImageCenterClick,
          &TfrmMain::spdImageRightClick, &TfrmMain::spdImageReturnClick}},
        {{p.spdHeadLeft, p.spdHeadCenter, p.spdHeadRight, p.spdHeadReturn},
         {&TfrmMain::spdHeadLeftClick, &TfrmMain::spdHeadCenterClick,
          &TfrmMain::spdHeadRightClick, &TfrmMain::spdHeadReturnClick}},
        {{p.spdEmailLeft, p.spdEmailCenter, p.spdEmailRight, p.spdEmailReturn},
         {&TfrmMain::spdEmailLeftClick, &TfrmMain::spdEmailCenterClick,
          &TfrmMain::spdEmailRightClick, &TfrmMain::spdEmailReturnClick}},
    };
    for (const Group &g : groups) {
        for (int i = 0; i < 3; ++i) {
            QToolButton *button = g.buttons[i];
            // The modulo wraps round to the other two align buttons: for i = 2 (right) they are 0
            // (left) and 1 (centre).
            QToolButton *o1 = g.buttons[(i + 1) % 3];
            QToolButton *o2 = g.buttons[(i + 2) % 3];
            button->setIcon(ButtonPicture(i + 1));
            // setChecked sends no clicked signal, so the handlers of the raised buttons don't run
            // and the pressed button alone stores Align. With left down, pressing right raises
            // left and then stores 3; pressing right again leaves all three up and stores 0. This
            // has to be connected before the handlers below, because Qt calls slots in the order
            // of their connection.
            connect(button, &QToolButton::clicked, this, [button, o1, o2] {
                if (button->isChecked()) {
                    o1->setChecked(false);
                    o2->setChecked(false);
                }
            });
        }
        // The line-break button takes no part in the group and goes up and down by itself.
        g.buttons[3]->setIcon(ButtonPicture(0));
        for (int i = 0; i < 4; ++i)
            connect(g.buttons[i], &QToolButton::clicked, this, g.handlers[i]);
    }
    connect(p.spdImgFile, &QToolButton::clicked, this, &TfrmMain::spdImgFileClick);

    ShowPanel(KindNone);
}

// ----- Showing and filling -------------------------------------------------------------------

void TfrmMain::ShowPanel(int Kind)
{
    Ui::BlockPanels &p = uiPanels;
    // Hiding the whole set first means the caller needn't know which panel was showing.
    for (QFrame *panel :
         {p.pnlPara, p.pnlLink, p.pnlImage, p.pnlHeading, p.pnlEmail, p.pnlLine, p.pnlBlank})
        panel->hide();

    // PanelFilling is not yet on when the fillers come here, but unchecking a button sends toggled
    // and not clicked, so no handler stores a 0 into the record.
    auto raise = [](std::initializer_list<QToolButton *> buttons) {
        for (QToolButton *b : buttons)
            b->setChecked(false);
    };
    // KindNone and any kind without a case below end on the blank panel.
    QFrame *shown = p.pnlBlank;
    switch (Kind) {
    case KindPara:
        raise({p.spdParaLeft, p.spdParaCenter, p.spdParaRight, p.spdParaReturn});
        shown = p.pnlPara;
        break;
    case KindLink:
        raise({p.spdLinkLeft, p.spdLinkCenter, p.spdLinkRight, p.spdLinkReturn});
        shown = p.pnlLink;
        break;
    case KindImage:
        raise({p.spdImageLeft, p.spdImageCenter, p.spdImageRight, p.spdImageReturn});
        shown = p.pnlImage;
        break;
    case KindHeading:
        // The line-break button is not raised here; ShowHeadingBlock sets it either way from the
        // record.
        raise({p.spdHeadLeft, p.spdHeadCenter, p.spdHeadRight});
        shown = p.pnlHeading;
        break;
    case KindEmail:
        raise({p.spdEmailLeft, p.spdEmailCenter, p.spdEmailRight, p.spdEmailReturn});
        shown = p.pnlEmail;
        break;
    case KindLine:
        shown = p.pnlLine;
        break;
    default:
        break;
    }
    shown->show();
    shown->raise();
}

void TfrmMain::ShowBlankPanel()
{
    ShowPanel(KindNone);
}

// Lowers the button for a stored Align code. It never raises one, so ShowPanel has to come first,
// or the last block's button could stay down beside the new one.
void TfrmMain::FillAlign(int Align, QToolButton *Left, QToolButton *Center, QToolButton *Right)
{
    // ShowPanel raised all three.
    switch (Align) {
    case 1: Left->setChecked(true); break;
    case 2: Center->setChecked(true); break;
    case 3: Right->setChecked(true); break;
    // 0 stands for no alignment and leaves all three buttons up, as does any code above 3.
    default: break;
    }
}

void TfrmMain::FillSizeCombo(QComboBox *Combo, const QString &Stored)
{
    // The entry equal to the stored text (any letter case); else the one that starts with
    // the same character, which is what the page uses; else the first. Nothing is stored.
    int index = Combo->findText(Stored, Qt::MatchFixedString);
    // With the entries 10, 12 and 20, a stored "15" equals none and takes 10, the first that
    // starts with 1; "7" or an empty text ends on the first entry. Unlike the search above, this
    // comparison minds letter case.
    if (index < 0 && !Stored.isEmpty()) {
        for (int i = 0; i < Combo->count(); ++i) {
            if (Combo->itemText(i).startsWith(Stored.at(0))) {
                index = i;
                break;
            }
        }
    }
    // An empty list gets -1, no selection. Setting the index from here doesn't send activated, so
    // the size handlers stay quiet.
    Combo->setCurrentIndex(index < 0 ? (Combo->count() > 0 ? 0 : -1) : index);
}

void TfrmMain::ShowParaBlock()
{
    // Without a paragraph record the method leaves at once and the panel on show stays. The other
    // fillers begin with the same test on their own record.
    if (!CurrentChunk || !CurrentChunk->Para)
        return;
    // A copy, so the filling works from fixed values whatever the controls' signals set off
    // meanwhile.
    const TBlockPara rec = *CurrentChunk->Para;
    ShowPanel(KindPara);
    {
        // The flag has to cover the setters below, because textChanged arrives while they run. The
        // inner block ends before the focus moves, so editing starts with storing switched on
        // again.
        FlagGuard filling(PanelFilling);
        uiPanels.txtParagraph->setPlainText(StoredToMemo(rec.Text));
        FillAlign(rec.Align, uiPanels.spdParaLeft, uiPanels.spdParaCenter,
                  uiPanels.spdParaRight);
        // Any value but 0 shows as a line break; a click on the button stores 1 or 0.
        uiPanels.spdParaReturn->setChecked(rec.LineBreak != 0);
    }
    // NoFocus lets a block be shown without taking the keyboard focus from where it is.
    if (!NoFocus)
        uiPanels.txtParagraph->setFocus();
}

void TfrmMain::ShowLinkBlock()
{
    if (!CurrentChunk || !CurrentChunk->Link)
        return;
    const TBlockLink rec = *CurrentChunk->Link;
    ShowPanel(KindLink);
    {
        FlagGuard filling(PanelFilling);
        uiPanels.txtLinkPre->setText(rec.PreText);
        uiPanels.txtLinkURL->setText(rec.URL);
        uiPanels.txtLinkLink->setText(rec.LinkText);
        uiPanels.txtLinkPost->setText(rec.PostText);
        FillAlign(rec.Align, uiPanels.spdLinkLeft, uiPanels.spdLinkCenter,
                  uiPanels.spdLinkRight);
        uiPanels.spdLinkReturn->setChecked(rec.LineBreak != 0);
    }
    // The focus goes to the address and not to the text before the link, though that box is filled
    // first.
    if (!NoFocus)
        uiPanels.txtLinkURL->setFocus();
}

void TfrmMain::ShowImageBlock()
{
    if (!CurrentChunk || !CurrentChunk->Image)
        return;
    const TBlockImage rec = *CurrentChunk->Image;
    ShowPanel(KindImage);
    {
        FlagGuard filling(PanelFilling);
        uiPanels.txtImgFileName->setText(rec.FileName);
        uiPanels.txtImgHeight->setText(rec.Height);
        uiPanels.txtImgWidth->setText(rec.Width);
        FillAlign(rec.Align, uiPanels.spdImageLeft, uiPanels.spdImageCenter,
                  uiPanels.spdImageRight);
        uiPanels.spdImageReturn->setChecked(rec.LineBreak != 0);
        uiPanels.txtImgDesc->setText(rec.AltText);
        uiPanels.txtImgLink->setText(rec.LinkURL);
    }
    if (!NoFocus)
        uiPanels.txtImgFileName->setFocus();
}

void TfrmMain::ShowHeadingBlock()
{
    if (!CurrentChunk || !CurrentChunk->Heading)
        return;
    const TBlockHeading rec = *CurrentChunk->Heading;
    ShowPanel(KindHeading);
    {
        FlagGuard filling(PanelFilling);
        // A size matched by its first character alone is only shown: the record keeps its own text
        // until the user picks an entry.
        FillSizeCombo(uiPanels.cmbHeadSize, rec.Size);
        uiPanels.txtHeading->setText(rec.Text);
        FillAlign(rec.Align, uiPanels.spdHeadLeft, uiPanels.spdHeadCenter,
                  uiPanels.spdHeadRight);
        // The heading's own line-break state, so the button always shows what it stored.
        uiPanels.spdHeadReturn->setChecked(rec.LineBreak != 0);
    }
    if (!NoFocus)
        uiPanels.txtHeading->setFocus();
}

void TfrmMain::ShowEmailBlock()
{
    if (!CurrentChunk || !CurrentChunk->Email)
        return;
    const TBlockEmail rec = *CurrentChunk->Email;
    ShowPanel(KindEmail);
    {
        FlagGuard filling(PanelFilling);
        uiPanels.txtEmailPre->setText(rec.PreText);
        uiPanels.txtEmail->setText(rec.Address);
        uiPanels.txtEmailLink->setText(rec.LinkText);
        uiPanels.txtEmailPost->setText(rec.PostText);
        FillAlign(rec.Align, uiPanels.spdEmailLeft, uiPanels.spdEmailCenter,
                  uiPanels.spdEmailRight);
        uiPanels.spdEmailReturn->setChecked(rec.LineBreak != 0);
    }
    if (!NoFocus)
        uiPanels.txtEmail->setFocus();
}

// A line record is shown by its width and thickness alone; this panel has no align or line-break
// buttons to fill.
void TfrmMain::ShowLineBlock()
{
    if (!CurrentChunk || !CurrentChunk->Line)
        return;
    const TBlockLine rec = *CurrentChunk->Line;
    ShowPanel(KindLine);
    {
        FlagGuard filling(PanelFilling);
        uiPanels.txtLineWidth->setText(rec.Width);
        FillSizeCombo(uiPanels.cmbLineThick, rec.Thickness);
    }
    if (!NoFocus)
        uiPanels.txtLineWidth->setFocus();
}

// ----- Change handlers -----------------------------------------------------------------------

#define TV_STORE(Member, Field, Value)                                                       \
    if (auto *rec = EditedRecord(&TWebChunk::Member)) {                                      \
        rec->Field = (Value);                                                                \
        Modified = true;                                                                     \
    }

// TV_STORE works out its value inside the test for a record, so the whole text is not converted
// while the panel is being filled.
void TfrmMain::txtParagraphChange()
{
    // The raw text: the plain-text form would turn no-break spaces into blanks.
    TV_STORE(Para, Text, MemoToStored(uiPanels.txtParagraph->document()->toRawText()))
}
// As in the handlers below, the whole text of the box is stored at each change, and Modified is
// set without comparing old and new.
void TfrmMain::txtLinkPreChange() { TV_STORE(Link, PreText, uiPanels.txtLinkPre->text()) }
void TfrmMain::txtLinkURLChange() { TV_STORE(Link, URL, uiPanels.txtLinkURL->text()) }
void TfrmMain::txtLinkLinkChange() { TV_STORE(Link, LinkText, uiPanels.txtLinkLink->text()) }
void TfrmMain::txtLinkPostChange() { TV_STORE(Link, PostText, uiPanels.txtLinkPost->text()) }
void TfrmMain::txtImgFileNameChange()
{
    TV_STORE(Image, FileName, uiPanels.txtImgFileName->text())
}
// Sizes are kept as text and not turned into numbers, so an emptied box stores an empty text and
// leading zeros stay.
void TfrmMain::txtImgHeightChange() { TV_STORE(Image, Height, uiPanels.txtImgHeight->text()) }
void TfrmMain::txtImgWidthChange() { TV_STORE(Image, Width, uiPanels.txtImgWidth->text()) }
void TfrmMain::txtImgDescChange() { TV_STORE(Image, AltText, uiPanels.txtImgDesc->text()) }
void TfrmMain::txtImgLinkChange() { TV_STORE(Image, LinkURL, uiPanels.txtImgLink->text()) }
// Stores the full text of the entry, which replaces a stored size that matched by its first
// character alone. Picking the entry already shown counts too, as activated is sent even when the
// choice stays the same.
void TfrmMain::cmbHeadSizeChange()
{
    TV_STORE(Heading, Size, uiPanels.cmbHeadSize->currentText())
}
void TfrmMain::txtHeadingChange() { TV_STORE(Heading, Text, uiPanels.txtHeading->text()) }
void TfrmMain::txtEmailPreChange() { TV_STORE(Email, PreText, uiPanels.txtEmailPre->text()) }
void TfrmMain::txtEmailChange() { TV_STORE(Email, Address, uiPanels.txtEmail->text()) }
void TfrmMain::txtEmailLinkChange()
{
    TV_STORE(Email, LinkText, uiPanels.txtEmailLink->text())
}
void TfrmMain::txtEmailPostChange()
{
    TV_STORE(Email, PostText, uiPanels.txtEmailPost->text())
}
void TfrmMain::txtLineWidthChange() { TV_STORE(Line, Width, uiPanels.txtLineWidth->text()) }
// As with the heading size, a thickness that has no equal entry stays in the record until the user
// chooses one here.
void TfrmMain::cmbLineThickChange()
{
    TV_STORE(Line, Thickness, uiPanels.cmbLineThick->currentText())
}

// ----- Align and line-break buttons ----------------------------------------------------------

#define TV_ALIGN(Member, Button, Code)                                                       \
    TV_STORE(Member, Align, quint8(uiPanels.Button->isChecked() ? (Code) : 0))
// Reads the button after Qt has switched it, so a click that lowers it stores 1 and one that
// raises it stores 0.
#define TV_BREAK(Member, Button)                                                             \
    TV_STORE(Member, LineBreak, quint8(uiPanels.Button->isChecked() ? 1 : 0))

// Runs after the group's own slot. The button's new state decides: down stores its code, here 1,
// and up stores 0, since then no align button is down. The codes have to agree with FillAlign, or
// a block would show another button than the one pressed.
void TfrmMain::spdParaLeftClick() { TV_ALIGN(Para, spdParaLeft, 1) }
void TfrmMain::spdParaCenterClick() { TV_ALIGN(Para, spdParaCenter, 2) }
void TfrmMain::spdParaRightClick() { TV_ALIGN(Para, spdParaRight, 3) }
void TfrmMain::spdParaReturnClick() { TV_BREAK(Para, spdParaReturn) }
void TfrmMain::spdLinkLeftClick() { TV_ALIGN(Link, spdLinkLeft, 1) }
void TfrmMain::spdLinkCenterClick() { TV_ALIGN(Link, spdLinkCenter, 2) }
void TfrmMain::spdLinkRightClick() { TV_ALIGN(Link, spdLinkRight, 3) }
void TfrmMain::spdLinkReturnClick() { TV_BREAK(Link, spdLinkReturn) }
void TfrmMain::spdImageLeftClick() { TV_ALIGN(Image, spdImageLeft, 1) }
void TfrmMain::spdImageCenterClick() { TV_ALIGN(Image, spdImageCenter, 2) }
void TfrmMain::spdImageRightClick() { TV_ALIGN(Image, spdImageRight, 3) }
void TfrmMain::spdImageReturnClick() { TV_BREAK(Image, spdImageReturn) }
void TfrmMain::spdHeadLeftClick() { TV_ALIGN(Heading, spdHeadLeft, 1) }
void TfrmMain::spdHeadCenterClick() { TV_ALIGN(Heading, spdHeadCenter, 2) }
void TfrmMain::spdHeadRightClick() { TV_ALIGN(Heading, spdHeadRight, 3) }
// Writes the heading's own LineBreak, the value ShowHeadingBlock reads to set this button.
void TfrmMain::spdHeadReturnClick() { TV_BREAK(Heading, spdHeadReturn) }
void TfrmMain::spdEmailLeftClick() { TV_ALIGN(Email, spdEmailLeft, 1) }
void TfrmMain::spdEmailCenterClick() { TV_ALIGN(Email, spdEmailCenter, 2) }
void TfrmMain::spdEmailRightClick() { TV_ALIGN(Email, spdEmailRight, 3) }
void TfrmMain::spdEmailReturnClick() { TV_BREAK(Email, spdEmailReturn) }

#undef TV_BREAK
#undef TV_ALIGN
#undef TV_STORE
