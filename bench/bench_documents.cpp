// Saves and loads pages of 100, 10,000 and 100,000 blocks; compares the largest load with
// reading the file's bytes and splitting them into their fields.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/TavFile.h"
#include "engine/Velmora.h"
#include "engine/uUtils.h"

namespace {

TChunkList makePage(int blocks)
{
    TChunkList page;
    page.reserve(size_t(blocks));
    for (int i = 0; i < blocks; ++i) {
        auto c = TWebChunk::ofKind(TBlockKind(i % 6));
        switch (c->Kind) {
        case KindPara:
            c->Para->Text = QStringLiteral("Paragraph %1\r\nsecond line").arg(i);
            break;
        case KindLink:
            *c->Link = {"See", "http://example.org/p.html", "this", "page.", 1, 1};
            break;
        case KindImage:
            *c->Image = {"graphics\\sun.jpg", "40", "60", "Sun", "http://", 2, 0};
            break;
        case KindHeading:
            c->Heading->Size = "2 (Larger)";
            c->Heading->Text = QStringLiteral("Heading %1").arg(i);
            break;
        case KindEmail:
            *c->Email = {"Write to", "me@example.org", "me", "today", 0, 0};
            break;
        case KindLine:
            *c->Line = {"50", "2 (Thinner)"};
            break;
        case KindNone:
            break;
        }
        page.push_back(std::move(c));
    }
    return page;
}

// Median time of work(); prepare() runs untimed before each run.
template <typename F, typename P = void (*)()>
double medianMs(
    int runs, F &&work, P &&prepare = [] {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The baseline: read the bytes and cut every text field out of them (as Latin-1 texts),
// following the block layout, without making blocks.
qsizetype readAndSplit(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    const char *p = data.constData();
    qsizetype pos = 23;
    std::vector<QString> fields;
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
    std::printf("%10s %12s %12s %14s\n", "blocks", "save ms", "load ms", "load us/block");
    double load100k = 0;
    double perBlock10k = 0;
    QString path100k;
    for (int blocks : {100, 10000, 100000}) {
        ChunkList = makePage(blocks);
        PageTitle = "Benchmark";
        const QString path = dir.path() + QStringLiteral("/page%1.tkv").arg(blocks);
        const int runs = blocks >= 100000 ? 5 : 15;
        const double save = medianMs(runs, [&] { (void)SaveDocumentFile(path); });
        const double load = medianMs(
            runs, [&] { LoadDocumentFile(path); }, [] { ChunkList.clear(); });
        if (int(ChunkList.size()) != blocks) {
            std::fprintf(stderr, "load gave %zu blocks\n", ChunkList.size());
            return 1;
        }
        std::printf("%10d %12.2f %12.2f %14.3f\n", blocks, save, load, load * 1000 / blocks);
        if (blocks == 10000)
            perBlock10k = load / blocks;
        load100k = load;
        path100k = path;
    }
    const double growth = (load100k / 100000) / perBlock10k;
    std::printf("load time per block, 100000 vs 10000 blocks: %.2f x (%s)\n", growth,
                growth < 2.0 ? "linear" : "NOT linear");
    const double split = medianMs(5, [&] { readAndSplit(path100k); });
    std::printf("100,000 blocks: load %.2f ms, read and split %.2f ms, ratio %.2f (aim <= 3)\n",
                load100k, split, load100k / split);
    return 0;
}
