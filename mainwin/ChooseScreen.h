#pragma once
// The Choose screen's page list: templates and saved pages with their thumbnails, deleting and
// renaming them, and File > Make Template.
// Holds TfrmMain's: uiChoose (as ui), SetupChooser, GetTemplates, ShowPreview,
// LoadDocumentThumbnail, lvTemplatesClick, lvTemplatesDblClick, lvTemplatesMouseUp,
// Delete1Click, Rename1Click, menFileMakeClick, PopupItem.

#include <QObject>
#include <QPoint>

#include "ui_ChooseScreen.h"

class QListWidgetItem;
class TfrmMain;

class TChooseScreen : public QObject {
    Q_OBJECT

public:
    // Sets the chooser's form up on the window's pnlChoose and wires the list, its pop-up
    // menu and File > Make Template.
    explicit TChooseScreen(TfrmMain *Main);

    Ui::ChooseScreen ui;
    void GetTemplates();
    void ShowPreview(const QString &FileName);
    // Shows the file's thumbnail when its header is accepted and the thumbnail exists.
    void LoadDocumentThumbnail(const QString &FileName);
    void lvTemplatesClick();
    void lvTemplatesDblClick();
    void lvTemplatesMouseUp(Qt::MouseButton Button, const QPoint &Pos);
    void Delete1Click();
    void Rename1Click();
    void menFileMakeClick();
    // The item the pop-up menu acts on (the one under the pointer when it opened).
    QListWidgetItem *PopupItem = nullptr;

private:
    void SetupChooser();
    TfrmMain *Main;
};
