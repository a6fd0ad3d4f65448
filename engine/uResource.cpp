#include "engine/uResource.h"

#include <QRegularExpression>
#include <stdexcept>

#include "engine/StringIds.h"
#include "engine/uUtils.h"

TResourceList ResourceList;
QStringList ResourceProblems;

namespace {

const QString KindGifJpg = QStringLiteral("gif/jpg");

bool isSpace(QChar c) { return c.unicode() <= 32; }

bool hasControlChar(const QString &S)
{
    for (const QChar c : S)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// Why a reference is not listed.
enum class Refusal { None, Outside, FileAddress, BadName };

// The reference as a clean name relative to the page's folder, "/" between its parts, or ""
// with the reason it is none.
QString relativeName(const QString &Reference, Refusal &Why)
{
    Why = Refusal::None;
    if (hasControlChar(Reference)) {
        Why = Refusal::BadName;
        return {};
    }
    const QString ref = Reference.trimmed();
    if (ref.startsWith(QLatin1Char('/')) || ref.startsWith(QLatin1Char('\\'))
        || (ref.size() >= 2 && ref[1] == QLatin1Char(':') && ref[0].isLetter())) {
        Why = Refusal::Outside;  // absolute path, drive or network share
        return {};
    }
    QStringList parts;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    for (const QString &part : ref.split(separators, Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty()) {
                Why = Refusal::Outside;
                return {};
            }
            parts.removeLast();
            continue;
        }
        parts << part;
    }
    if (parts.isEmpty()) {
        Why = Refusal::BadName;  // names a folder, not a file
        return {};
    }
    return parts.join(QLatin1Char('/'));
}

// The full local path of a clean relative name.
QString localPathOf(const QString &Name, const QString &HtmlFile)
{
    QString path = Name;
    return JoinPath(FolderOf(HtmlFile), path.replace(QLatin1Char('/'), QLatin1Char('\\')));
}

void addProblem(const QString &Reference, Refusal Why)
{
    const int id = Why == Refusal::FileAddress ? StrId::ResourceFileAddress
        : Why == Refusal::BadName              ? StrId::ResourceBadName
                                               : StrId::ResourceOutside;
    QString line = LoadStr(id).arg(Reference.trimmed());
    if (Why == Refusal::FileAddress)
        line = line.arg(NativePath(FileURLToPath(Reference.trimmed())));
    if (!ResourceProblems.contains(line))
        ResourceProblems << line;
}

// One attribute of a tag, as found by the scan.
struct Attribute {
    QString name;   // lower case
    QString value;  // without its quotes
    bool hasValue = false;
};

// Reads the attributes of the tag whose name starts at Pos; Pos ends after the tag's ">".
QList<Attribute> readTag(const QString &T, qsizetype &Pos)
{
    QList<Attribute> attrs;
    const qsizetype n = T.size();
    qsizetype i = Pos;
    while (i < n && !isSpace(T[i]) && T[i] != QLatin1Char('>') && T[i] != QLatin1Char('/'))
        ++i;  // the tag's name
    for (;;) {
        while (i < n && (isSpace(T[i]) || T[i] == QLatin1Char('/')))
            ++i;
        if (i >= n || T[i] == QLatin1Char('>'))
            break;
        Attribute a;
        const qsizetype nameStart = i;
        while (i < n && !isSpace(T[i]) && T[i] != QLatin1Char('=') && T[i] != QLatin1Char('>')
               && T[i] != QLatin1Char('/'))
            ++i;
        if (i == nameStart)
            ++i;  // a stray character (a lone "="): step over it
        a.name = T.mid(nameStart, i - nameStart).toLower();
        qsizetype j = i;
        while (j < n && isSpace(T[j]))
            ++j;
        if (j < n && T[j] == QLatin1Char('=')) {
            ++j;
            while (j < n && isSpace(T[j]))
                ++j;
            a.hasValue = true;
            if (j < n && (T[j] == QLatin1Char('"') || T[j] == QLatin1Char('\''))) {
                const QChar quote = T[j];
                const qsizetype close = T.indexOf(quote, j + 1);
                const qsizetype end = close < 0 ? n : close;
                a.value = T.mid(j + 1, end - j - 1);
                i = close < 0 ? n : close + 1;
            } else {
                const qsizetype start = j;
                while (j < n && !isSpace(T[j]) && T[j] != QLatin1Char('>'))
                    ++j;
                a.value = T.mid(start, j - start);
                i = j;
            }
        }
        attrs << a;
    }
    Pos = i < n ? i + 1 : n;
    return attrs;
}

}  // namespace

QString StripTagComments(const QString &Text)
{
    QString t = Text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = t.indexOf(QLatin1String("!--"), from);
        if (open < 0)
            break;
        const qsizetype close = t.indexOf(QLatin1String("-->"), open + 3);
        if (close < 0)
            break;  // an unclosed comment hides nothing
        const QStringView inside = QStringView(t).mid(open + 3, close - open - 3);
        if (inside.contains(QLatin1Char('<')) && inside.contains(QLatin1Char('>'))) {
            const qsizetype start = open > 0 ? open - 1 : 0;
            t.remove(start, close + 3 - start);
            from = start;
        } else {
            from = close + 3;
        }
    }
    return t;
}

bool IsWebAddress(const QString &Value)
{
    const QString v = Value.trimmed();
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

void ScanAttribute(const QString &Text, const QString &Attr, const QString &HtmlFile)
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
        qsizetype pos = lt + 1;
        const QList<Attribute> attrs = readTag(Text, pos);
        for (const Attribute &a : attrs)
            if (a.hasValue && a.name == Attr)
                AddResource(a.value, HtmlFile, KindGifJpg);
        i = pos;
    }
}

void AddResource(const QString &Value, const QString &HtmlFile, const QString &FileKind)
{
    const QString value = Value.trimmed();
    if (value.isEmpty() || IsWebAddress(value))
        return;
    if (value.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        // A file of this computer: the web cannot reach it under that address.
        addProblem(value, Refusal::FileAddress);
        return;
    }
    Refusal why = Refusal::None;
    const QString name = relativeName(value, why);
    if (name.isEmpty()) {
        addProblem(Value, why);
        return;
    }
    const QString localPath = localPathOf(name, HtmlFile);
    for (const auto &r : ResourceList)
        if (r->LocalPath == localPath)
            return;
    AppendResource(localPath, name, FileKind);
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
    auto r = std::make_unique<ResourceDetail>();
    r->LocalPath = LocalPath;
    r->Name = Name;
    r->FileKind = FileKind;
    ResourceList.push_back(std::move(r));
}

TResult CollectPageResources(const QString &DocumentFileName)
{
    if (DocumentFileName.isEmpty())
        return TResult::Success();
    ResourceList.clear();
    ResourceProblems.clear();
    const QString htmlFile =
        JoinPath(HtmlDir, StripExtension(NameOnly(DocumentFileName)) + QStringLiteral(".html"));
    QString text;
    try {
        LoadTextFile(htmlFile, text);
    } catch (const std::exception &e) {
        return TResult::Failure(FileProblemText(StrId::ResourcePageUnreadable, htmlFile,
                                                QString::fromLocal8Bit(e.what())));
    }
    text = StripTagComments(text);
    ScanAttribute(text, QStringLiteral("src"), htmlFile);
    ScanAttribute(text, QStringLiteral("background"), htmlFile);
    return TResult::Success();
}
