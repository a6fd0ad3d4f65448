// Feeds arbitrary bytes, and arbitrary text made of them, to the page files' writer and
// reader: what is written is ASCII and reads back as the text it was written from; ASCII read
// and written again is the same bytes.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/TextCodec.h"

namespace {

bool isAscii(const QByteArray &Bytes)
{
    for (const char c : Bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

// Whether the text holds none of what the writer's own forms begin with ("&#", "\"), nor a
// lone surrogate (which it writes as U+FFFD): then the text reads back exactly.
bool readsBackExactly(const QString &Text)
{
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c == QLatin1Char('\\')
            || (c == QLatin1Char('&') && i + 1 < Text.size() && Text[i + 1] == QLatin1Char('#')))
            return false;
        if (c.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

void writeAndRead(const QString &Text)
{
    const QByteArray written = EncodePage(Text);
    if (!isAscii(written))
        __builtin_trap();
    const QString read = DecodePage(written);
    if (EncodePage(read) != written)
        __builtin_trap();
    if (readsBackExactly(Text) && read != Text)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // ASCII bytes, read and written again, stay byte for byte.
    QByteArray ascii = bytes;
    for (char &c : ascii)
        c = char(c & 0x7F);
    if (EncodePage(DecodePage(ascii)) != ascii)
        __builtin_trap();

    // Any bytes: an older page in Windows-1252 is read, and what is written of it is stable.
    writeAndRead(DecodePage(bytes));
    // Any text: the bytes as UTF-8 (markup with characters above ASCII in it), and as UTF-16
    // (every code unit, lone surrogates too).
    writeAndRead(QString::fromUtf8(bytes));
    QString units(bytes.size() / 2, Qt::Uninitialized);
    std::memcpy(units.data(), bytes.constData(), size_t(units.size()) * 2);
    writeAndRead(units);
    return 0;
}
