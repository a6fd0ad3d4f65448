// Saves and loads pages of 100, 10,000 and 100,000 blocks. The load time per block should
// stay flat (linear: growing no more than 1.5 times as much as the split's), and loading the
// largest page should take at most twice as long as reading the file's bytes and splitting
// them into their fields. Load and split take turns, each starting with neither's last
// result alive; medians with their spread.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/BenchResult.h"
#include "engine/TavFile.h"
#include "engine/Velmora.h"
#include "engine/uUtils.h"

namespace {

TChunkList makePage(int blocks)
{
    TChunkList page;
    page.reserve(size_t(blocks));
    for (int i = 0; i < blocks; ++i) {
        auto c = TWebChunk::ofKind(BlockKinds[i % 6]);
        switch (c->Kind) {
        case TBlockKind::Para:
            c->Para->Text = QStringLiteral("Paragraph %1\r\nsecond line").arg(i);
            break;
        case TBlockKind::Link:
            *c->Link = {"See", "http://example.org/p.html", "this", "page.", TAlign::Left, 1};
            break;
        case TBlockKind::Image:
            *c->Image = {"graphics\\sun.jpg", "40", "60", "Sun", "http://", TAlign::Center, 0};
            break;
        case TBlockKind::Heading:
            c->Heading->Size = "2 (Larger)";
            c->Heading->Text = QStringLiteral("Heading %1").arg(i);
            break;
        case TBlockKind::Email:
            *c->Email = {"Write to", "me@example.org", "me", "today", TAlign::None, 0};
            break;
        case TBlockKind::Line:
            *c->Line = {"50", "2 (Thinner)"};
            break;
        case TBlockKind::None:
            break;
        }
        page.push_back(std::move(c));
    }
    return page;
}

double msSince(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// The baseline: read the bytes and cut every text field out of them (as Latin-1 texts),
// following the block layout, without making blocks.
// The fields are left in Fields, so that freeing them is not timed (as the loaded blocks).
qsizetype readAndSplit(const QString &path, std::vector<QString> &fields)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    const char *p = data.constData();
    qsizetype pos = 23;
    fields.reserve(size_t(data.size() / 8));
    auto int32 = [&] {
        const qint32 v = qFromLittleEndian<qint32>(p + pos);
        pos += 4;
        return v;
    };
    auto text = [&] {
        const qint32 n = int32() + 1;
        fields.push_back(QString::fromLatin1(p + pos, qMax(0, n)));
        pos += qMax(0, n);
    };
    text();
    text();
    const qint32 count = int32();
    static const int texts[] = {1, 4, 5, 2, 4, 2};
    static const int tails[] = {5, 5, 5, 4, 5, 0};
    for (qint32 i = 0; i < count; ++i) {
        const qint32 kind = int32();
        for (int t = 0; t < texts[kind]; ++t)
            text();
        pos += tails[kind];
    }
    return qsizetype(fields.size());
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    double perBlock10k = 0, perBlock100k = 0, splitPerBlock10k = 0, splitPerBlock100k = 0;
    TBenchFigure load100k, split100k;
    for (int blocks : {100, 10000, 100000}) {
        ChunkList = makePage(blocks);
        PageTitle = "Benchmark";
        const QString path = dir.path() + QStringLiteral("/page%1.tkv").arg(blocks);
        const int runs = blocks >= 100000 ? 11 : blocks >= 10000 ? 21 : 101;
        std::vector<double> saveMs, loadMs, splitMs;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            (void)SaveDocumentFile(path);
            saveMs.push_back(msSince(t));
        }
        std::vector<QString> fields;
        for (int r = 0; r < 2 * runs; ++r) {
            ChunkList.clear();
            std::vector<QString>().swap(fields);
            QElapsedTimer t;
            if ((r % 2 == 0) == (r / 2 % 2 == 0)) {
                t.start();
                LoadDocumentFile(path);
                loadMs.push_back(msSince(t));
                if (int(ChunkList.size()) != blocks) {
                    std::fprintf(stderr, "load gave %zu blocks\n", ChunkList.size());
                    return 1;
                }
            } else {
                t.start();
                readAndSplit(path, fields);
                splitMs.push_back(msSince(t));
            }
        }
        const TBenchFigure save = BenchFigure(saveMs);
        const TBenchFigure load = BenchFigure(loadMs);
        const TBenchFigure split = BenchFigure(splitMs);
        std::printf("%6d blocks: save %8.2f ms (%.2f-%.2f), load %8.2f ms (%.2f-%.2f), read and "
                    "split %8.2f ms (%.2f-%.2f), ratio %.2f; load %.3f us per block\n",
                    blocks, save.median, save.low, save.high, load.median, load.low, load.high,
                    split.median, split.low, split.high, load.median / split.median,
                    load.median * 1000 / blocks);
        if (blocks == 10000) {
            perBlock10k = load.median / blocks;
            splitPerBlock10k = split.median / blocks;
        }
        if (blocks == 100000) {
            perBlock100k = load.median / blocks;
            splitPerBlock100k = split.median / blocks;
            load100k = load;
            split100k = split;
        }
    }
    // Linear: from 10,000 to 100,000 blocks the load time per block grows no more than 1.5
    // times as much as the split's, which meets the same caches and memory for the same bytes.
    const double growth = perBlock100k / perBlock10k;
    const double splitGrowth = splitPerBlock100k / splitPerBlock10k;
    const bool linear = growth <= 1.5 * std::max(1.0, splitGrowth);
    std::printf("time per block, 100000 vs 10000 blocks: load %.2f x, read and split %.2f x (%s)\n",
                growth, splitGrowth, linear ? "linear" : "NOT linear");
    const double ratio = load100k.median / split100k.median;
    std::printf("100000 blocks: load %.2f ms, read and split %.2f ms (medians of 11), ratio %.2f\n",
                load100k.median, split100k.median, ratio);
    ChunkList.clear();
    return BenchResult("documents", ratio, 2.00, linear);
}
