/*
 * Points the program at the user's data folder and fills it from the resources built into the
 * program. InitAppDir has to run first, because SeedAppDir builds its destinations from the AppDir
 * and HtmlDir set there.
 */
#include "engine/Seed.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "engine/uUtils.h"

void InitAppDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    AppDir = QDir::cleanPath(dir);
    HtmlDir = JoinPath(AppDir, QStringLiteral("HTMLFiles"));
}

void SeedAppDir()
{
    const QString root = QStringLiteral(":/data");
    const QString target = NativePath(AppDir);
    // Once only: a shipped template or picture the user deleted stays deleted. A start that
    // could not copy everything tries again next time.
    const QString marker = target + QStringLiteral("/.seeded");
    if (!QFileInfo::exists(marker)) {
        bool complete = true;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            // Cutting off the root keeps the subfolders: ":/data/template/a.htm" becomes
            // "/template/a.htm" below the target.
            const QString dest = target + source.mid(root.size());
            if (QFileInfo::exists(dest))
                continue;
            // QFile::copy does not create missing folders.
            QDir().mkpath(QFileInfo(dest).absolutePath());
            // Files copied out of Qt resources are read-only, so the owner's right to write is
            // added afterwards.
            if (QFile::copy(source, dest))
                QFile::setPermissions(dest,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                          | QFile::ReadOther);
            else
                complete = false;
        }
        if (complete)
            QFile(marker).open(QIODevice::WriteOnly);
    }
    // Outside the marker test, so these folders come back on a later start too.
    QDir().mkpath(NativePath(JoinPath(HtmlDir, QStringLiteral("graphics"))));
    QDir().mkpath(NativePath(JoinPath(AppDir, QStringLiteral("save"))));
    QDir().mkpath(NativePath(JoinPath(AppDir, QStringLiteral("template"))));
}
