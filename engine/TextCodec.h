#pragma once
// Texts in files are Windows-1252. A character that Windows-1252 cannot hold is written as
// the HTML numeric character reference "&#N;" (N decimal, the Unicode code point), which is
// also what it means on a page, and is read back as that character.
//
// Only references that EncodeAnsi itself produces are read back: "&#" N ";" with N in
// decimal without leading zeros, naming a character that Windows-1252 cannot hold. A
// reference to a character the code page does hold ("&#65;", "&#233;") can never come from
// EncodeAnsi, so it is text the user typed and stays as typed. Such a reference typed by
// the user ("&#20013;") comes back as its character, which is what it shows on a page.
// Bytes read and written again are kept byte for byte.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

QByteArray EncodeAnsi(const QString &Text);
QString DecodeAnsi(QByteArrayView Bytes);

// Whether the code point can be written as one Windows-1252 byte.
bool AnsiCanHold(char32_t CodePoint);

// Page files (the page, its flat copy, the preview) are ASCII: every character above ASCII is
// written as "&#N;", so the page reads the same whatever character set a server declares.
// Characters below 128 are written as they are, so the markup is the same as in the text.
QByteArray EncodePage(const QString &Text);
// Reads what EncodePage writes: "&#N;" in canonical form (decimal, no leading zero) naming a
// character above ASCII comes back as that character; other references stay as typed. Bytes
// above ASCII (pages written as Windows-1252) are read as Windows-1252.
QString DecodePage(QByteArrayView Bytes);
