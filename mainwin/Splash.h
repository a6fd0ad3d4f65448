#pragma once
// The splash form: shown for a second while the main window is made.

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <memory>

class QLabel;
class TfrmMain;

class TfrmSplash : public QWidget {
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget *parent = nullptr);
    ~TfrmSplash() override;

    // Returns once the main window is created and shown and the splash hidden.
    void FormCreate();
    TfrmMain *MainWindow() const { return m_main.get(); }

    QTimer timWait;
    QLabel *imgPartner = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblCredit = nullptr;
    bool SplashWaiting = false;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ShowAVI();
    void timWaitTimer();

    std::unique_ptr<TfrmMain> m_main;
};
