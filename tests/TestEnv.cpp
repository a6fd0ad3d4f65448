#include "tests/TestEnv.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "mainwin/Main.h"
#include "mainwin/SaveInfo.h"
#include "engine/Seed.h"
#include "mainwin/TApplication.h"
#include "platform/WebEngineSetup.h"
#include "engine/uRegistry.h"
#include "engine/uUtils.h"

namespace TestEnv {

namespace {
QTemporaryDir *g_home = nullptr;

// Without an answer set up by the test, a dialog fails the test instead of waiting forever
// for a person.
QMessageBox::StandardButton unexpectedMessage(const QString &text, Dialogs::MsgKind,
                                              QMessageBox::StandardButtons buttons)
{
    QTest::qFail(qPrintable("unexpected message box: " + text), __FILE__, __LINE__);
    return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
           : buttons.testFlag(QMessageBox::No)   ? QMessageBox::No
                                                 : QMessageBox::Ok;
}

QString unexpectedFileDialog(Dialogs::FileRequest &request)
{
    QTest::qFail(qPrintable("unexpected file dialog: " + request.caption), __FILE__, __LINE__);
    return QString();
}

bool unexpectedColour(QColor &)
{
    QTest::qFail("unexpected colour dialog", __FILE__, __LINE__);
    return false;
}

int unexpectedForm(QDialog *form)
{
    QTest::qFail(qPrintable("unexpected form: " + form->objectName()), __FILE__, __LINE__);
    return QDialog::Rejected;
}

}  // namespace

TfrmMain *shownMainWindow()
{
    resetUserData();
    auto *w = new TfrmMain;
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) {
        delete w;
        return nullptr;
    }
    return w;
}

void answerSaveInfo(int *Shown)
{
    Dialogs::setModalHook([Shown](QDialog *form) {
        if (auto *info = qobject_cast<TfrmSaveInfo *>(form)) {
            if (Shown)
                ++*Shown;
            info->ui.btnJoy->click();
            return int(QDialog::Accepted);
        }
        return form->exec();
    });
}

double colourShare(const QImage &Img, const QRect &Area, const QColor &C, int Tol)
{
    const QRect r = Area.intersected(Img.rect());
    if (r.isEmpty())
        return 0;
    int hits = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = Img.pixelColor(x, y);
            if (qAbs(p.red() - C.red()) <= Tol && qAbs(p.green() - C.green()) <= Tol
                && qAbs(p.blue() - C.blue()) <= Tol)
                ++hits;
        }
    return double(hits) / (r.width() * r.height());
}

void restoreDialogHooks()
{
    Dialogs::setMessageHook(unexpectedMessage);
    Dialogs::setFileHook(unexpectedFileDialog);
    Dialogs::setModalHook(unexpectedForm);
    Dialogs::setColorHook(unexpectedColour);
}

QString home() { return g_home ? g_home->path() : QString(); }

int run(int argc, char **argv, QObject *suite)
{
    QTemporaryDir homeDir;
    g_home = &homeDir;
    qputenv("HOME", homeDir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (homeDir.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (homeDir.path() + "/.local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (homeDir.path() + "/.cache").toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);

    PrepareWebEngine();
    TApplication app(argc, argv);
    app.Prepare();
    restoreDialogHooks();
    const int rc = QTest::qExec(suite, argc, argv);
    TarvikReg.reset();
    g_home = nullptr;
    return rc;
}

QByteArray readFile(const QString &Path)
{
    QFile f(Path);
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
    TarvikReg.reset();
    const QString config =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir(config + "/Quorvin").removeRecursively();
    QDir(NativePath(AppDir)).removeRecursively();
    InitAppDir();
    SeedAppDir();
    TarvikReg = std::make_unique<TTarvikReg>();
    TarvikReg->OpenProductKey(QString(), false);
}

MessageAnswers::MessageAnswers(std::deque<QMessageBox::StandardButton> answers)
    : m_answers(std::move(answers))
{
    Dialogs::setMessageHook([this](const QString &text, Dialogs::MsgKind,
                                   QMessageBox::StandardButtons buttons) {
        m_texts << text;
        if (m_answers.empty()) {
            qWarning("unexpected message box: %s", qPrintable(text));
            return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
                   : buttons.testFlag(QMessageBox::No)   ? QMessageBox::No
                                                         : QMessageBox::Ok;
        }
        const auto answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
}

MessageAnswers::~MessageAnswers() { Dialogs::setMessageHook(unexpectedMessage); }

FileAnswers::FileAnswers(std::deque<Answer> answers) : m_answers(std::move(answers))
{
    Dialogs::setFileHook([this](Dialogs::FileRequest &request) {
        m_requests << request;
        if (m_answers.empty()) {
            qWarning("unexpected file dialog: %s", qPrintable(request.caption));
            return QString();
        }
        Answer answer = m_answers.front();
        m_answers.pop_front();
        if (!answer.filter.isEmpty())
            request.selectedFilter = answer.filter;
        return answer.file;
    });
}

FileAnswers::~FileAnswers() { Dialogs::setFileHook(unexpectedFileDialog); }

QByteArray MakePcx(int w, int h)
{
    QByteArray out(128, '\0');
    const int bytesPerLine = (w + 1) / 2 * 2;
    auto le16 = [&out](int at, int v) {
        out[at] = char(v & 0xff);
        out[at + 1] = char((v >> 8) & 0xff);
    };
    out[0] = '\x0A';  // maker
    out[1] = 5;       // version
    out[2] = 1;       // run-length coded
    out[3] = 8;       // bits per pixel and plane
    le16(4, 0);
    le16(6, 0);
    le16(8, w - 1);
    le16(10, h - 1);
    le16(12, 72);
    le16(14, 72);
    out[65] = 3;  // planes: red, green, blue
    le16(66, bytesPerLine);
    le16(68, 1);
    auto run = [&out](int count, int value) {
        while (count > 0) {
            const int n = qMin(count, 63);
            out.append(char(0xC0 | n));
            out.append(char(value));
            count -= n;
        }
    };
    for (int y = 0; y < h; ++y) {
        run(w / 2, 255);  // red plane
        run(bytesPerLine - w / 2, 0);
        run(bytesPerLine, 0);  // green plane
        run(w / 2, 0);  // blue plane
        run(bytesPerLine - w / 2, 255);
    }
    return out;
}

}  // namespace TestEnv
