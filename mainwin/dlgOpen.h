#pragma once
// Host form of File > Open: shown modally, invisible, it runs the page-open dialog itself
// and closes. The caller reads FileName, FilterIndex and Chosen afterwards.

#include <QDialog>
#include <QTimer>

#include "platform/Dialogs.h"

class TfrmOpenDlg : public QDialog {
    Q_OBJECT

public:
    explicit TfrmOpenDlg(QWidget *parent = nullptr);

    // The two entries of the filter; the one left selected decides how the file opens.
    static QString DocumentsFilter();
    static QString TemplatesFilter();

    QTimer timDlg;
    Dialogs::FileRequest dlgOpen;

    QString FileName;     // the chosen file (native path)
    int FilterIndex = 1;  // 1 documents, 2 templates
    quint8 Chosen = 0;    // 1 when a file was chosen

    void FormCreate();
    void timDlgTimer();
    void FormHide();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_started = false;
};
