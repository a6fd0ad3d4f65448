#pragma once
// The files of a saved page or template in the Choose list: the page file and its thumbnail
// beside it (the page's name with ".bmp" added). Paths are program paths.

#include <QString>

#include "base/Result.h"

// Deletes the page file and then its thumbnail. A page that cannot be deleted stays, and so
// does its thumbnail; a missing file is no failure.
TResult DeletePageFile(const QString &FileName);

// Whether every file named after the page FileName fits its folder's longest file name:
// the page and its thumbnail beside it, and in HtmlDir its Web Page file "<name>.html" and
// the Web Page's copy for a flat server "<name>.nodir.html" (<name> the page's name without
// its last extension).
bool PageNameFits(const QString &FileName);

// Whether NewPath names another existing file than OldPath (a rename would replace it).
bool PageNameTaken(const QString &OldPath, const QString &NewPath);

// Renames the page file and, once the page has moved, its thumbnail. Refused when the new
// name is taken. The value is whether a page file was moved (false when there was none).
TValueResult<bool> RenamePageFile(const QString &OldPath, const QString &NewPath);
