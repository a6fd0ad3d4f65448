// The program's main block.

#include <QApplication>

#include "Splash.h"
#include "TApplication.h"
#include "TermSignal.h"
#include "WebEngineSetup.h"
#include "uRegistry.h"
#include "uUtils.h"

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

    TfrmSplash splash;
    splash.FormCreate();
    if (terminated)
        return 0;
    app.setWindowIcon(splash.windowIcon());
    return app.exec();
}
