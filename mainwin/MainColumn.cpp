/*
 * Empty bodies: calling these three methods changes nothing.
 */
#include "Main.h"

void TfrmMain::HighLightBlock(int) {}
void TfrmMain::DestroyTiles() {}
void TfrmMain::ResetColumnScrollBar() {}
