#pragma once
// "Edit WWW Server List Wizard": adds, changes, reorders and deletes the servers of
// ServerList. The pages are a Designer form; what they do lives in TServerWizardController.
//
//     TfrmServerWizard w(parent);
//     Dialogs::ExecModal(&w);   // afterwards ServerList (and the store) is the result

#include <QDialog>
#include <QPoint>
#include <functional>
#include <memory>

#include "publish/ServerWizardController.h"
#include "ui_serverwiz.h"

class TfrmServerWizard : public QDialog {
    Q_OBJECT

public:
    // Opens on the program's ServerList and ISPList; the list is stored by SaveServerList.
    explicit TfrmServerWizard(QWidget *parent = nullptr);
    // Opens on other lists (tests); Store stores Target.
    TfrmServerWizard(TServerList &Target, const TISPList &Presets,
                     TServerWizardController::StoreFn Store, QWidget *parent = nullptr);
    ~TfrmServerWizard() override;

    Ui::TfrmServerWizard ui;
    TServerWizardController &Controller() { return *m_ctl; }

    // Set by the main window: a help topic in the main help window, and the "What's This?"
    // menu for a control (its "Tag" property is the context) at a point on the screen.
    static std::function<void(int Context)> HelpHandler;
    static std::function<void(QWidget *Control, const QPoint &GlobalPos)> WhatsThisHandler;

    // Help topic of the wizard and What's This context of the ISP page.
    static constexpr int HelpContext = 79;
    static constexpr int ISPContext = 105;

    void NextButtClick();
    void BackButtClick();
    void FinishButtClick();
    void CancelButtClick();
    void butHelpClick();
    void butAdvancedClick();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void FormCreate();
    // Shows the controller's state in the controls.
    void Sync();
    // Runs a user event and shows its outcome; no exception leaves the handler.
    void Run(const std::function<void()> &Event);

    std::unique_ptr<TServerWizardController> m_ctl;
    bool m_syncing = false;
};
