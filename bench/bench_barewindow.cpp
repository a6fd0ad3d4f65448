// Comparison program of the start-up benchmark (bench/startup.sh): a bare Qt window of the
// main window's client size holding the HTML viewer the program uses, shown at once.

#include <QApplication>
#include <QMainWindow>
#include <QWebEngineView>

#include "platform/WebEngineSetup.h"

int main(int argc, char *argv[])
{
    PrepareWebEngine();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    auto *view = new QWebEngineView(&window);
    view->setHtml(QStringLiteral("<HTML><BODY></BODY></HTML>"));
    window.setCentralWidget(view);
    window.setFixedSize(633, 438);
    window.show();
    return app.exec();
}
