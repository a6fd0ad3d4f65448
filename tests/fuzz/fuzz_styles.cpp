// Feeds arbitrary bytes to the style list reader.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "engine/VelmoraStyles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TStylesRead read = DecodeStyles(bytes);
    // What was read must write back and read again to the same Styles.
    const TStylesRead back = DecodeStyles(EncodeStyles(read.Styles));
    if (!back.Problem.isEmpty() || back.Styles != read.Styles)
        __builtin_trap();
    return 0;
}
