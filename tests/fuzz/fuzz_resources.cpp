// Feeds arbitrary text to the page scan for files to upload.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "engine/TextCodec.h"
#include "engine/uResource.h"
#include "engine/uUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        DecodeAnsi(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    ResourceList.clear();
    const QString page = QStringLiteral("/pages/HTMLFiles\\page.html");
    const QString stripped = StripTagComments(text);
    if (stripped.size() > text.size())
        __builtin_trap();
    ScanAttribute(stripped, QStringLiteral("src"), page);
    ScanAttribute(stripped, QStringLiteral("background"), page);
    // Every listed file lies inside the page's folder under a clean relative name.
    for (const auto &r : ResourceList) {
        if (!r->LocalPath.startsWith(QStringLiteral("/pages/HTMLFiles\\")) || r->Name.isEmpty()
            || r->Name.startsWith(QLatin1Char('/')) || r->Name.contains(QLatin1Char('\\'))
            || r->Name.split(QLatin1Char('/')).contains(QStringLiteral(".."))
            || r->Name.split(QLatin1Char('/')).contains(QString()))
            __builtin_trap();
        for (const QChar c : r->Name)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                __builtin_trap();
    }
    // The references as they stand in the page: in order, inside the text, each the value
    // the scan read there (unless a removed comment stood inside it).
    qsizetype end = 0;
    ForEachPageReference(text, [&](const TPageReference &Ref) {
        if (Ref.Length <= 0 || Ref.Start < end || Ref.Start + Ref.Length > text.size())
            __builtin_trap();
        if (Ref.Length == Ref.Value.size()
            && QStringView(text).mid(Ref.Start, Ref.Length) != Ref.Value)
            __builtin_trap();
        end = Ref.Start + Ref.Length;
    });
    return 0;
}
