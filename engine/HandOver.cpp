#include "engine/HandOver.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "engine/SafeWrite.h"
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

QString below(const QString &Folder, const QString &Name)
{
    return QDir::cleanPath(Folder + QLatin1Char('/') + Name);
}

}  // namespace

TValueResult<QString> EditorFolder(const std::function<QString()> &Ask)
{
    QString answer;
    try {
        answer = Ask ? Ask() : ProEditor::GetAppPath();
    } catch (const std::exception &e) {
        return TResult::Failure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return TResult::Failure(QStringLiteral("the editor could not be asked for its folder"));
    }
    answer = answer.trimmed();
    if (answer.isEmpty())
        return TResult::Failure(QStringLiteral("the editor named no folder"));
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
    for (const QString &name : {GraphicsFolderName, BackgroundFolderName}) {
        const QString path = below(Folder, HtmlFolderName + QLatin1Char('/') + name);
        if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
            failed << path;
    }
    if (failed.isEmpty())
        return TResult::Success();
    return TResult::Failure(
        QStringLiteral("The folder %1 could not be made.").arg(failed.join(QStringLiteral(", "))));
}

QString HandOverOverwriteQuestion(const QString &TargetFile)
{
    return QStringLiteral("The HTML file ") + TargetFile
        + QStringLiteral(" already exists. Do you wish to overwrite it?");
}

THandOverOutcome HandOverPage(const THandOverRequest &Request)
{
    THandOverOutcome out;
    try {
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
            out.Failures << QStringLiteral("The page has no file name; save it first.");
            return out;
        }
        const QString pageName = baseName + QStringLiteral(".html");
        out.TargetFile = below(out.EditorDir, HtmlFolderName + QLatin1Char('/') + pageName);

        if (QFileInfo::exists(out.TargetFile)
            && !(Request.ConfirmOverwrite && Request.ConfirmOverwrite(out.TargetFile))) {
            out.State = THandOverOutcome::Declined;
            return out;
        }

        if (const TResult made = PrepareEditorFolders(out.EditorDir); !made)
            out.Failures << made.Problem();

        // The folder was checked once; every copy goes below that same folder.
        THtmlExport exportInfo;
        const QString editorDir = out.EditorDir;
        exportInfo.AppPath = [editorDir] { return editorDir; };
        const QString page = BuildPageHTML(true, true, Request.Style, Request.Logo, &exportInfo);
        out.Failures << exportInfo.Failures;

        QString error;
        if (!WriteFileAtomic(out.TargetFile, EncodeAnsi(page), &error)) {
            out.Failures.prepend(
                QStringLiteral("The file %1 could not be written: %2").arg(out.TargetFile, error));
            out.State = THandOverOutcome::PageNotWritten;
            return out;
        }

        out.Message = QStringLiteral("The HTML file ") + out.TargetFile
            + QStringLiteral(" has been created and can now be opened within Tarvik "
                             "Professional.")
            + CRLF + QStringLiteral("Any related images have been copied to the ")
            + below(out.EditorDir, HtmlFolderName + QLatin1Char('/') + GraphicsFolderName)
            + QStringLiteral(" directory.");
        if (Request.Style)
            out.Message += CRLF + QStringLiteral("The backround image ") + Request.Style->Background
                + QStringLiteral(" has been copied to the ")
                + below(out.EditorDir, HtmlFolderName + QLatin1Char('/') + BackgroundFolderName)
                + QStringLiteral(" directory.");
        out.State = THandOverOutcome::Done;
    } catch (const std::exception &e) {
        out.State = THandOverOutcome::PageNotWritten;
        out.Failures << QString::fromLocal8Bit(e.what());
    } catch (...) {
        out.State = THandOverOutcome::PageNotWritten;
        out.Failures << QStringLiteral("The page could not be made.");
    }
    return out;
}
