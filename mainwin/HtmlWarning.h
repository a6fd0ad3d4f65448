#pragma once
// Asks before the user changes the page's HTML text by hand.

#include <QDialog>

#include "ui_HtmlWarning.h"

class TfrmHTMLWarn : public QDialog {
    Q_OBJECT

public:
    explicit TfrmHTMLWarn(QWidget *parent = nullptr);

    Ui::TfrmHTMLWarn ui;
    // True once the user answered Yes; read after the form closed.
    bool Accepted = false;

    void FormCreate();
    void butYesClick();
    void butNoClick();

protected:
    // Esc answers No, the check box included.
    void keyPressEvent(QKeyEvent *Event) override;

private:
    // Writes "ShowHTMLWarning" = "No" when the box asks not to show the form again.
    void StoreShowAgain();
};
