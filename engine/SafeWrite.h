#pragma once
// Replaces a file atomically: the new content goes to a temporary file beside it, which then
// takes the old file's place. On any failure (full disk, no such folder, no right to write)
// the old file stays as it was, no temporary file is left, and the failure says why.

#include <QByteArray>
#include <QString>

#include "base/Result.h"

// Path is a program path ("\" or "/" between folders). The failure says why, in words the
// user can read. A replaced file keeps its permissions; a link is followed. Any name that
// the folder takes can be written, also one too long to have a suffix added.
TResult WriteFileAtomic(const QString &Path, const QByteArray &Bytes);

// The longest file name, in bytes, that the file system of Folder (a program path) takes.
qsizetype LongestFileName(const QString &Folder);
