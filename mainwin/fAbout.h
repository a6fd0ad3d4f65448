#pragma once
// The About box: the program's picture with its version and notice line. A click on the
// picture or the form closes it, and so does Esc. What the user types goes into a hidden edit
// box; one word there changes the picture and the text.

#include <QDialog>

#include "ui_fAbout.h"

class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    Ui::TfrmAbout ui;

    void FormCreate();
    void FormClick();
    void txtHeheChange(const QString &Text);
    // True once the hidden word was typed.
    bool Greeting() const { return m_greeting; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_greeting = false;
};

// Help > About: makes the box, lets pending events run once, then shows it modally.
void ShowAboutBox(QWidget *Parent);
