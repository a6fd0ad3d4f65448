#pragma once
// Finds where a name stands in a list without searching the list: a table of the names'
// hashes and positions (8 bytes a name, open addressing), while the names stay in the list.
// Small and flat, so that it stays in the processor's caches for lists of many thousands of
// names, where a hash of the strings themselves would not.
//
//     TNameIndex index;
//     const qsizetype at = index.find(name, [&](qsizetype i) -> const QString & { ... });
//     if (at < 0) { list.push_back(...); index.insert(name, list.size() - 1); }

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <vector>

class TNameIndex {
public:
    void clear()
    {
        m_slots.clear();
        m_count = 0;
    }
    qsizetype size() const { return m_count; }
    // Room for Count names without growing.
    void reserve(qsizetype Count)
    {
        if (slotsFor(Count) > m_slots.size())
            rehash(slotsFor(Count));
    }

    // The position of Name, or -1; NameAt(i) gives the name at position i of the list.
    template <typename NameAtFn>
    qsizetype find(QStringView Name, NameAtFn &&NameAt) const
    {
        if (m_slots.empty())
            return -1;
        const quint32 h = hashOf(Name);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot &s = m_slots[i];
            if (s.pos1 == 0)
                return -1;
            if (s.hash == h && QStringView(NameAt(qsizetype(s.pos1 - 1))) == Name)
                return qsizetype(s.pos1 - 1);
        }
    }

    // Records that position Pos of the list holds Name, which the index does not hold yet.
    void insert(QStringView Name, qsizetype Pos)
    {
        if (slotsFor(m_count + 1) > m_slots.size())
            rehash(slotsFor(m_count + 1) * 2);
        place({hashOf(Name), quint32(Pos + 1)});
        ++m_count;
    }

private:
    struct Slot {
        quint32 hash = 0;
        quint32 pos1 = 0;  // position + 1; 0: the slot is free
    };

    static quint32 hashOf(QStringView Name) { return quint32(qHash(Name, size_t(0x9e3779b9))); }
    // A power of two with at least one free slot in five: small enough to stay in the caches.
    static size_t slotsFor(qsizetype Count)
    {
        size_t n = 16;
        while (n * 4 < size_t(Count) * 5)
            n *= 2;
        return n;
    }
    void place(Slot S)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = S.hash & mask;
        while (m_slots[i].pos1 != 0)
            i = (i + 1) & mask;
        m_slots[i] = S;
    }
    void rehash(size_t Slots)
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(Slots, Slot{});
        for (const Slot &s : old)
            if (s.pos1 != 0)
                place(s);
    }

    std::vector<Slot> m_slots;
    qsizetype m_count = 0;
};
