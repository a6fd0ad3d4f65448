#pragma once
// Shared routines: folders, settings, sounds, pictures, the string table, strings and paths.
//
// Texts keep the program's own path form: "\" separates folders in every path the program
// builds or stores ("graphics\sun.jpg"). NativePath() turns such a path into one the file
// system takes; it is the only place where that conversion happens.

#include <QHash>
#include <QString>
#include <functional>

#include "base/Result.h"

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
// A message about a file: text Ident, a blank line, the file (native form) and, when there is
// one, the system's reason on the next line.
QString FileProblemText(int Ident, const QString &File, const QString &Detail);
// The texts of a string table file's content (format: see resources/strings/strings.txt).
QHash<int, QString> ParseStringTable(const QString &Content);

// --- Settings (sub-key "General" and friends of the product key) -----------------------------
// Each call reads the store afresh. Without the product key a write is skipped and a read
// gives ""; a missing value reads "ERROR". A write fails when the store's file cannot be
// written (a read-only or full disk); the failure says why.
TResult WriteSetting(const QString &Section, const QString &Ident, const QString &Value);
QString ReadSetting(const QString &Section, const QString &Ident);

// --- Sounds and pictures (main thread) ------------------------------------------------------
// Plays ":/sounds/<Name>.wav" without waiting when the setting General/PlaySounds is "Yes";
// a new sound cuts off the one playing; a missing sound (or no audio device) plays nothing.
void PlaySoundRes(const QString &Name);
// Hook called with the resource path of each sound PlaySoundRes starts (tests see through it
// what is played); none by default.
void SetSoundHook(std::function<void(const QString &Path)> Hook);
// The named picture of the resources at its own size; a null pixmap when there is none.
QPixmap ResourcePixmap(const QString &Name);
// Draws the named picture with its top-left corner at X, Y. A failure when the resources hold
// no picture of that name.
TResult DrawResourceBitmap(QPainter &Canvas, const QString &Name, int X, int Y);

// --- Colour, files --------------------------------------------------------------------------
// "RRGGBB" of a colour $00BBGGRR; a system colour ($80000000 + 0..24) gives its usual RGB.
QString ColorToHTMLHex(qint32 Color);
// The user's private folder for temporary files (created once per run, only the user can
// enter it), with a "\" at its end.
QString GetTempDir();
// The page that sends the browser on to a web address, in GetTempDir().
QString GetPreviewFileName();
// Sets Text to the page file's lines, each followed by CR LF (CR LF, CR and LF end a line; a
// NUL ends the text), read as DecodePage reads them. A missing file leaves Text as it was.
// A failure when the file exists but cannot be read.
TResult LoadTextFile(const QString &FileName, QString &Text);

// --- Strings (positions count from 1) --------------------------------------------------------
QString MidStr(const QString &S, int From, int Count);
QString LeftStr(const QString &S, int Count);
QString RightStr(const QString &S, int Count);
QString DropRight(const QString &S, int N);
// The text before the first Sub ("" when Sub stands at position 1; S when it is absent).
QString BeforeStr(const QString &S, const QString &Sub);
// The last position (at or before Start; Start 0: anywhere) where S holds Sub; 0 when none.
int LastPos(int Start, const QString &S, const QString &Sub);
QString ReplaceAll(const QString &S, const QString &Find, const QString &Repl);
QString ReplaceAllNoCase(const QString &S, const QString &Find, const QString &Repl);
// The first StartMark up to and including the next EndMark replaced by New; S unchanged
// when either mark is missing. An empty EndMark: BeforeStr(S, StartMark) + New.
QString ReplaceBetween(const QString &S, const QString &StartMark, const QString &EndMark,
                       const QString &New);
// S without control characters and blanks at its ends and without an enclosing "...".
QString StripQuotes(const QString &S);
QString GetAttributeValue(const QString &Text, const QString &Attr);

// --- Paths and URLs --------------------------------------------------------------------------
QString JoinPath(const QString &Folder, const QString &Name);
QString JoinURL(const QString &Base, const QString &Name);
// S without the extension of its last name ("a.b.c" -> "a.b"; "C:\my.site\page" stays).
QString StripExtension(const QString &S);
// The last name of a path, after its last "\" or "/".
QString NameOnly(const QString &Path);
// The folder part of a path, before its last "\" or "/" ("" when it has none).
QString FolderOf(const QString &Path);
QString MakeRelativePath(const QString &FromFile, const QString &ToFile);
QString ResolveRelativePath(const QString &BaseFile, const QString &Ref);
