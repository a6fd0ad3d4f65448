/*
 * Gives its callers interface texts, stored settings, sounds, pictures, colours, a temporary
 * folder and the small string and path routines built on top of one another. The string table,
 * sound player, picture cache and chosen temporary folder are function-local statics, set up on
 * first use and then shared by later calls. Paths travel as program paths with "\" and pass
 * through NativePath before a page file is opened. The sound and picture routines test for the
 * main thread themselves and do nothing on another one. Trouble is reported through a TResult, an
 * empty string or a null pixmap.
 */
#include "engine/uUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSettings>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <memory>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/SettingsKeys.h"
#include "engine/StringIds.h"
#include "engine/TextCodec.h"
#include "engine/uRegistry.h"

QString AppDir;
QString HtmlDir;
const QString CRLF = QStringLiteral("\r\n");

QString NativePath(const QString &Path)
{
    QString p = Path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

// --- String table --------------------------------------------------------------------------

namespace {

// "\n" -> CR LF, "\t" -> TAB, "\\" -> "\"; any other backslash stands for itself. Two
// apostrophes ('') stand for one.
QString unescapeTableText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A lone apostrophe fails this test and is copied as it stands; the extra step past the
        // second one keeps it from starting a new pair.
        if (c == QLatin1Char('\'') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\'')) {
            out += c;
            ++i;
            continue;
        }
        // The length test keeps the look-ahead inside the text, so a backslash at the very end
        // drops through to the plain copy below.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            if (n == QLatin1Char('n')) {
                out += CRLF;
                ++i;
                continue;
            }
            if (n == QLatin1Char('t')) {
                out += QLatin1Char('\t');
                ++i;
                continue;
            }
            // Consuming both backslashes here is what lets a text show a literal "\n": the three
            // characters \\n give a backslash and the letter n, not a line break.
            if (n == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// A missing resource gives an empty table, after which LoadStr answers "" for each number; the
// program goes on with a warning in the log.
QHash<int, QString> loadStringTable()
{
    QFile file(QStringLiteral(":/strings/strings.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("string table missing");
        return {};
    }
    return ParseStringTable(QString::fromUtf8(file.readAll()));
}

// The table is not changed after it is built, so the reference can be read without a lock. A
// failed load is kept as well and not tried again.
const QHash<int, QString> &stringTable()
{
    static const QHash<int, QString> table = loadStringTable();  // thread-safe, once
    return table;
}

}  // namespace

QHash<int, QString> ParseStringTable(const QString &Content)
{
    QHash<int, QString> table;
    for (QStringView line : QStringView(Content).split(QLatin1Char('\n'))) {
        // Lines are split at LF, so a file with CR LF breaks would otherwise leave a CR at the end
        // of each text.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Refuses a line without a tab (-1) and one that starts with the tab (0), which has no
        // number.
        if (tab <= 0)
            continue;
        bool ok = false;
        const int number = line.left(tab).toInt(&ok);
        // The first entry for a number wins; a later duplicate is ignored.
        if (!ok || table.contains(number))
            continue;
        // Escapes are resolved after the split, so a "\t" written in the text cannot be mistaken
        // for the separator. Further real tabs belong to the text.
        table.insert(number, unescapeTableText(line.mid(tab + 1)));
    }
    return table;
}

QString LoadStr(int Ident) { return stringTable().value(Ident); }

QString FileProblemText(int Ident, const QString &File, const QString &Detail)
{
    QString text = LoadStr(Ident) + QStringLiteral("\n\n") + NativePath(File);
    if (!Detail.isEmpty())
        text += QLatin1Char('\n') + Detail;
    return text;
}

// --- Settings ------------------------------------------------------------------------------

TResult WriteSetting(const QString &Section, const QString &Ident, const QString &Value)
{
    const auto store = OpenSettingsStore();
    // The marker check comes before any key is built, so that a write cannot create settings in a
    // store that lacks the product key. Skipping counts as success, and a caller cannot tell it
    // from a real write.
    if (!store->contains(TTarvikReg::KeyMarker()))
        return TResult::Success();  // no product key: nothing is written
    QString group = TTarvikReg::GroupOfPath(Section);
    const QString name = TTarvikReg::EscapeName(Ident);
    // An empty group must not produce a leading "/", so the bare name is the key then. ReadSetting
    // builds its key in the same way; the two have to stay alike or stored values are no longer
    // found.
    const QString key = group.isEmpty() ? name : group + QLatin1Char('/') + name;
    // A value that is already stored leaves the file alone (the start writes two each time).
    const QVariant stored = store->value(key);
    // isValid() separates a missing value from a stored empty one: writing "" to a key that does
    // not exist yet still goes through to StoreSetting.
    if (stored.isValid() && stored.toString() == Value)
        return TResult::Success();
    return StoreSetting(*store, key, Value);
}

QString ReadSetting(const QString &Section, const QString &Ident)
{
    const auto store = OpenSettingsStore();
    if (!store->contains(TTarvikReg::KeyMarker()))
        return {};
    const QString group = TTarvikReg::GroupOfPath(Section);
    const QString name = TTarvikReg::EscapeName(Ident);
    const QString key = group.isEmpty() ? name : group + QLatin1Char('/') + name;
    // Asks for the key itself rather than testing the value for "", because an empty string is a
    // legal stored value and is returned as such.
    if (!store->contains(key))
        return QStringLiteral("ERROR");
    return store->value(key).toString();
}

// --- Resources -----------------------------------------------------------------------------

namespace {

// The resource path of Folder/Name.Ext; resource names are matched without regard to case.
// "" when there is none.
QString findResource(const QString &Folder, const QString &Name, const QString &Ext)
{
    // The exact spelling is tried first, which spares the folder listing below in the usual case.
    // The three-argument arg() fills all places in one pass, so a "%1" inside Name is not replaced
    // in turn.
    const QString exact = QStringLiteral(":/%1/%2.%3").arg(Folder, Name, Ext);
    if (QFile::exists(exact))
        return exact;
    const QString wanted = (Name + QLatin1Char('.') + Ext).toLower();
    const QStringList entries = QDir(QStringLiteral(":/") + Folder).entryList(QDir::Files);
    for (const QString &entry : entries)
        if (entry.toLower() == wanted)
            return QStringLiteral(":/%1/%2").arg(Folder, entry);
    return {};
}

// Without an application object the answer is false, so sounds and pictures are also refused
// before it exists and after it has gone.
bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Sound effects by name, created on first use; owned by the application object.
struct SoundPlayer {
    // Keyed by the resource path. The effects are children of the application object, and the
    // QPointers turn null when it deletes them, so this longer-living static never holds a
    // dangling pointer.
    QHash<QString, QPointer<QSoundEffect>> effects;
    QPointer<QSoundEffect> playing;
    std::function<void(const QString &)> hook;
};

SoundPlayer &soundPlayer()
{
    static SoundPlayer player;
    return player;
}

// Rendered pictures by (lower-case) name; emptied when the application object goes.
QHash<QString, QPixmap> *pictureCache()
{
    static QHash<QString, QPixmap> *cache = nullptr;
    static const QCoreApplication *owner = nullptr;
    // A changed application object gets a fresh map and a clean-up routine of its own. The routine
    // empties the map while the application shuts down, because pixmaps must not outlive it; the
    // map itself stays allocated for later lookups.
    if (!cache || owner != QCoreApplication::instance()) {
        delete cache;
        cache = new QHash<QString, QPixmap>;
        owner = QCoreApplication::instance();
        qAddPostRoutine([] {
            if (cache)
                cache->clear();
        });
    }
    return cache;
}

}  // namespace

void PlaySoundRes(const QString &Name)
{
    // Anything but the exact text "Yes" means silence, which covers "" (no product key) and
    // "ERROR" (value not stored) without a separate test.
    if (ReadSetting(SettingKey::General, SettingKey::PlaySounds) != QLatin1String("Yes"))
        return;
    if (!onGuiThread())
        return;
    const QString path = findResource(QStringLiteral("sounds"), Name, QStringLiteral("wav"));
    if (path.isEmpty())
        return;  // a missing sound plays nothing
    SoundPlayer &player = soundPlayer();
    // A reference into the hash: the effect assigned through it below is stored for the next call.
    // Since the key is the path found, names that differ in letter case share one effect.
    QPointer<QSoundEffect> &effect = player.effects[path];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl(QStringLiteral("qrc") + path));
    }
    // A new sound cuts off the one playing.
    if (player.playing && player.playing != effect)
        player.playing->stop();
    // Stopping first makes a repeated sound start again from its beginning.
    effect->stop();
    effect->play();
    player.playing = effect;
    // Called after play(), and just for sounds that got past all the checks above.
    if (player.hook)
        player.hook(path);
}

void SetSoundHook(std::function<void(const QString &Path)> Hook)
{
    soundPlayer().hook = std::move(Hook);
}

QPixmap ResourcePixmap(const QString &Name)
{
    if (!onGuiThread())
        return {};
    QHash<QString, QPixmap> *cache = pictureCache();
    // The lower-case key matches the way findResource compares names, so "Sun" and "sun" share one
    // entry.
    const QString key = Name.toLower();
    const auto it = cache->constFind(key);
    if (it != cache->constEnd())
        return *it;
    QPixmap picture;
    const QString path = findResource(QStringLiteral("pictures"), Name, QStringLiteral("svg"));
    if (!path.isEmpty()) {
        QSvgRenderer renderer(path);
        const QSize size = renderer.defaultSize();
        // An unreadable file or one without a size leaves the picture null, as a QImage of empty
        // size could not be painted on.
        if (renderer.isValid() && !size.isEmpty()) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels; without the fill they would show through
            // wherever the drawing is transparent.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
            // Painting has to end before the image is converted, since the painter still holds the
            // image as its device.
            painter.end();
            picture = QPixmap::fromImage(image);
        }
    }
    if (picture.isNull())
        qWarning("picture missing: %s", qPrintable(Name));
    // A null picture is stored too, so a missing name is searched for and warned about once per
    // cache, not at each paint.
    cache->insert(key, picture);
    return picture;
}

TResult DrawResourceBitmap(QPainter &Canvas, const QString &Name, int X, int Y)
{
    const QPixmap picture = ResourcePixmap(Name);
    // The pixmap is null off the main thread as well, so a call from there also ends in this
    // failure.
    if (picture.isNull())
        return TResult::Failure(QStringLiteral("picture missing: ") + Name);
    Canvas.drawPixmap(X, Y, picture);
    return TResult::Success();
}

// --- Colour, files --------------------------------------------------------------------------

namespace {
// Usual default colours ($RRGGBB) of the 25 system colours, in their order: scroll bar,
// desktop, active caption, inactive caption, menu, window, window frame, menu text, window
// text, caption text, active border, inactive border, application workspace, highlight,
// highlight text, button face, button shadow, grey text, button text, inactive caption text,
// button highlight, 3D dark shadow, 3D light, tooltip text, tooltip background.
constexpr quint32 SystemColours[25] = {
    0xC0C0C0, 0x008080, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
    0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0xFFFFE1};
}  // namespace

// Plain colours keep red in the lowest byte, HTML wants it first, so the bytes are swapped:
// 0x000080FF has r = FF, g = 80, b = 00 and gives "FF8000". The table entries are in HTML order
// already: 0x8000000D picks entry 13 and gives "000080".
QString ColorToHTMLHex(qint32 Color)
{
    const quint32 value = quint32(Color);
    // The upper 24 bits must match exactly and the index must lie inside the table; any other
    // value is read as a plain colour.
    if ((value & 0xFFFFFF00u) == 0x80000000u && (value & 0xFFu) < 25u) {
        const quint32 rgb = SystemColours[value & 0xFFu];
        return QString::asprintf("%06X", unsigned(rgb));
    }
    const unsigned r = value & 0xFFu, g = (value >> 8) & 0xFFu, b = (value >> 16) & 0xFFu;
    return QString::asprintf("%02X%02X%02X", r, g, b);
}

namespace {
// Creates Path as a folder only this user can enter, or accepts it when it already is one.
bool makePrivateFolder(const QString &Path)
{
    const QByteArray p = QFile::encodeName(Path);
    // The umask can take bits away from the mode given to mkdir, so chmod sets exactly 0700 on the
    // new folder.
    if (::mkdir(p.constData(), 0700) == 0)
        return ::chmod(p.constData(), 0700) == 0;
    // An existing entry may still qualify and is examined below; any other error means the folder
    // cannot be had.
    if (errno != EEXIST)
        return false;
    struct stat st { };
    // lstat looks at the entry itself, so a symbolic link is seen as a link and refused by
    // S_ISDIR, even when it points to a folder.
    if (::lstat(p.constData(), &st) != 0)
        return false;
    // The mask 077 covers the rights of group and others. Mode 0700 leaves 0 and passes; 0755
    // leaves 055 and is refused.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString privateTempFolder()
{
    // The user's runtime folder is private to the user; a fixed name inside it is safe.
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty()) {
            const QString folder = runtime + QStringLiteral("/Tarvik Velmora");
            if (makePrivateFolder(folder))
                return folder;
        }
    }
    // Otherwise a folder of a random name, created exclusively for this run.
    static QTemporaryDir runFolder(QDir::tempPath() + QStringLiteral("/tkvelmora-XXXXXX"));
    if (runFolder.isValid())
        return runFolder.path();
    return {};
}
}  // namespace

QString GetTempDir()
{
    // Settled once per run, a failure included, so all temporary files of a run share one folder.
    static const QString folder = privateTempFolder();
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('\\');
}

QString GetPreviewFileName() { return JoinPath(GetTempDir(), QStringLiteral("~tkqpreview.html")); }

// Text is assigned at the very end, so each failure leaves the caller's text untouched, just as a
// missing file does.
TResult LoadTextFile(const QString &FileName, QString &Text)
{
    const QString path = NativePath(FileName);
    const QFileInfo info(path);
    if (!info.exists())
        return TResult::Success();
    // A pipe would block the read until someone writes into it; a device may never end.
    if (!info.isFile())
        return TResult::Failure(QStringLiteral("cannot read ") + path + QStringLiteral(": ")
                                + LoadStr(StrId::UploadNotAFile));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TResult::Failure(QStringLiteral("cannot read ") + path + QStringLiteral(": ")
                                + file.errorString());
    QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before an error, so the error state has to be asked for
    // separately or a cut page would pass as whole.
    if (file.error() != QFileDevice::NoError)
        return TResult::Failure(QStringLiteral("cannot read ") + path + QStringLiteral(": ")
                                + file.errorString());
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const QString content = DecodePage(bytes);

    QString out;
    // Room for some added line breaks; a guess that saves reallocations, not a limit.
    out.reserve(content.size() + content.size() / 16 + 2);
    qsizetype start = 0;
    const qsizetype n = content.size();
    // Each turn copies one line and adds CR LF, so a last line without a break gets one too:
    // "a\rb" becomes "a\r\nb\r\n". A break at the very end adds no empty line, and an empty file
    // gives "".
    while (start < n) {
        qsizetype end = start;
        while (end < n && content[end] != QLatin1Char('\r') && content[end] != QLatin1Char('\n'))
            ++end;
        out += QStringView(content).mid(start, end - start);
        out += CRLF;
        // Steps onto the LF of a CR LF pair, so that the two characters count as one break and not
        // as an extra empty line.
        if (end < n && content[end] == QLatin1Char('\r') && end + 1 < n
            && content[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    Text = out;
    return TResult::Success();
}

// --- Strings ---------------------------------------------------------------------------------

QString MidStr(const QString &S, int From, int Count)
{
    if (Count <= 0)
        return {};
    // A start before the text moves to 1 and Count stays as it was, which RightStr relies on.
    if (From < 1)
        From = 1;
    if (From > S.size())
        return {};
    return S.mid(From - 1, Count);
}

QString LeftStr(const QString &S, int Count) { return MidStr(S, 1, Count); }

QString RightStr(const QString &S, int Count)
{
    // RightStr("abcdef", 2) starts at 6 - 2 + 1 = 5 and gives "ef". With Count 5 on "abc" the
    // start is -1, MidStr moves it to 1, and the whole text comes back.
    return MidStr(S, int(S.size()) - Count + 1, Count);
}

QString DropRight(const QString &S, int N)
{
    if (N >= S.size())
        return {};
    if (N <= 0)
        return S;
    return S.left(S.size() - N);
}

QString BeforeStr(const QString &S, const QString &Sub)
{
    // indexOf would find an empty Sub at 0 and give ""; this test makes it mean "no mark", so the
    // whole text is returned.
    if (Sub.isEmpty())
        return S;
    const qsizetype p = S.indexOf(Sub);
    return p < 0 ? S : S.left(p);
}

int LastPos(int Start, const QString &S, const QString &Sub)
{
    if (Sub.isEmpty())
        return 0;
    const int last = int(S.size() - Sub.size()) + 1;  // last position where Sub can stand
    int p = Start != 0 ? Start : last;
    // Keeps the first comparison inside S. When Sub is longer than S, last is below 1 and the loop
    // does not run.
    if (p > last)
        p = last;
    // For "a.b.c" and ".", Start 0 begins at 5 and finds 4, while Start 3 finds 2.
    for (; p >= 1; --p)
        if (QStringView(S).mid(p - 1, Sub.size()) == Sub)
            return p;
    return 0;
}

namespace {
// Changes A-Z alone and maps one character to one character, so positions found in S stay valid
// for the original text.
inline QChar asciiLower(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + 32)) : c;
}

// First index of Find in S at or after From, letters A-Z matched without regard to case.
qsizetype indexOfNoCase(const QString &S, const QString &Find, qsizetype From)
{
    const qsizetype n = S.size(), m = Find.size();
    for (qsizetype i = From; i + m <= n; ++i) {
        qsizetype k = 0;
        while (k < m && asciiLower(S[i + k]) == asciiLower(Find[k]))
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

// Finder gives the index of the next match at or after a position, or -1. The search goes on
// behind the match in S, so inserted text is not searched again: replacing "aa" by "a" in "aaa"
// gives "aa". An empty Find is turned away first, because it would match without moving forward.
template <typename Finder>
QString replaceEvery(const QString &S, const QString &Find, const QString &Repl, Finder find)
{
    if (S.isEmpty() || Find.isEmpty())
        return S;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = find(S, Find, from);
        if (p < 0)
            break;
        out += QStringView(S).mid(from, p - from);
        out += Repl;
        from = p + Find.size();
    }
    out += QStringView(S).mid(from);
    return out;
}
}  // namespace

QString ReplaceAll(const QString &S, const QString &Find, const QString &Repl)
{
    return replaceEvery(S, Find, Repl, [](const QString &s, const QString &f, qsizetype from) {
        return s.indexOf(f, from);
    });
}

QString ReplaceAllNoCase(const QString &S, const QString &Find, const QString &Repl)
{
    return replaceEvery(S, Find, Repl, indexOfNoCase);
}

QString ReplaceBetween(const QString &S, const QString &StartMark, const QString &EndMark,
                       const QString &New)
{
    if (EndMark.isEmpty())
        return BeforeStr(S, StartMark) + New;
    if (StartMark.isEmpty())
        return S;
    const qsizetype start = S.indexOf(StartMark);
    if (start < 0)
        return S;
    // The search starts behind the start mark, so the two marks may be equal, such as two quotes,
    // without the first being taken for both.
    const qsizetype end = S.indexOf(EndMark, start + StartMark.size());
    if (end < 0)
        return S;  // no end mark after the start: the text stays as it is
    return S.left(start) + New + S.mid(end + EndMark.size());
}

QString StripQuotes(const QString &S)
{
    qsizetype a = 0, b = S.size();
    while (a < b && S[a].unicode() <= 32)
        ++a;
    while (b > a && S[b - 1].unicode() <= 32)
        --b;
    QString t = S.mid(a, b - a);
    // A closing quote is removed just when there was an opening one. Blanks inside the quotes
    // stay, since trimming happened before; a single opening quote is dropped by itself.
    if (t.startsWith(QLatin1Char('"'))) {
        t.remove(0, 1);
        if (t.endsWith(QLatin1Char('"')))
            t.chop(1);
    }
    return t;
}

// For <a href="x.html"> and href, the name is found at 3 and p = 3 + 4 + 1 = 8 is the opening
// quote. The scan finds the closing one at 15, sets end to 16, and StripQuotes turns "x.html" with
// its quotes into the bare value.
QString GetAttributeValue(const QString &Text, const QString &Attr)
{
    const qsizetype found = indexOfNoCase(Text, Attr + QLatin1Char('='), 0);
    if (found < 0)
        return {};
    const qsizetype p = found + Attr.size() + 1;  // the character after "="
    const qsizetype n = Text.size();
    if (p >= n)
        return {};
    const bool quoted = Text[p] == QLatin1Char('"');
    qsizetype end = n;
    // Starts one past p, so the opening quote does not end the value at once.
    for (qsizetype i = p + 1; i < n; ++i) {
        const QChar c = Text[i];
        if (c == QLatin1Char('"')) {
            end = i + 1;
            break;
        }
        // Ends a quoted value too, so a forgotten closing quote does not draw in the text after
        // the tag.
        if (c == QLatin1Char('>')) {
            end = i;
            break;
        }
        // Blanks and line breaks end an unquoted value only; inside quotes they belong to it.
        if (!quoted
            && (c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))) {
            end = i + 1;
            break;
        }
    }
    return StripQuotes(Text.mid(p, end - p));
}

// --- Paths and URLs ---------------------------------------------------------------------------

QString JoinPath(const QString &Folder, const QString &Name)
{
    // Drops one leading "\" of Name, so "a\" and "\b" join to "a\b" with a single separator.
    const QString n = Name.startsWith(QLatin1Char('\\')) ? Name.mid(1) : Name;
    return Folder.endsWith(QLatin1Char('\\')) ? Folder + n : Folder + QLatin1Char('\\') + n;
}

QString JoinURL(const QString &Base, const QString &Name)
{
    return Base.endsWith(QLatin1Char('/')) ? Base + Name : Base + QLatin1Char('/') + Name;
}

namespace {
// Folder separators: "\" of the program's own paths and "/" of native ones.
inline bool isSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

// Index of the last separator (or ":") in S, -1 when none.
qsizetype lastFolderEnd(const QString &S, bool withColon)
{
    for (qsizetype i = S.size() - 1; i >= 0; --i)
        if (isSeparator(S[i]) || (withColon && S[i] == QLatin1Char(':')))
            return i;
    return -1;
}
}  // namespace

QString StripExtension(const QString &S)
{
    const qsizetype dot = S.lastIndexOf(QLatin1Char('.'));
    // A dot before the last separator belongs to a folder name and must not be cut at.
    if (dot < 0 || dot < lastFolderEnd(S, true))
        return S;  // the last name has no extension
    return S.left(dot);
}

// Without a separator the index is -1, and the added 1 makes it 0, so the whole path is the name.
QString NameOnly(const QString &Path) { return Path.mid(lastFolderEnd(Path, false) + 1); }

QString FolderOf(const QString &Path)
{
    const qsizetype cut = lastFolderEnd(Path, false);
    return cut < 0 ? QString() : Path.left(cut);
}

// From C:\site\pages\a.html to C:\site\img\b.png, the shared "C:\" and "site\" are cut, leaving
// pages\a.html and img\b.png. One separator remains in the first, so the result is ..\img\b.png.
QString MakeRelativePath(const QString &FromFile, const QString &ToFile)
{
    if (ToFile.isEmpty())
        return {};
    // Paths that differ in their first two characters, such as two drives, have no relative form
    // here, and ToFile is returned whole.
    if (FromFile.size() < 2 || ToFile.size() < 2 || FromFile.left(2) != ToFile.left(2))
        return ToFile;
    QString from = FromFile, to = ToFile;
    qsizetype i = 0;
    while (i < from.size() && i < to.size()) {
        const bool sepFrom = isSeparator(from[i]), sepTo = isSeparator(to[i]);
        if (sepFrom && sepTo) {
            // Cuts at shared separators alone and starts counting anew, so a common beginning of
            // two names, as in img1 and img2, is not removed.
            from = from.mid(i + 1);
            to = to.mid(i + 1);
            i = 0;
            continue;
        }
        if (from[i] != to[i])
            break;
        ++i;
    }
    QString prefix;
    for (const QChar c : std::as_const(from))
        if (isSeparator(c))
            prefix += QStringLiteral("..\\");
    return prefix + to;
}

QString ResolveRelativePath(const QString &BaseFile, const QString &Ref)
{
    QString ref = Ref;
    ref.replace(QLatin1Char('/'), QLatin1Char('\\'));
    ref = StripQuotes(ref);
    // A drive letter makes the reference absolute; it comes back with "\" separators and without
    // quotes, and the base is not used.
    if (ref.size() >= 2 && ref[1] == QLatin1Char(':'))
        return ref;
    QString baseDir = BaseFile.left(lastFolderEnd(BaseFile, true) + 1);
    QString refDir = ref.left(lastFolderEnd(ref, true) + 1);
    const QString name = ref.mid(refDir.size());
    while (refDir.startsWith(QLatin1String(".."))) {
        refDir = refDir.mid(3);
        // One folder up: past the separator that ends the folder, to the one before it.
        if (!baseDir.isEmpty() && isSeparator(baseDir.back()))
            baseDir.chop(1);
        // The lower bound 0 matters: left(-1) would return the whole string, whereas a base with
        // no folder left has to become empty.
        baseDir = baseDir.left(std::max<qsizetype>(lastFolderEnd(baseDir, false), 0));
    }
    return ReplaceAll(baseDir + QLatin1Char('\\') + refDir + QLatin1Char('\\') + name,
                      QStringLiteral("\\\\"), QStringLiteral("\\"));
}
