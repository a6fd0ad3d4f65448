#pragma once
// Test set-up for the engine's suites, which link the engine alone: a private HOME (settings
// and the program folder live in a temporary folder), a GUI application without any window
// or web engine, and small file helpers. The window's suites get the same through TestEnv.h.

#include <QByteArray>
#include <QString>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

#include "engine/Velmora.h"

namespace TestEnv {

// Runs an engine suite: private HOME, the program's names, a seeded program folder.
int runEngine(int argc, char **argv, QObject *suite);

// Points HOME and the XDG folders at Home and turns on the test mode of the standard paths.
void usePrivateHome(const QString &Home);

// The temporary HOME of this run.
QString home();

// The bytes of a file ("" when it cannot be read).
QByteArray readFile(const QString &Path);
// Writes a file (its folder is made when missing); false when that failed.
bool writeFile(const QString &Path, const QByteArray &Bytes);

// A 32-bit number as the files store it (little-endian).
QByteArray int32(qint32 Value);
// A text as "Styles.data" stores it: its length less one as a 32-bit number, then its bytes.
QByteArray lenstr(const QByteArray &Text);

// Deletes the settings file and every file in the program folder, then seeds the program
// folder afresh, as on a first start.
void resetUserData();

// Blocks of each kind, their fields in the order of their records (engine/Velmora.h).
std::unique_ptr<TWebChunk> para(const QString &Text, TAlign Align = TAlign::None,
                                quint8 LineBreak = 0);
std::unique_ptr<TWebChunk> link(const QString &PreText, const QString &URL, const QString &LinkText,
                                const QString &PostText, TAlign Align = TAlign::None,
                                quint8 LineBreak = 0);
// LinkURL "http://" is an image without a link.
std::unique_ptr<TWebChunk> image(const QString &FileName, const QString &Height = {},
                                 const QString &Width = {}, const QString &AltText = {},
                                 const QString &LinkURL = QStringLiteral("http://"),
                                 TAlign Align = TAlign::None, quint8 LineBreak = 0);
std::unique_ptr<TWebChunk> heading(const QString &Size, const QString &Text,
                                   TAlign Align = TAlign::None, quint8 LineBreak = 0);
std::unique_ptr<TWebChunk> email(const QString &PreText, const QString &Address,
                                 const QString &LinkText, const QString &PostText,
                                 TAlign Align = TAlign::None, quint8 LineBreak = 0);
std::unique_ptr<TWebChunk> line(const QString &Width, const QString &Thickness);

// Writes beyond Bytes fail (as on a full disk) while the object lives; works as root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

}  // namespace TestEnv

#define TV_ENGINE_TEST_MAIN(TestClass)                                                             \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        TestClass suite;                                                                           \
        return TestEnv::runEngine(argc, argv, &suite);                                             \
    }
