#include "Main.h"

void TfrmMain::ShowRedPill(int Target)
{
    CurrentState = Target;
}
