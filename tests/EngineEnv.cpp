/*
 * Gives the engine's suites throw-away surroundings and the data they feed it. runEngine redirects
 * HOME before the application object exists, seeds the program folder, opens the global TarvikReg
 * and runs the suite; resetUserData repeats the seeding between tests. The block builders hand a
 * new chunk to the caller, who owns it.
 */
#include "tests/EngineEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include "engine/Seed.h"
#include "engine/uRegistry.h"
#include "engine/uUtils.h"

namespace TestEnv {

namespace {
QString g_home;
}  // namespace

void usePrivateHome(const QString &Home)
{
    g_home = Home;
    qputenv("HOME", Home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (Home + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (Home + "/.local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (Home + "/.cache").toLocal8Bit());
    // In test mode Qt puts its writable locations in a .qttest folder below HOME, not where the
    // XDG variables point, so ask QStandardPaths for a path instead of building it from them.
    QStandardPaths::setTestModeEnabled(true);
}

QString home() { return g_home; }

QByteArray int32(qint32 Value)
{
    // Fixes the byte order whatever the host's is: 258 gives 02 01 00 00.
    const qint32 stored = qToLittleEndian(Value);
    return QByteArray(reinterpret_cast<const char *>(&stored), 4);
}

// "abc" gives 02 00 00 00 and its three bytes; an empty text gives -1, four FF bytes, with nothing
// after them.
QByteArray lenstr(const QByteArray &Text) { return int32(qint32(Text.size()) - 1) + Text; }

int runEngine(int argc, char **argv, QObject *suite)
{
    // Declared first so that it is destroyed last: the folder goes after the application object.
    QTemporaryDir homeDir;
    usePrivateHome(homeDir.path());
    QGuiApplication app(argc, argv);
    // resetUserData deletes the settings folder by this organisation name, so the two must stay
    // equal.
    app.setOrganizationName(QStringLiteral("Quorvin"));
    app.setApplicationName(QStringLiteral("Tarvik Velmora"));
    InitAppDir();
    SeedAppDir();
    TarvikReg = std::make_unique<TTarvikReg>();
    TarvikReg->OpenProductKey(QString(), false);
    const int rc = QTest::qExec(suite, argc, argv);
    TarvikReg.reset();
    g_home.clear();
    return rc;
}

QByteArray readFile(const QString &Path)
{
    QFile f(Path);
    // An empty file and an unreadable one give the same result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &Path, const QByteArray &Bytes)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size();
}

void resetUserData()
{
    // Destroyed before the files go, so that its destructor cannot touch the fresh folder.
    TarvikReg.reset();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir(config + "/Quorvin").removeRecursively();
    // Needs AppDir from an earlier InitAppDir, since the folder it names is deleted with its
    // contents.
    QDir(NativePath(AppDir)).removeRecursively();
    InitAppDir();
    SeedAppDir();
    TarvikReg = std::make_unique<TTarvikReg>();
    TarvikReg->OpenProductKey(QString(), false);
}

std::unique_ptr<TWebChunk> para(const QString &Text, TAlign Align, quint8 LineBreak)
{
    auto c = TWebChunk::ofKind(TBlockKind::Para);
    *c->Para = {Text, Align, LineBreak};
    return c;
}

std::unique_ptr<TWebChunk> link(const QString &PreText, const QString &URL, const QString &LinkText,
                                const QString &PostText, TAlign Align, quint8 LineBreak)
{
    auto c = TWebChunk::ofKind(TBlockKind::Link);
    *c->Link = {PreText, URL, LinkText, PostText, Align, LineBreak};
    return c;
}

std::unique_ptr<TWebChunk> image(const QString &FileName, const QString &Height,
                                 const QString &Width, const QString &AltText,
                                 const QString &LinkURL, TAlign Align, quint8 LineBreak)
{
    // The braces below fill the record by position, height before width; two strings swapped would
    // still compile.
    auto c = TWebChunk::ofKind(TBlockKind::Image);
    *c->Image = {FileName, Height, Width, AltText, LinkURL, Align, LineBreak};
    return c;
}

std::unique_ptr<TWebChunk> heading(const QString &Size, const QString &Text, TAlign Align,
                                   quint8 LineBreak)
{
    auto c = TWebChunk::ofKind(TBlockKind::Heading);
    *c->Heading = {Size, Text, Align, LineBreak};
    return c;
}

std::unique_ptr<TWebChunk> email(const QString &PreText, const QString &Address,
                                 const QString &LinkText, const QString &PostText, TAlign Align,
                                 quint8 LineBreak)
{
    auto c = TWebChunk::ofKind(TBlockKind::Email);
    *c->Email = {PreText, Address, LinkText, PostText, Align, LineBreak};
    return c;
}

std::unique_ptr<TWebChunk> line(const QString &Width, const QString &Thickness)
{
    auto c = TWebChunk::ofKind(TBlockKind::Line);
    *c->Line = {Width, Thickness};
    return c;
}

}  // namespace TestEnv
