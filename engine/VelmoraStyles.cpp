#include "engine/VelmoraStyles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>

#include "engine/SafeWrite.h"
#include "engine/TavFile.h"
#include "engine/TextCodec.h"
#include "engine/VelmoraHtml.h"
#include "engine/uUtils.h"

TStyleList StyleList;

TStyleChunk NewStyle(const QString &Name)
{
    TStyleChunk s;
    s.Name = Name;
    s.BgColor = 0x00C0C0C0;     // clSilver
    s.TextColor = 0x00000000;   // clBlack
    s.LinkColor = 0x00FF0000;   // clBlue
    s.ALinkColor = 0x000000FF;  // clRed
    s.VLinkColor = 0x00FF00FF;  // clFuchsia
    return s;
}

// --- Colour texts ----------------------------------------------------------------------------

namespace {

struct ColorName {
    const char *name;
    quint32 value;
};

constexpr std::array<ColorName, 17> BasicColors{{
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clNone", 0x1FFFFFFF},
}};

// System colours: $80000000 plus their position.
constexpr std::array<const char *, 25> SystemColors{{
    "clScrollBar",    "clBackground",  "clActiveCaption", "clInactiveCaption",
    "clMenu",         "clWindow",      "clWindowFrame",   "clMenuText",
    "clWindowText",   "clCaptionText", "clActiveBorder",  "clInactiveBorder",
    "clAppWorkSpace", "clHighlight",   "clHighlightText", "clBtnFace",
    "clBtnShadow",    "clGrayText",    "clBtnText",       "clInactiveCaptionText",
    "clBtnHighlight", "cl3DDkShadow",  "cl3DLight",       "clInfoText",
    "clInfoBk",
}};

bool lookupName(const QString &text, quint32 &value)
{
    for (const ColorName &c : BasicColors) {
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            value = c.value;
            return true;
        }
    }
    for (size_t i = 0; i < SystemColors.size(); ++i) {
        if (text.compare(QLatin1String(SystemColors[i]), Qt::CaseInsensitive) == 0) {
            value = 0x80000000u + quint32(i);
            return true;
        }
    }
    return false;
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

}  // namespace

QString ColorToText(qint32 Color)
{
    const quint32 v = quint32(Color);
    for (const ColorName &c : BasicColors)
        if (c.value == v)
            return QLatin1String(c.name);
    if (v >= 0x80000000u && v < 0x80000000u + SystemColors.size())
        return QLatin1String(SystemColors[v - 0x80000000u]);
    return QStringLiteral("$%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

bool TextToColor(const QString &Text, qint32 &Color)
{
    quint32 named = 0;
    if (lookupName(Text, named)) {
        Color = qint32(named);
        return true;
    }
    qsizetype i = 0;
    const qsizetype n = Text.size();
    while (i < n && Text.at(i) == u' ')
        ++i;
    if (i == n)
        return false;
    if (Text.at(i) == u'$') {
        ++i;
        if (i == n)
            return false;
        quint64 v = 0;
        for (; i < n; ++i) {
            const int d = hexDigit(Text.at(i));
            if (d < 0)
                return false;
            v = v * 16 + quint64(d);
            if (v > 0xFFFFFFFFull)
                return false;
        }
        Color = qint32(quint32(v));
        return true;
    }
    bool negative = false;
    if (Text.at(i) == u'+' || Text.at(i) == u'-') {
        negative = Text.at(i) == u'-';
        ++i;
    }
    if (i == n)
        return false;
    qint64 v = 0;
    for (; i < n; ++i) {
        if (!isAsciiDigit(Text.at(i)))
            return false;
        v = v * 10 + (Text.at(i).unicode() - '0');
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return false;
    Color = qint32(v);
    return true;
}

// --- The file --------------------------------------------------------------------------------

QString StylesFileName() { return JoinPath(AppDir, QStringLiteral("Styles.data")); }

QByteArray EncodeStyles(const TStyleList &Styles)
{
    TavWriter w;
    w.WriteInt32(qint32(Styles.size()));
    for (const TStyleChunk &s : Styles) {
        w.WriteLenStr(s.Name);
        w.WriteLenStr(s.Background);
        w.WriteLenStr(ColorToText(s.BgColor));
        w.WriteLenStr(ColorToText(s.TextColor));
        w.WriteLenStr(ColorToText(s.LinkColor));
        w.WriteLenStr(ColorToText(s.ALinkColor));
        w.WriteLenStr(ColorToText(s.VLinkColor));
    }
    return w.bytes();
}

namespace {

// One lenstr; false for a length below -1 or past the end of the data.
bool readText(TavReader &r, QString &text)
{
    const qint32 lengthMinusOne = r.ReadInt32();
    if (r.failed() || lengthMinusOne < -1)
        return false;
    if (lengthMinusOne == -1) {
        text.clear();
        return true;
    }
    const qint64 n = qint64(lengthMinusOne) + 1;
    if (n > r.remaining())
        return false;
    text = DecodeAnsi(r.ReadFixed(qsizetype(n)));
    return !r.failed();
}

}  // namespace

TStylesRead DecodeStyles(const QByteArray &Data)
{
    TStylesRead result;
    TavReader r(Data);
    const qint32 count = r.ReadInt32();
    if (r.failed()) {
        if (!Data.isEmpty())
            result.Problem = QStringLiteral("The style list is damaged: it is too short to hold "
                                            "its number of Styles.");
        return result;
    }
    if (count < 0) {
        result.Problem = QStringLiteral("The style list is damaged: its number of Styles is "
                                        "negative; no Styles were loaded.");
        return result;
    }
    for (qint32 i = 0; i < count; ++i) {
        TStyleChunk s;
        QString colours[5];
        bool ok = readText(r, s.Name) && readText(r, s.Background);
        for (int c = 0; ok && c < 5; ++c)
            ok = readText(r, colours[c]);
        if (!ok) {
            result.Problem = QStringLiteral("The style list is damaged after %1 of its %2 Styles; "
                                            "only those %1 were loaded.")
                                 .arg(i)
                                 .arg(count);
            return result;
        }
        qint32 *targets[5] = {&s.BgColor, &s.TextColor, &s.LinkColor, &s.ALinkColor, &s.VLinkColor};
        for (int c = 0; c < 5; ++c) {
            if (!TextToColor(colours[c], *targets[c])) {
                result.Problem = QStringLiteral("The style list holds \"%1\" where a colour of "
                                                "the Style \"%2\" should be; only the %3 Styles "
                                                "before it were loaded.")
                                     .arg(colours[c].left(40), s.Name.left(60))
                                     .arg(i);
                return result;
            }
        }
        result.Styles.push_back(std::move(s));
    }
    return result;
}

QString LoadStyles()
{
    StyleList.clear();
    QFile file(NativePath(StylesFileName()));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return QString();
    // A real style list is a few kilobytes; a huge file is not one.
    constexpr qint64 MaxSize = 16 * 1024 * 1024;
    if (file.size() > MaxSize)
        return QStringLiteral("The style list \"%1\" is too large to be a style list; no Styles "
                              "were loaded.")
            .arg(file.fileName());
    const QByteArray data = file.readAll();
    file.close();
    TStylesRead read = DecodeStyles(data);
    StyleList = std::move(read.Styles);
    return read.Problem;
}

QString ReloadStyles() { return LoadStyles(); }

TResult WriteStylesFile(const TStyleList &Styles)
{
    const QString path = NativePath(StylesFileName());
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const TResult written = WriteFileAtomic(path, EncodeStyles(Styles)); !written)
        return TResult::Failure(QStringLiteral("The style list could not be written to \"%1\": %2")
                                    .arg(path, written.Problem()));
    return TResult::Success();
}

// --- Body tag --------------------------------------------------------------------------------

QString BodyTagForStyle(const TStyleChunk &Style)
{
    QString tag;
    tag.reserve(128 + Style.Background.size());
    tag += QLatin1String("<BODY");
    if (!Style.Background.isEmpty()) {
        tag += QLatin1String(" BACKGROUND=\"");
        AppendAttrValue(tag, Style.Background.toLower().replace(u'\\', u'/'));
        tag += u'"';
    }
    const auto colour = [&](const char *name, qint32 value) {
        tag += u' ';
        tag += QLatin1String(name);
        tag += QLatin1String("=\"#");
        tag += ColorToHTMLHex(value);
        tag += u'"';
    };
    colour("BGCOLOR", Style.BgColor);
    colour("TEXT", Style.TextColor);
    colour("LINK", Style.LinkColor);
    colour("ALINK", Style.ALinkColor);
    colour("VLINK", Style.VLinkColor);
    tag += u'>';
    tag += CRLF;
    return tag;
}
