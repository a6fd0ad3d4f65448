/*
 * Puts the open page into the editor's folder as an HTML file and returns a state with the texts
 * to show. HandOverPage runs the steps in order: it finds the editor's folder, derives the target
 * name, asks before replacing an existing file, makes the picture folders, exports the page and
 * writes it. A refusal ends the run before any folder is made or the page is exported. Problems
 * with folders or copies are gathered in Failures and the run goes on, whereas a missing editor
 * folder, an empty name, a failed export or a failed page write ends it.
 */
#include "engine/HandOver.h"

#include <QDir>
#include <QFileInfo>

#include "engine/SafeWrite.h"
#include "engine/StringIds.h"
#include "engine/TextCodec.h"
#include "engine/VelmoraHtml.h"
#include "engine/VelmoraStyles.h"
#include "engine/uUtils.h"
#include "platform/ProEditor.h"

namespace {

const QString HtmlFolderName = QStringLiteral("HTMLFiles");
// Lower case: the page's own references and the writer's copies use these names.
const QString GraphicsFolderName = QStringLiteral("graphics");
const QString BackgroundFolderName = QStringLiteral("backgrnd");

// The hand-over's question and report are fixed texts of the hand-over itself, not entries of
// the string table; they are all here.
const QString HtmlFileLead = QStringLiteral("The HTML file ");
const QString ExistsQuestionTail = QStringLiteral(" already exists. Do you wish to overwrite it?");
const QString CreatedTail =
    QStringLiteral(" has been created and can now be opened within Tarvik Professional.");
const QString ImagesCopiedLead = QStringLiteral("Any related images have been copied to the ");
const QString BackgroundLead = QStringLiteral("The backround image ");
const QString CopiedToTheLead = QStringLiteral(" has been copied to the ");
const QString DirectoryTail = QStringLiteral(" directory.");

QString below(const QString &Folder, const QString &Name)
{
    // cleanPath folds the doubled slash that appears when Folder is the root: "/" and "HTMLFiles"
    // first give "//HTMLFiles", which comes back as "/HTMLFiles".
    return QDir::cleanPath(Folder + QLatin1Char('/') + Name);
}

}  // namespace

TValueResult<QString> EditorFolder(const std::function<TValueResult<QString>()> &Ask)
{
    const TValueResult<QString> asked = Ask ? Ask() : ProEditor::GetAppPath();
    if (!asked)
        return asked.Failed();
    const QString answer = asked.Value().trimmed();
    if (answer.isEmpty())
        return TResult::Failure(QStringLiteral("the editor named no folder"));
    // A relative answer would be resolved against this program's current directory, so it is
    // refused before the folder is looked up.
    if (!QDir::isAbsolutePath(answer))
        return TResult::Failure(
            QStringLiteral("the editor's folder \"%1\" is not an absolute path").arg(answer));
    const QFileInfo info(answer);
    if (!info.isDir())
        return TResult::Failure(
            QStringLiteral("the editor's folder \"%1\" does not exist").arg(answer));
    return QDir::cleanPath(info.absoluteFilePath());
}

TResult PrepareEditorFolders(const QString &Folder)
{
    QStringList failed;
    // Both folders are tried even when the first fails, so the message names every path that could
    // not be made, joined by commas. A folder that exists already counts as made.
    for (const QString &name : {GraphicsFolderName, BackgroundFolderName}) {
        const QString path = below(Folder, HtmlFolderName + QLatin1Char('/') + name);
        if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
            failed << path;
    }
    if (failed.isEmpty())
        return TResult::Success();
    return TResult::Failure(
        LoadStr(StrId::HandOverFolderNotMade).arg(failed.join(QStringLiteral(", "))));
}

QString HandOverOverwriteQuestion(const QString &TargetFile)
{
    return HtmlFileLead + TargetFile + ExistsQuestionTail;
}

THandOverOutcome HandOverPage(const THandOverRequest &Request)
{
    THandOverOutcome out;
    const TValueResult<QString> folder = EditorFolder(Request.AppPath);
    if (!folder) {
        out.State = THandOverOutcome::EditorFailed;
        out.Detail = folder.Problem();
        return out;
    }
    out.EditorDir = folder.Value();

    const QString baseName = StripExtension(NameOnly(Request.DocumentFileName));
    if (baseName.isEmpty()) {
        out.State = THandOverOutcome::PageNotWritten;
        out.Failures << LoadStr(StrId::HandOverNoFileName);
        return out;
    }
    const QString pageName = baseName + QStringLiteral(".html");
    out.TargetFile = below(out.EditorDir, HtmlFolderName + QLatin1Char('/') + pageName);

    // Without a ConfirmOverwrite callback an existing file counts as declined, so it is not
    // replaced unasked.
    if (QFileInfo::exists(out.TargetFile)
        && !(Request.ConfirmOverwrite && Request.ConfirmOverwrite(out.TargetFile))) {
        out.State = THandOverOutcome::Declined;
        return out;
    }

    // Not fatal: the problem is noted and the page is still tried, since it goes into HTMLFiles
    // itself, one level above these two folders.
    if (const TResult made = PrepareEditorFolders(out.EditorDir); !made)
        out.Failures << made.Problem();

    // The folder was checked once; every copy goes below that same folder.
    const QString editorDir = out.EditorDir;
    const TValueResult<TExportedPage> exported =
        ExportPageHTML(true, Request.Style, Request.Logo,
                       [editorDir]() -> TValueResult<QString> { return editorDir; });
    if (!exported) {
        out.State = THandOverOutcome::PageNotWritten;
        out.Failures << exported.Problem();
        return out;
    }
    out.Failures << exported.Value().Failures;

    // WriteFileAtomic renames a finished temporary file over the target, so a failed write leaves
    // an older page as it was. The reason is prepended to stand ahead of the folder and copy
    // problems gathered before it.
    if (const TResult written = WriteFileAtomic(out.TargetFile, EncodeAnsi(exported.Value().Page));
        !written) {
        out.Failures.prepend(LoadStr(StrId::FileNotWritten).arg(out.TargetFile, written.Problem()));
        out.State = THandOverOutcome::PageNotWritten;
        return out;
    }

    out.Message = HtmlFileLead + out.TargetFile + CreatedTail + CRLF + ImagesCopiedLead
        + below(out.EditorDir, HtmlFolderName + QLatin1Char('/') + GraphicsFolderName)
        + DirectoryTail;
    if (Request.Style)
        out.Message += CRLF + BackgroundLead + Request.Style->Background + CopiedToTheLead
            + below(out.EditorDir, HtmlFolderName + QLatin1Char('/') + BackgroundFolderName)
            + DirectoryTail;
    out.State = THandOverOutcome::Done;
    return out;
}
