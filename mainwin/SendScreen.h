#pragma once
// The Send screen: where the page is published. Its form (SendScreen.ui) holds the logo box
// today; the server box, the file list and the animations are added to this class.
// Holds TfrmMain's: uiSend (as ui), chkLogoClick, EnterSendScreen, StopFlashingPage,
// UpdateFileList, RefreshUploadList.

#include <QObject>

#include "ui_SendScreen.h"

class TfrmMain;

class TSendScreen : public QObject {
    Q_OBJECT

public:
    // Sets the Send screen's form up on the window's pnlSend and wires its controls.
    explicit TSendScreen(TfrmMain *Main);

    Ui::SendScreen ui;  // chkLogo
    // Puts the logo line into the memo or takes it out, and writes the page file.
    void chkLogoClick();
    // The Send screen's entry work: the panel in front, the page to click, the server box and
    // the list of files to upload.
    void EnterSendScreen();
    // Stops the Send screen's flashing page.
    void StopFlashingPage();
    // Fills the list of files to upload.
    void UpdateFileList();
    // The files to upload follow the page file (the logo's picture comes or goes).
    void RefreshUploadList();

private:
    TfrmMain *Main;
};
