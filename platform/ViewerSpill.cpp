/*
 * Names the viewer's temporary page copies and sweeps up leftovers; both functions build on the
 * same prefix and suffix, so a change to either strands copies made under the old name.
 */
#include "platform/ViewerSpill.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString Prefix = QStringLiteral(".~tkview-");
const QString Suffix = QStringLiteral(".html");

}  // namespace

QString ViewerSpillTemplate(const QString &Folder)
{
    QString folder = Folder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + Prefix + QStringLiteral("XXXXXX") + Suffix;
}

int RemoveViewerSpillFiles(const QString &Folder)
{
    // QTemporaryFile puts six letters or digits in place of the X's.
    static const QRegularExpression name(
        QStringLiteral("^%1[A-Za-z0-9]{6}%2$")
            .arg(QRegularExpression::escape(Prefix), QRegularExpression::escape(Suffix)));
    const QDir dir(Folder);
    int removed = 0;
    // A name with a leading dot is listed only with QDir::Hidden.
    const QFileInfoList entries =
        dir.entryInfoList({Prefix + QStringLiteral("*") + Suffix},
                          QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        // The wildcard accepts any length, the expression exactly six characters:
        // ".~tkview-a1B2c3.html" goes, ".~tkview-old.html" stays.
        if (!name.match(entry.fileName()).hasMatch())
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
        else
            qWarning("could not delete the viewer's copy %s", qPrintable(entry.absoluteFilePath()));
    }
    return removed;
}
