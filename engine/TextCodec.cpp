#include "engine/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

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

// Whether no byte is in 0x80-0x9F or one of Marks; eight bytes at a time.
template <char... Marks>
bool plainLatin1(const char *p, qsizetype n)
{
    constexpr quint64 Ones = 0x0101010101010101ULL;
    constexpr quint64 Highs = 0x8080808080808080ULL;
    const auto hasZeroByte = [](quint64 v) { return ((v - Ones) & ~v & Highs) != 0; };
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 v;
        std::memcpy(&v, p + i, 8);
        if (hasZeroByte((v & (0xE0 * Ones)) ^ Highs)
            || (hasZeroByte(v ^ (quint64(uchar(Marks)) * Ones)) || ...))
            return false;
    }
    for (; i < n; ++i) {
        const uchar c = uchar(p[i]);
        if ((c & 0xE0) == 0x80 || ((c == uchar(Marks)) || ...))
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

void putCodePoint(char16_t *&d, char32_t cp)
{
    if (cp > 0xFFFF) {
        *d++ = QChar::highSurrogate(cp);
        *d++ = QChar::lowSurrogate(cp);
    } else {
        *d++ = char16_t(cp);
    }
}

// Bytes p[From..To) decoded into d, with the references that Wanted accepts read as
// characters. d has room for one character per byte: no reference is shorter than that.
template <typename Wanted>
void decodeReferences(const char *p, qsizetype From, qsizetype To, char16_t *&d, Wanted &&wanted)
{
    const AnsiTables &t = tables();
    for (qsizetype i = From; i < To; ++i) {
        const uchar c = uchar(p[i]);
        if (c == '&') {
            qsizetype end = i;
            const char32_t cp = canonicalReference(p, To, i, end);
            if (cp != 0 && wanted(cp)) {
                putCodePoint(d, cp);
                i = end;
                continue;
            }
        }
        *d++ = t.toUnicode[c];
    }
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
        if (plainLatin1<'&'>(p, n))
            return QString::fromLatin1(p, n);
    }
    QString out(n, Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *d = begin;
    decodeReferences(p, 0, n, d, wanted);
    out.truncate(d - begin);
    return out;
}

// --- Where a page's scripts and styles stand ------------------------------------------------
// Found as a browser's HTML tokenizer finds them. The tokenizer decides by characters below
// 128 alone; a character above them and any escape written for it are alike to it, so the
// text and the bytes EncodePage makes of it have their scripts and styles in the same places.

// What a stretch of a page is, for the form its characters above ASCII take there.
enum class PagePart {
    Markup,  // "&#N;": the HTML parser reads it (also text where no escape can be written)
    Script,  // JavaScript or JSON: "\uXXXX"
    Style,   // CSS: "\HEX "
};

template <typename C>
constexpr uint unitOf(C c)
{
    return uint(std::make_unsigned_t<C>(c));
}
constexpr bool isHtmlSpace(uint c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}
constexpr bool isAsciiAlpha(uint c) { return uint((c | 0x20) - 'a') < 26; }
constexpr bool endsTagName(uint c) { return isHtmlSpace(c) || c == '/' || c == '>'; }

qsizetype findUnit(const char *p, qsizetype n, qsizetype From, char C)
{
    const void *f = From < n ? std::memchr(p + From, C, size_t(n - From)) : nullptr;
    return f ? static_cast<const char *>(f) - p : -1;
}
qsizetype findUnit(const char16_t *p, qsizetype n, qsizetype From, char C)
{
    if (From >= n)
        return -1;
    const qsizetype i = QStringView(p + From, n - From).indexOf(QLatin1Char(C));
    return i < 0 ? -1 : From + i;
}
// Where the text goes on after the next C from From on (the end when there is none).
template <typename C>
qsizetype afterUnit(const C *p, qsizetype n, qsizetype From, char Unit)
{
    const qsizetype i = findUnit(p, n, From, Unit);
    return i < 0 ? n : i + 1;
}

// Whether p[i..] is Word (lower case) in any letter case.
template <typename C>
bool hasWordAt(const C *p, qsizetype n, qsizetype i, std::string_view Word)
{
    if (n - i < qsizetype(Word.size()))
        return false;
    for (const char w : Word) {
        const uint c = unitOf(p[i++]);
        if ((isAsciiAlpha(c) ? (c | 0x20) : c) != uint(uchar(w)))
            return false;
    }
    return true;
}
// Whether the end tag of Name ("</Name" then a blank, "/" or ">") begins at p[i].
template <typename C>
bool isEndTagAt(const C *p, qsizetype n, qsizetype i, std::string_view Name)
{
    const qsizetype after = i + 2 + qsizetype(Name.size());
    return after < n && p[i] == '<' && p[i + 1] == '/' && hasWordAt(p, n, i + 2, Name)
        && endsTagName(unitOf(p[after]));
}
// Where the end tag of Name next begins from From on (the end when there is none).
template <typename C>
qsizetype endTagFrom(const C *p, qsizetype n, qsizetype From, std::string_view Name)
{
    for (qsizetype i = findUnit(p, n, From, '<'); i >= 0; i = findUnit(p, n, i + 1, '<'))
        if (isEndTagAt(p, n, i, Name))
            return i;
    return n;
}

// Where the text goes on after a comment whose "<!--" ends just before From: after the first
// "-->" or "--!>" (the opening's dashes count: "<!-->" and "<!--->" are whole comments).
template <typename C>
qsizetype commentEnd(const C *p, qsizetype n, qsizetype From)
{
    if (From < n && p[From] == '>')
        return From + 1;
    if (From + 1 < n && p[From] == '-' && p[From + 1] == '>')
        return From + 2;
    for (qsizetype k = findUnit(p, n, From, '-'); k >= 0; k = findUnit(p, n, k, '-')) {
        if (!(k + 1 < n && p[k + 1] == '-')) {
            ++k;
            continue;
        }
        qsizetype m = k + 2;
        while (m < n && p[m] == '-')
            ++m;
        if (m < n && p[m] == '>')
            return m + 1;
        if (m + 1 < n && p[m] == '!' && p[m + 1] == '>')
            return m + 2;
        k = m;
    }
    return n;
}

// The first "type" and "language" attributes of a script's start tag.
struct ScriptAttributes {
    qsizetype typeAt = -1, typeLength = 0;
    qsizetype languageAt = -1, languageLength = 0;
};

// Reads a tag's attributes from p[i] on (just after its name); returns the position after its
// ">", or -1 when the text ends inside the tag (which the parser then drops).
template <typename C>
qsizetype tagEnd(const C *p, qsizetype n, qsizetype i, ScriptAttributes *Attributes)
{
    for (;;) {
        while (i < n && (isHtmlSpace(unitOf(p[i])) || p[i] == '/'))
            ++i;
        if (i >= n)
            return -1;
        if (p[i] == '>')
            return i + 1;
        // A name runs up to a blank, "/", ">" or "="; a leading "=" belongs to it.
        const qsizetype nameAt = i++;
        while (i < n && !endsTagName(unitOf(p[i])) && p[i] != '=')
            ++i;
        const qsizetype nameLength = i - nameAt;
        while (i < n && isHtmlSpace(unitOf(p[i])))
            ++i;
        if (i >= n)
            return -1;
        if (p[i] != '=')
            continue;  // no value
        ++i;
        while (i < n && isHtmlSpace(unitOf(p[i])))
            ++i;
        if (i >= n)
            return -1;
        qsizetype valueAt = i;
        qsizetype valueLength = 0;
        if (p[i] == '"' || p[i] == '\'') {
            valueAt = i + 1;
            const qsizetype close = findUnit(p, n, valueAt, char(p[i]));
            if (close < 0)
                return -1;
            valueLength = close - valueAt;
            i = close + 1;
        } else if (p[i] == '>') {
            return i + 1;  // "name=" without a value ends the tag
        } else {
            while (i < n && !isHtmlSpace(unitOf(p[i])) && p[i] != '>')
                ++i;
            valueLength = i - valueAt;
        }
        if (!Attributes)
            continue;
        if (nameLength == 4 && hasWordAt(p, n, nameAt, "type") && Attributes->typeAt < 0) {
            Attributes->typeAt = valueAt;
            Attributes->typeLength = valueLength;
        } else if (nameLength == 8 && hasWordAt(p, n, nameAt, "language")
                   && Attributes->languageAt < 0) {
            Attributes->languageAt = valueAt;
            Attributes->languageLength = valueLength;
        }
    }
}

// Whether a script element's text is JavaScript or JSON, by its type as a browser reads it:
// no type (or an empty one) and the JavaScript types run, "module" too; "importmap",
// "speculationrules" and the JSON types are JSON. Any other type makes a block of data
// (often an HTML template), which stays markup.
template <typename C>
bool isScriptText(const C *p, const ScriptAttributes &A)
{
    if (A.typeAt < 0 ? (A.languageAt < 0 || A.languageLength == 0) : A.typeLength == 0)
        return true;
    std::string type;
    qsizetype at = A.typeAt, length = A.typeLength;
    if (A.typeAt < 0) {
        type = "text/";
        at = A.languageAt;
        length = A.languageLength;
    } else {
        while (length > 0 && isHtmlSpace(unitOf(p[at]))) {
            ++at;
            --length;
        }
        while (length > 0 && isHtmlSpace(unitOf(p[at + length - 1])))
            --length;
    }
    for (qsizetype k = 0; k < length; ++k) {
        const uint c = unitOf(p[at + k]);
        if (c >= 0x80 || c == '|')
            return false;
        type += char(isAsciiAlpha(c) ? (c | 0x20) : c);
    }
    // The JavaScript types, then those of JSON.
    static constexpr std::string_view Types =
        "|application/ecmascript|application/javascript|application/x-ecmascript"
        "|application/x-javascript|text/ecmascript|text/javascript|text/javascript1.0"
        "|text/javascript1.1|text/javascript1.2|text/javascript1.3|text/javascript1.4"
        "|text/javascript1.5|text/jscript|text/livescript|text/x-ecmascript|text/x-javascript"
        "|module|importmap|speculationrules|application/json|text/json|application/ld+json|";
    return Types.find('|' + type + '|') != std::string_view::npos;
}

// Where a script's text that begins at From ends: at its "</script" end tag, which the
// tokenizer does not see inside "<!--" .. "<script" .. "</script" .. "-->" (the "double
// escaped" text of old pages that write scripts with document.write).
template <typename C>
qsizetype scriptEnd(const C *p, qsizetype n, qsizetype From)
{
    enum class S {
        Data,
        Escaped,
        EscapedDash,
        EscapedDashDash,
        Double,
        DoubleDash,
        DoubleDashDash
    };
    static constexpr std::string_view Script = "script";
    S s = S::Data;
    qsizetype i = From;
    while (i < n) {
        const uint c = unitOf(p[i]);
        switch (s) {
        case S::Data:
            if (c == '<') {
                if (isEndTagAt(p, n, i, Script))
                    return i;
                if (hasWordAt(p, n, i + 1, "!--")) {
                    s = S::EscapedDashDash;
                    i += 4;
                    continue;
                }
            }
            break;
        case S::Escaped:
        case S::EscapedDash:
        case S::EscapedDashDash:
            if (c == '-') {
                s = s == S::Escaped ? S::EscapedDash : S::EscapedDashDash;
            } else if (c == '>' && s == S::EscapedDashDash) {
                s = S::Data;
            } else if (c == '<') {
                s = S::Escaped;
                if (isEndTagAt(p, n, i, Script))
                    return i;
                if (i + 7 < n && hasWordAt(p, n, i + 1, Script) && endsTagName(unitOf(p[i + 7]))) {
                    s = S::Double;
                    i += 8;
                    continue;
                }
            } else {
                s = S::Escaped;
            }
            break;
        case S::Double:
        case S::DoubleDash:
        case S::DoubleDashDash:
            if (c == '-') {
                s = s == S::Double ? S::DoubleDash : S::DoubleDashDash;
            } else if (c == '>' && s == S::DoubleDashDash) {
                s = S::Data;
            } else if (c == '<') {
                s = S::Double;
                if (isEndTagAt(p, n, i, Script)) {
                    s = S::Escaped;
                    i += 9;
                    continue;
                }
            } else {
                s = S::Double;
            }
            break;
        }
        ++i;
    }
    return n;
}

// The elements whose text the tokenizer does not read as markup.
enum class Element { Other, Script, Style, Text, Plaintext };
struct ElementName {
    Element kind;
    std::string_view name;
};
template <typename C>
ElementName elementAt(const C *p, qsizetype n, qsizetype At, qsizetype Length)
{
    // title and textarea (references read), xmp, iframe, noembed, noframes and noscript
    // (nothing read) run to their end tags; plaintext to the end of the page.
    static constexpr ElementName Names[] = {
        {Element::Script, "script"},      {Element::Style, "style"},   {Element::Text, "title"},
        {Element::Text, "textarea"},      {Element::Text, "xmp"},      {Element::Text, "iframe"},
        {Element::Text, "noembed"},       {Element::Text, "noframes"}, {Element::Text, "noscript"},
        {Element::Plaintext, "plaintext"}};
    if (Length >= 3 && Length <= 9)
        for (const ElementName &e : Names)
            if (qsizetype(e.name.size()) == Length && hasWordAt(p, n, At, e.name))
                return e;
    return {Element::Other, {}};
}

// Hands the stretches of a page to Part(kind, from, to), in order, covering p[0..n): the text
// of style elements and of script elements holding JavaScript or JSON, and the markup around
// them. Comments, attribute values and the text of title, textarea and the like hide tags, as
// they do from the parser. After Limit nothing is told apart: the rest is one stretch of the
// kind that stands there.
template <typename C, typename PartFn>
void forEachPagePart(const C *p, qsizetype n, qsizetype Limit, PartFn &&Part)
{
    qsizetype markupFrom = 0;
    qsizetype i = 0;
    while (i < Limit) {
        const qsizetype lt = findUnit(p, n, i, '<');
        if (lt < 0 || lt >= Limit || lt + 1 >= n)
            break;
        const uint c = unitOf(p[lt + 1]);
        if (c == '!') {
            i = hasWordAt(p, n, lt + 2, "--") ? commentEnd(p, n, lt + 4)
                                              : afterUnit(p, n, lt + 2, '>');
            continue;
        }
        if (c == '?' || (c == '/' && !(lt + 2 < n && isAsciiAlpha(unitOf(p[lt + 2]))))) {
            i = afterUnit(p, n, lt + 2, '>');  // also "</>": it holds no markup either
            continue;
        }
        if (!isAsciiAlpha(c) && c != '/') {
            i = lt + 1;
            continue;
        }
        const qsizetype nameAt = lt + (c == '/' ? 2 : 1);
        qsizetype nameEnd = nameAt;
        while (nameEnd < n && !endsTagName(unitOf(p[nameEnd])))
            ++nameEnd;
        const ElementName element =
            c == '/' ? ElementName{Element::Other, {}} : elementAt(p, n, nameAt, nameEnd - nameAt);
        ScriptAttributes attributes;
        const qsizetype content =
            tagEnd(p, n, nameEnd, element.kind == Element::Script ? &attributes : nullptr);
        if (content < 0)
            break;
        i = content;
        switch (element.kind) {
        case Element::Other:
            break;
        case Element::Text:
            i = endTagFrom(p, n, content, element.name);
            break;
        case Element::Plaintext:
            i = n;
            break;
        case Element::Script:
        case Element::Style: {
            const bool script = element.kind == Element::Script;
            i = script ? scriptEnd(p, n, content) : endTagFrom(p, n, content, element.name);
            if (script && !isScriptText(p, attributes))
                break;
            if (content > markupFrom)
                Part(PagePart::Markup, markupFrom, content);
            if (i > content)
                Part(script ? PagePart::Script : PagePart::Style, content, i);
            markupFrom = i;
            break;
        }
        }
    }
    if (n > markupFrom)
        Part(PagePart::Markup, markupFrom, n);
}

// --- Escapes of scripts and styles ----------------------------------------------------------

constexpr char HexDigits[] = "0123456789ABCDEF";

void appendScriptEscape(QByteArray &out, char16_t u)
{
    const char e[6] = {'\\',
                       'u',
                       HexDigits[u >> 12],
                       HexDigits[(u >> 8) & 15],
                       HexDigits[(u >> 4) & 15],
                       HexDigits[u & 15]};
    out.append(e, 6);
}

void appendStyleEscape(QByteArray &out, char32_t cp)
{
    char digits[9];
    char *end = digits + sizeof digits;
    char *d = end;
    *--d = ' ';
    do {
        *--d = HexDigits[cp & 15];
        cp >>= 4;
    } while (cp != 0);
    *--d = '\\';
    out.append(d, end - d);
}

// The value of four hex digits in upper case at p[i], or -1.
int upperHex4(const char *p, qsizetype n, qsizetype i)
{
    if (n - i < 4)
        return -1;
    int v = 0;
    for (qsizetype k = i; k < i + 4; ++k) {
        const char c = p[k];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return -1;
        v = v * 16 + digit;
    }
    return v;
}

// The length of an escape that EncodePage writes in a script ("\u" and four hex digits in
// upper case for a character above ASCII; two for one above U+FFFF) at p[i], with its
// character in Cp; 0 when there is none.
qsizetype scriptEscape(const char *p, qsizetype n, qsizetype i, char32_t &Cp)
{
    if (!(i + 1 < n && p[i + 1] == 'u'))
        return 0;
    const int u = upperHex4(p, n, i + 2);
    if (u < 0x80 || QChar::isLowSurrogate(char32_t(u)))
        return 0;
    if (!QChar::isHighSurrogate(char32_t(u))) {
        Cp = char32_t(u);
        return 6;
    }
    if (!(i + 7 < n && p[i + 6] == '\\' && p[i + 7] == 'u'))
        return 0;
    const int low = upperHex4(p, n, i + 8);
    if (low < 0 || !QChar::isLowSurrogate(char32_t(low)))
        return 0;
    Cp = QChar::surrogateToUcs4(char16_t(u), char16_t(low));
    return 12;
}

// The same for a style: "\", hex digits in upper case without a leading zero, one blank.
qsizetype styleEscape(const char *p, qsizetype n, qsizetype i, char32_t &Cp)
{
    qsizetype j = i + 1;
    char32_t v = 0;
    bool upper = true;
    for (; j < n && j - (i + 1) < 6; ++j) {
        const char c = p[j];
        const char lower = char(c | 0x20);
        if (c >= '0' && c <= '9')
            v = v * 16 + char32_t(c - '0');
        else if (lower >= 'a' && lower <= 'f')
            v = v * 16 + char32_t(lower - 'a' + 10);
        else
            break;
        upper = upper && !(c >= 'a' && c <= 'f');
    }
    if (j == i + 1 || !upper || p[i + 1] == '0' || !(j < n && p[j] == ' ') || v < 0x80
        || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    Cp = v;
    return j + 1 - i;
}

// Appends p[From..To), all ASCII, as its bytes.
void appendAscii(QByteArray &out, const char16_t *p, qsizetype From, qsizetype To)
{
    const qsizetype at = out.size();
    out.resize(at + (To - From));
    char *d = out.data() + at;
    for (qsizetype k = From; k < To; ++k)
        *d++ = char(p[k]);
}

// One stretch of a page. In scripts and styles a backslash and the character it escapes go
// over together; a backslash before a character above ASCII only stands for that character,
// whose escape is written in its place.
template <PagePart Part>
void encodePart(QByteArray &out, const char16_t *p, qsizetype From, qsizetype To)
{
    constexpr bool Escapes = Part != PagePart::Markup;
    qsizetype i = From;
    while (i < To) {
        // Runs of ASCII go over in one piece.
        qsizetype j = i;
        while (j < To && p[j] < 0x80 && !(Escapes && p[j] == '\\'))
            ++j;
        if (j > i) {
            appendAscii(out, p, i, j);
            i = j;
            continue;
        }
        if (p[i] == '\\') {
            if (i + 1 < To && p[i + 1] >= 0x80) {
                ++i;
                continue;
            }
            const qsizetype end = std::min(i + 2, To);
            appendAscii(out, p, i, end);
            i = end;
            continue;
        }
        char32_t cp = p[i++];
        if (QChar::isHighSurrogate(cp) && i < To && QChar::isLowSurrogate(p[i]))
            cp = QChar::surrogateToUcs4(char16_t(cp), p[i++]);
        else if (QChar::isSurrogate(cp))
            cp = 0xFFFD;  // a lone surrogate is no character
        switch (Part) {
        case PagePart::Markup:
            appendReference(out, cp);
            break;
        case PagePart::Script:
            if (cp > 0xFFFF) {
                appendScriptEscape(out, QChar::highSurrogate(cp));
                appendScriptEscape(out, QChar::lowSurrogate(cp));
            } else {
                appendScriptEscape(out, char16_t(cp));
            }
            break;
        case PagePart::Style:
            appendStyleEscape(out, cp);
            break;
        }
    }
}

void decodeEscaped(const char *p, qsizetype From, qsizetype To, char16_t *&d, PagePart Part)
{
    const AnsiTables &t = tables();
    for (qsizetype i = From; i < To;) {
        const uchar c = uchar(p[i]);
        if (c != '\\') {
            *d++ = t.toUnicode[c];
            ++i;
            continue;
        }
        char32_t cp = 0;
        if (const qsizetype length =
                Part == PagePart::Style ? styleEscape(p, To, i, cp) : scriptEscape(p, To, i, cp)) {
            putCodePoint(d, cp);
            i += length;
            continue;
        }
        // Any other escape stays as written, with the character it escapes.
        *d++ = u'\\';
        if (++i < To)
            *d++ = t.toUnicode[uchar(p[i++])];
    }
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
    const char16_t *p = reinterpret_cast<const char16_t *>(Text.constData());
    const qsizetype n = Text.size();
    // Past the last character above ASCII every stretch is written as it stands.
    qsizetype limit = n;
    while (limit > 0 && p[limit - 1] < 0x80)
        --limit;
    if (limit == 0)
        return Text.toLatin1();
    QByteArray out;
    out.reserve(n + n / 8);
    forEachPagePart(p, n, limit, [&](PagePart Part, qsizetype From, qsizetype To) {
        switch (Part) {
        case PagePart::Markup:
            encodePart<PagePart::Markup>(out, p, From, To);
            break;
        case PagePart::Script:
            encodePart<PagePart::Script>(out, p, From, To);
            break;
        case PagePart::Style:
            encodePart<PagePart::Style>(out, p, From, To);
            break;
        }
    });
    return out;
}

QString DecodePage(QByteArrayView Bytes)
{
    const AnsiTables &t = tables();
    const char *p = Bytes.data();
    const qsizetype n = Bytes.size();
    if (t.latin1Outside80To9F && plainLatin1<'&', '\\'>(p, n))
        return QString::fromLatin1(p, n);
    // Past the last "&" and "\" every stretch is read byte by byte.
    qsizetype limit = n;
    while (limit > 0 && p[limit - 1] != '&' && p[limit - 1] != '\\')
        --limit;
    QString out(n, Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *d = begin;
    forEachPagePart(p, n, limit, [&](PagePart Part, qsizetype From, qsizetype To) {
        if (Part == PagePart::Markup)
            decodeReferences(p, From, To, d, [](char32_t cp) { return cp >= 0x80; });
        else
            decodeEscaped(p, From, To, d, Part);
    });
    out.truncate(d - begin);
    return out;
}
