// Ending the program while its Preview shows a page whose picture is a named pipe: SIGTERM
// and File > Exit end it at once with status 0, the settings whole; they end it soon, too,
// when a thread of the web engine is blocked opening the pipe (one put in place of a picture
// after the viewer looked). What used to hang is the very end of the process, where the
// engine's shutdown waits on its threads, so the program runs in a process of its own: this
// suite started again as the program's side.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineProfile>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>

#include "engine/Velmora.h"
#include "engine/uUtils.h"
#include "mainwin/Main.h"
#include "mainwin/PreviewScreen.h"
#include "platform/HtmlViewer.h"
#include "platform/TermSignal.h"
#include "tests/TestEnv.h"
#include "ui_Main.h"

namespace {

// What the program's side is told, by its environment.
const char EndVariable[] = "TV_TERMPREVIEW_END";          // "term" or "exit"
const char BlockedVariable[] = "TV_TERMPREVIEW_BLOCKED";  // "1": the engine opens the pipe
const char HomeVariable[] = "TV_TERMPREVIEW_HOME";
// The line the program's side writes once the page is previewed.
const char ReadyLine[] = "termpreview: previewed";

// True when a thread of this process waits in opening a named pipe for a writer.
bool WaitsOpeningPipe()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile wchan(tasks.filePath(task + QStringLiteral("/wchan")));
        if (wchan.open(QIODevice::ReadOnly) && wchan.readAll().trimmed() == "wait_for_partner")
            return true;
    }
    return false;
}

}  // namespace

// The program's side: the main window previews the page, the program's SIGTERM handler is
// in place, and the program's loop runs until it ends.
class PreviewAndEnd : public QObject {
    Q_OBJECT

private slots:
    void previewThenEnd()
    {
        const QString end = qEnvironmentVariable(EndVariable);
        const bool blocked = qEnvironmentVariable(BlockedVariable) == QLatin1String("1");
        TfrmMain *w = TestEnv::shownMainWindow();
        QVERIFY(w);
        // As the program's main block does.
        InstallTermHandler([] { QCoreApplication::exit(0); });
        if (blocked) {
            // Without the viewer's check the engine opens the pipe, as it does a pipe put in
            // place of a picture after the check.
            w->Preview->ctlHTML->CreateView();
            QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(nullptr);
        }

        const QString graphics = NativePath(HtmlDir) + "/graphics/";
        QVERIFY(QDir().mkpath(graphics));
        QImage blue(60, 40, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(blue.save(graphics + "blue.png"));
        QVERIFY(::mkfifo(QFile::encodeName(graphics + "pipe.jpg").constData(), 0600) == 0);
        ChunkList.clear();
        ChunkList.push_back(TestEnv::para("Two pictures"));
        ChunkList.push_back(TestEnv::image("graphics\\blue.png", "40", "60"));
        ChunkList.push_back(TestEnv::image("graphics\\pipe.jpg", "40", "60"));
        Modified = false;
        // A setting the user changes on the way.
        w->ui.Sounds->trigger();

        w->ShowRedPill(TScreen::Build);
        const int loads = w->Preview->ctlHTML->LoadsFinished();
        w->ShowRedPill(TScreen::Preview);
        QCOMPARE(w->CurrentState, TScreen::Preview);
        // Until the page has loaded, or a thread of the engine waits in opening the pipe.
        bool opening = false;
        QVERIFY(TestEnv::waitFor(
            [&] {
                opening = WaitsOpeningPipe();
                return opening || w->Preview->ctlHTML->LoadsFinished() > loads;
            },
            20000));
        QCOMPARE(opening, blocked);

        std::printf("%s\n", ReadyLine);
        std::fflush(stdout);
        if (end == QLatin1String("exit"))
            QTimer::singleShot(0, w->ui.menFileExit, &QAction::trigger);
        QCOMPARE(QCoreApplication::exec(), 0);
        // The program's main window goes before the program ends.
        delete w;
    }
};

class TestTermPreview : public QObject {
    Q_OBJECT

private slots:
    void endsAtOnce_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<int>("boundMs");  // tells a hang from a working run
        QTest::newRow("SIGTERM") << "term" << false << 500;
        QTest::newRow("File > Exit") << "exit" << false << 500;
        QTest::newRow("SIGTERM, the engine opening the pipe") << "term" << true << 5000;
        QTest::newRow("File > Exit, the engine opening the pipe") << "exit" << true << 5000;
    }
    void endsAtOnce()
    {
        QFETCH(QString, end);
        QFETCH(bool, blocked);
        QFETCH(int, boundMs);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // A program that does not end is killed when this goes.
        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(EndVariable, end);
        env.insert(BlockedVariable, blocked ? "1" : "0");
        env.insert(HomeVariable, home.path());
        program.setProcessEnvironment(env);
        // Timed from the line that says the page is previewed; SIGTERM goes at once.
        QByteArray output;
        QElapsedTimer clock;
        qint64 endedAfter = -1;
        connect(&program, &QProcess::readyRead, this, [&] {
            output += program.readAll();
            if (clock.isValid() || !output.contains(ReadyLine))
                return;
            clock.start();
            if (end == QLatin1String("term"))
                program.terminate();
        });
        connect(&program, &QProcess::finished, this, [&] {
            if (clock.isValid())
                endedAfter = clock.elapsed();
        });

        program.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(program.waitForStarted());
        // Waits of their own: a failing QTRY waits on past its timeout.
        const bool previewed = TestEnv::waitFor(
            [&] { return clock.isValid() || program.state() == QProcess::NotRunning; }, 30000);
        QVERIFY2(previewed && clock.isValid(), output.right(4000).constData());
        QVERIFY(TestEnv::waitFor([&] { return program.state() == QProcess::NotRunning; }, 10000));

        QVERIFY2(endedAfter >= 0 && endedAfter < boundMs,
                 qPrintable(QString::number(endedAfter) + " ms"));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, output.right(4000).constData());
        const QString conf = home.path() + "/.qttest/config/Quorvin/Tarvik Velmora.conf";
        QVERIFY(QFile::exists(conf));
        const QSettings settings(conf, QSettings::IniFormat);
        QCOMPARE(settings.value("General/PlaySounds").toString(), QString("No"));
        QVERIFY(!settings.value("General/Path").toString().isEmpty());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(EndVariable)) {
        PreviewAndEnd side;
        return TestEnv::run(argc, argv, &side, qEnvironmentVariable(HomeVariable));
    }
    TestTermPreview suite;
    return TestEnv::run(argc, argv, &suite);
}

#include "tst_termpreview.moc"
