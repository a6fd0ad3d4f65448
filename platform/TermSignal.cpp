/*
 * Turns SIGTERM into ordinary work on the event loop: the signal handler writes one byte into a
 * socket pair, and a notifier on the other end runs the registered listeners and then OnTerm.
 */
#include "platform/TermSignal.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
// The signal handler writes to end 0, the notifier reads from end 1; -1 means not yet created.
int g_pipe[2] = {-1, -1};
bool g_termRequested = false;

struct TermListener {
    QPointer<QObject> context;
    std::function<void()> handler;
};
std::vector<TermListener> &listeners()
{
    static std::vector<TermListener> list;
    return list;
}

void onSignal(int)
{
    // Only write() is called here, since little else is allowed inside a signal handler.
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_pipe[0], &c, 1);
}
}  // namespace

bool TermRequested() { return g_termRequested; }

void OnTermRequested(QObject *Context, std::function<void()> Handler)
{
    auto &list = listeners();
    std::erase_if(list, [](const TermListener &l) { return l.context.isNull(); });
    list.push_back({Context, std::move(Handler)});
}

void InstallTermHandler(std::function<void()> OnTerm)
{
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [OnTerm = std::move(OnTerm)] {
        char c;
        [[maybe_unused]] ssize_t n = ::read(g_pipe[1], &c, 1);
        // Set before the handlers run, so a handler that asks TermRequested already gets true.
        g_termRequested = true;
        // A handler may end its object, or register another.
        const std::vector<TermListener> now = listeners();
        for (const TermListener &l : now)
            if (l.context)
                l.handler();
        OnTerm();
    });
    // Installed last, when the pair and its notifier exist to receive the byte.
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
}
