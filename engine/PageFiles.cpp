/*
 * Deletes and renames a page file together with its thumbnail, and checks new names beforehand.
 * The page goes first and its outcome alone decides the result. The thumbnail follows only when
 * the page step did not fail, and trouble with it is not reported.
 */
#include "engine/PageFiles.h"

#include <QFile>
#include <QFileInfo>

#include "engine/SafeWrite.h"
#include "engine/StringIds.h"
#include "engine/uUtils.h"

namespace {

QString thumbnailOf(const QString &Native) { return Native + QStringLiteral(".bmp"); }

// Compares the absolute paths as text, so it also works for a file that does not exist; links are
// not resolved.
bool samePath(const QString &A, const QString &B)
{
    return QFileInfo(NativePath(A)).absoluteFilePath()
        == QFileInfo(NativePath(B)).absoluteFilePath();
}

}  // namespace

TResult DeletePageFile(const QString &FileName)
{
    const QString native = NativePath(FileName);
    QFile page(native);
    if (page.exists() && !page.remove())
        return TResult::Failure(FileProblemText(StrId::DeleteFailed, native, page.errorString()));
    if (QFileInfo::exists(thumbnailOf(native)))
        QFile::remove(thumbnailOf(native));
    return TResult::Success();
}

bool PageNameFits(const QString &FileName)
{
    const QFileInfo page(NativePath(FileName));
    const QString base = StripExtension(page.fileName());
    // The limit is held against encoded bytes, not characters: in UTF-8 an "é" takes two.
    const auto fits = [](const QString &Folder, const QString &Name) {
        return QFile::encodeName(Name).size() <= LongestFileName(Folder);
    };
    return fits(page.absolutePath(), thumbnailOf(page.fileName()))
        && fits(HtmlDir, base + QStringLiteral(".html"))
        && fits(HtmlDir, base + QStringLiteral(".nodir.html"));
}

bool PageNameTaken(const QString &OldPath, const QString &NewPath)
{
    return QFileInfo::exists(NativePath(NewPath)) && !samePath(OldPath, NewPath);
}

TValueResult<bool> RenamePageFile(const QString &OldPath, const QString &NewPath)
{
    if (PageNameTaken(OldPath, NewPath))
        return TResult::Failure(LoadStr(StrId::NameTaken));
    const QString oldNative = NativePath(OldPath);
    const QString newNative = NativePath(NewPath);
    QFile page(oldNative);
    if (!page.exists())
        return false;
    if (!page.rename(newNative))
        return TResult::Failure(
            FileProblemText(StrId::RenameFailed, oldNative, page.errorString()));
    if (QFileInfo::exists(thumbnailOf(oldNative))) {
        // QFile::rename does not replace an existing file, so a thumbnail left under the new name
        // has to go first.
        QFile::remove(thumbnailOf(newNative));
        QFile::rename(thumbnailOf(oldNative), thumbnailOf(newNative));
    }
    return true;
}
