#pragma once
// The Style Wizard: adds, modifies, deletes and reorders the Styles of the style list on a
// copy of its own, shows a sample page of the Style being edited, and writes the style list
// file when the user says so at Finish. It never changes StyleList; the caller reads the file
// back after the wizard has closed.

#include <QDialog>
#include <QMessageBox>
#include <vector>

#include "base/Result.h"
#include "stylewiz/StyleWizardController.h"
#include "ui_BackWiz.h"

class TColourPanel;

class TfrmStyleWiz : public QDialog {
    Q_OBJECT

public:
    // What the first page chose.
    enum Action : quint8 { ActionAdd = 0, ActionModify = 1, ActionDelete = 2 };

    explicit TfrmStyleWiz(QWidget *parent = nullptr);

    Ui::TfrmStyleWiz ui;
    // The working copy and the Style being edited.
    TStyleWizardController WizardStyles;
    quint8 WizardAction = ActionAdd;
    // Set while the wizard fills its own fields; their change handlers then store nothing.
    bool LoadingStyle = false;

    // True once the style list file was written.
    bool StylesWritten() const { return m_written; }
    // The name under which the Style at Index of the list the wizard opened on was written:
    // "" when the file was not written or the Style was deleted.
    QString WrittenNameOf(int Index) const;
    // The sample page last built (the text written to the preview file).
    QString SampleText() const { return m_sample; }
    // The preview file the sample page is shown from.
    static QString PreviewFileName();

    void FormCreate();

    void NextButtClick();
    void BackButtClick();
    void FinishButtClick();
    void CancelButtClick();
    void butHelpClick();

    void radAddClick();
    void radModifyClick();
    void radDeleteClick();

    void txtStyleNameChange(const QString &Text);
    void txtImgFilenameChange(const QString &Text);
    void spdImgFileClick();
    void butClearClick();
    void pnlBackClick();
    void pnlDocClick();
    void pnlStandardClick();
    void pnlActiveClick();
    void pnlVisitedClick();

    void lstStylesClick();
    void spbUpClick();
    void spbDownClick();
    void butDeleteClick();
    void RemoveStyle(int Index);

    void ShowFinish();
    void ClearStyle();
    void ShowMyDetails();
    void ShowStyles();
    QMessageBox::StandardButton AskForSave();
    void UpdateHTML();
    void RefreshHTML();
    QString CreateHTML() const;
    TResult SaveFromHTML(const QString &FileName);
    TResult WriteStylesToFile();

signals:
    // The Help button asks for a help topic in the main help window.
    void HelpRequested(int Context);

private:
    using Field = TStyleWizardController::Field;

    void ColourClick(Field Which);
    TColourPanel *Swatch(Field Which) const;
    void ShowNext();
    void MoveSelected(int By);
    // Shows why the edited Style's name cannot be kept; false when it can.
    bool RefuseEditedName(int EmptyText);

    bool m_written = false;
    std::vector<TStyleWizardController::Id> m_openedIds;  // of the list as opened
    QString m_sample;
};
