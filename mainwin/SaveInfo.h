#pragma once
// "File Save Information": shown before a page is first saved, unless the user asked not to
// see it again (setting "General"/"SaveInfo" = "No").

#include <QDialog>

#include "ui_SaveInfo.h"

class TfrmSaveInfo : public QDialog {
    Q_OBJECT

public:
    explicit TfrmSaveInfo(QWidget *parent = nullptr);

    Ui::TfrmSaveInfo ui;

    // Whether the form is to be shown (the setting does not say "No").
    static bool Wanted();

    void FormCreate();
    void btnJoyClick();
    void lblLinkClick();

signals:
    // The link asks for a help topic in the main help window.
    void HelpRequested(int Context);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
