#pragma once
// Styles: a named look for a page (background picture and five colours), the style list
// kept in memory (StyleList) and its file "Styles.data" in the program folder.
//
// File layout (little-endian, no header): int32 Count, then Count entries of seven lenstr
// texts each: Name, Background, then the colour texts of BgColor, TextColor, LinkColor,
// ALinkColor and VLinkColor.

#include <QByteArray>
#include <QString>
#include <vector>

#include "base/Result.h"

struct TStyleChunk {
    QString Name;
    QString Background;  // relative to HtmlDir, "\" separators ("backgrnd\sea.jpg"); "" = none
    qint32 BgColor = 0;  // $00BBGGRR
    qint32 TextColor = 0;
    qint32 LinkColor = 0;
    qint32 ALinkColor = 0;
    qint32 VLinkColor = 0;

    bool operator==(const TStyleChunk &) const = default;
};

using TStyleList = std::vector<TStyleChunk>;

// The Styles of "Styles.data", in file order; entry i is entry i + 1 of the style list box.
extern TStyleList StyleList;

// Colours of a new Style: silver, black, blue, red, fuchsia.
TStyleChunk NewStyle(const QString &Name = QString());

// --- Colour texts ----------------------------------------------------------------------------
// A colour's name when the value has one ("clSilver"), else "$" and eight upper-case hex
// digits ("$004080FF").
QString ColorToText(qint32 Color);
// A colour name (any letter case), or a number: leading blanks, then "$" and hex digits or an
// optional sign and decimal digits, to the end of the text, within 32 bits. False for any
// other text; Color is then unchanged.
bool TextToColor(const QString &Text, qint32 &Color);

// --- The file --------------------------------------------------------------------------------
QString StylesFileName();  // JoinPath(AppDir, "Styles.data")

QByteArray EncodeStyles(const TStyleList &Styles);

struct TStylesRead {
    TStyleList Styles;  // every Style read completely before a fault
    QString Problem;    // what was wrong, for the user; empty when the file was sound
};
// Trusts no count or length: a damaged entry (a length past the end, a bad length, a colour
// text that is no colour) stops the read; the Styles before it are kept.
TStylesRead DecodeStyles(const QByteArray &Data);

// Replaces StyleList by the Styles of the file. A missing or unreadable file gives an empty
// list and no problem. Returns the problem text for the user ("" when there is none); the
// program goes on with the Styles that were read.
QString LoadStyles();
QString ReloadStyles();

// Writes Styles to the file, replacing it atomically. A failure says why; the old file is
// then unchanged.
TResult WriteStylesFile(const TStyleList &Styles);

// --- Body tag --------------------------------------------------------------------------------
// "<BODY" BACKGROUND (lower case, "/" separators; only when there is a background) BGCOLOR
// TEXT LINK ALINK VLINK, each ="value", then ">" and CR LF. A double quote in the
// background is written as &quot;.
QString BodyTagForStyle(const TStyleChunk &Style);
