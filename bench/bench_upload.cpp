// Upload speed: a page with 200 pictures (20 MB) sent by the upload form to the test FTP
// server on 127.0.0.1, against curl's command-line tool sending the same files over one
// connection. The files to send come from the scan of the saved page, as on the Send
// screen. 7 rounds, each side first in every other one; prints the medians with their
// spread and ends with the ratio of the form's median to curl's.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "FtpTestServer.h"
#include "engine/uResource.h"
#include "engine/uUtils.h"
#include "platform/Dialogs.h"
#include "publish/fUpload.h"

namespace {

// Builds a small site in a temporary folder, starts the FTP server and times two closures against
// it, one driving the upload form and one running a curl process. The page must be on disk under
// HtmlDir before the scan, which fills the global ResourceList that the form's upload draws on.
// Both closures return milliseconds, or -1 to end the run with exit code 1. Each round uploads
// into directories of its own, and its pictures are looked up on the server before its times
// count.
constexpr int PictureCount = 200;
// Must stay a multiple of 4: the pictures are filled in 4-byte steps (25,000 per picture), and a
// remainder would make the last step write past the buffer.
constexpr int PictureSize = 100 * 1000;
constexpr int Rounds = 7;

// Makes the missing parent folders first, so the first picture also creates graphics/. A short
// write counts as a failure.
bool writeFile(const QString &Path, const QByteArray &Bytes)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size();
}

}  // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when QApplication is constructed, so this has to come first. A value
    // already set is kept; otherwise the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir html;
    HtmlDir = html.path();
    QByteArray page = "<html>\r\n<body>\r\n";
    QStringList names;
    // The fixed seed gives the same picture bytes on every run.
    QRandomGenerator gen(42);
    for (int i = 0; i < PictureCount; ++i) {
        QByteArray bytes(PictureSize, Qt::Uninitialized);
        for (int j = 0; j < PictureSize; j += 4)
            *reinterpret_cast<quint32 *>(bytes.data() + j) = gen.generate();
        // Padded to three digits, pic000.jpg to pic199.jpg, so every name is distinct and the scan
        // must find exactly PictureCount files.
        const QString name = QStringLiteral("graphics/pic%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        if (!writeFile(html.path() + QLatin1Char('/') + name, bytes))
            return std::fprintf(stderr, "cannot write the pictures\n"), 1;
        page += "<img src=\"" + name.toUtf8() + "\">\r\n";
        names << name;
    }
    page += "</body>\r\n</html>\r\n";
    writeFile(html.path() + QStringLiteral("/Bench Page.html"), page);
    // The files to send, as the Send screen finds them.
    const QString document = QStringLiteral("/pages/Bench Page.tkv");
    if (!CollectPageResources(document).Ok() || ResourceList.size() != size_t(PictureCount))
        return std::fprintf(stderr, "the scan of the page found %zu files\n", ResourceList.size()),
               1;

    FtpTestServer server;
    if (!server.start())
        return std::fprintf(stderr, "%s\n", qPrintable(server.problem())), 1;
    QStringList problems;
    // Messages are answered with OK and collected. The list is not emptied between rounds, so a
    // single message fails the form's run even if the upload itself succeeded.
    Dialogs::setMessageHook(
        [&](const QString &Text, Dialogs::MsgKind, QMessageBox::StandardButtons) {
            problems << Text;
            return QMessageBox::Ok;
        });

    // The form: the timer that starts it is left out; its whole work is timed.
    auto runForm = [&](int Round) -> qint64 {
        tWWWServerType s;
        s.Address = server.address();
        s.Directory = QStringLiteral("form%1").arg(Round);
        s.UserName = server.user();
        s.Password = server.password();
        // A new form for each round; constructing it is not timed.
        TfrmUpload form;
        form.Server = s;
        form.DocumentFileName = document;
        QElapsedTimer t;
        t.start();
        form.DoUpload();
        const qint64 ms = t.elapsed();
        if (!form.Succeeded || !problems.isEmpty()) {
            std::fprintf(stderr, "upload failed: %s\n", qPrintable(problems.join(" | ")));
            return -1;
        }
        return ms;
    };
    // curl: the same files in one command, over one connection.
    auto runCurl = [&](int Round) -> qint64 {
        const QString base = QStringLiteral("ftp://%1/curl%2/").arg(server.address()).arg(Round);
        // --next starts a fresh set of options, so log-in, TLS and directory options are given
        // again after it. That confines --use-ascii to the page, while the pictures go as binary.
        QStringList args{QStringLiteral("-s"),
                         QStringLiteral("-S"),
                         QStringLiteral("--ssl"),
                         QStringLiteral("--ftp-create-dirs"),
                         QStringLiteral("-u"),
                         server.user() + QLatin1Char(':') + server.password(),
                         QStringLiteral("--use-ascii"),
                         QStringLiteral("-T"),
                         html.path() + QStringLiteral("/Bench Page.html"),
                         base + QStringLiteral("BenchPage.html"),
                         QStringLiteral("--next"),
                         QStringLiteral("-s"),
                         QStringLiteral("-S"),
                         QStringLiteral("--ssl"),
                         QStringLiteral("--ftp-create-dirs"),
                         QStringLiteral("-u"),
                         server.user() + QLatin1Char(':') + server.password()};
        for (const QString &n : names)
            args << QStringLiteral("-T") << html.path() + QLatin1Char('/') + n << base + n;
        QProcess curl;
        QElapsedTimer t;
        // The time includes starting the curl process.
        t.start();
        curl.start(QStringLiteral("curl"), args);
        curl.waitForFinished(600000);
        const qint64 ms = t.elapsed();
        if (curl.exitCode() != 0) {
            std::fprintf(stderr, "curl failed: %s\n", curl.readAllStandardError().constData());
            return -1;
        }
        return ms;
    };

    std::vector<qint64> formTimes, curlTimes;
    for (int round = 0; round < Rounds; ++round) {
        // Each goes first in every other round.
        qint64 formMs = -1, curlMs = -1;
        // Rounds 0, 2, 4 and 6 start with the form, the others with curl. If the first side fails,
        // the second is skipped.
        if (round % 2 == 0) {
            formMs = runForm(round);
            curlMs = formMs < 0 ? -1 : runCurl(round);
        } else {
            curlMs = runCurl(round);
            formMs = curlMs < 0 ? -1 : runForm(round);
        }
        if (formMs < 0 || curlMs < 0)
            return 1;
        // Untimed check of both copies of every picture, by size and not by content.
        for (const QString &n : names)
            if (server.file(QStringLiteral("curl%1/").arg(round) + n).size() != PictureSize
                || server.file(QStringLiteral("form%1/").arg(round) + n).size() != PictureSize)
                return std::fprintf(stderr, "a file did not arrive: %s\n", qPrintable(n)), 1;

        std::printf("round %d: upload form %lld ms, curl %lld ms\n", round + 1,
                    static_cast<long long>(formMs), static_cast<long long>(curlMs));
        formTimes.push_back(formMs);
        curlTimes.push_back(curlMs);
    }
    // Sorting gives the lowest and highest at the ends and, with 7 rounds, the median at index 3.
    std::sort(formTimes.begin(), formTimes.end());
    std::sort(curlTimes.begin(), curlTimes.end());
    const qint64 formMedian = formTimes[formTimes.size() / 2];
    const qint64 curlMedian = curlTimes[curlTimes.size() / 2];
    // Counts both sides together: one log-in per side and round makes 14.
    const int logins = int(server.logins().size());
    std::printf("%d pictures, %d MB in all, plus the page; log-ins: %d (%d each)\n", PictureCount,
                PictureCount * PictureSize / 1000000, logins, Rounds);
    std::printf("median of %d [lowest..highest]: upload form %lld ms [%lld..%lld], curl %lld ms "
                "[%lld..%lld]\n",
                Rounds, static_cast<long long>(formMedian),
                static_cast<long long>(formTimes.front()), static_cast<long long>(formTimes.back()),
                static_cast<long long>(curlMedian), static_cast<long long>(curlTimes.front()),
                static_cast<long long>(curlTimes.back()));
    // A curl median of 0 ms gives ratio 0, which the test below reports as MISS instead of
    // dividing by zero. For example, 300 ms against 250 ms is 1.20, a pass.
    const double ratio = curlMedian > 0 ? double(formMedian) / double(curlMedian) : 0.0;
    const double aim = 1.50;
    std::printf("RESULT upload ratio=%.2f aim=%.2f %s\n", ratio, aim,
                ratio > 0 && ratio <= aim ? "pass" : "MISS");
    // A MISS also exits with 0; only a failed setup or transfer returns 1.
    return 0;
}
