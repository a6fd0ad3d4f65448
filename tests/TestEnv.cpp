#include "tests/TestEnv.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mainwin/Main.h"
#include "mainwin/ColumnScreen.h"
#include "engine/VelmoraColumn.h"
#include <QWindow>
#include "mainwin/SaveInfo.h"
#include "engine/Seed.h"
#include "mainwin/TApplication.h"
#include "platform/WebEngineSetup.h"
#include "engine/uRegistry.h"
#include "engine/uResource.h"
#include "engine/uUtils.h"

namespace TestEnv {

namespace {
// Without an answer set up by the test, a dialog fails the test instead of waiting forever
// for a person.
QMessageBox::StandardButton unexpectedMessage(const QString &text, Dialogs::MsgKind,
                                              QMessageBox::StandardButtons buttons)
{
    QTest::qFail(qPrintable("unexpected message box: " + text), __FILE__, __LINE__);
    return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
        : buttons.testFlag(QMessageBox::No)      ? QMessageBox::No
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

bool dropBrick(TfrmMain *W, TBlockKind Kind, int Left, int Row)
{
    QWindow *win = W->windowHandle();
    QWidget *panel = W->Column->ui.pnlToolBox;
    TWebBlock *brick = W->Column->BrickOfKind(Kind);
    const auto inPanel = [&](QPoint P) { return panel->mapTo(W, P); };
    const int home = brick->property("Tag").toInt();
    QTest::mousePress(win, Qt::LeftButton, {}, brick->mapTo(W, QPoint(47, 5)));
    QTest::mouseMove(win, inPanel(brick->pos() + QPoint(48, 5)));  // only picks it up
    if (!DraggingBrick)
        return false;
    QTest::mouseMove(win, inPanel({60 + 47, home + 5}));
    const QPoint drop(Left + 47, 32 * Row + 4 + 5);
    QTest::mouseMove(win, inPanel(drop));
    QTest::mouseRelease(win, Qt::LeftButton, {}, inPanel(drop));
    return true;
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

int run(int argc, char **argv, QObject *suite, const QString &Home)
{
    QTemporaryDir homeDir;
    usePrivateHome(Home.isEmpty() ? homeDir.path() : Home);

    PrepareWebEngine();
    TApplication app(argc, argv);
    app.Prepare();
    restoreDialogHooks();
    const int rc = QTest::qExec(suite, argc, argv);
    // The program's own ending.
    app.Finish(rc);
    return rc;
}

MessageAnswers::MessageAnswers(std::deque<QMessageBox::StandardButton> answers)
    : m_answers(std::move(answers))
{
    Dialogs::setMessageHook(
        [this](const QString &text, Dialogs::MsgKind, QMessageBox::StandardButtons buttons) {
            m_texts << text;
            if (m_answers.empty()) {
                qWarning("unexpected message box: %s", qPrintable(text));
                return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
                    : buttons.testFlag(QMessageBox::No)      ? QMessageBox::No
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

TempHtmlDir::TempHtmlDir() : m_saved(HtmlDir)
{
    HtmlDir = m_dir.path();
    ResourceList.clear();
}

TempHtmlDir::~TempHtmlDir()
{
    ResourceList.clear();
    HtmlDir = m_saved;
}

Fifo::Fifo(QString Path) : m_path(std::move(Path))
{
    m_made = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
}

Fifo::~Fifo()
{
    if (!m_made)
        return;
    const QByteArray path = QFile::encodeName(m_path);
    // Succeeds only when a reader is there, which it then lets go on.
    if (const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
        ::close(fd);
    ::unlink(path.constData());
}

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
        run(w / 2, 0);         // blue plane
        run(bytesPerLine - w / 2, 255);
    }
    return out;
}

}  // namespace TestEnv
