/*
 * Keeps the working copy of the Styles as records with Ids, and tracks which one is being edited.
 * The edited Style is either the record with the Id m_edited or, while that is NoId, the separate
 * m_newStyle, which joins the list only through AppendEdited. Setters act on whichever is current
 * and mark the list as changed. Loaded records stay in front of appended ones, which lets list
 * rows serve as indexes. CopyBackgroundPicture stands apart and brings a picture file into the
 * backgrounds folder.
 */
#include "stylewiz/StyleWizardController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "engine/StringIds.h"
#include "engine/uUtils.h"

// Replaces all records. Numbering goes on from m_nextId, so an Id from an earlier Load is not
// given to another Style.
void TStyleWizardController::Load(const TStyleList &Source)
{
    m_entries.clear();
    m_entries.reserve(Source.size());
    for (const TStyleChunk &s : Source) {
        Entry e;
        e.id = m_nextId++;
        // QString copies share data until written; a write detaches, so each record is
        // independent of the source.
        e.style = s;
        // Kept apart from the editable name: the list shows it, and CheckEditedName compares with
        // it.
        e.loadedName = s.Name;
        e.listed = true;
        m_entries.push_back(std::move(e));
    }
    // Drops any reference to a record of the previous list.
    BeginAdd();
    m_changed = false;
}

TStyleWizardController::Id TStyleWizardController::IdAt(int Index) const
{
    if (Index < 0 || Index >= Count())
        return NoId;
    return m_entries[size_t(Index)].id;
}

// Turns an Id into the present index, which moves and removals can change. The result holds only
// until the next such change.
int TStyleWizardController::IndexOf(Id Record) const
{
    if (Record == NoId)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (m_entries[size_t(i)].id == Record)
            return i;
    return -1;
}

TStyleList TStyleWizardController::Styles() const
{
    TStyleList out;
    out.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        out.push_back(e.style);
    return out;
}

// Counts the listed records at the front. With three loaded Styles and one appended, Count() is 4
// and this gives 3.
int TStyleWizardController::ListedCount() const
{
    int n = 0;
    while (n < Count() && m_entries[size_t(n)].listed)
        ++n;
    return n;
}

QString TStyleWizardController::ListedName(int Row) const
{
    if (Row < 0 || Row >= ListedCount())
        return {};
    // The name as loaded, so renaming a Style does not change its entry in the list.
    return m_entries[size_t(Row)].loadedName;
}

int TStyleWizardController::Move(int Index, int By)
{
    const int to = Index + By;
    const int listed = ListedCount();
    // Both ends must lie among the listed records; this keeps appended ones behind them. With 3
    // listed, moving index 2 down gives to = 3 and is refused with -1.
    if (Index < 0 || Index >= listed || to < 0 || to >= listed)
        return -1;
    std::swap(m_entries[size_t(Index)], m_entries[size_t(to)]);
    m_changed = true;
    return to;
}

int TStyleWizardController::MoveUp(int Index) { return Move(Index, -1); }
int TStyleWizardController::MoveDown(int Index) { return Move(Index, +1); }

bool TStyleWizardController::Remove(int Index)
{
    if (Index < 0 || Index >= Count())
        return false;
    m_entries.erase(m_entries.begin() + Index);
    // The edited Style never refers to a record that is gone.
    BeginAdd();
    m_changed = true;
    return true;
}

const TStyleChunk &TStyleWizardController::Edited() const
{
    // EditedRef itself changes nothing, so the cast only saves a second lookup for const callers.
    // The reference must not be kept across AppendEdited, Remove or Load, which can move or
    // destroy the record.
    return const_cast<TStyleWizardController *>(this)->EditedRef();
}

TStyleChunk &TStyleWizardController::EditedRef()
{
    const int i = IndexOf(m_edited);
    if (i < 0)
        return m_newStyle;
    return m_entries[size_t(i)].style;
}

// Starts over with default values; a new Style that was not appended is lost.
void TStyleWizardController::BeginAdd()
{
    m_newStyle = NewStyle();
    m_edited = NoId;
}

bool TStyleWizardController::BeginModify(int Index)
{
    if (Index < 0 || Index >= Count())
        return false;
    // Keeps the Id, not the index, so the same Style stays the edited one when the list is
    // reordered.
    m_edited = m_entries[size_t(Index)].id;
    return true;
}

void TStyleWizardController::SetName(const QString &Name)
{
    EditedRef().Name = Name;
    // Set even if the text is the same as before, so callers must not pass on text they merely
    // display.
    m_changed = true;
}

void TStyleWizardController::SetBackground(const QString &Background)
{
    EditedRef().Background = Background;
    m_changed = true;
}

qint32 TStyleWizardController::ColorOf(const TStyleChunk &Style, Field Which)
{
    switch (Which) {
    case Field::BgColor:
        return Style.BgColor;
    case Field::TextColor:
        return Style.TextColor;
    case Field::LinkColor:
        return Style.LinkColor;
    case Field::ALinkColor:
        return Style.ALinkColor;
    case Field::VLinkColor:
        return Style.VLinkColor;
    }
    return 0;
}

void TStyleWizardController::SetColor(Field Which, qint32 Color)
{
    TStyleChunk &s = EditedRef();
    switch (Which) {
    case Field::BgColor:
        s.BgColor = Color;
        break;
    case Field::TextColor:
        s.TextColor = Color;
        break;
    case Field::LinkColor:
        s.LinkColor = Color;
        break;
    case Field::ALinkColor:
        s.ALinkColor = Color;
        break;
    case Field::VLinkColor:
        s.VLinkColor = Color;
        break;
    }
    m_changed = true;
}

TStyleWizardController::NameProblem TStyleWizardController::CheckEditedName() const
{
    const QString name = Edited().Name;
    // -1 for a Style not yet appended, which is then compared with every record; otherwise the
    // loop skips the Style itself.
    const int self = IndexOf(m_edited);
    // A loaded Style that keeps its name is left as the file had it.
    if (self >= 0 && m_entries[size_t(self)].listed && name == m_entries[size_t(self)].loadedName)
        return NameProblem::None;
    if (name.trimmed().isEmpty())
        return NameProblem::Empty;
    for (int i = 0; i < Count(); ++i) {
        if (i == self)
            continue;
        // Letter case is ignored, so "Blue" is refused beside "blue".
        if (m_entries[size_t(i)].style.Name.compare(name, Qt::CaseInsensitive) == 0)
            return NameProblem::Duplicate;
    }
    return NameProblem::None;
}

bool TStyleWizardController::AppendEdited()
{
    // Once appended, the Style has an Id, so a second call adds no duplicate.
    if (m_edited != NoId)
        return false;
    Entry e;
    e.id = m_nextId++;
    e.style = m_newStyle;
    e.loadedName = m_newStyle.Name;
    e.listed = false;
    m_entries.push_back(std::move(e));
    // From here on the setters change the appended record, not m_newStyle.
    m_edited = m_entries.back().id;
    m_newStyle = NewStyle();
    m_changed = true;
    return true;
}

namespace {

bool SameContent(const QString &A, const QString &B)
{
    QFile a(A), b(B);
    // Comparing sizes first avoids reading most differing files. A file that cannot be opened
    // counts as different.
    if (a.size() != b.size() || !a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 Chunk = 64 * 1024;
    while (!a.atEnd()) {
        const QByteArray x = a.read(Chunk);
        // An empty read before the end means an error, which also counts as different and keeps
        // the loop from running forever.
        if (x.isEmpty() || x != b.read(Chunk))
            return false;
    }
    return b.atEnd();
}

// "name.ext" as "name-N.ext".
QString Numbered(const QString &Name, int N)
{
    const qsizetype dot = Name.lastIndexOf(u'.');
    // Without a dot, or with one only at the start, the number goes at the end. Otherwise it goes
    // before the last dot: "sky.png" with 2 becomes "sky-2.png".
    if (dot <= 0)
        return QStringLiteral("%1-%2").arg(Name).arg(N);
    return QStringLiteral("%1-%2%3").arg(Name.left(dot)).arg(N).arg(Name.mid(dot));
}

}  // namespace

// Makes the picture available below Html and returns its path relative to there. An identical file
// already in the folder is reused, and a different one under the same name is never overwritten.
TValueResult<QString> CopyBackgroundPicture(const QString &File, const QString &Html)
{
    const QString folderPath = JoinPath(Html, QStringLiteral("backgrnd"));
    const QString folder = NativePath(folderPath);
    const auto failure = [&](const QString &Reason) {
        return TResult::Failure(
            LoadStr(StrId::StyleBackgroundNotCopied).arg(QDir::toNativeSeparators(folder), Reason));
    };
    const QFileInfo source(File);
    if (!source.isFile())
        return failure(LoadStr(StrId::StylePictureMissing).arg(QDir::toNativeSeparators(File)));
    if (!QDir().mkpath(folder))
        return failure(LoadStr(StrId::StyleFolderNotMade));

    // Resolves symbolic links, so a picture chosen from the folder itself is recognised even by
    // another path.
    const QString sourceReal = source.canonicalFilePath();
    const QString name = source.fileName().toLower();
    const auto stored = [&](const QString &Name) -> TValueResult<QString> {
        return MakeRelativePath(JoinPath(Html, QStringLiteral("~")), JoinPath(folderPath, Name));
    };
    constexpr int MaxTries = 1000;
    for (int n = 1; n <= MaxTries; ++n) {
        // The first try is the plain name in lower case, then come the numbered ones: "Sky.PNG"
        // gives "sky.png", "sky-2.png" and so on up to "sky-1000.png".
        const QString candidate = n == 1 ? name : Numbered(name, n);
        const QString target = QDir(folder).filePath(candidate);
        const QFileInfo existing(target);
        if (!existing.exists()) {
            QFile in(File);
            if (!in.copy(target))
                return failure(in.errorString());
            return stored(candidate);
        }
        // The name is taken. If it holds the same picture, nothing needs copying; otherwise the
        // next number is tried.
        if (existing.canonicalFilePath() == sourceReal || SameContent(target, File))
            return stored(candidate);
    }
    return failure(LoadStr(StrId::StylePictureNamesUsed));
}
