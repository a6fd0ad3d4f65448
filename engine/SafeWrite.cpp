#include "engine/SafeWrite.h"

#include <QSaveFile>

#include "engine/uUtils.h"

bool WriteFileAtomic(const QString &Path, const QByteArray &Bytes, QString *Error)
{
    const TResult written = WriteFileAtomic(Path, Bytes);
    if (!written && Error)
        *Error = written.Problem();
    return written.Ok();
}

TResult WriteFileAtomic(const QString &Path, const QByteArray &Bytes)
{
    QSaveFile file(NativePath(Path));
    // Unbuffered, so that a short write (a full disk) shows in write()'s count: a buffered
    // flush can lose it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return TResult::Failure(file.errorString());
    if (file.write(Bytes) != Bytes.size()) {
        const QString problem = file.error() == QFileDevice::NoError || file.errorString().isEmpty()
            ? QStringLiteral("The disk is full.")
            : file.errorString();
        file.cancelWriting();
        return TResult::Failure(problem);
    }
    if (!file.commit())
        return TResult::Failure(file.errorString());
    return TResult::Success();
}
