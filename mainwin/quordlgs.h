#pragma once
// Hidden host forms of the file dialogs: shown modally, they open their dialog from a one-shot
// timer and end their modal showing as soon as it returns. The caller then reads the result.

#include <QDialog>
#include <QString>
#include <QTimer>

// The picture dialog of the image panel. One instance per pick.
class TfrmImagedlg : public QDialog {
    Q_OBJECT

public:
    explicit TfrmImagedlg(QWidget *parent = nullptr);

    bool Chosen = false;  // the user chose a file
    QString FileName;     // its full (native) path, set only when Chosen

    // The dialog's filter: every picture format the program reads, then one entry per type.
    static QString PictureFilter();

private:
    void timDlgTimer();

    QTimer timDlg;
};
