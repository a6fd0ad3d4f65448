#pragma once
// The program folder (AppDir) is the user's data folder; the program's shipped data (templates,
// styles, server presets, graphics, backgrounds) is copied there on first start.

// Sets AppDir to the user's data folder (created when missing) and HtmlDir below it.
void InitAppDir();
// On first start (until every shipped file has been copied once), copies each shipped file
// that AppDir does not hold; never overwrites a file there. Creates the working folders
// (HTMLFiles/graphics, save, template) whenever they are missing.
void SeedAppDir();
