// A stand-in for the larger editor in tests: owns its bus name on the session bus and answers
// GetAppPath with the folder given on the command line, until it is ended.
//
//     tv_testeditor <folder>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <cstdio>

#include "platform/ProEditor.h"

class TPlugin : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Tarvik4.Plugin")

public:
    explicit TPlugin(QString Folder) : m_folder(std::move(Folder)) { }

public slots:
    QString GetAppPath() const { return m_folder; }

private:
    QString m_folder;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tv_testeditor <folder>\n");
        return 2;
    }
    TPlugin plugin(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QString::fromLatin1(ProEditor::ObjectPath), &plugin,
                            QDBusConnection::ExportAllSlots)
        || !bus.registerService(QString::fromLatin1(ProEditor::ServiceName))) {
        std::fprintf(stderr, "tv_testeditor: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    return app.exec();
}

#include "main.moc"
