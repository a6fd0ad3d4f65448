// Style selection: the styles bar of the Preview screen and the body tag of a Style.

#include "mainwin/PreviewScreen.h"
#include "engine/StringIds.h"
#include "mainwin/Main.h"
#include "mainwin/HelpContexts.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "platform/Dialogs.h"
#include "engine/Guards.h"
#include "engine/Velmora.h"
#include "engine/VelmoraStyles.h"
#include "engine/uUtils.h"
#include "stylewiz/BackWiz.h"

void TPreviewScreen::SetupStyles()
{
    if (Main->NoneStyleName.isEmpty())
        Main->NoneStyleName = LoadStr(StrId::NoneStyle);
    connect(uiStyles.lstStyles, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (Row >= 0)
            lstStylesClick();
    });
    connect(uiStyles.btnEditStyle, &QPushButton::clicked, this, &TPreviewScreen::btnEditStyleClick);
}

void TPreviewScreen::ShowStyles()
{
    QListWidget *list = uiStyles.lstStyles;
    const QSignalBlocker quiet(list);
    list->clear();
    QStringList names;
    names.reserve(qsizetype(StyleList.size()) + 1);
    names << Main->NoneStyleName;
    for (const TStyleChunk &style : StyleList)
        names << style.Name;
    list->addItems(names);
    list->setCurrentRow(-1);
    list->clearSelection();

    // The entries run down rows of the list's grid, column by column. A scroll bar that is
    // not needed must not take the height of a row: with it the list would hold one row
    // only, and then need the bar.
    const QSize grid = list->gridSize();
    const int inside = 2 * list->frameWidth();
    const int rows = grid.height() > 0 ? (list->height() - inside) / grid.height() : 1;
    const int columns = grid.width() > 0 ? (list->width() - inside) / grid.width() : 1;
    list->setHorizontalScrollBarPolicy(list->count() <= rows * columns ? Qt::ScrollBarAlwaysOff
                                                                       : Qt::ScrollBarAsNeeded);
}

QString TPreviewScreen::BuildBodyWithStyle(const TStyleChunk &Style)
{
    return BodyTagForStyle(Style);
}

const TStyleChunk *TPreviewScreen::SelectedStyle() const
{
    const int row = uiStyles.lstStyles->currentRow();
    if (row < 1 || row - 1 >= int(StyleList.size()))
        return nullptr;
    return &StyleList[size_t(row - 1)];
}

QString TPreviewScreen::WithSelectedBodyTag(const QString &Html)
{
    const TStyleChunk *style = SelectedStyle();
    QString tag = style ? BuildBodyWithStyle(*style) : QStringLiteral("<BODY>");
    tag.remove(CRLF);
    return ReplaceBetween(Html, QStringLiteral("<BODY"), QStringLiteral(">"), tag);
}

void TPreviewScreen::AddBodyDef()
{
    if (uiStyles.lstStyles->currentRow() < 0)
        return;
    if (QPlainTextEdit *memo = ui.memHTML) {
        const QString text = MemoText();
        const QString changed = WithSelectedBodyTag(text);
        if (changed != text) {
            FlagGuard updating(MemoUpdating);
            const int scroll = memo->verticalScrollBar()->value();
            memo->setPlainText(changed);
            memo->verticalScrollBar()->setValue(scroll);
        }
    }
    if (!InShowRover)
        ShowRover();
}

void TPreviewScreen::SelectStyleByName(const QString &Name)
{
    QListWidget *list = uiStyles.lstStyles;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().compare(Name, Qt::CaseInsensitive) == 0) {
            const QSignalBlocker quiet(list);
            list->setCurrentRow(i);
            return;
        }
    }
}

QString TPreviewScreen::SelectedStyleName()
{
    QListWidget *list = uiStyles.lstStyles;
    const int row = list->currentRow();
    if (row >= 0 && row < list->count())
        return list->item(row)->text();
    return list->count() > 0 ? list->item(0)->text() : Main->NoneStyleName;
}

void TPreviewScreen::lstStylesClick()
{
    if (LoadingBlock)
        return;
    QListWidget *list = uiStyles.lstStyles;
    list->setEnabled(false);
    struct Enable {
        QListWidget *list;
        ~Enable()
        {
            list->setEnabled(true);
            list->setFocus();
        }
    } enable{list};
    AddBodyDef();
    Modified = true;
}

void TPreviewScreen::btnEditStyleClick()
{
    QListWidget *list = uiStyles.lstStyles;
    if (list->currentRow() < 0 && list->count() > 0) {
        const QSignalBlocker quiet(list);
        list->setCurrentRow(0);
    }
    QString chosen = SelectedStyleName();
    const int usedIndex = list->currentRow() - 1;  // in StyleList; -1: no Style
    const bool usedStyle = usedIndex >= 0;

    {
        TfrmStyleWiz wizard(Main);
        Help::SetHelpContext(&wizard, Help::StylesContext);
        connect(&wizard, &TfrmStyleWiz::HelpRequested, &wizard,
                [](int Context) { Help::ShowTopic(Context); });
        Dialogs::ExecModal(&wizard);
        // A Style the page used that was renamed stays the page's Style, under its new name.
        const QString renamed = usedStyle ? wizard.WrittenNameOf(usedIndex) : QString();
        if (!renamed.isEmpty() && renamed != chosen) {
            chosen = renamed;
            Modified = true;
        }
    }

    // The Style Wizard writes the style list file; the list is read back from it.
    const QString problem = ReloadStyles();
    ShowStyles();
    if (!problem.isEmpty())
        Dialogs::MessageDlg(problem, Dialogs::MsgKind::Warning, QMessageBox::Ok, Main);

    int row = -1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().compare(chosen, Qt::CaseInsensitive) == 0) {
            row = i;
            break;
        }
    }
    // A Style the page used that was deleted: the page falls back to no Style, which is a
    // change of the page to be saved, not a silent one.
    if (row < 0) {
        row = 0;
        if (usedStyle)
            Modified = true;
    }
    {
        const QSignalBlocker quiet(list);
        list->setCurrentRow(row);
    }
    AddBodyDef();
}

void TPreviewScreen::SelectNoStyle()
{
    QListWidget *list = uiStyles.lstStyles;
    if (list->count() > 0) {
        const QSignalBlocker quiet(list);
        list->setCurrentRow(0);
    }
}
