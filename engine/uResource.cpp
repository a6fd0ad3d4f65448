#include "engine/uResource.h"

#include <algorithm>

#include "engine/NameIndex.h"
#include "engine/StringIds.h"
#include "engine/uUtils.h"

TResourceList ResourceList;

namespace {

// The references the collection under way left out, and where each line stands in the list,
// so that a line is named once without searching it. Both are emptied together, only when a
// collection starts.
QStringList ResourceProblems;
TNameIndex ProblemLines;

const QString KindGifJpg = QStringLiteral("gif/jpg");

bool isSpace(QChar c) { return c.unicode() <= 32; }

bool hasControlChar(QStringView S)
{
    for (const QChar c : S)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// Whether a relative name is clean already: "/" between its parts, none of them empty, "." or
// "..".
bool isCleanName(QStringView Name)
{
    qsizetype partStart = 0;
    const qsizetype n = Name.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && Name[i] == QLatin1Char('\\'))
            return false;
        if (i == n || Name[i] == QLatin1Char('/')) {
            const QStringView part = Name.mid(partStart, i - partStart);
            if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
                return false;
            partStart = i + 1;
        }
    }
    return true;
}

// Why a reference is not listed.
enum class Refusal { None, Outside, FileAddress, BadName };

// The reference as a clean name relative to the page's folder, "/" between its parts, or ""
// with the reason it is none: a part of Reference, or Built when it had to be rebuilt.
QStringView relativeName(QStringView Reference, Refusal &Why, QString &Built)
{
    Why = Refusal::None;
    if (hasControlChar(Reference)) {
        Why = Refusal::BadName;
        return {};
    }
    const QStringView ref = Reference.trimmed();
    if (ref.startsWith(QLatin1Char('/')) || ref.startsWith(QLatin1Char('\\'))
        || (ref.size() >= 2 && ref[1] == QLatin1Char(':') && ref[0].isLetter())) {
        Why = Refusal::Outside;  // absolute path, drive or network share
        return {};
    }
    if (isCleanName(ref))
        return ref;
    std::vector<QStringView> parts;
    qsizetype partStart = 0;
    for (qsizetype i = 0; i <= ref.size(); ++i) {
        if (i < ref.size() && ref[i] != QLatin1Char('/') && ref[i] != QLatin1Char('\\'))
            continue;
        const QStringView part = ref.mid(partStart, i - partStart);
        partStart = i + 1;
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.empty()) {
                Why = Refusal::Outside;
                return {};
            }
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty()) {
        Why = Refusal::BadName;  // names a folder, not a file
        return {};
    }
    Built.clear();
    for (const QStringView part : parts) {
        if (!Built.isEmpty())
            Built += QLatin1Char('/');
        Built += part;
    }
    return Built;
}

// The full local path of a clean relative name, into Path (whose room is used again).
void localPathOf(QStringView Name, const QString &HtmlFile, QString &Path)
{
    static QString lastFile, folder;  // the collection asks for one page file many times
    if (HtmlFile != lastFile) {
        lastFile = HtmlFile;
        folder = FolderOf(HtmlFile);
    }
    Path.resize(0);
    Path += folder;
    if (!folder.endsWith(QLatin1Char('\\')))
        Path += QLatin1Char('\\');
    const qsizetype at = Path.size();
    Path += Name;
    QChar *c = Path.data() + at;
    for (QChar *const end = Path.data() + Path.size(); c != end; ++c)
        if (*c == QLatin1Char('/'))
            *c = QLatin1Char('\\');
}

void addProblem(QStringView Reference, Refusal Why)
{
    const int id = Why == Refusal::FileAddress ? StrId::ResourceFileAddress
        : Why == Refusal::BadName              ? StrId::ResourceBadName
                                               : StrId::ResourceOutside;
    QString line = LoadStr(id).arg(Reference.trimmed());
    if (Why == Refusal::FileAddress)
        line = line.arg(NativePath(FileURLToPath(Reference.trimmed().toString())));
    if (ProblemLines.find(line, [](qsizetype i) -> const QString & { return ResourceProblems[i]; })
        >= 0)
        return;
    ResourceProblems << line;
    ProblemLines.insert(line, ResourceProblems.size() - 1);
}

// Where each local path of ResourceList stands, so that a file is found listed without
// searching the list.
struct ListedIndex {
    TNameIndex paths;
    const ResourceDetail *last = nullptr;
} Listed;

const QString &listedPathAt(qsizetype I) { return ResourceList[size_t(I)]->LocalPath; }

// Listed, in step with ResourceList again if the list was changed from outside.
TNameIndex &listedPaths()
{
    const ResourceDetail *last = ResourceList.empty() ? nullptr : ResourceList.back().get();
    if (Listed.paths.size() != qsizetype(ResourceList.size()) || Listed.last != last) {
        Listed.paths.clear();
        Listed.paths.reserve(qsizetype(ResourceList.size()));
        for (size_t i = 0; i < ResourceList.size(); ++i)
            Listed.paths.insert(ResourceList[i]->LocalPath, qsizetype(i));
        Listed.last = last;
    }
    return Listed.paths;
}

// The attributes the collection scans: every name that ends in "src", and "background".
bool isSrcName(QStringView Name)
{
    const qsizetype n = Name.size();
    if (n >= 3 && Name[n - 3].unicode() < 128 && Name[n - 2].unicode() < 128
        && Name[n - 1].unicode() < 128)  // ASCII: no case folding needed
        return (Name[n - 3].unicode() | 0x20) == 's' && (Name[n - 2].unicode() | 0x20) == 'r'
            && (Name[n - 1].unicode() | 0x20) == 'c';
    return Name.endsWith(QLatin1String("src"), Qt::CaseInsensitive);
}
bool isNamed(QStringView Name, QLatin1String Attr)
{
    return Name.size() == Attr.size() && Name.compare(Attr, Qt::CaseInsensitive) == 0;
}
const QLatin1String BackgroundName("background");

// Reads the tag whose name starts at Pos and hands each attribute with a value to
// Visit(name, start of the value, its length, its quote); returns the position after the
// tag's ">".
template <typename VisitFn>
qsizetype readTag(const QString &T, qsizetype Pos, VisitFn &&Visit)
{
    const qsizetype n = T.size();
    qsizetype i = Pos;
    while (i < n && !isSpace(T[i]) && T[i] != QLatin1Char('>') && T[i] != QLatin1Char('/'))
        ++i;  // the tag's name
    for (;;) {
        while (i < n && (isSpace(T[i]) || T[i] == QLatin1Char('/')))
            ++i;
        if (i >= n || T[i] == QLatin1Char('>'))
            break;
        const qsizetype nameStart = i;
        while (i < n && !isSpace(T[i]) && T[i] != QLatin1Char('=') && T[i] != QLatin1Char('>')
               && T[i] != QLatin1Char('/'))
            ++i;
        if (i == nameStart)
            ++i;  // a stray character (a lone "="): step over it
        const QStringView name = QStringView(T).mid(nameStart, i - nameStart);
        qsizetype j = i;
        while (j < n && isSpace(T[j]))
            ++j;
        if (j < n && T[j] == QLatin1Char('=')) {
            ++j;
            while (j < n && isSpace(T[j]))
                ++j;
            if (j < n && (T[j] == QLatin1Char('"') || T[j] == QLatin1Char('\''))) {
                const QChar quote = T[j];
                const qsizetype close = T.indexOf(quote, j + 1);
                const qsizetype end = close < 0 ? n : close;
                Visit(name, j + 1, end - j - 1, quote);
                i = close < 0 ? n : close + 1;
            } else {
                const qsizetype start = j;
                while (j < n && !isSpace(T[j]) && T[j] != QLatin1Char('>'))
                    ++j;
                Visit(name, start, j - start, QChar());
                i = j;
            }
        }
    }
    return i < n ? i + 1 : n;
}

// Hands every attribute with a value of every start tag in Text to Visit, in text order.
template <typename VisitFn>
void forEachAttribute(const QString &Text, VisitFn &&Visit)
{
    const qsizetype n = Text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = Text.indexOf(QLatin1Char('<'), i);
        if (lt < 0 || lt + 1 >= n)
            break;
        if (!Text[lt + 1].isLetter()) {
            i = lt + 1;  // an end tag, a comment, a lone "<"
            continue;
        }
        i = readTag(Text, lt + 1, Visit);
    }
}

// Where Marker (three characters) next stands in Text from From on, or -1.
qsizetype findMarker(QStringView Text, qsizetype From, const char16_t (&Marker)[4])
{
    for (qsizetype i = Text.indexOf(QChar(Marker[0]), From); i >= 0 && i + 2 < Text.size();
         i = Text.indexOf(QChar(Marker[0]), i + 1))
        if (Text[i + 1] == QChar(Marker[1]) && Text[i + 2] == QChar(Marker[2]))
            return i;
    return -1;
}
const char16_t CommentOpen[4] = u"!--";
const char16_t CommentClose[4] = u"-->";

// Whether the inside of a comment holds a tag: such comments are removed.
bool holdsTag(QStringView Inside)
{
    return Inside.contains(QLatin1Char('<')) && Inside.contains(QLatin1Char('>'));
}

// A stretch of the original text that the comment removal kept: where it stands in the
// result and in the original.
struct KeptStretch {
    qsizetype at;
    qsizetype from;
    qsizetype length;
};

// Text without the comments that hold a tag, in one pass; Kept (when given) receives the
// stretches of Text that the result is made of, in order.
QString stripTagComments(const QString &Text, std::vector<KeptStretch> *Kept)
{
    QString out;
    auto keep = [&](qsizetype From, qsizetype To) {
        if (To <= From)
            return;
        if (Kept)
            Kept->push_back({out.size(), From, To - From});
        out += QStringView(Text).mid(From, To - From);
    };
    // The text as far as the removals went is out followed by Text from cut on.
    qsizetype cut = 0;
    qsizetype pos = 0;  // where the search goes on
    for (;;) {
        const qsizetype open = findMarker(Text, pos, CommentOpen);
        if (open < 0)
            break;
        const qsizetype close = findMarker(Text, open + 3, CommentClose);
        if (close < 0)
            break;  // an unclosed comment hides nothing
        pos = close + 3;
        if (!holdsTag(QStringView(Text).mid(open + 3, close - open - 3)))
            continue;
        if (cut == 0 && out.isEmpty())
            out.reserve(Text.size());
        // Removed with the character before "!--", which may be the last one kept.
        if (open > cut) {
            keep(cut, open - 1);
        } else if (!out.isEmpty()) {
            out.chop(1);
            if (Kept && --Kept->back().length == 0)
                Kept->pop_back();
        }
        cut = pos;
    }
    if (cut == 0) {  // nothing removed
        if (Kept && !Text.isEmpty())
            Kept->push_back({0, 0, Text.size()});
        return Text;
    }
    keep(cut, Text.size());
    return out;
}

// forEachAttribute over Text without its comments that hold a tag (Stripped, with Kept when
// given): Visit(T, name, start, length, quote) gets the text T it reads, which is Text itself
// when no comment is removed.
template <typename VisitFn>
void forEachKeptAttribute(const QString &Text, QString &Stripped, std::vector<KeptStretch> *Kept,
                          VisitFn &&Visit)
{
    Stripped = stripTagComments(Text, Kept);
    const QString &t = Stripped.constData() == Text.constData() ? Text : Stripped;
    forEachAttribute(t, [&](QStringView Name, qsizetype Start, qsizetype Length, QChar Quote) {
        Visit(t, Name, Start, Length, Quote);
    });
}

bool isWebAddress(QStringView Value)
{
    const QStringView v = Value.trimmed();
    if (v.startsWith(QLatin1String("//")))
        return true;
    // A scheme: a letter, then letters, digits, "+", "-" or "."; one letter is a drive.
    qsizetype i = 0;
    if (v.isEmpty() || !(v[0].unicode() < 128 && v[0].isLetter()))
        return false;
    while (i < v.size() && v[i].unicode() < 128
           && (v[i].isLetterOrNumber() || v[i] == QLatin1Char('+') || v[i] == QLatin1Char('-')
               || v[i] == QLatin1Char('.')))
        ++i;
    if (i < 2 || i >= v.size() || v[i] != QLatin1Char(':'))
        return false;
    return v.left(i).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0;
}

// Whether a value begins with "file:", in any letter case.
bool isFileAddress(QStringView Value)
{
    if (Value.size() >= 5) {
        const char16_t *c = Value.utf16();
        if (c[0] < 128 && c[1] < 128 && c[2] < 128 && c[3] < 128)  // ASCII: no case folding
            return (c[0] | 0x20) == 'f' && (c[1] | 0x20) == 'i' && (c[2] | 0x20) == 'l'
                && (c[3] | 0x20) == 'e' && c[4] == ':';
    }
    return Value.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

// The name AddResource lists for a value (a part of Value, or Built), or "" with the reason
// (Refusal::None for values that are skipped without a word: empty ones and web addresses).
QStringView listedName(QStringView Value, Refusal &Why, QString &Built)
{
    Why = Refusal::None;
    const QStringView value = Value.trimmed();
    if (value.isEmpty() || isWebAddress(value))
        return {};
    if (isFileAddress(value)) {
        Why = Refusal::FileAddress;  // a file of this computer: the web cannot reach it there
        return {};
    }
    return relativeName(value, Why, Built);
}

// AddResource for a value as it stands in the page's text: nothing is copied for a value
// that is not listed or is listed already.
void addResource(QStringView Value, const QString &HtmlFile, const QString &FileKind)
{
    static QString built, path;  // their room serves every value
    Refusal why = Refusal::None;
    const QStringView name = listedName(Value, why, built);
    if (name.isEmpty()) {
        if (why != Refusal::None)
            addProblem(Value, why);
        return;
    }
    localPathOf(name, HtmlFile, path);
    if (listedPaths().find(path, listedPathAt) >= 0)
        return;
    AppendResource(QStringView(path).toString(), name.toString(), FileKind);
}

}  // namespace

bool IsWebAddress(const QString &Value) { return isWebAddress(Value); }

void AddResource(const QString &Value, const QString &HtmlFile, const QString &FileKind)
{
    addResource(Value, HtmlFile, FileKind);
}

QString FileURLToPath(const QString &URL)
{
    const qsizetype slashes = URL.indexOf(QLatin1String("///"));
    QString rest = slashes < 0 ? URL.mid(URL.indexOf(QLatin1Char(':')) + 1) : URL.mid(slashes + 3);
    const qsizetype bar = rest.indexOf(QLatin1Char('|'));
    if (bar >= 0)
        rest = rest.left(bar) + QLatin1String(":/") + rest.mid(bar + 2);
    else if (!(rest.size() >= 2 && rest[1] == QLatin1Char(':')))
        rest.prepend(QLatin1Char('/'));  // a path from the file system's root
    return rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

void AppendResource(const QString &LocalPath, const QString &Name, const QString &FileKind)
{
    TNameIndex &listed = listedPaths();
    auto r = std::make_unique<ResourceDetail>();
    r->LocalPath = LocalPath;
    r->Name = Name;
    r->FileKind = FileKind;
    Listed.last = r.get();
    ResourceList.push_back(std::move(r));
    listed.insert(LocalPath, qsizetype(ResourceList.size()) - 1);
}

void ForEachPageReference(const QString &Text,
                          const std::function<void(const TPageReference &)> &Visit)
{
    std::vector<KeptStretch> kept;
    QString t;
    // Where a character of t stands in Text.
    auto original = [&](qsizetype At) {
        auto it = std::upper_bound(kept.begin(), kept.end(), At,
                                   [](qsizetype A, const KeptStretch &K) { return A < K.at; });
        --it;  // t is made of the stretches, so one begins at or before every character
        return it->from + (At - it->at);
    };
    TPageReference ref;
    forEachKeptAttribute(
        Text, t, &kept,
        [&](const QString &T, QStringView Name, qsizetype Start, qsizetype Length, QChar Quote) {
            if (Length == 0 || !(isSrcName(Name) || isNamed(Name, BackgroundName)))
                return;
            if (&T == &Text) {
                ref.Start = Start;
                ref.Length = Length;
            } else {
                const qsizetype from = original(Start);
                // a comment inside stays inside
                const qsizetype to = original(Start + Length - 1) + 1;
                ref.Start = from;
                ref.Length = to - from;
            }
            ref.Value = QStringView(T).mid(Start, Length);
            ref.Quote = Quote;
            Visit(ref);
        });
}

QStringView PageReferenceName(QStringView Value, QString &Built)
{
    Refusal why = Refusal::None;
    return listedName(Value, why, Built);
}

TValueResult<QStringList> CollectPageResources(const QString &DocumentFileName)
{
    if (DocumentFileName.isEmpty())
        return ResourceProblems;
    ResourceList.clear();
    ResourceProblems.clear();
    ProblemLines.clear();
    const QString htmlFile =
        JoinPath(HtmlDir, StripExtension(NameOnly(DocumentFileName)) + QStringLiteral(".html"));
    QString text;
    if (const TResult read = LoadTextFile(htmlFile, text); !read)
        return TResult::Failure(
            FileProblemText(StrId::ResourcePageUnreadable, htmlFile, read.Problem()));
    // The "src" files, then the "background" ones, in one pass over the page without its
    // comments that hold a tag: the "src" files are listed as they come, the "background"
    // ones after them.
    QString stripped;
    std::vector<QStringView> backgrounds;  // inside text or stripped
    forEachKeptAttribute(
        text, stripped, nullptr,
        [&](const QString &T, QStringView Name, qsizetype Start, qsizetype Length, QChar) {
            const QStringView value = QStringView(T).mid(Start, Length);
            if (isSrcName(Name))
                addResource(value, htmlFile, KindGifJpg);
            else if (isNamed(Name, BackgroundName))
                backgrounds.push_back(value);
        });
    for (const QStringView value : backgrounds)
        addResource(value, htmlFile, KindGifJpg);
    return ResourceProblems;
}
