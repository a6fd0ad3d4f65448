// Qt's own dialogs as the program opens them (platform/Dialogs), on a plain X server without a
// window manager, where Qt can only guess the window frame: each opens centred on the screen
// over the main window, as the program's own forms do. The suite runs its other side under
// a private Xvfb of its own, with Qt's X11 platform.

#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "platform/Dialogs.h"
#include "tests/TestEnv.h"

namespace {

// Set in the environment of the side that runs on the X server.
const char SideVariable[] = "TV_PLAINX_SIDE";

}  // namespace

// The side on the X server: a window of the main window's size in the middle of the screen,
// and each dialog opened over it.
class DialogsOnX : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QString("xcb")); }
    void cleanup() { TestEnv::restoreDialogHooks(); }

    void opensCentred_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("message box") << "message";
        QTest::newRow("save dialog") << "save";
        QTest::newRow("open dialog") << "open";
        QTest::newRow("colour dialog") << "colour";
    }
    void opensCentred()
    {
        QFETCH(QString, dialog);
        QWidget main;
        main.resize(633, 456);
        Dialogs::CentreOnScreen(&main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        Dialogs::setMessageHook({});
        Dialogs::setFileHook({});
        Dialogs::setColorHook({});

        QRect shown;
        QTimer user;
        user.setInterval(20);
        connect(&user, &QTimer::timeout, this, [&] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!modal || !modal->windowHandle() || !modal->windowHandle()->isExposed())
                return;
            shown = modal->frameGeometry();
            modal->reject();
        });
        user.start();
        if (dialog == "message") {
            Dialogs::MessageDlg("Do you want to save the changes?", Dialogs::MsgKind::Confirmation,
                                QMessageBox::Yes | QMessageBox::No, &main);
        } else if (dialog == "colour") {
            QColor colour(Qt::red);
            Dialogs::ColorDialog(colour, &main);
        } else {
            const QTemporaryDir folder;
            Dialogs::FileRequest request;
            request.mode =
                dialog == "save" ? Dialogs::FileRequest::Save : Dialogs::FileRequest::Open;
            request.folder = folder.path();
            request.filter = "Tarvik Velmora Files (*.tkv)";
            request.defaultSuffix = "tkv";
            Dialogs::FileDialog(request, &main);
        }
        user.stop();
        QVERIFY(shown.isValid());
        const QPoint off = shown.center() - main.screen()->availableGeometry().center();
        QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2,
                 qPrintable(QString("%1 x %2 at %3, %4")
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(shown.x())
                                .arg(shown.y())));
    }
};

class TestPlainX : public QObject {
    Q_OBJECT

    QProcess m_xvfb;
    QTemporaryDir m_dir;
    QString m_display;

private slots:
    // Xvfb writes the number of the display it took into the file given to -displayfd.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString number = m_dir.filePath("display");
        m_xvfb.start("/bin/sh",
                     {"-c",
                      "exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "
                      "-noreset 3>\"$0\"",
                      number});
        QVERIFY2(m_xvfb.waitForStarted(), "Xvfb (package xvfb) cannot be started");
        QVERIFY2(TestEnv::waitFor(
                     [&] {
                         QFile file(number);
                         return file.open(QIODevice::ReadOnly) && file.readAll().endsWith('\n');
                     },
                     10000),
                 m_xvfb.readAllStandardError().constData());
        QFile file(number);
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_display = ":" + QString::fromLatin1(file.readAll().trimmed());
    }

    void cleanupTestCase()
    {
        m_xvfb.terminate();
        m_xvfb.waitForFinished(5000);
    }

    void dialogsOpenCentred()
    {
        QProcess side;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(SideVariable, "1");
        env.insert("DISPLAY", m_display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        side.setProcessEnvironment(env);
        side.setProcessChannelMode(QProcess::MergedChannels);
        side.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(side.waitForStarted());
        if (!side.waitForFinished(60000))
            side.kill();
        const QByteArray output = side.readAll();
        QCOMPARE(side.exitStatus(), QProcess::NormalExit);
        QVERIFY2(side.exitCode() == 0, output.constData());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(SideVariable)) {
        DialogsOnX side;
        return TestEnv::run(argc, argv, &side);
    }
    TestPlainX suite;
    return TestEnv::run(argc, argv, &suite);
}

#include "tst_plainx.moc"
