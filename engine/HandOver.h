#pragma once
// The hand-over of the open page to the larger editor: the page, with the chosen Style's body
// tag, goes into the editor's "HTMLFiles" folder and its pictures, the logo button and the
// Style's background into the folders below it. Widget-free: the main window asks the
// overwrite question and shows the outcome.

#include <QString>
#include <QStringList>
#include <functional>

#include "base/Result.h"

struct TStyleChunk;

// The editor's folder as its GetAppPath names it, checked: an absolute path of an existing
// folder, in native form without a trailing separator. Ask: the editor's answer (a failure
// when the editor cannot be asked); empty: ProEditor::GetAppPath.
TValueResult<QString> EditorFolder(const std::function<TValueResult<QString>()> &Ask = {});

// Makes "HTMLFiles/graphics" and "HTMLFiles/backgrnd" below the editor's folder Folder
// (native form), with any missing parent folders.
TResult PrepareEditorFolders(const QString &Folder);

struct THandOverRequest {
    QString DocumentFileName;            // the saved document (program or native path)
    const TStyleChunk *Style = nullptr;  // the chosen Style; nullptr for "[None]"
    bool Logo = false;                   // the logo box is ticked
    // The editor's GetAppPath; empty: ProEditor::GetAppPath.
    std::function<TValueResult<QString>()> AppPath;
    // Asked when the page file exists already (native path): true overwrites it.
    std::function<bool(const QString &TargetFile)> ConfirmOverwrite;
};

struct THandOverOutcome {
    enum Status {
        Done,            // the page was written (Failures may list copies that failed)
        Declined,        // the user chose not to overwrite: nothing was written
        PageNotWritten,  // the page file could not be written (Failures says why)
        EditorFailed,    // the editor could not be asked or named no usable folder
    };
    Status State = EditorFailed;
    QString EditorDir;   // native, once known
    QString TargetFile;  // native
    // Done: the information text ("The HTML file ... has been created ...").
    QString Message;
    // Every write, copy or folder that failed, one line each.
    QStringList Failures;
    // EditorFailed: why, for the log.
    QString Detail;
};

// The overwrite question for the page file at TargetFile (native path).
QString HandOverOverwriteQuestion(const QString &TargetFile);

// Runs the hand-over.
THandOverOutcome HandOverPage(const THandOverRequest &Request);
