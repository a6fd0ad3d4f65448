/*
 * Runs the file dialog from within the form's own modal showing: the first show starts a one-shot
 * timer, whose handler opens the dialog, stores the outcome and ends the form with it.
 */
#include "mainwin/dlgOpen.h"

#include "engine/uUtils.h"

TfrmOpenDlg::TfrmOpenDlg(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmOpenDlg"));
    FormCreate();
}

QString TfrmOpenDlg::DocumentsFilter() { return QStringLiteral("Tarvik Velmora Files (*.tkv)"); }
QString TfrmOpenDlg::TemplatesFilter() { return QStringLiteral("Tarvik Velmora Template (*.tkt)"); }

void TfrmOpenDlg::FormCreate()
{
    dlgOpen = Dialogs::FileRequest();
    dlgOpen.mode = Dialogs::FileRequest::Open;
    dlgOpen.folder = NativePath(JoinPath(AppDir, QStringLiteral("save")));
    dlgOpen.filter = DocumentsFilter() + QStringLiteral(";;") + TemplatesFilter();
    dlgOpen.selectedFilter = DocumentsFilter();
    dlgOpen.defaultSuffix = QStringLiteral("tkv");

    timDlg.setInterval(1);
    timDlg.setSingleShot(true);
    connect(&timDlg, &QTimer::timeout, this, &TfrmOpenDlg::timDlgTimer);
}

void TfrmOpenDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt may send further show events, for example after a restore; the flag keeps it to one
    // dialog per instance.
    if (!m_started) {
        m_started = true;
        timDlg.start();
    }
}

void TfrmOpenDlg::timDlgTimer()
{
    timDlg.stop();
    const QString file = Dialogs::FileDialog(dlgOpen, parentWidget());
    if (!file.isEmpty()) {
        FileName = file;
        // FileDialog has written the entry selected at closing back into dlgOpen, so the template
        // entry gives 2 and any other 1; a cancel leaves FilterIndex as it was.
        FilterIndex = dlgOpen.selectedFilter == TemplatesFilter() ? 2 : 1;
        Chosen = 1;
    } else {
        Chosen = 0;
    }
    FormHide();
}

void TfrmOpenDlg::FormHide() { done(Chosen ? QDialog::Accepted : QDialog::Rejected); }
