// The page scan for the files to upload (CollectPageResources, as on entering the Send screen)
// and the flat server's copy of the page (FlattenPage), on pages of 100 to 100,000 distinct
// pictures: the time per picture should stay flat. Beside them, as a floor, reading the same
// page file and finding each picture tag with one plain search.
//
// Each size and kind is measured in turn, 9 rounds; per size the median time per picture and
// the spread (lowest..highest) are printed. Every timed run starts from the same state: what
// the run before left (the scan's list, the copy, the text read) is freed before, and the
// caches are cooled, untimed.
// The last line compares the time per picture at 100,000 pictures with that at 1,000 (the
// larger of the scan's and the flat copy's ratios; aim 1.5 x).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <vector>

#include "engine/TextCodec.h"
#include "engine/uResource.h"
#include "engine/uUtils.h"
#include "publish/fUpload.h"

namespace {

constexpr int Rounds = 9;
constexpr int Sizes[] = {100, 1000, 10000, 100000};
constexpr int SizeCount = int(std::size(Sizes));
const QString Document = QStringLiteral("/pages/Bench Page.tkv");
volatile size_t Sink = 0;

// A page as the program writes it: one image block per picture, every tenth picture shown a
// second time further down, a background and the logo button.
QString pageText(int Pictures)
{
    QString page = QStringLiteral("<html>\r\n<head>\r\n<title>Bench Page</title>\r\n</head>\r\n"
                                  "<body background=\"backgrnd/tile.jpg\" text=\"#000000\">\r\n");
    for (int i = 0; i < Pictures; ++i) {
        const QString n = QString::number(i);
        page += QStringLiteral("<p align=\"center\"><img src=\"graphics/picture") + n
            + QStringLiteral(".jpg\" width=\"40\" height=\"60\" alt=\"Picture ") + n
            + QStringLiteral("\" border=\"0\"></p>\r\n");
        if (i % 10 == 9)
            page += QStringLiteral("<p><img src=\"graphics/picture") + QString::number(i / 2)
                + QStringLiteral(".jpg\" width=\"40\" height=\"60\"></p>\r\n");
    }
    page += QStringLiteral("<p><a href=\"http://example.org/\"><img src=\"graphics/button.gif\" "
                           "border=\"0\"></a></p>\r\n</body>\r\n</html>\r\n");
    return page;
}

struct Page {
    QTemporaryDir dir;
    QString text;                    // as the flat copy reads it
    std::vector<TUploadFile> files;  // as the upload plans them
};

double median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

// glibc merges freed small blocks only when a large one is next asked for: asked for here,
// after a Reset, so that this part of the free is done untimed too.
void settleHeap() { std::free(std::malloc(size_t(1) << 20)); }

// Evicts the caches (twice the last level's size, written), so that a small page is not
// measured warm from the run before it while a large one, which no cache holds, always starts
// cold.
void coolCaches()
{
    static std::vector<char> block(size_t(64) << 20);
    static char round = 0;
    ++round;
    for (size_t i = 0; i < block.size(); i += 64)
        block[i] = round;
}

// Microseconds per picture of Work, run a few times. Before each run, untimed, Reset frees
// what the run before left and the caches are cooled, so that every timed run starts from
// the same state whatever the page's size and the number of runs.
template <typename F, typename R>
double perPicture(int Pictures, F &&Work, R &&Reset)
{
    const int repeats = std::max(1, 2000 / Pictures);
    qint64 ns = 0;
    QElapsedTimer t;
    for (int r = 0; r < repeats; ++r) {
        Reset();
        settleHeap();
        coolCaches();
        t.start();
        Work();
        ns += t.nsecsElapsed();
    }
    return double(ns) / 1000.0 / double(repeats) / double(Pictures);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Freed memory stays with the process at every size: by default the allocator gives
    // blocks from 128 KiB (or as large as the largest freed one) back to the system, so that
    // only the large pages' runs had to take fresh pages from it.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);

    std::vector<std::unique_ptr<Page>> pages;
    for (const int n : Sizes) {
        auto p = std::make_unique<Page>();
        p->text = pageText(n);
        QFile f(p->dir.path() + QStringLiteral("/Bench Page.html"));
        if (!f.open(QIODevice::WriteOnly) || f.write(EncodeAnsi(p->text)) < 0)
            return std::fprintf(stderr, "cannot write the page\n"), 1;
        f.close();
        HtmlDir = p->dir.path();
        if (!CollectPageResources(Document).Ok() || ResourceList.size() != size_t(n) + 2)
            return std::fprintf(stderr, "the scan found %zu files, not %d\n", ResourceList.size(),
                                n + 2),
                   1;
        for (const auto &r : ResourceList)
            if (auto plan = TfrmUpload::PlanResource(*r, HtmlDir, true))
                p->files.push_back(std::move(plan).Value());
        if (p->files.size() != size_t(n) + 2)
            return std::fprintf(stderr, "the upload plans %zu files\n", p->files.size()), 1;
        const QString flat = TfrmUpload::FlattenPage(p->text, p->files);
        if (flat.contains(QLatin1String("graphics/picture"))
            || !flat.contains(QStringLiteral("src=\"picture%1.jpg\"").arg(n - 1)))
            return std::fprintf(stderr, "the flat copy is wrong\n"), 1;
        pages.push_back(std::move(p));
    }

    // [kind][size] -> one value per round; kinds: scan, flat copy, floor.
    std::vector<double> times[3][SizeCount];
    size_t found = 0;
    for (int round = 0; round < Rounds; ++round) {
        for (int k = 0; k < SizeCount; ++k) {
            const int s = round % 2 ? SizeCount - 1 - k : k;  // both directions in turn
            const int n = Sizes[s];
            Page &p = *pages[s];
            HtmlDir = p.dir.path();
            times[0][s].push_back(perPicture(
                n,
                [&] {
                    if (CollectPageResources(Document).Ok())
                        found += ResourceList.size();
                },
                [] { ResourceList.clear(); }));
            QString flat;
            times[1][s].push_back(perPicture(
                n,
                [&] {
                    flat = TfrmUpload::FlattenPage(p.text, p.files);
                    found += size_t(flat.size());
                },
                [&] { flat = QString(); }));
            QString text;
            times[2][s].push_back(perPicture(
                n,
                [&] {
                    (void)LoadTextFile(JoinPath(HtmlDir, QStringLiteral("Bench Page.html")), text);
                    for (qsizetype i = text.indexOf(QLatin1String("<img")); i >= 0;
                         i = text.indexOf(QLatin1String("<img"), i + 4))
                        ++found;
                },
                [&] { text = QString(); }));
        }
    }

    const char *kinds[] = {"scan", "flat copy", "floor (read + find tags)"};
    double ratios[3] = {};
    for (int kind = 0; kind < 3; ++kind) {
        std::printf("%s, microseconds per picture, median of %d [lowest..highest]:\n", kinds[kind],
                    Rounds);
        for (int s = 0; s < SizeCount; ++s) {
            const auto &v = times[kind][s];
            std::printf("  %7d pictures: %8.3f [%.3f..%.3f]\n", Sizes[s], median(v),
                        *std::min_element(v.begin(), v.end()),
                        *std::max_element(v.begin(), v.end()));
        }
        ratios[kind] = median(times[kind][SizeCount - 1]) / median(times[kind][1]);
        std::printf("  per picture at 100,000 / at 1,000: %.2f\n", ratios[kind]);
    }
    Sink = found;  // keeps the work from being optimised away
    const double ratio = std::max(ratios[0], ratios[1]);
    const double aim = 1.50;
    std::printf("RESULT scan ratio=%.2f aim=%.2f %s\n", ratio, aim, ratio <= aim ? "pass" : "MISS");
    return 0;
}
