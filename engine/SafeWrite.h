#pragma once
// Replaces a file atomically: the new content goes to a temporary file beside it, which then
// takes the old file's place. On any failure (full disk, no such folder, no right to write)
// the old file stays as it was and the failure says why.

#include <QByteArray>
#include <QString>

#include "base/Result.h"

// Path is a program path ("\" or "/" between folders). The failure says why, in words the
// user can read.
TResult WriteFileAtomic(const QString &Path, const QByteArray &Bytes);
