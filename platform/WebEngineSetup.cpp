#include "platform/WebEngineSetup.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

void PrepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine's sandbox cannot run as root (tests, CI); users keep it.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void LimitWebEngineShutdown(int Status)
{
    // A shutdown that runs its course ends the process long before; the engine keeps nothing
    // of its own on disk (its profile is off the record), so cutting it short loses nothing.
    std::fflush(nullptr);
    std::thread([Status] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ::_exit(Status);
    }).detach();
}
