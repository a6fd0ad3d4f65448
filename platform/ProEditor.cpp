/*
 * Finds out over the session bus and from window data whether the larger editor is there, and
 * where it lives. IsRunning and GetAppPath both ask the bus each time and keep no state;
 * IsEditorWindow looks only at the two strings it is given.
 */
#include "platform/ProEditor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>

namespace ProEditor {

namespace {
// Strips every character up to code 32, control characters included, which QString::trimmed does
// not do; a no-break space stays. For a string of blanks the two ends meet and the result is
// empty.
QString trimmed(const QString &s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && s.at(from).unicode() <= 32)
        ++from;
    while (to > from && s.at(to - 1).unicode() <= 32)
        --to;
    return s.mid(from, to - from);
}
}  // namespace

bool IsRunning()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(QString::fromLatin1(ServiceName)).value();
}

bool IsEditorWindow(const QString &ClassName, const QString &Title)
{
    // The cut to 254 characters comes before the trimming, so leading blanks use up part of that
    // length. Both comparisons are case-sensitive.
    const QString cls = trimmed(ClassName.left(254));
    const QString title = trimmed(Title.left(254));
    return cls.contains(QLatin1String("TfrmMain"))
        && (title.startsWith(QLatin1String("Tarvik Professional"))
            || title.startsWith(QLatin1String("Tarvik4")));
}

TValueResult<QString> GetAppPath()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return TResult::Failure(QStringLiteral("the session bus cannot be reached"));
    QDBusInterface editor(QString::fromLatin1(ServiceName), QString::fromLatin1(ObjectPath),
                          QString::fromLatin1(InterfaceName), bus);
    // This call blocks until the editor replies or D-Bus gives up, without running the event loop.
    const QDBusReply<QString> reply = editor.call(QStringLiteral("GetAppPath"));
    if (!reply.isValid())
        return TResult::Failure(QStringLiteral("the editor did not answer GetAppPath: ")
                                + reply.error().message());
    const QString path = reply.value();
    if (path.isEmpty())
        return TResult::Failure(QStringLiteral("the editor named no folder"));
    return path;
}

}  // namespace ProEditor
