#include "Main.h"

void TfrmMain::DeletePreviewFile() {}
