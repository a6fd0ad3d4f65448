#pragma once
// Replaces a file atomically: the new content goes to a temporary file beside it, which then
// takes the old file's place. On any failure (full disk, no such folder, no right to write)
// the old file stays as it was and Error says why.

#include <QByteArray>
#include <QString>

// Path is a program path ("\" or "/" between folders).
bool WriteFileAtomic(const QString &Path, const QByteArray &Bytes, QString *Error = nullptr);
