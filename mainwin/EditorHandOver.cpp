/*
 * Links the main window to the larger editor. At start it checks that the editor runs and prepares
 * its folders; later it sends a saved page through HandOverPage and turns the outcome into message
 * boxes. The returned value tells the caller which screen comes next.
 */
#include "mainwin/EditorHandOver.h"

#include <QString>
#include <QtDebug>

#include "engine/HandOver.h"
#include "engine/StringIds.h"
#include "engine/uUtils.h"
#include "platform/Dialogs.h"
#include "platform/ProEditor.h"

bool TarvikRunning()
{
    if (!ProEditor::IsRunning())
        return false;
    const TValueResult<QString> folder = EditorFolder();
    if (!folder) {
        qWarning("larger editor: %s", qPrintable(folder.Problem()));
        // A folder problem does not change the answer, which says only whether the editor runs.
        return true;
    }
    if (const TResult made = PrepareEditorFolders(folder.Value()); !made)
        qWarning("larger editor: %s", qPrintable(made.Problem()));
    return true;
}

THandOverNext RunHandOver(QWidget *Parent, const QString &DocumentFileName,
                          const TStyleChunk *Style, bool Logo)
{
    using Dialogs::MessageDlg;
    using Dialogs::MsgKind;
    THandOverRequest request;
    request.DocumentFileName = DocumentFileName;
    request.Style = Style;
    request.Logo = Logo;
    // Any answer other than Yes, closing the box included, counts as a refusal.
    request.ConfirmOverwrite = [Parent](const QString &Target) {
        return MessageDlg(HandOverOverwriteQuestion(Target), MsgKind::Warning,
                          QMessageBox::Yes | QMessageBox::No, Parent)
            == QMessageBox::Yes;
    };
    const THandOverOutcome out = HandOverPage(request);
    const QString failures = out.Failures.join(QLatin1Char('\n'));
    switch (out.State) {
    case THandOverOutcome::EditorFailed:
        qWarning("hand-over: %s", qPrintable(out.Detail));
        MessageDlg(LoadStr(StrId::EditorUnreachable), MsgKind::Error, QMessageBox::Ok, Parent);
        // This is the one outcome that leads to the Send screen, so it returns here instead of
        // breaking out to the common return.
        return THandOverNext::SendScreen;
    case THandOverOutcome::Declined:
        break;
    case THandOverOutcome::PageNotWritten:
        MessageDlg(LoadStr(StrId::HandOverPageFailed) + QStringLiteral("\n\n") + failures,
                   MsgKind::Error, QMessageBox::Ok, Parent);
        break;
    case THandOverOutcome::Done:
        MessageDlg(out.Message, MsgKind::Information, QMessageBox::Ok, Parent);
        // Done can still carry failures: the user then sees the success message first and the list
        // of failed copies in a second box.
        if (!out.Failures.isEmpty())
            MessageDlg(LoadStr(StrId::HandOverCopiesFailed) + QStringLiteral("\n\n") + failures,
                       MsgKind::Warning, QMessageBox::Ok, Parent);
        break;
    }
    return THandOverNext::ChooseScreen;
}
