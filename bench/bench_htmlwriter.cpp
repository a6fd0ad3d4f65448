// BuildPageHTML on pages of 100, 10,000 and 100,000 blocks. The time per block should stay
// flat (linear: growing no more than 1.5 times as much as the floor's), and for the largest
// page the writer should take at most 1.5 times as long as the floor: appending the same
// output pieces to one pre-sized string. Both take turns; medians with their spread.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "bench/BenchResult.h"
#include "engine/Velmora.h"
#include "engine/VelmoraHtml.h"

namespace {

constexpr TAlign Aligns[4] = {TAlign::None, TAlign::Left, TAlign::Center, TAlign::Right};

std::unique_ptr<TWebChunk> block(int i)
{
    auto c = TWebChunk::ofKind(BlockKinds[i % 6]);
    const QString n = QString::number(i);
    switch (c->Kind) {
    case TBlockKind::Para:
        c->Para->Text = "Paragraph " + n + " with a first line\r\nand a second line of text.";
        c->Para->Align = Aligns[i % 4];
        c->Para->LineBreak = quint8(i % 2);
        break;
    case TBlockKind::Link:
        *c->Link = {"See", "page" + n + ".html", "this page", "for more.", Aligns[i % 4], 1};
        break;
    case TBlockKind::Image:
        *c->Image = {"graphics\\picture" + n + ".jpg",
                     "40",
                     "60",
                     "Picture " + n,
                     "http://",
                     Aligns[i % 4],
                     0};
        break;
    case TBlockKind::Heading:
        *c->Heading = {"2 (Larger)", "Heading " + n, Aligns[i % 4], 0};
        break;
    case TBlockKind::Email:
        *c->Email = {"Write to", "info@example.org", "us", "today.", Aligns[i % 4], 0};
        break;
    case TBlockKind::Line:
        *c->Line = {"50", "2 (Thinner)"};
        break;
    case TBlockKind::None:
        break;
    }
    return c;
}

double usSince(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1000.0; }

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PageTitle = QStringLiteral("Benchmark page");
    const int sizes[] = {100, 10000, 100000};
    double perBlock[3] = {};
    double floorPerBlock[3] = {};
    TBenchFigure writerLargest, floorLargest;
    for (int s = 0; s < 3; ++s) {
        const int n = sizes[s];
        ChunkList.clear();
        ChunkList.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            ChunkList.push_back(block(i));
        QString page = BuildPageHTML(false, nullptr, false);  // fills every block's HTML
        const qsizetype size = page.size();
        const QString head = page.left(page.indexOf(QLatin1String("<BODY>")) + 8);
        const QString tail = QStringLiteral("</BODY>\r\n</HTML>\r\n");

        // The floor: the same output pieces appended to one string of the final size. The
        // two take turns, each starting with neither's last result alive.
        const int runs = n >= 100000 ? 15 : n >= 10000 ? 31 : 201;
        std::vector<double> writerUs, floorUs;
        QString out;
        for (int r = 0; r < 2 * runs; ++r) {
            page.clear();
            out.clear();
            QElapsedTimer t;
            if ((r % 2 == 0) == (r / 2 % 2 == 0)) {
                t.start();
                QString fresh = BuildPageHTML(false, nullptr, false);
                writerUs.push_back(usSince(t));
                page = std::move(fresh);
            } else {
                t.start();
                QString fresh;
                fresh.reserve(size);
                fresh.append(head);
                for (const auto &c : ChunkList) {
                    fresh.append(c->HTML);
                    fresh.append(QStringView(u"\r\n"));
                }
                fresh.append(tail);
                floorUs.push_back(usSince(t));
                out = std::move(fresh);
            }
        }
        page = BuildPageHTML(false, nullptr, false);
        if (out != page)
            std::printf("warning: the appended text differs from the page\n");
        const TBenchFigure w = BenchFigure(writerUs);
        const TBenchFigure f = BenchFigure(floorUs);
        perBlock[s] = w.median / n;
        floorPerBlock[s] = f.median / n;
        std::printf("%7d blocks, %lld characters: writer %10.1f us (%.1f-%.1f), pre-sized append "
                    "%10.1f us (%.1f-%.1f), ratio %.2f; %.3f us per block\n",
                    n, qlonglong(size), w.median, w.low, w.high, f.median, f.low, f.high,
                    w.median / f.median, perBlock[s]);
        if (s == 2) {
            writerLargest = w;
            floorLargest = f;
        }
    }
    // Linear: from 10,000 to 100,000 blocks the time per block grows no more than 1.5 times
    // as much as the floor's, which meets the same caches and memory for the same bytes.
    const double growth = perBlock[2] / perBlock[1];
    const double floorGrowth = floorPerBlock[2] / floorPerBlock[1];
    const bool linear = growth <= 1.5 * std::max(1.0, floorGrowth);
    std::printf("per-block time, 100000 vs 10000 blocks: writer %.2f x, pre-sized append %.2f x "
                "(%s)\n",
                growth, floorGrowth, linear ? "linear" : "NOT linear");
    const double ratio = writerLargest.median / floorLargest.median;
    std::printf("100000 blocks: writer %.1f us, pre-sized append %.1f us (medians of %d), "
                "ratio %.2f\n",
                writerLargest.median, floorLargest.median, 15, ratio);
    return BenchResult("writer", ratio, 1.50, linear);
}
