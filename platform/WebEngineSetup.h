#pragma once
// Settings the HTML viewer's engine needs before the application object exists.

void PrepareWebEngine();
