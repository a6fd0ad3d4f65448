#pragma once
// The byte-layout files: documents (".tkv") and templates (".tkt"), and the primitives they
// share with the style list file: little-endian int32, byte, and `lenstr` (an int32 holding
// the length minus one, then one Windows-1252 byte per character; -1 for the empty text).
//
// Files are read whole into memory and parsed from there; no length or count read from a
// file is trusted beyond the bytes that are left. Files are written to a buffer first and
// replace the old file atomically.

#include <QByteArray>
#include <QString>

#include "base/Result.h"
#include "engine/Velmora.h"

// --- Primitives ------------------------------------------------------------------------------
class TavWriter {
public:
    void WriteLenStr(const QString &Text);
    void WriteInt32(qint32 Value);
    void WriteByte(quint8 Value);
    void WriteFixed(const char *Text);  // the characters, no length, no terminator
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

class TavReader {
public:
    explicit TavReader(QByteArray Data) : m_data(std::move(Data)) { }
    // Reads Data from byte Start on (shared, not copied).
    TavReader(QByteArray Data, qsizetype Start)
        : m_data(std::move(Data)),
          m_start(qBound<qsizetype>(0, Start, m_data.size())),
          m_pos(m_start)
    {
    }

    // Each read past the end (or a length longer than the bytes left) sets the error state,
    // reads nothing and gives the empty text / 0.
    QString ReadLenStr();
    qint32 ReadInt32();
    quint8 ReadByte();
    QByteArray ReadFixed(qsizetype Count);

    bool failed() const { return m_failed; }
    qsizetype position() const { return m_pos - m_start; }
    qsizetype remaining() const { return m_data.size() - m_pos; }

private:
    bool take(qsizetype n);
    QByteArray m_data;
    qsizetype m_start = 0;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

// --- Documents and templates -----------------------------------------------------------------
inline constexpr const char *TavMarker = "Tarvik Velmora File";
inline constexpr const char *TavVersion = "1.50";
inline constexpr const char *TavTrailer = "End of Tarvik Velmora File >=)";

// The file as bytes: marker, version "1.50", StyleName, Title, the blocks, end record, trailer.
QByteArray EncodeDocument(const QString &StyleName, const QString &Title, const TChunkList &Chunks);

struct TDocumentHeader {
    bool accepted = false;  // marker equal and major version 1
    bool damaged = false;   // marker equal, but the version's digits are not all digits
    int minor = 0;
};
// Header check of a file's first bytes.
TDocumentHeader CheckDocumentHeader(const QByteArray &Data);

struct TDocumentContent {
    enum Status {
        Loaded,       // everything read
        Partial,      // a damaged block stopped the read; Chunks holds the blocks before it
        NotAccepted,  // not a document of this program (marker, major version, unreadable)
        Damaged       // a version text that is no number; nothing was applied
    } status = NotAccepted;
    bool hasStyleName = false;
    QString StyleName;
    bool hasTitle = false;
    QString Title;
    TChunkList Chunks;
    QString problem;  // what was wrong, for the user (empty when Loaded)
};
TDocumentContent DecodeDocument(const QByteArray &Data);

// Writes the page (ChunkList, PageTitle, the main window's selected Style name) to FileName
// (a program path). The thumbnail is made first, beside it (FileName + ".bmp"); a thumbnail
// that fails does not stop the document. A failure says why the document could not be
// written; the old file is then unchanged.
TResult SaveDocumentFile(const QString &FileName);

// Reads FileName without touching the page, so that a file that is refused leaves the page
// as it was.
TDocumentContent ReadDocumentFile(const QString &FileName);

// Applies what ReadDocumentFile read, as LoadDocumentFile does; nothing for a refused file.
// Chunks of Content is empty afterwards (the blocks went into ChunkList).
void ApplyDocumentContent(TDocumentContent &Content);

// Reads FileName and appends its blocks to ChunkList (the caller cleared the page), restores
// PageTitle and re-selects the Style through the main window, and makes each block's tile.
// Returns what was read; Chunks of the result is empty (the blocks went into ChunkList).
TDocumentContent LoadDocumentFile(const QString &FileName);

// Whether FileName starts with an accepted header (for the chooser's thumbnail).
bool DocumentHeaderAccepted(const QString &FileName);
