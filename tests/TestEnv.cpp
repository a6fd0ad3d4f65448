/*
 * Runs the window's suites inside the real application and stands in for the person at the screen
 * and for the picture files. Dialogs go through global hooks: the default ones fail the test, and
 * MessageAnswers and FileAnswers replace them for as long as they live. The picture makers write
 * their formats byte by byte, with the left half red and the right half blue, except
 * MakePngHeader, whose picture is mostly a claim in its header.
 */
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
    // qFail records the failure and returns, so the program still needs an answer to go on with.
    // Cancel is preferred, then No: Yes, No and Cancel together give Cancel, Yes and No give No.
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

// The caller owns the window. Null when it was not exposed in time.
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

// True means that the mouse gesture was carried out, not that the column took the block.
bool dropBrick(TfrmMain *W, TBlockKind Kind, int Left, int Row)
{
    QWindow *win = W->windowHandle();
    QWidget *panel = W->Column->ui.pnlToolBox;
    TWebBlock *brick = W->Column->BrickOfKind(Kind);
    const auto inPanel = [&](QPoint P) { return panel->mapTo(W, P); };
    const int home = brick->property("Tag").toInt();
    // The brick is held 47 to the right of and 5 below its top left corner; the later points add
    // the same offset, so they can be given as positions of the brick.
    QTest::mousePress(win, Qt::LeftButton, {}, brick->mapTo(W, QPoint(47, 5)));
    QTest::mouseMove(win, inPanel(brick->pos() + QPoint(48, 5)));  // only picks it up
    if (!DraggingBrick)
        return false;
    // First a sideways move, to left edge 60 at the brick's own height, which its Tag holds; the
    // move to the row follows.
    QTest::mouseMove(win, inPanel({60 + 47, home + 5}));
    // Rows are 32 apart and start at 4: for row 2 the brick's top is 68 and the pointer is at 73.
    const QPoint drop(Left + 47, 32 * Row + 4 + 5);
    QTest::mouseMove(win, inPanel(drop));
    QTest::mouseRelease(win, Qt::LeftButton, {}, inPanel(drop));
    return true;
}

void answerSaveInfo(int *Shown)
{
    // The hook stays until another one is set, so Shown must live that long; restoreDialogHooks
    // ends it.
    Dialogs::setModalHook([Shown](QDialog *form) {
        if (auto *info = qobject_cast<TfrmSaveInfo *>(form)) {
            if (Shown)
                ++*Shown;
            // The button is clicked without running the form, so nothing waits here.
            info->ui.btnJoy->click();
            return int(QDialog::Accepted);
        }
        // Other forms really run and block until something closes them, so the test has to arrange
        // that beforehand.
        return form->exec();
    });
}

double colourShare(const QImage &Img, const QRect &Area, const QColor &C, int Tol)
{
    // The share refers to the part of Area inside the image; 10 hits in a clipped area of 10 by 4
    // give 0.25.
    const QRect r = Area.intersected(Img.rect());
    if (r.isEmpty())
        return 0;
    int hits = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = Img.pixelColor(x, y);
            // Each channel is compared by itself: with Tol 10, a wanted 200 accepts 190 to 210.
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
    // A Home given by the caller outlives this run, so a later run can find what this one stored.
    usePrivateHome(Home.isEmpty() ? homeDir.path() : Home);

    // Qt WebEngine needs its set-up done before the application object is made.
    PrepareWebEngine();
    TApplication app(argc, argv);
    app.Prepare();
    // Comes after Prepare, so the suite starts with the failing hooks whatever was set before.
    restoreDialogHooks();
    const int rc = QTest::qExec(suite, argc, argv);
    // The program's own ending.
    app.Finish(rc);
    return rc;
}

MessageAnswers::MessageAnswers(std::deque<QMessageBox::StandardButton> answers)
    : m_answers(std::move(answers))
{
    // The hook keeps a pointer to this object, so the destructor has to replace it.
    Dialogs::setMessageHook(
        [this](const QString &text, Dialogs::MsgKind, QMessageBox::StandardButtons buttons) {
            m_texts << text;
            // When the answers run out there is only a warning, not a failure; the text is already
            // in m_texts, where a test can notice it.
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

// Sets the failing hook, not the one found at construction, so an object made while another lives
// ends the answers of both.
MessageAnswers::~MessageAnswers() { Dialogs::setMessageHook(unexpectedMessage); }

FileAnswers::FileAnswers(std::deque<Answer> answers) : m_answers(std::move(answers))
{
    Dialogs::setFileHook([this](Dialogs::FileRequest &request) {
        // Recorded before the filter is changed, so the record shows what the program asked for.
        m_requests << request;
        if (m_answers.empty()) {
            qWarning("unexpected file dialog: %s", qPrintable(request.caption));
            return QString();
        }
        Answer answer = m_answers.front();
        m_answers.pop_front();
        // The chosen filter goes back through the request; an empty one leaves the program's own
        // choice in place.
        if (!answer.filter.isEmpty())
            request.selectedFilter = answer.filter;
        return answer.file;
    });
}

FileAnswers::~FileAnswers() { Dialogs::setFileHook(unexpectedFileDialog); }

TempHtmlDir::TempHtmlDir() : m_saved(HtmlDir)
{
    HtmlDir = m_dir.path();
    // Entries gathered for the previous folder must not be taken for files of this one.
    ResourceList.clear();
}

TempHtmlDir::~TempHtmlDir()
{
    ResourceList.clear();
    // Runs before the members are destroyed, so HtmlDir no longer names the temporary folder when
    // that is deleted.
    HtmlDir = m_saved;
}

Fifo::Fifo(QString Path) : m_path(std::move(Path))
{
    // Fails when something already has this path; the destructor then leaves that file alone.
    m_made = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
}

Fifo::~Fifo()
{
    if (!m_made)
        return;
    // Without O_NONBLOCK the open would wait for a reader. Closing the last writer gives a waiting
    // reader the end of the file.
    const QByteArray path = QFile::encodeName(m_path);
    // Succeeds only when a reader is there, which it then lets go on.
    if (const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
        ::close(fd);
    ::unlink(path.constData());
}

QByteArray MakePcx(int w, int h)
{
    QByteArray out(128, '\0');
    // PCX rows have an even number of bytes in each plane: width 5 takes 6.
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
    // The header holds the last column and row, not the size: width 40 is stored as 39.
    le16(8, w - 1);
    le16(10, h - 1);
    le16(12, 72);
    le16(14, 72);
    out[65] = 3;  // planes: red, green, blue
    le16(66, bytesPerLine);
    le16(68, 1);
    // The two top bits mark a run and the other six hold its length, so 63 is the limit: 100 bytes
    // of one value become runs of 63 and 37. A count of 0 writes nothing.
    auto run = [&out](int count, int value) {
        while (count > 0) {
            const int n = qMin(count, 63);
            out.append(char(0xC0 | n));
            out.append(char(value));
            count -= n;
        }
    };
    for (int y = 0; y < h; ++y) {
        // A row is stored plane after plane. For width 5 the red plane is two bytes of 255 and
        // four of 0, the blue plane the reverse, padding included.
        run(w / 2, 255);  // red plane
        run(bytesPerLine - w / 2, 0);
        run(bytesPerLine, 0);  // green plane
        run(w / 2, 0);         // blue plane
        run(bytesPerLine - w / 2, 255);
    }
    return out;
}

namespace {

void appendLe(QByteArray &Out, quint32 Value, int Bytes)
{
    // Lowest byte first, and bytes beyond the count are dropped: 300 in two bytes is 2C 01.
    for (int i = 0; i < Bytes; ++i)
        Out.append(char((Value >> (8 * i)) & 0xff));
}

void appendBe32(QByteArray &Out, quint32 Value)
{
    // PNG numbers have the highest byte first: 13 is 00 00 00 0D.
    for (int i = 3; i >= 0; --i)
        Out.append(char((Value >> (8 * i)) & 0xff));
}

// The CRC of a PNG chunk (ISO 3309), over its type and data.
quint32 PngCrc(const QByteArray &Bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : Bytes) {
        crc ^= uchar(c);
        // One step for each bit, lowest first; the constant is the CRC-32 polynomial with its bits
        // reversed, to suit the shift to the right. "IEND" alone gives AE 42 60 82.
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xffffffffu;
}

}  // namespace

QByteArray MakeTga(int w, int h, int imageType)
{
    // The low three bits give the kind and 8 adds run-length coding: 1 and 9 use a colour map, 2
    // and 10 hold the colours themselves.
    const bool mapped = (imageType & 7) == 1, runLength = (imageType & 8) != 0;
    QByteArray out;
    out.append(char(0));  // no identification
    out.append(char(mapped ? 1 : 0));
    out.append(char(imageType));
    appendLe(out, 0, 2);                // first colour map entry
    appendLe(out, mapped ? 2 : 0, 2);   // colour map entries
    out.append(char(mapped ? 24 : 0));  // bits a colour map entry
    appendLe(out, 0, 2);                // origin
    appendLe(out, 0, 2);
    appendLe(out, quint32(w), 2);
    appendLe(out, quint32(h), 2);
    out.append(char(mapped ? 8 : 24));
    out.append(char(0));  // bottom row first, no alpha
    // Colours are stored blue, green, red. The lengths are given because the zero bytes would end
    // a plain string.
    const QByteArray red("\x00\x00\xff", 3), blue("\xff\x00\x00", 3);
    if (mapped)
        out.append(red).append(blue);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w;) {
            const bool left = x < w / 2;
            // With a colour map a pixel is an index: 0 is red and 1 is blue, in the order the map
            // was written.
            const QByteArray pixel = mapped ? QByteArray(1, left ? '\0' : '\1') : left ? red : blue;
            if (!runLength) {
                out.append(pixel);
                ++x;
                continue;
            }
            // A packet holds up to 128 equal pixels, its low seven bits being the count less one,
            // and stops where the colour changes. At width 300 each half is written as 128 and 22.
            const int n = qMin((left ? w / 2 : w) - x, 128);
            out.append(char(0x80 | (n - 1))).append(pixel);
            x += n;
        }
    }
    return out;
}

QByteArray MakeBmp(int w, int h, int headerSize)
{
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15 and takes 16.
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    QByteArray pixels;
    for (int y = 0; y < h; ++y) {
        QByteArray row;
        for (int x = 0; x < w; ++x)
            row.append(x < w / 2 ? QByteArray("\x00\x00\xff", 3) : QByteArray("\xff\x00\x00", 3));
        row.append(rowBytes - row.size(), '\0');
        pixels.append(row);
    }
    QByteArray info;
    appendLe(info, quint32(headerSize), 4);
    appendLe(info, quint32(w), 4);
    appendLe(info, quint32(h), 4);
    appendLe(info, 1, 2);   // planes
    appendLe(info, 24, 2);  // bits per pixel
    // The fields so far fill 16 bytes, the smallest headerSize that fits; those below bring it to
    // 40.
    if (headerSize >= 40) {
        appendLe(info, 0, 4);  // not compressed
        appendLe(info, quint32(pixels.size()), 4);
        appendLe(info, 2835, 4);  // 72 dpi
        appendLe(info, 2835, 4);
        appendLe(info, 0, 4);
        appendLe(info, 0, 4);
    }
    // Larger headers are filled up with zeros, 84 of them for a size of 124.
    info.append(headerSize - info.size(), '\0');  // colour masks, unused when not compressed
    QByteArray out("BM");
    // The file header is 14 bytes long, so with a headerSize of 40 the pixels start at 54.
    appendLe(out, quint32(14 + info.size() + pixels.size()), 4);
    appendLe(out, 0, 4);
    appendLe(out, quint32(14 + info.size()), 4);
    return out + info + pixels;
}

QByteArray MakeCmykTiff(int w, int h, QList<QSize> pages)
{
    if (pages.isEmpty())
        pages << QSize(w, h);
    struct Entry {
        quint16 tag, type;
        quint32 count, value;
    };
    // The pixels follow the 8-byte file header, four 16-bit samples each: 10 by 4 pixels take 320
    // bytes, so the sample sizes are at 328 and the first directory at 336.
    const quint32 dataAt = 8, bitsAt = dataAt + quint32(w * h * 8);  // four shorts of 16
    QByteArray out("II*\0", 4);
    appendLe(out, bitsAt + 8, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.append(x < w / 2 ? QByteArray("\0\0\xff\xff\xff\xff\0\0", 8)
                                 : QByteArray("\xff\xff\xff\xff\0\0\0\0", 8));
    for (int i = 0; i < 4; ++i)
        appendLe(out, 16, 2);
    // The pages share one strip of w * h pixels; a page's own size changes what its directory
    // says, not the data.
    for (int p = 0; p < pages.size(); ++p) {
        const quint32 pw = quint32(pages[p].width()), ph = quint32(pages[p].height());
        // Tags stand in ascending order, as TIFF asks. Type 3 is a 16-bit and 4 a 32-bit number; a
        // short may be written as 32 bits because the low bytes come first. The four sample sizes
        // do not fit into the value field, so it holds their offset.
        const Entry entries[] = {
            {256, 4, 1, pw},           // width
            {257, 4, 1, ph},           // length
            {258, 3, 4, bitsAt},       // bits per sample
            {259, 3, 1, 1},            // not compressed
            {262, 3, 1, 5},            // separated: CMYK
            {273, 4, 1, dataAt},       // strip offset
            {277, 3, 1, 4},            // samples per pixel
            {278, 4, 1, ph},           // rows per strip
            {279, 4, 1, pw * ph * 8},  // strip bytes
            {284, 3, 1, 1},            // chunky
        };
        appendLe(out, quint32(std::size(entries)), 2);
        for (const Entry &e : entries) {
            appendLe(out, e.tag, 2);
            appendLe(out, e.type, 2);
            appendLe(out, e.count, 4);
            appendLe(out, e.value, 4);
        }
        const bool last = p + 1 == pages.size();
        // The size is taken before this field is added, so 4 more is where the next directory
        // starts; 0 ends the chain.
        appendLe(out, last ? 0 : quint32(out.size()) + 4, 4);
    }
    return out;
}

QByteArray MakePngHeader(int w, int h)
{
    const auto chunk = [](const QByteArray &type, const QByteArray &data) {
        QByteArray out;
        // The length counts the data alone, 13 for IHDR, while the checksum covers the type as
        // well.
        appendBe32(out, quint32(data.size()));
        out.append(type + data);
        appendBe32(out, PngCrc(type + data));
        return out;
    };
    QByteArray header;
    appendBe32(header, quint32(w));
    appendBe32(header, quint32(h));
    header.append("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, deflate, no interlace
    // The start of its pixels: a zlib stream of a few bytes (qCompress puts its length first).
    const QByteArray pixels = qCompress(QByteArray(64, '\0')).mid(4);
    // The pixel data is the same 64 zero bytes whatever w and h say, so a huge picture can be
    // claimed in a tiny file.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", pixels)
        + chunk("IEND", {});
}

}  // namespace TestEnv
