// Style selection: the styles bar of the Preview screen and the body tag of a Style.

#include "mainwin/PreviewScreen.h"
#include "engine/StringIds.h"
#include "mainwin/Main.h"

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
    const QString chosen = SelectedStyleName();

    // The Style Wizard writes the style list file; the list is read back from it.
    const QString problem = ReloadStyles();
    ShowStyles();
    if (!problem.isEmpty())
        Dialogs::MessageDlg(problem, Dialogs::MsgKind::Warning, QMessageBox::Ok, Main);

    int row = 0;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().compare(chosen, Qt::CaseInsensitive) == 0) {
            row = i;
            break;
        }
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
