#pragma once
// Test set-up shared by the window's suites: what EngineEnv.h gives (a private HOME, so that
// settings, the program folder and the keyring live in a temporary folder), the application
// object the program uses, the main window, and answers for dialogs.

#include <QColor>
#include <QDeadlineTimer>
#include <QImage>
#include <QList>
#include <QMessageBox>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTemporaryDir>
#include <deque>

#include "platform/Dialogs.h"
#include "tests/EngineEnv.h"

class TfrmMain;

namespace TestEnv {

// Runs the suite inside the program's own application object, which ends as the program's
// does. Home is the private HOME; a temporary folder when empty.
int run(int argc, char **argv, QObject *suite, const QString &Home = {});

// Every message box, file dialog and form that no test answer is set up for fails the test
// (instead of waiting for a person). Called at start; call it where a test removed a hook.
void restoreDialogHooks();

// Resets the user data, then makes a main window and shows it; nullptr when it never came
// on screen. The caller owns it.
TfrmMain *shownMainWindow();

// Drags the palette brick of Kind with the real mouse, as a user does: pressed at (47, 5),
// picked up by a first move, moved along its palette row, then released with its left edge at
// Left and its top in column row Row (32 pixels a row). False when the brick was not picked up.
bool dropBrick(TfrmMain *W, TBlockKind Kind, int Left, int Row);

// The "File Save Information" form is answered with its button and counted in *Shown; other
// forms run as they are.
void answerSaveInfo(int *Shown = nullptr);

// A 24-bit PCX picture of W x H pixels, run-length coded: the left half red, the right half
// blue.
QByteArray MakePcx(int W, int H);

// Pictures in forms Qt's readers refuse, each of W x H pixels, the left half red and the
// right half blue:
// - a TGA without the 2.0 footer (as most programs write it), bottom row first, of the TGA
//   image type ImageType (1: colour-mapped, 8-bit entries into a map of 24-bit colours;
//   2: 24-bit true colour; 9 and 10: those run-length coded);
// - a 24-bit BMP with an info header of HeaderSize bytes (52 and 56: the version 2 and 3
//   forms, with colour masks);
// - an uncompressed 16-bit CMYK TIFF with one page of each size in Pages (one of W x H when
//   empty), all of them pointing at the same W x H pixels.
QByteArray MakeTga(int W, int H, int ImageType);
QByteArray MakeBmp(int W, int H, int HeaderSize);
QByteArray MakeCmykTiff(int W, int H, QList<QSize> Pages = {});

// A PNG whose header declares W x H pixels of 8-bit RGBA, with only the first few bytes of
// its pixels.
QByteArray MakePngHeader(int W, int H);

// Share of the pixels of Img inside Area whose colour is within Tol of C in each channel.
double colourShare(const QImage &Img, const QRect &Area, const QColor &C, int Tol = 40);

// Answers message boxes in order; each answer records the text it answered.
class MessageAnswers {
public:
    explicit MessageAnswers(std::deque<QMessageBox::StandardButton> answers = {});
    ~MessageAnswers();
    void push(QMessageBox::StandardButton answer) { m_answers.push_back(answer); }
    const QStringList &texts() const { return m_texts; }
    int remaining() const { return int(m_answers.size()); }

private:
    std::deque<QMessageBox::StandardButton> m_answers;
    QStringList m_texts;
};

// Answers file dialogs in order with the given (native) paths; "" means cancel.
class FileAnswers {
public:
    struct Answer {
        QString file;
        QString filter;  // filter entry to report as selected ("" keeps the request's)
    };
    explicit FileAnswers(std::deque<Answer> answers = {});
    ~FileAnswers();
    void push(Answer answer) { m_answers.push_back(std::move(answer)); }
    const QList<Dialogs::FileRequest> &requests() const { return m_requests; }

private:
    std::deque<Answer> m_answers;
    QList<Dialogs::FileRequest> m_requests;
};

// Waits until Done() holds, with the event loop running, checking every 10 ms as QTRY_VERIFY
// does; false once Ms have passed. A failing QTRY_VERIFY waits on past its timeout, and
// QTest::qWaitFor checks only when the event queue runs dry, which a page in the web engine
// can put off for a second or more.
template <typename Predicate>
bool waitFor(Predicate Done, int Ms)
{
    const QDeadlineTimer deadline(Ms);
    while (!Done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// A temporary folder standing for HtmlDir while it lives, with the resource list empty at
// both ends; HtmlDir is what it was before again afterwards.
class TempHtmlDir {
public:
    TempHtmlDir();
    ~TempHtmlDir();
    QString path() const { return m_dir.path(); }
    QString path(const QString &Rel) const { return m_dir.path() + QLatin1Char('/') + Rel; }

private:
    QTemporaryDir m_dir;
    QString m_saved;
};

// A named pipe at Path while it lives. When it goes, a writer opens it for a moment: a reader
// still blocked opening it (a viewer that opened it after all) goes on and reads its end, so
// that such a fault fails the test instead of keeping the suite from ending.
class Fifo {
public:
    explicit Fifo(QString Path);
    ~Fifo();
    bool isValid() const { return m_made; }

private:
    QString m_path;
    bool m_made = false;
};

}  // namespace TestEnv

#define TV_TEST_MAIN(TestClass)                                                                    \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        TestClass suite;                                                                           \
        return TestEnv::run(argc, argv, &suite);                                                   \
    }
