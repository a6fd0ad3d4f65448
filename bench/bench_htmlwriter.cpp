// BuildPageHTML on pages of 100, 10,000 and 100,000 blocks: the time per block should stay
// flat (linear growth), and for the largest page the writer is compared with appending the
// same output pieces to one pre-sized string.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "engine/Velmora.h"
#include "engine/VelmoraHtml.h"

namespace {

std::unique_ptr<TWebChunk> block(int i)
{
    auto c = TWebChunk::ofKind(TBlockKind(i % 6));
    const QString n = QString::number(i);
    switch (i % 6) {
    case KindPara:
        c->Para->Text = "Paragraph " + n + " with a first line\r\nand a second line of text.";
        c->Para->Align = quint8(i % 4);
        c->Para->LineBreak = quint8(i % 2);
        break;
    case KindLink:
        *c->Link = {"See", "page" + n + ".html", "this page", "for more.", quint8(i % 4), 1};
        break;
    case KindImage:
        *c->Image = {"graphics\\picture" + n + ".jpg",
                     "40",
                     "60",
                     "Picture " + n,
                     "http://",
                     quint8(i % 4),
                     0};
        break;
    case KindHeading:
        *c->Heading = {"2 (Larger)", "Heading " + n, quint8(i % 4), 0};
        break;
    case KindEmail:
        *c->Email = {"Write to", "info@example.org", "us", "today.", quint8(i % 4), 0};
        break;
    case KindLine:
        *c->Line = {"50", "2 (Thinner)"};
        break;
    }
    return c;
}

// Best of several runs, in microseconds.
template <typename F>
double best(int runs, F &&f)
{
    double t = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        f();
        t = std::min(t, timer.nsecsElapsed() / 1000.0);
    }
    return t;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PageTitle = QStringLiteral("Benchmark page");
    const int sizes[] = {100, 10000, 100000};
    double perBlock[3] = {};
    double writerLargest = 0, appendLargest = 0;
    qsizetype bytes = 0;
    for (int s = 0; s < 3; ++s) {
        const int n = sizes[s];
        ChunkList.clear();
        ChunkList.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            ChunkList.push_back(block(i));
        const int runs = n >= 100000 ? 25 : n >= 10000 ? 51 : 201;
        QString page;
        const double t = best(runs, [&] { page = BuildPageHTML(false, nullptr, false); });
        perBlock[s] = t / n;
        std::printf("%7d blocks: %10.1f us  (%.3f us per block, %lld characters)\n", n, t,
                    perBlock[s], qlonglong(page.size()));
        if (s == 2) {
            bytes = page.size();
            // The same output pieces appended to one string of the final size. The two take
            // turns, so that both meet the same state of the machine; best of each. Like the
            // writer's result, the new string is made while the last one still lives.
            const QString head = page.left(page.indexOf(QLatin1String("<BODY>")) + 8);
            const QString tail = QStringLiteral("</BODY>\r\n</HTML>\r\n");
            QString out;
            writerLargest = appendLargest = 1e300;
            for (int r = 0; r < runs; ++r) {
                writerLargest = std::min(
                    writerLargest, best(1, [&] { page = BuildPageHTML(false, nullptr, false); }));
                appendLargest = std::min(appendLargest, best(1, [&] {
                                             QString fresh;
                                             fresh.reserve(bytes);
                                             fresh.append(head);
                                             for (const auto &c : ChunkList) {
                                                 fresh.append(c->HTML);
                                                 fresh.append(QStringView(u"\r\n"));
                                             }
                                             fresh.append(tail);
                                             out = std::move(fresh);
                                         }));
            }
            if (out != page)
                std::printf("warning: the appended text differs from the page\n");
        }
    }
    const double growth = perBlock[2] / perBlock[1];
    std::printf("per-block time, 100000 vs 10000 blocks: %.2f x (%s)\n", growth,
                growth < 2.0 ? "linear" : "NOT linear");
    std::printf("100000 blocks: writer %.1f us, pre-sized append %.1f us, ratio %.2f (%s)\n",
                writerLargest, appendLargest, writerLargest / appendLargest,
                writerLargest / appendLargest <= 2.0 ? "within 2 x" : "ABOVE 2 x");
    return 0;
}
