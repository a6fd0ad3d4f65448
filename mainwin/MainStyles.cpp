/*
 * ShowStyles has an empty body, so calling it changes nothing.
 */
#include "Main.h"

void TfrmMain::ShowStyles() {}
