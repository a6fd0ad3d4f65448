#pragma once
// The program folder (AppDir) is the user's data folder; the program's shipped data (templates,
// styles, server presets, graphics, backgrounds) is copied there on first use.

// Sets AppDir to the user's data folder (created when missing) and HtmlDir below it.
void InitAppDir();
// Copies every shipped file that AppDir does not hold yet; never overwrites a file there.
void SeedAppDir();
