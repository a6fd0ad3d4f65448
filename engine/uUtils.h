#pragma once
// Shared routines: folders, settings, sounds, pictures, the string table, strings and paths.
//
// Texts keep the program's own path form: "\" separates folders in every path the program
// builds or stores ("graphics\sun.jpg"). NativePath() turns such a path into one the file
// system takes; it is the only place where that conversion happens.

#include <QString>

class QPainter;
class QPixmap;

// Program folder (the user's data folder; writable) and its "HTMLFiles" folder.
extern QString AppDir;
extern QString HtmlDir;
// Line break of all generated HTML: carriage return, line feed.
extern const QString CRLF;

// "\" -> "/": the form of a program path that the file system takes.
QString NativePath(const QString &Path);

// --- String table --------------------------------------------------------------------------
// The interface text with this number ("" for a number the table does not hold).
QString LoadStr(int Ident);

// --- Settings (sub-key "General" and friends of the product key) -----------------------------
void WriteSetting(const QString &Section, const QString &Ident, const QString &Value);
QString ReadSetting(const QString &Section, const QString &Ident);

// --- Sounds and pictures -------------------------------------------------------------------
void PlaySoundRes(const QString &Name);
// The named picture of the resources at its own size; a null pixmap when there is none.
QPixmap ResourcePixmap(const QString &Name);
// Draws the named picture with its top-left corner at X, Y. Throws std::runtime_error when
// the resources hold no picture of that name.
void DrawResourceBitmap(QPainter &Canvas, const QString &Name, int X, int Y);

// --- Colour, files --------------------------------------------------------------------------
QString ColorToHTMLHex(qint32 Color);
QString GetTempDir();
QString GetPreviewFileName();
// Throws std::runtime_error when the file exists but cannot be read.
void LoadTextFile(const QString &FileName, QString &Text);

// --- Strings (positions count from 1) --------------------------------------------------------
QString MidStr(const QString &S, int From, int Count);
QString LeftStr(const QString &S, int Count);
QString RightStr(const QString &S, int Count);
QString DropRight(const QString &S, int N);
QString BeforeStr(const QString &S, const QString &Sub);
int LastPos(int Start, const QString &S, const QString &Sub);
QString ReplaceAll(const QString &S, const QString &Find, const QString &Repl);
QString ReplaceAllNoCase(const QString &S, const QString &Find, const QString &Repl);
QString ReplaceBetween(const QString &S, const QString &StartMark, const QString &EndMark,
                       const QString &New);
QString StripQuotes(const QString &S);
QString GetAttributeValue(const QString &Text, const QString &Attr);

// --- Paths and URLs --------------------------------------------------------------------------
QString JoinPath(const QString &Folder, const QString &Name);
QString JoinURL(const QString &Base, const QString &Name);
QString StripExtension(const QString &S);
QString MakeRelativePath(const QString &FromFile, const QString &ToFile);
QString ResolveRelativePath(const QString &BaseFile, const QString &Ref);
