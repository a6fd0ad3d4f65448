#pragma once
// The Send screen: the server box, the files to upload, the flashing page that starts the
// upload with its animation, the logo box, and the Done state after a successful upload.

#include <QObject>
#include <QStringList>

#include "base/Result.h"

#include "ui_SendScreen.h"

class QTimer;
class TfrmMain;
class TRotatingWeb;
struct tWWWServerType;

class TSendScreen : public QObject {
    Q_OBJECT

public:
    // Sets the Send screen's form up on the window's pnlSend and wires its controls.
    explicit TSendScreen(TfrmMain *Main);

    Ui::SendScreen ui;
    TRotatingWeb *Web = nullptr;  // the rotating web over imgWebBack
    // Puts the logo line into the memo or takes it out, and writes the page file.
    void chkLogoClick();
    // The Send screen's entry work: the panel in front, the page to click, the server box and
    // the list of files to upload.
    void EnterSendScreen();
    // Stops the Send screen's flashing page.
    void StopFlashingPage();
    // Fills the list of files to upload from ResourceList and the page file.
    void UpdateFileList();
    // Collects the page's files afresh and fills the list.
    void RefreshUploadList();

    // The server box: the described servers of ServerList, "LastServer" selected (else the
    // first).
    void FillServerList();
    // The record the selected entry stands for; nullptr when nothing is selected.
    tWWWServerType *SelectedServer() const;
    void cmbServersChange();
    void spdEditWWWClick();
    void timFlashPageTimer();
    void imgUploadClick();
    void timUploadTimer();
    // Runs the upload form with a copy of the selected server; true when all was sent.
    bool UploadFiles();

    QTimer *timFlashPage = nullptr;
    QTimer *timUpload = nullptr;
    int UploadFrame = 0;  // the animation's frame, 0 while none runs
    int FlashTag = 40;    // imgUpload's Tag: the flash phase (40 until the first tick)

private:
    // The rest of the last animation frame: Done state, success form, upgrade count.
    void AfterUpload(bool Succeeded);
    void CountUploadForUpgrade();
    QString UploadedServerURL;  // the site address of the server of the last upload
    // The problems of a collection, told to the user.
    void ReportResourceProblems(const TValueResult<QStringList> &Collected);
    TfrmMain *Main;
};
