#include "Main.h"

void TfrmMain::StringEmUp() {}
void TfrmMain::PaintEmUp() {}
