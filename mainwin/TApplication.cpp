#include "mainwin/TApplication.h"

#include <QFont>

#include "engine/Seed.h"
#include "engine/uRegistry.h"
#include "engine/uUtils.h"
#include "platform/WebEngineSetup.h"

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) { }

void TApplication::Prepare()
{
    setOrganizationName(QStringLiteral("Quorvin"));
    setApplicationName(QStringLiteral("Tarvik Velmora"));
    // The menu entry (tkvelmora.desktop) whose icon and name the desktop shows for us.
    setDesktopFileName(QStringLiteral("tkvelmora"));

    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    setFont(f);

    InitAppDir();
    SeedAppDir();
    // The product key exists from the very first start on, so the first start already
    // stores its settings.
    TarvikReg = std::make_unique<TTarvikReg>();
    TarvikReg->OpenProductKey(QString(), false);
}

void TApplication::Finish(int Status)
{
    TarvikReg.reset();
    LimitWebEngineShutdown(Status);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        qWarning("unhandled error: %s", e.what());
    } catch (...) {
        qWarning("unhandled error");
    }
    return false;
}
