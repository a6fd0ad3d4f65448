// The program's main block.

#include <QApplication>

#include "mainwin/Splash.h"
#include "mainwin/TApplication.h"
#include "platform/TermSignal.h"
#include "platform/WebEngineSetup.h"
#include "engine/uRegistry.h"
#include "engine/uUtils.h"

int main(int argc, char *argv[])
{
    PrepareWebEngine();
    TApplication app(argc, argv);
    app.Prepare();
    // SIGTERM (the session ends) ends the loop at once, without the save question. A signal
    // that comes while the splash still makes the main window finds no running loop to end,
    // so it is remembered and the program ends before entering one.
    static bool terminated = false;
    InstallTermHandler([] {
        terminated = true;
        QCoreApplication::exit(0);
    });

    int status = 0;
    {
        TfrmSplash splash;
        splash.FormCreate();
        if (!terminated) {
            app.setWindowIcon(splash.windowIcon());
            status = app.exec();
        }
    }  // the main window goes with the splash
    app.Finish(status);
    return status;
}
