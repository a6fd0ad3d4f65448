#pragma once
// The application object: no exception crosses the event loop (it is logged and the handler
// it arose in simply ends), and the program's names, folders and settings are set up once.

#include <QApplication>

class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);

    // Names, interface font, the program folder with its shipped data, the product key and
    // the shared registry object.
    void Prepare();

    // After the loop, once the windows are gone: closes the shared registry object and bounds
    // what is left of the shutdown, so that the process ends with Status even when a thread
    // of the web engine is blocked for good.
    void Finish(int Status);

    bool notify(QObject *receiver, QEvent *event) override;
};
