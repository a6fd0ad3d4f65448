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

// Page files (the page, its flat copy, the preview) are ASCII, so the page reads the same
// whatever character set a server declares. Characters below 128 are written as they are, so
// the markup is the same as in the text. A character above ASCII is written as "&#N;", except
// in the text of script and style elements, where a browser reads no references: there it
// takes the language's own escape, "\uXXXX" (two for a character above U+FFFF) in a script
// of JavaScript or JSON, "\HEX " (hex digits, then one blank that ends the escape) in a style.
// Those elements are found as a browser's HTML parser finds them: a script of another type
// (an HTML template, say) keeps references, and so do comments, attribute values and the text
// of title, textarea and the like. In scripts and styles a backslash goes with the character
// after it; one before a character above ASCII only stands for that character, whose escape
// is written in its place.
QByteArray EncodePage(const QString &Text);
// Reads what EncodePage writes: the forms it writes for a character above ASCII ("&#N;" in
// decimal without a leading zero in the markup; "\u" and four upper-case hex digits, or a
// pair of them for a character above U+FFFF, in a script; "\", upper-case hex digits
// without a leading zero and one blank in a style) come back as that character. Every other
// form stays as typed, so bytes read and written again are kept byte for byte; a reference in
// a script or a style is text, as the browser shows it. Bytes above ASCII (pages written as
// Windows-1252) are read as Windows-1252.
QString DecodePage(QByteArrayView Bytes);
