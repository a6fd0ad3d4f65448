#pragma once
// The Style Wizard's working list, without any widget: a deep copy of the Styles it was given,
// the Style being edited (a record of its own while a new one is added, else an entry of the
// list), moves and deletions, the checks on names and the flag that says whether anything
// changed since the copy was made.
//
// Entries are addressed by their index in the list; each also has an id that stays with it
// through moves, so a caller can keep a record selected while the list changes around it.

#include <QString>
#include <vector>

#include "base/Result.h"
#include "engine/VelmoraStyles.h"

class TStyleWizardController {
public:
    using Id = quint64;
    static constexpr Id NoId = 0;

    enum class Field { BgColor, TextColor, LinkColor, ALinkColor, VLinkColor };
    enum class NameProblem { None, Empty, Duplicate };

    TStyleWizardController() { BeginAdd(); }
    explicit TStyleWizardController(const TStyleList &Source) { Load(Source); }

    // Replaces the working list by a copy of Source; the edited Style becomes a new one and
    // the changed flag is cleared.
    void Load(const TStyleList &Source);

    // --- The list ------------------------------------------------------------------------------
    int Count() const { return int(m_entries.size()); }
    const TStyleChunk &At(int Index) const { return m_entries[size_t(Index)].style; }
    Id IdAt(int Index) const;
    int IndexOf(Id Record) const;  // -1 when no entry has that id
    // What is written to the file, in list order.
    TStyleList Styles() const;

    // The Styles that were in the list when it was loaded and are still there, in list order,
    // under the names they had then: the rows of the wizard's list. A Style added since is
    // not among them; it always stands after them in the list, so row i is entry i.
    int ListedCount() const;
    QString ListedName(int Row) const;

    // Moves the listed entry one place; returns its new index, or -1 when nothing moved
    // (no such row, or already first or last of the listed rows).
    int MoveUp(int Index);
    int MoveDown(int Index);
    // Removes the entry; when it was the edited Style, a new Style takes its place.
    bool Remove(int Index);

    // --- The edited Style -----------------------------------------------------------------------
    const TStyleChunk &Edited() const;
    // A new record with the defaults of a new Style, not yet in the list.
    void BeginAdd();
    // The entry at Index is edited in place. False when there is no such entry.
    bool BeginModify(int Index);
    // Whether a new record not yet in the list is edited.
    bool EditingNew() const { return m_edited == NoId; }

    void SetName(const QString &Name);
    void SetBackground(const QString &Background);
    void SetColor(Field Which, qint32 Color);
    static qint32 ColorOf(const TStyleChunk &Style, Field Which);

    // Whether the edited Style's name may be stored: not empty and no other Style's name
    // (letter case ignored). A Style loaded from the file keeps a name it shares with
    // another as long as it is not renamed.
    NameProblem CheckEditedName() const;

    // Appends the new record being edited to the end of the list, once: afterwards that entry
    // is the edited Style. False when the edited Style already is in the list.
    bool AppendEdited();

    // --- Changes ----------------------------------------------------------------------------------
    bool Changed() const { return m_changed; }
    void ClearChanged() { m_changed = false; }

private:
    struct Entry {
        Id id = NoId;
        TStyleChunk style;
        QString loadedName;   // the name it had when loaded
        bool listed = false;  // loaded from the source (a row of the wizard's list)
    };

    TStyleChunk &EditedRef();
    int Move(int Index, int By);

    std::vector<Entry> m_entries;
    TStyleChunk m_newStyle;  // edited while m_edited is NoId
    Id m_edited = NoId;
    Id m_nextId = 1;
    bool m_changed = false;
};

// Copies the picture File (a native path) into the background folder below Html (the program
// form of HtmlDir), which is made when missing, and gives the path to store in a Style,
// relative to Html ("backgrnd\" and the name). The copy's name is the picture's name in lower
// case. A file already there is never replaced: the picture itself (also under another
// spelling of its path) or an identical copy is used as it is; another file of that name
// makes the copy take a name of its own ("sea-2.jpg"). A failure says why, for the user.
TValueResult<QString> CopyBackgroundPicture(const QString &File, const QString &Html);
