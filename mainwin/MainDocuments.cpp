#include "Main.h"

#include "Velmora.h"

QMessageBox::StandardButton TfrmMain::AskForSave()
{
    return Modified ? QMessageBox::Cancel : QMessageBox::No;
}

bool TfrmMain::FileSaveAs()
{
    return false;
}

void TfrmMain::OpenDocument(const QString &) {}
