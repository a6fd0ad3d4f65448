#include "engine/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <cstring>

namespace {

// Byte <-> character tables of Qt's own "windows-1252" codec, made once.
struct AnsiTables {
    std::array<char16_t, 256> toUnicode{};
    std::array<qint16, 65536> fromUnicode{};  // -1: not held by the code page
    bool latin1Outside80To9F = true;          // every other byte is its Latin-1 character

    AnsiTables()
    {
        fromUnicode.fill(-1);
        QStringDecoder decoder("windows-1252");
        QStringEncoder encoder("windows-1252");
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString ch = decoder.decode(QByteArrayView(&byte, 1));
            if (ch.size() != 1) {
                toUnicode[b] = u'\uFFFD';
                continue;
            }
            toUnicode[b] = ch.at(0).unicode();
            // Only characters that also encode back to the same byte count as held.
            const QByteArray back = encoder.encode(ch);
            if (!encoder.hasError() && back.size() == 1 && back.at(0) == byte)
                fromUnicode[toUnicode[b]] = qint16(b);
            encoder.resetState();
        }
        for (int b = 0; b < 256; ++b)
            if ((b < 0x80 || b > 0x9F) && toUnicode[b] != char16_t(b))
                latin1Outside80To9F = false;
    }
};

const AnsiTables &tables()
{
    static const AnsiTables t;
    return t;
}

void appendReference(QByteArray &out, char32_t cp)
{
    char digits[12];
    char *end = digits + sizeof digits;
    char *d = end;
    *--d = ';';
    do {
        *--d = char('0' + cp % 10);
        cp /= 10;
    } while (cp != 0);
    *--d = '#';
    *--d = '&';
    out.append(d, end - d);
}

// Whether no byte is '&' or in 0x80-0x9F; eight bytes at a time.
bool plainLatin1(const char *p, qsizetype n)
{
    constexpr quint64 Ones = 0x0101010101010101ULL;
    constexpr quint64 Highs = 0x8080808080808080ULL;
    const auto hasZeroByte = [](quint64 v) { return ((v - Ones) & ~v & Highs) != 0; };
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 v;
        std::memcpy(&v, p + i, 8);
        if (hasZeroByte((v & (0xE0 * Ones)) ^ Highs) || hasZeroByte(v ^ ('&' * Ones)))
            return false;
    }
    for (; i < n; ++i) {
        const uchar c = uchar(p[i]);
        if ((c & 0xE0) == 0x80 || c == '&')
            return false;
    }
    return true;
}

// The code point of a canonical reference "&#N;" at p[i] (N decimal, no leading zero, a
// character, not a surrogate); sets End to its ';'. 0 when there is none.
char32_t canonicalReference(const char *p, qsizetype n, qsizetype i, qsizetype &End)
{
    if (!(i + 3 < n && p[i + 1] == '#' && p[i + 2] >= '1' && p[i + 2] <= '9'))
        return 0;
    qsizetype j = i + 2;
    quint32 cp = 0;
    while (j < n && j - (i + 2) < 8 && p[j] >= '0' && p[j] <= '9')
        cp = cp * 10 + quint32(p[j++] - '0');
    const qsizetype digits = j - (i + 2);
    if (j < n && p[j] == ';' && digits <= 7 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
        End = j;
        return cp;
    }
    return 0;
}

// Text decoded byte by byte, with the references that Wanted accepts read as characters.
template <typename Wanted>
QString decodeWithReferences(QByteArrayView Bytes, Wanted &&wanted)
{
    const AnsiTables &t = tables();
    const char *p = Bytes.data();
    const qsizetype n = Bytes.size();
    if (t.latin1Outside80To9F) {
        // Without a reference and without a byte of 0x80-0x9F the text is Latin-1.
        if (plainLatin1(p, n))
            return QString::fromLatin1(p, n);
    }
    if (!Bytes.contains('&')) {
        QString plain(n, Qt::Uninitialized);
        char16_t *d = reinterpret_cast<char16_t *>(plain.data());
        for (qsizetype i = 0; i < n; ++i)
            d[i] = t.toUnicode[uchar(p[i])];
        return plain;
    }
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = uchar(p[i]);
        if (c == '&') {
            qsizetype end = i;
            const char32_t cp = canonicalReference(p, n, i, end);
            if (cp != 0 && wanted(cp)) {
                out.append(QString::fromUcs4(&cp, 1));
                i = end;
                continue;
            }
        }
        out.append(QChar(t.toUnicode[c]));
    }
    return out;
}

}  // namespace

bool AnsiCanHold(char32_t CodePoint)
{
    return CodePoint < 0x10000 && tables().fromUnicode[CodePoint] >= 0;
}

QByteArray EncodeAnsi(const QString &Text)
{
    const AnsiTables &t = tables();
    QByteArray out;
    out.reserve(Text.size());
    const char16_t *p = reinterpret_cast<const char16_t *>(Text.constData());
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        const qint16 b = t.fromUnicode[c];
        if (b >= 0) {
            out.append(char(b));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            appendReference(out, QChar::surrogateToUcs4(c, p[i + 1]));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            appendReference(out, 0xFFFD);  // a lone surrogate is no character
        } else {
            appendReference(out, c);
        }
    }
    return out;
}

QString DecodeAnsi(QByteArrayView Bytes)
{
    return decodeWithReferences(Bytes, [](char32_t cp) { return !AnsiCanHold(cp); });
}

QByteArray EncodePage(const QString &Text)
{
    QByteArray out;
    out.reserve(Text.size() + Text.size() / 8);
    const char16_t *p = reinterpret_cast<const char16_t *>(Text.constData());
    const qsizetype n = Text.size();
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII go over in one piece.
        qsizetype j = i;
        while (j < n && p[j] < 0x80)
            ++j;
        if (j > i) {
            const qsizetype at = out.size();
            out.resize(at + (j - i));
            char *d = out.data() + at;
            for (qsizetype k = i; k < j; ++k)
                *d++ = char(p[k]);
            i = j;
            continue;
        }
        const char16_t c = p[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            appendReference(out, QChar::surrogateToUcs4(c, p[i + 1]));
            i += 2;
            continue;
        }
        appendReference(out, QChar::isSurrogate(c) ? char32_t(0xFFFD) : char32_t(c));
        ++i;
    }
    return out;
}

QString DecodePage(QByteArrayView Bytes)
{
    return decodeWithReferences(Bytes, [](char32_t cp) { return cp >= 0x80; });
}
