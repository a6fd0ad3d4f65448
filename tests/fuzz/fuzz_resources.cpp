// Feeds arbitrary bytes as a saved page to the scan the Send screen runs for the files to
// upload (the page file read as the program reads it), and to the walk over the references
// that the flat copy rewrites.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/uResource.h"
#include "engine/uUtils.h"

namespace {
const QString Document = QStringLiteral("/pages/page.tkv");
QString PageFile;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char folder[] = "/tmp/fuzz_resources.XXXXXX";
    if (!mkdtemp(folder))
        __builtin_trap();
    HtmlDir = QString::fromLocal8Bit(folder);
    PageFile = QDir(HtmlDir).filePath(QStringLiteral("page.html"));
    std::atexit([] { QDir(HtmlDir).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile page(PageFile);
    if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || page.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        __builtin_trap();
    page.close();
    if (!CollectPageResources(Document))
        __builtin_trap();  // the page file can be read

    // Every listed file lies inside the page's folder under a clean relative name.
    QSet<QString> listed;
    for (const auto &r : ResourceList) {
        if (!r->LocalPath.startsWith(HtmlDir + QLatin1Char('\\')) || r->Name.isEmpty()
            || r->Name.startsWith(QLatin1Char('/')) || r->Name.contains(QLatin1Char('\\'))
            || r->Name.split(QLatin1Char('/')).contains(QStringLiteral(".."))
            || r->Name.split(QLatin1Char('/')).contains(QString()))
            __builtin_trap();
        for (const QChar c : r->Name)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                __builtin_trap();
        if (listed.contains(r->Name))
            __builtin_trap();  // each file once
        listed.insert(r->Name);
    }

    // The references as they stand in the text the scan read: in order, inside the text,
    // each the value read there (unless a removed comment stood inside it); and the files
    // they name are exactly the listed ones, so the flat copy points at what is sent.
    QString text;
    if (!LoadTextFile(PageFile, text))
        __builtin_trap();
    QSet<QString> referenced;
    QString built;
    qsizetype end = 0;
    ForEachPageReference(text, [&](const TPageReference &Ref) {
        if (Ref.Length <= 0 || Ref.Start < end || Ref.Start + Ref.Length > text.size())
            __builtin_trap();
        if (Ref.Length == Ref.Value.size()
            && QStringView(text).mid(Ref.Start, Ref.Length) != Ref.Value)
            __builtin_trap();
        end = Ref.Start + Ref.Length;
        if (const QStringView name = PageReferenceName(Ref.Value, built); !name.isEmpty())
            referenced.insert(name.toString());
    });
    if (referenced != listed)
        __builtin_trap();
    return 0;
}
