#pragma once
// "Upload Successful": shown after a successful upload unless the user asked not to see it
// again (setting "General"/"ShowJoy" = "No").

#include <QDialog>

#include "ui_joy.h"

class TfrmJoy : public QDialog {
    Q_OBJECT

public:
    explicit TfrmJoy(QWidget *parent = nullptr);

    Ui::TfrmJoy ui;

    // Whether the form is to be shown (the setting does not say "No").
    static bool Wanted();

    void FormCreate();
    void btnJoyClick();
};
