// Feeds arbitrary bytes to the document and template reader.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "engine/TavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TDocumentContent content = DecodeDocument(bytes);
    // A document that was read must write back and read again to the same blocks.
    if (content.status == TDocumentContent::Loaded) {
        const QByteArray again = EncodeDocument(content.StyleName, content.Title, content.Chunks);
        const TDocumentContent back = DecodeDocument(again);
        if (back.status != TDocumentContent::Loaded || back.Chunks.size() != content.Chunks.size())
            __builtin_trap();
    }
    return 0;
}
