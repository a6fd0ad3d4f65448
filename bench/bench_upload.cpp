// Upload speed: a page with 200 pictures (20 MB in all) sent by the upload form to the test
// FTP server on 127.0.0.1, against curl's command-line tool sending the same files over one
// connection. Prints both times and their ratio (best of five rounds each).

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "FtpTestServer.h"
#include "engine/uResource.h"
#include "engine/uUtils.h"
#include "platform/Dialogs.h"
#include "publish/fUpload.h"

namespace {

constexpr int PictureCount = 200;
constexpr int PictureSize = 100 * 1000;
constexpr int Rounds = 5;

bool writeFile(const QString &Path, const QByteArray &Bytes)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile f(Path);
    return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size();
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir html;
    HtmlDir = html.path();
    QByteArray page = "<html>\r\n<body>\r\n";
    QStringList names;
    QRandomGenerator gen(42);
    for (int i = 0; i < PictureCount; ++i) {
        QByteArray bytes(PictureSize, Qt::Uninitialized);
        for (int j = 0; j < PictureSize; j += 4)
            *reinterpret_cast<quint32 *>(bytes.data() + j) = gen.generate();
        const QString name = QStringLiteral("graphics/pic%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        if (!writeFile(html.path() + QLatin1Char('/') + name, bytes))
            return std::fprintf(stderr, "cannot write the pictures\n"), 1;
        page += "<img src=\"" + name.toUtf8() + "\">\r\n";
        names << name;
        auto r = std::make_unique<ResourceDetail>();
        r->Name = name;
        r->LocalPath =
            JoinPath(HtmlDir, QString(name).replace(QLatin1Char('/'), QLatin1Char('\\')));
        ResourceList.push_back(std::move(r));
    }
    page += "</body>\r\n</html>\r\n";
    writeFile(html.path() + QStringLiteral("/Bench Page.html"), page);

    FtpTestServer server;
    if (!server.start())
        return std::fprintf(stderr, "%s\n", qPrintable(server.problem())), 1;
    QStringList problems;
    Dialogs::setMessageHook(
        [&](const QString &Text, Dialogs::MsgKind, QMessageBox::StandardButtons) {
            problems << Text;
            return QMessageBox::Ok;
        });

    qint64 bestForm = -1, bestCurl = -1;
    for (int round = 0; round < Rounds; ++round) {
        // The form: the timer that starts it is left out; its whole work is timed.
        tWWWServerType s;
        s.Address = server.address();
        s.Directory = QStringLiteral("form%1").arg(round);
        s.UserName = server.user();
        s.Password = server.password();
        TfrmUpload form;
        form.Server = s;
        form.DocumentFileName = QStringLiteral("/pages/Bench Page.tkv");
        QElapsedTimer t;
        t.start();
        form.DoUpload();
        const qint64 formMs = t.elapsed();
        if (!form.Succeeded || !problems.isEmpty())
            return std::fprintf(stderr, "upload failed: %s\n", qPrintable(problems.join(" | "))), 1;

        // curl: the same files in one command, over one connection.
        const QString base = QStringLiteral("ftp://%1/curl%2/").arg(server.address()).arg(round);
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
        t.restart();
        curl.start(QStringLiteral("curl"), args);
        curl.waitForFinished(600000);
        const qint64 curlMs = t.elapsed();
        if (curl.exitCode() != 0)
            return std::fprintf(stderr, "curl failed: %s\n",
                                curl.readAllStandardError().constData()),
                   1;
        for (const QString &n : names)
            if (server.file(QStringLiteral("curl%1/").arg(round) + n).size() != PictureSize
                || server.file(s.Directory + QLatin1Char('/') + n).size() != PictureSize)
                return std::fprintf(stderr, "a file did not arrive: %s\n", qPrintable(n)), 1;

        std::printf("round %d: upload form %lld ms, curl %lld ms\n", round + 1,
                    static_cast<long long>(formMs), static_cast<long long>(curlMs));
        bestForm = bestForm < 0 ? formMs : std::min(bestForm, formMs);
        bestCurl = bestCurl < 0 ? curlMs : std::min(bestCurl, curlMs);
    }
    const int logins = int(server.logins().size());
    std::printf("%d pictures, %d MB in all, plus the page; log-ins: %d (%d each)\n", PictureCount,
                PictureCount * PictureSize / 1000000, logins, Rounds);
    std::printf("best: upload form %lld ms, curl %lld ms, ratio %.2f\n",
                static_cast<long long>(bestForm), static_cast<long long>(bestCurl),
                bestCurl > 0 ? double(bestForm) / double(bestCurl) : 0.0);
    return 0;
}
