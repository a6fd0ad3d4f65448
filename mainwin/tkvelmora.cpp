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
    // Message 1148: end the loop at once, without the save question.
    InstallTermHandler([] { QCoreApplication::exit(0); });

    TfrmSplash splash;
    splash.FormCreate();
    app.setWindowIcon(splash.windowIcon());
    return app.exec();
}
