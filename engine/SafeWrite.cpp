#include "engine/SafeWrite.h"

#include <QSaveFile>

#include "engine/StringIds.h"
#include "engine/uUtils.h"

TResult WriteFileAtomic(const QString &Path, const QByteArray &Bytes)
{
    QSaveFile file(NativePath(Path));
    // Unbuffered, so that a short write (a full disk) shows in write()'s count: a buffered
    // flush can lose it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return TResult::Failure(file.errorString());
    if (file.write(Bytes) != Bytes.size()) {
        const QString problem = file.error() == QFileDevice::NoError || file.errorString().isEmpty()
            ? LoadStr(StrId::DiskFull)
            : file.errorString();
        file.cancelWriting();
        return TResult::Failure(problem);
    }
    if (!file.commit())
        return TResult::Failure(file.errorString());
    return TResult::Success();
}
