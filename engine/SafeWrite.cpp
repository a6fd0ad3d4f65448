#include "engine/SafeWrite.h"

#include <QSaveFile>

#include "engine/uUtils.h"

bool WriteFileAtomic(const QString &Path, const QByteArray &Bytes, QString *Error)
{
    QSaveFile file(NativePath(Path));
    // Unbuffered, so that a short write (a full disk) shows in write()'s count: a buffered
    // flush can lose it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (Error)
            *Error = file.errorString();
        return false;
    }
    if (file.write(Bytes) != Bytes.size()) {
        if (Error)
            *Error = file.error() == QFileDevice::NoError || file.errorString().isEmpty()
                         ? QStringLiteral("The disk is full.")
                         : file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (Error)
            *Error = file.errorString();
        return false;
    }
    return true;
}
