#pragma once
// Settings the HTML viewer's engine needs before the application object exists, and the
// bound on its shutdown after the program's loop has ended.

void PrepareWebEngine();

// Ends the process with Status a second from now at the latest. Called once the loop has
// ended and everything the program keeps is written (the windows are gone, the settings
// closed): what is left is the engine's shutdown, which waits on the engine's threads, and
// one of them blocked for good (a read that never returns) would keep the process alive.
void LimitWebEngineShutdown(int Status);
