// SIGTERM ends the waits that spin the event loop: a page render that would wait for its
// whole timeout returns at once, nothing drawn, when the signal comes meanwhile.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <csignal>

#include "tests/TestEnv.h"
#include "platform/HtmlViewer.h"
#include "platform/TermSignal.h"

class TestTermWait : public QObject {
    Q_OBJECT

private slots:
    void renderEndsOnTerm()
    {
        bool ended = false;
        InstallTermHandler([&ended] {
            ended = true;
            QCoreApplication::exit(0);
        });
        QVERIFY(!TermRequested());
        // A page whose loading never finishes: its script never returns.
        const QString page = QStringLiteral("<HTML><BODY>Hello<SCRIPT>for(;;){}</SCRIPT>"
                                            "</BODY></HTML>");
        QTimer::singleShot(1500, [] { ::raise(SIGTERM); });
        constexpr int Timeout = 240000;
        QElapsedTimer clock;
        clock.start();
        const QImage image =
            THtmlViewer::RenderHtml(page, QUrl::fromLocalFile(TestEnv::home() + "/"),
                                    QSize(200, 100), "Arial", Qt::white, Timeout);
        QVERIFY(image.isNull());
        QVERIFY(ended);
        QVERIFY(TermRequested());
        // Ended by the signal, long before its timeout.
        QVERIFY(clock.elapsed() < Timeout / 4);
    }
};

TV_TEST_MAIN(TestTermWait)
#include "tst_termwait.moc"
