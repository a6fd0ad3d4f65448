#include "Main.h"

void TfrmMain::ShowParaBlock() {}
void TfrmMain::ShowLinkBlock() {}
void TfrmMain::ShowImageBlock() {}
void TfrmMain::ShowHeadingBlock() {}
void TfrmMain::ShowEmailBlock() {}
void TfrmMain::ShowLineBlock() {}
void TfrmMain::ShowBlankPanel() {}
