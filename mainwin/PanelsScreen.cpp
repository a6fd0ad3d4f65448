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

#include "engine/Guards.h"
#include "mainwin/PanelsScreen.h"
#include "mainwin/Main.h"
#include "ui_Main.h"
#include "engine/Velmora.h"
#include "engine/uUtils.h"

namespace {

// How the paragraph box wraps Text: at blanks, or anywhere when the text holds a run without
// a blank so long that looking for a blank in it at every line would take time growing with
// the square of its length.
QTextOption::WrapMode ParagraphWrapMode(const QString &Text)
{
    // The run must exceed this: 1000 characters without a blank still wrap at words, and the
    // 1001st switches the whole box to wrapping anywhere.
    constexpr qsizetype LongRun = 1000;
    qsizetype run = 0;
    for (const QChar c : Text) {
        // Line ends count as blanks too, both "\n" and the U+2029 of a document's raw text, so a
        // run never spans two paragraphs and both callers get the same answer for the same text.
        run = c.isSpace() ? 0 : run + 1;
        if (run > LongRun)
            return QTextOption::WrapAnywhere;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

void SetParagraphWrap(QPlainTextEdit *Box, const QString &Text)
{
    // The scan runs at every text change, but the box is touched only when the mode differs,
    // because a new mode makes it lay out its text again.
    const QTextOption::WrapMode mode = ParagraphWrapMode(Text);
    if (Box->wordWrapMode() != mode)
        Box->setWordWrapMode(mode);
}

const QColor PanelColor(192, 192, 192);  // silver

// The pictures of the align and line-break buttons: text lines aligned left, centre or right;
// None = the line-break button's new-line arrow.
QIcon ButtonPicture(TAlign Align)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    if (Align == TAlign::None) {
        p.drawLine(12, 3, 12, 10);
        p.drawLine(12, 10, 4, 10);
        p.drawLine(4, 10, 7, 7);
        p.drawLine(4, 10, 7, 13);
    } else {
        // Five text lines at y 3, 5, 7, 9 and 11, inside a margin from x 2 to 14. The second one,
        // 8 long, runs from 2 to 10 when left, from 4 to 12 when centred (2 + (12 - 8) / 2) and
        // from 6 to 14 when right.
        const int lens[] = {12, 8, 12, 6, 10};
        for (int i = 0; i < 5; ++i) {
            const int len = lens[i];
            const int x = Align == TAlign::Left ? 2
                : Align == TAlign::Center       ? 2 + (12 - len) / 2
                                                : 14 - len;
            p.drawLine(x, 3 + i * 2, x + len, 3 + i * 2);
        }
    }
    // The painter must let go of the pixmap before the icon copies it.
    p.end();
    return QIcon(pm);
}

// Text of the paragraph memo <-> stored text (lines separated by CR LF).
QString MemoToStored(QString Text)
{
    // Raw document text marks a new paragraph with U+2029 and a line break inside one with U+2028.
    // Both become "\n" first, so the last step turns each break into exactly one CR LF.
    Text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    Text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return Text.replace(QLatin1Char('\n'), CRLF);
}

QString StoredToMemo(QString Text)
{
    // CR LF pairs go first, then any CR left alone. In the other order "a", CR, LF, "b" would
    // become "a", two line ends, "b" and show an empty line that was not stored.
    Text.replace(CRLF, QStringLiteral("\n"));
    return Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

// The gate for all storing: each handler asks here for its record and does nothing on nullptr. The
// record stays owned by the chunk, so use the pointer at once and do not keep it.
template <typename Rec>
Rec *TPanelsScreen::EditedRecord(std::unique_ptr<Rec> TWebChunk::*Member)
{
    if (LoadingBlock || PanelFilling || !Main->CurrentChunk)
        return nullptr;
    // This is still nullptr when the current block holds no record of the asked kind, so a handler
    // cannot write into a block of another kind.
    return (Main->CurrentChunk->*Member).get();
}

// The window is the QObject parent and deletes this object with itself. Its own form must be set
// up before this runs, since the panels are built on its pnlBuild.
TPanelsScreen::TPanelsScreen(TfrmMain *Main) : QObject(Main), Main(Main)
{
    ui.setupUi(Main->ui.pnlBuild);
    SetupPanels();
}

// To be run once, from the constructor: a second run would connect every signal again, and each
// change would then be handled twice.
void TPanelsScreen::SetupPanels()
{
    Ui::BlockPanels &p = ui;

    for (QFrame *panel :
         {p.pnlPara, p.pnlLink, p.pnlImage, p.pnlHeading, p.pnlEmail, p.pnlLine, p.pnlBlank}) {
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, PanelColor);
        panel->setPalette(pal);
        // A child widget does not paint its own background by default, so without this the palette
        // colour set above would not show.
        panel->setAutoFillBackground(true);
    }

    // The boxes store any text of any length.
    for (QFrame *panel : {p.pnlLink, p.pnlImage, p.pnlHeading, p.pnlEmail, p.pnlLine}) {
        // A line edit cuts text at 32767 characters by default. A longer stored text would then be
        // shown shortened, and the next edit would store the shortened form.
        for (QLineEdit *edit : panel->findChildren<QLineEdit *>())
            edit->setMaxLength(std::numeric_limits<int>::max());
    }

    // Only whole numbers (or nothing) in the size boxes; a picture's size may also be a per
    // cent. The line's width is one already: the page adds the "%" itself.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    // Accepts "", "120" and "50%", but not "%" alone or "50%%". The outer "?" is what lets the box
    // be emptied.
    const QRegularExpression pictureSize(QStringLiteral("([0-9]+%?)?"));
    for (QLineEdit *edit : {p.txtImgHeight, p.txtImgWidth})
        edit->setValidator(new QRegularExpressionValidator(pictureSize, edit));
    p.txtLineWidth->setValidator(new QRegularExpressionValidator(digits, p.txtLineWidth));

    // A heading starts a line of its own anyway: its panel offers no line-break button.
    p.spdHeadReturn->hide();

    // Text handlers.
    auto onEdit = [this](QLineEdit *edit, void (TPanelsScreen::*handler)()) {
        // textChanged also fires when the program sets the text. That is why the fillers need
        // PanelFilling, and why spdImgFileClick can store its results just by setting the three
        // boxes.
        connect(edit, &QLineEdit::textChanged, this, handler);
    };
    connect(p.txtParagraph, &QPlainTextEdit::textChanged, this, &TPanelsScreen::txtParagraphChange);
    onEdit(p.txtLinkPre, &TPanelsScreen::txtLinkPreChange);
    onEdit(p.txtLinkURL, &TPanelsScreen::txtLinkURLChange);
    onEdit(p.txtLinkLink, &TPanelsScreen::txtLinkLinkChange);
    onEdit(p.txtLinkPost, &TPanelsScreen::txtLinkPostChange);
    onEdit(p.txtImgFileName, &TPanelsScreen::txtImgFileNameChange);
    onEdit(p.txtImgHeight, &TPanelsScreen::txtImgHeightChange);
    onEdit(p.txtImgWidth, &TPanelsScreen::txtImgWidthChange);
    onEdit(p.txtImgDesc, &TPanelsScreen::txtImgDescChange);
    onEdit(p.txtImgLink, &TPanelsScreen::txtImgLinkChange);
    onEdit(p.txtHeading, &TPanelsScreen::txtHeadingChange);
    onEdit(p.txtEmailPre, &TPanelsScreen::txtEmailPreChange);
    onEdit(p.txtEmail, &TPanelsScreen::txtEmailChange);
    onEdit(p.txtEmailLink, &TPanelsScreen::txtEmailLinkChange);
    onEdit(p.txtEmailPost, &TPanelsScreen::txtEmailPostChange);
    onEdit(p.txtLineWidth, &TPanelsScreen::txtLineWidthChange);
    // The user's choice only: a choice made by the program stores nothing.
    connect(p.cmbHeadSize, &QComboBox::activated, this, &TPanelsScreen::cmbHeadSizeChange);
    // activated fires even when the user picks the entry already shown, so choosing an entry that
    // FillSizeCombo showed as a fallback does store its text.
    connect(p.cmbLineThick, &QComboBox::activated, this, &TPanelsScreen::cmbLineThickChange);

    // Align groups: pressing a raised button lowers it and raises the other two; pressing
    // the lowered one raises it. The group behaviour runs before the button's handler.
    using Handler = void (TPanelsScreen::*)();
    // Buttons and handlers are paired by index. The first three must be left, centre and right, in
    // the order of aligns below; the fourth is the line-break button, which stands outside the
    // group.
    struct Group {
        QToolButton *buttons[4];
        Handler handlers[4];
    };
    const Group groups[] = {
        {{p.spdParaLeft, p.spdParaCenter, p.spdParaRight, p.spdParaReturn},
         {&TPanelsScreen::spdParaLeftClick, &TPanelsScreen::spdParaCenterClick,
          &TPanelsScreen::spdParaRightClick, &TPanelsScreen::spdParaReturnClick}},
        {{p.spdLinkLeft, p.spdLinkCenter, p.spdLinkRight, p.spdLinkReturn},
         {&TPanelsScreen::spdLinkLeftClick, &TPanelsScreen::spdLinkCenterClick,
          &TPanelsScreen::spdLinkRightClick, &TPanelsScreen::spdLinkReturnClick}},
        {{p.spdImageLeft, p.spdImageCenter, p.spdImageRight, p.spdImageReturn},
         {&TPanelsScreen::spdImageLeftClick, &TPanelsScreen::spdImageCenterClick,
          &TPanelsScreen::spdImageRightClick, &TPanelsScreen::spdImageReturnClick}},
        {{p.spdHeadLeft, p.spdHeadCenter, p.spdHeadRight, p.spdHeadReturn},
         {&TPanelsScreen::spdHeadLeftClick, &TPanelsScreen::spdHeadCenterClick,
          &TPanelsScreen::spdHeadRightClick, &TPanelsScreen::spdHeadReturnClick}},
        {{p.spdEmailLeft, p.spdEmailCenter, p.spdEmailRight, p.spdEmailReturn},
         {&TPanelsScreen::spdEmailLeftClick, &TPanelsScreen::spdEmailCenterClick,
          &TPanelsScreen::spdEmailRightClick, &TPanelsScreen::spdEmailReturnClick}},
    };
    constexpr TAlign aligns[3] = {TAlign::Left, TAlign::Center, TAlign::Right};
    for (const Group &g : groups) {
        for (int i = 0; i < 3; ++i) {
            QToolButton *button = g.buttons[i];
            // The other two of the three: for the centre button (i = 1) these are 2 and 0. Index 3
            // is never reached, so aligning leaves the line-break button alone.
            QToolButton *o1 = g.buttons[(i + 1) % 3];
            QToolButton *o2 = g.buttons[(i + 2) % 3];
            button->setIcon(ButtonPicture(aligns[i]));
            // The clicked button has already changed state here. setChecked does not emit clicked,
            // so raising the neighbours does not run their handlers, and they cannot store None
            // over the new alignment.
            connect(button, &QToolButton::clicked, this, [button, o1, o2] {
                if (button->isChecked()) {
                    o1->setChecked(false);
                    o2->setChecked(false);
                }
            });
        }
        g.buttons[3]->setIcon(ButtonPicture(TAlign::None));
        // Qt calls slots in the order they were connected, so this must come after the group
        // lambda for the neighbours to be up already when the handler stores.
        for (int i = 0; i < 4; ++i)
            connect(g.buttons[i], &QToolButton::clicked, this, g.handlers[i]);
    }
    connect(p.spdImgFile, &QToolButton::clicked, this, &TPanelsScreen::spdImgFileClick);

    // No block is shown yet, so the screen starts with the blank panel.
    ShowPanel(TBlockKind::None);
}

// ----- Showing and filling -------------------------------------------------------------------

void TPanelsScreen::ShowPanel(TBlockKind Kind)
{
    Ui::BlockPanels &p = ui;
    for (QFrame *panel :
         {p.pnlPara, p.pnlLink, p.pnlImage, p.pnlHeading, p.pnlEmail, p.pnlLine, p.pnlBlank})
        panel->hide();

    // Safe to run without PanelFilling: the button handlers listen to clicked, which setChecked
    // does not emit, so lifting the buttons leaves the stored alignment and line break as they
    // are.
    auto raise = [](std::initializer_list<QToolButton *> buttons) {
        for (QToolButton *b : buttons)
            b->setChecked(false);
    };
    // Stays the choice for None and for any value without a case below, so one panel is visible
    // whatever Kind holds.
    QFrame *shown = p.pnlBlank;
    switch (Kind) {
    case TBlockKind::Para:
        raise({p.spdParaLeft, p.spdParaCenter, p.spdParaRight, p.spdParaReturn});
        shown = p.pnlPara;
        break;
    case TBlockKind::Link:
        raise({p.spdLinkLeft, p.spdLinkCenter, p.spdLinkRight, p.spdLinkReturn});
        shown = p.pnlLink;
        break;
    case TBlockKind::Image:
        raise({p.spdImageLeft, p.spdImageCenter, p.spdImageRight, p.spdImageReturn});
        shown = p.pnlImage;
        break;
    case TBlockKind::Heading:
        // The line-break button is left out here; ShowHeadingBlock sets it either way from the
        // record.
        raise({p.spdHeadLeft, p.spdHeadCenter, p.spdHeadRight});
        shown = p.pnlHeading;
        break;
    case TBlockKind::Email:
        raise({p.spdEmailLeft, p.spdEmailCenter, p.spdEmailRight, p.spdEmailReturn});
        shown = p.pnlEmail;
        break;
    case TBlockKind::Line:
        shown = p.pnlLine;
        break;
    case TBlockKind::None:
        break;
    }
    shown->show();
    shown->raise();
}

void TPanelsScreen::ShowBlankPanel() { ShowPanel(TBlockKind::None); }

// Only lowers a button, never raises one, so ShowPanel must have run first. Otherwise going from a
// left-aligned block to a right-aligned one of the same kind would leave both buttons down.
void TPanelsScreen::FillAlign(TAlign Align, QToolButton *Left, QToolButton *Center,
                              QToolButton *Right)
{
    // ShowPanel raised all three; a stored value that names no alignment leaves them so.
    switch (Align) {
    case TAlign::None:
        break;
    case TAlign::Left:
        Left->setChecked(true);
        break;
    case TAlign::Center:
        Center->setChecked(true);
        break;
    case TAlign::Right:
        Right->setChecked(true);
        break;
    }
}

void TPanelsScreen::FillSizeCombo(QComboBox *Combo, const QString &Stored)
{
    // The entry equal to the stored text (any letter case); else the one that starts with
    // the same character, which is what the page uses; else the first. Nothing is stored.
    int index = Combo->findText(Stored, Qt::MatchFixedString);
    // at(0) needs a character, hence the test for empty text. If the entries were "1 thin" and "2
    // thick", a stored "2" would equal neither and this loop would pick "2 thick". Unlike the
    // search above, it compares letter case.
    if (index < 0 && !Stored.isEmpty()) {
        for (int i = 0; i < Combo->count(); ++i) {
            if (Combo->itemText(i).startsWith(Stored.at(0))) {
                index = i;
                break;
            }
        }
    }
    // Index -1 means no selection and is used just for a combo without entries.
    Combo->setCurrentIndex(index < 0 ? (Combo->count() > 0 ? 0 : -1) : index);
}

void TPanelsScreen::ShowParaBlock()
{
    // Without a paragraph record nothing happens at all: the panel shown before stays in front
    // with its contents.
    if (!Main->CurrentChunk || !Main->CurrentChunk->Para)
        return;
    // A copy, so nothing that runs while the controls are being set can change the values still to
    // be shown.
    const TBlockPara rec = *Main->CurrentChunk->Para;
    ShowPanel(TBlockKind::Para);
    {
        // setPlainText fires the change handler. Without this flag, merely showing a block would
        // write its text back and set Modified.
        FlagGuard filling(PanelFilling);
        const QString text = StoredToMemo(rec.Text);
        // Set before the text goes in, so that a very long unbroken run is not first laid out with
        // the search for blanks.
        SetParagraphWrap(ui.txtParagraph, text);
        ui.txtParagraph->setPlainText(text);
        FillAlign(rec.Align, ui.spdParaLeft, ui.spdParaCenter, ui.spdParaRight);
        // Any value but 0 shows the button down; a click later stores plain 0 or 1.
        ui.spdParaReturn->setChecked(rec.LineBreak != 0);
    }
    if (!NoFocus)
        ui.txtParagraph->setFocus();
}

// Works like ShowParaBlock, but the one-line boxes take the stored text unchanged, and the focus
// goes to the address rather than to the first box.
void TPanelsScreen::ShowLinkBlock()
{
    if (!Main->CurrentChunk || !Main->CurrentChunk->Link)
        return;
    const TBlockLink rec = *Main->CurrentChunk->Link;
    ShowPanel(TBlockKind::Link);
    {
        FlagGuard filling(PanelFilling);
        ui.txtLinkPre->setText(rec.PreText);
        ui.txtLinkURL->setText(rec.URL);
        ui.txtLinkLink->setText(rec.LinkText);
        ui.txtLinkPost->setText(rec.PostText);
        FillAlign(rec.Align, ui.spdLinkLeft, ui.spdLinkCenter, ui.spdLinkRight);
        ui.spdLinkReturn->setChecked(rec.LineBreak != 0);
    }
    if (!NoFocus)
        ui.txtLinkURL->setFocus();
}

void TPanelsScreen::ShowImageBlock()
{
    if (!Main->CurrentChunk || !Main->CurrentChunk->Image)
        return;
    const TBlockImage rec = *Main->CurrentChunk->Image;
    ShowPanel(TBlockKind::Image);
    {
        FlagGuard filling(PanelFilling);
        ui.txtImgFileName->setText(rec.FileName);
        // Height and width are kept as text, not numbers, so an empty size or one such as "50%"
        // comes back just as it was stored.
        ui.txtImgHeight->setText(rec.Height);
        ui.txtImgWidth->setText(rec.Width);
        FillAlign(rec.Align, ui.spdImageLeft, ui.spdImageCenter, ui.spdImageRight);
        ui.spdImageReturn->setChecked(rec.LineBreak != 0);
        ui.txtImgDesc->setText(rec.AltText);
        ui.txtImgLink->setText(rec.LinkURL);
    }
    if (!NoFocus)
        ui.txtImgFileName->setFocus();
}

void TPanelsScreen::ShowHeadingBlock()
{
    if (!Main->CurrentChunk || !Main->CurrentChunk->Heading)
        return;
    const TBlockHeading rec = *Main->CurrentChunk->Heading;
    ShowPanel(TBlockKind::Heading);
    {
        FlagGuard filling(PanelFilling);
        // Choosing an entry by program does not fire activated, so a size shown by fallback stays
        // in the record as it was until the user picks one.
        FillSizeCombo(ui.cmbHeadSize, rec.Size);
        ui.txtHeading->setText(rec.Text);
        FillAlign(rec.Align, ui.spdHeadLeft, ui.spdHeadCenter, ui.spdHeadRight);
        // The heading's own line-break state, so the button always shows what it stored.
        ui.spdHeadReturn->setChecked(rec.LineBreak != 0);
    }
    if (!NoFocus)
        ui.txtHeading->setFocus();
}

void TPanelsScreen::ShowEmailBlock()
{
    if (!Main->CurrentChunk || !Main->CurrentChunk->Email)
        return;
    const TBlockEmail rec = *Main->CurrentChunk->Email;
    ShowPanel(TBlockKind::Email);
    {
        // All four text boxes fire their handlers during the fill, so each setText must stay
        // inside this scope.
        FlagGuard filling(PanelFilling);
        ui.txtEmailPre->setText(rec.PreText);
        ui.txtEmail->setText(rec.Address);
        ui.txtEmailLink->setText(rec.LinkText);
        ui.txtEmailPost->setText(rec.PostText);
        FillAlign(rec.Align, ui.spdEmailLeft, ui.spdEmailCenter, ui.spdEmailRight);
        ui.spdEmailReturn->setChecked(rec.LineBreak != 0);
    }
    if (!NoFocus)
        ui.txtEmail->setFocus();
}

// A line has no alignment or line-break buttons, so there is just a width and a thickness to fill.
void TPanelsScreen::ShowLineBlock()
{
    if (!Main->CurrentChunk || !Main->CurrentChunk->Line)
        return;
    const TBlockLine rec = *Main->CurrentChunk->Line;
    ShowPanel(TBlockKind::Line);
    {
        FlagGuard filling(PanelFilling);
        ui.txtLineWidth->setText(rec.Width);
        FillSizeCombo(ui.cmbLineThick, rec.Thickness);
    }
    if (!NoFocus)
        ui.txtLineWidth->setFocus();
}

// ----- Change handlers -----------------------------------------------------------------------

#define TV_STORE(Member, Field, Value)                                                             \
    if (auto *rec = EditedRecord(&TWebChunk::Member)) {                                            \
        rec->Field = (Value);                                                                      \
        Modified = true;                                                                           \
    }

// Also runs during a fill, when it may adjust the wrapping but stores nothing.
void TPanelsScreen::txtParagraphChange()
{
    // The raw text: the plain-text form would turn no-break spaces into blanks.
    const QString raw = ui.txtParagraph->document()->toRawText();
    // Done before and apart from storing, since typing or pasting can create or break up a long
    // run at any moment.
    SetParagraphWrap(ui.txtParagraph, raw);
    // TV_STORE expands to a whole if statement and so takes no semicolon. Its value is worked out
    // only once a record is found, so a fill does not pay for the conversion.
    TV_STORE(Para, Text, MemoToStored(raw))
}
// Like the handlers below, it stores the whole text at each change, untrimmed: typing "ab" stores
// "a" and then "ab".
void TPanelsScreen::txtLinkPreChange() { TV_STORE(Link, PreText, ui.txtLinkPre->text()) }
void TPanelsScreen::txtLinkURLChange() { TV_STORE(Link, URL, ui.txtLinkURL->text()) }
void TPanelsScreen::txtLinkLinkChange() { TV_STORE(Link, LinkText, ui.txtLinkLink->text()) }
void TPanelsScreen::txtLinkPostChange() { TV_STORE(Link, PostText, ui.txtLinkPost->text()) }
// This handler and the next two also store what spdImgFileClick fills in, because PanelFilling is
// not set there.
void TPanelsScreen::txtImgFileNameChange() { TV_STORE(Image, FileName, ui.txtImgFileName->text()) }
void TPanelsScreen::txtImgHeightChange() { TV_STORE(Image, Height, ui.txtImgHeight->text()) }
void TPanelsScreen::txtImgWidthChange() { TV_STORE(Image, Width, ui.txtImgWidth->text()) }
void TPanelsScreen::txtImgDescChange() { TV_STORE(Image, AltText, ui.txtImgDesc->text()) }
void TPanelsScreen::txtImgLinkChange() { TV_STORE(Image, LinkURL, ui.txtImgLink->text()) }
// Stores the full text of the entry, so the next fill finds it by the exact match and needs no
// fallback.
void TPanelsScreen::cmbHeadSizeChange() { TV_STORE(Heading, Size, ui.cmbHeadSize->currentText()) }
void TPanelsScreen::txtHeadingChange() { TV_STORE(Heading, Text, ui.txtHeading->text()) }
void TPanelsScreen::txtEmailPreChange() { TV_STORE(Email, PreText, ui.txtEmailPre->text()) }
void TPanelsScreen::txtEmailChange() { TV_STORE(Email, Address, ui.txtEmail->text()) }
void TPanelsScreen::txtEmailLinkChange() { TV_STORE(Email, LinkText, ui.txtEmailLink->text()) }
void TPanelsScreen::txtEmailPostChange() { TV_STORE(Email, PostText, ui.txtEmailPost->text()) }
void TPanelsScreen::txtLineWidthChange() { TV_STORE(Line, Width, ui.txtLineWidth->text()) }
void TPanelsScreen::cmbLineThickChange()
{
    TV_STORE(Line, Thickness, ui.cmbLineThick->currentText())
}

// ----- Align and line-break buttons ----------------------------------------------------------

#define TV_ALIGN(Member, Button, Code)                                                             \
    TV_STORE(Member, Align, ui.Button->isChecked() ? (Code) : TAlign::None)
// Unlike an alignment, the line break is a field of its own, so it can be combined with any of the
// three alignments or with none.
#define TV_BREAK(Member, Button) TV_STORE(Member, LineBreak, quint8(ui.Button->isChecked() ? 1 : 0))

// With Left down, a press on Center lowers Center, raises Left and stores Center. A second press
// raises Center, and its handler then finds it up and stores None.
void TPanelsScreen::spdParaLeftClick() { TV_ALIGN(Para, spdParaLeft, TAlign::Left) }
void TPanelsScreen::spdParaCenterClick() { TV_ALIGN(Para, spdParaCenter, TAlign::Center) }
void TPanelsScreen::spdParaRightClick() { TV_ALIGN(Para, spdParaRight, TAlign::Right) }
void TPanelsScreen::spdParaReturnClick() { TV_BREAK(Para, spdParaReturn) }
void TPanelsScreen::spdLinkLeftClick() { TV_ALIGN(Link, spdLinkLeft, TAlign::Left) }
void TPanelsScreen::spdLinkCenterClick() { TV_ALIGN(Link, spdLinkCenter, TAlign::Center) }
void TPanelsScreen::spdLinkRightClick() { TV_ALIGN(Link, spdLinkRight, TAlign::Right) }
void TPanelsScreen::spdLinkReturnClick() { TV_BREAK(Link, spdLinkReturn) }
void TPanelsScreen::spdImageLeftClick() { TV_ALIGN(Image, spdImageLeft, TAlign::Left) }
void TPanelsScreen::spdImageCenterClick() { TV_ALIGN(Image, spdImageCenter, TAlign::Center) }
void TPanelsScreen::spdImageRightClick() { TV_ALIGN(Image, spdImageRight, TAlign::Right) }
void TPanelsScreen::spdImageReturnClick() { TV_BREAK(Image, spdImageReturn) }
void TPanelsScreen::spdHeadLeftClick() { TV_ALIGN(Heading, spdHeadLeft, TAlign::Left) }
void TPanelsScreen::spdHeadCenterClick() { TV_ALIGN(Heading, spdHeadCenter, TAlign::Center) }
void TPanelsScreen::spdHeadRightClick() { TV_ALIGN(Heading, spdHeadRight, TAlign::Right) }
void TPanelsScreen::spdHeadReturnClick() { TV_BREAK(Heading, spdHeadReturn) }
// Record, button and code must agree in each of these lines. A wrong code would go unnoticed at
// the click, as the button looks right, and show up only when the block is filled in again.
void TPanelsScreen::spdEmailLeftClick() { TV_ALIGN(Email, spdEmailLeft, TAlign::Left) }
void TPanelsScreen::spdEmailCenterClick() { TV_ALIGN(Email, spdEmailCenter, TAlign::Center) }
void TPanelsScreen::spdEmailRightClick() { TV_ALIGN(Email, spdEmailRight, TAlign::Right) }
void TPanelsScreen::spdEmailReturnClick() { TV_BREAK(Email, spdEmailReturn) }

#undef TV_BREAK
#undef TV_ALIGN
#undef TV_STORE
