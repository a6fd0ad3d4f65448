/*
 * Turns a page into the bytes of its document file and back. Saving encodes the style name,
 * PageTitle and ChunkList in memory with TavWriter and hands the result to WriteFileAtomic.
 * Loading checks the header first, then decodes with TavReader into a separate TDocumentContent;
 * ApplyDocumentContent alone moves that into PageTitle, ChunkList and MainView. Fields carry no
 * names or tags in the file, so each Write function and its Read partner must keep the same order
 * and widths.
 */
#include "engine/TavFile.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <limits>

#include "engine/StringIds.h"
#include "engine/SafeWrite.h"
#include "engine/TextCodec.h"
#include "engine/uUtils.h"

// --- Primitives ------------------------------------------------------------------------------

void TavWriter::WriteLenStr(const QString &Text)
{
    // The stored number is the byte count less one, and it counts encoded bytes, not characters: a
    // text of five bytes is stored as 4 and the five bytes, an empty one as -1 and nothing more.
    const QByteArray bytes = EncodeAnsi(Text);
    WriteInt32(qint32(bytes.size() - 1));
    m_bytes.append(bytes);
}

void TavWriter::WriteInt32(qint32 Value)
{
    char raw[4];
    qToLittleEndian(Value, raw);
    m_bytes.append(raw, 4);
}

void TavWriter::WriteByte(quint8 Value) { m_bytes.append(char(Value)); }

void TavWriter::WriteFixed(const char *Text) { m_bytes.append(Text); }

// Checks that n more bytes are there but does not move m_pos; the caller advances it after using
// them. Once one check fails, every later one fails too, so a file cut short yields zeros and
// empty texts, and the record readers need no check after each field.
bool TavReader::take(qsizetype n)
{
    if (m_failed || n < 0 || n > remaining()) {
        m_failed = true;
        return false;
    }
    return true;
}

QString TavReader::ReadLenStr()
{
    const qint64 lengthMinusOne = ReadInt32();
    // A failed ReadInt32 returns 0, which would otherwise pass for a text of one byte. Any
    // negative length, not just -1, gives an empty text and is no failure.
    if (m_failed || lengthMinusOne < 0)
        return QString();
    const qint64 n = lengthMinusOne + 1;
    if (!take(qsizetype(n)))
        return QString();
    const QString text = DecodeAnsi(QByteArrayView(m_data).sliced(m_pos, qsizetype(n)));
    m_pos += qsizetype(n);
    return text;
}

qint32 TavReader::ReadInt32()
{
    if (!take(4))
        return 0;
    const qint32 value = qFromLittleEndian<qint32>(m_data.constData() + m_pos);
    m_pos += 4;
    return value;
}

quint8 TavReader::ReadByte()
{
    if (!take(1))
        return 0;
    return quint8(m_data.at(m_pos++));
}

QByteArray TavReader::ReadFixed(qsizetype Count)
{
    if (!take(Count))
        return QByteArray();
    const QByteArray bytes = m_data.mid(m_pos, Count);
    m_pos += Count;
    return bytes;
}

// --- Block records ---------------------------------------------------------------------------

namespace {

// The smallest block record: a line with two empty texts (kind + two lenstr).
constexpr qsizetype SmallestBlockRecord = 12;

void WriteAlign(TavWriter &w, TAlign align) { w.WriteInt32(qint32(quint8(align))); }

void WriteBlockPara(TavWriter &w, const TBlockPara &b)
{
    w.WriteLenStr(b.Text);
    WriteAlign(w, b.Align);
    w.WriteByte(b.LineBreak);
}

void WriteBlockLink(TavWriter &w, const TBlockLink &b)
{
    w.WriteLenStr(b.PreText);
    w.WriteLenStr(b.URL);
    w.WriteLenStr(b.LinkText);
    w.WriteLenStr(b.PostText);
    WriteAlign(w, b.Align);
    w.WriteByte(b.LineBreak);
}

// Height comes before Width. Both are texts, so exchanging them in only one of the two functions
// would swap the sizes without any read failing.
void WriteBlockImage(TavWriter &w, const TBlockImage &b)
{
    w.WriteLenStr(b.FileName);
    w.WriteLenStr(b.Height);
    w.WriteLenStr(b.Width);
    w.WriteLenStr(b.AltText);
    w.WriteLenStr(b.LinkURL);
    WriteAlign(w, b.Align);
    w.WriteByte(b.LineBreak);
}

void WriteBlockHeading(TavWriter &w, const TBlockHeading &b)
{
    w.WriteLenStr(b.Size);
    w.WriteLenStr(b.Text);
    WriteAlign(w, b.Align);
}

// The file keeps the address before the text in front of the link.
void WriteBlockEmail(TavWriter &w, const TBlockEmail &b)
{
    w.WriteLenStr(b.Address);
    w.WriteLenStr(b.PreText);
    w.WriteLenStr(b.LinkText);
    w.WriteLenStr(b.PostText);
    WriteAlign(w, b.Align);
    w.WriteByte(b.LineBreak);
}

void WriteBlockLine(TavWriter &w, const TBlockLine &b)
{
    w.WriteLenStr(b.Width);
    w.WriteLenStr(b.Thickness);
}

// Writes only the fields; EncodeDocument has already written the kind. The member that matches
// Kind must be set, as it is dereferenced here.
void WriteBlockRecord(TavWriter &w, const TWebChunk &c)
{
    switch (c.Kind) {
    case TBlockKind::Para:
        WriteBlockPara(w, *c.Para);
        break;
    case TBlockKind::Link:
        WriteBlockLink(w, *c.Link);
        break;
    case TBlockKind::Image:
        WriteBlockImage(w, *c.Image);
        break;
    case TBlockKind::Heading:
        WriteBlockHeading(w, *c.Heading);
        break;
    case TBlockKind::Email:
        WriteBlockEmail(w, *c.Email);
        break;
    case TBlockKind::Line:
        WriteBlockLine(w, *c.Line);
        break;
    case TBlockKind::None:
        break;
    }
}

// The stored byte is kept as it is, also one that names no alignment.
TAlign ReadAlign(TavReader &r) { return TAlign(quint8(r.ReadInt32() & 0xFF)); }

void ReadBlockPara(TavReader &r, TBlockPara &b)
{
    b.Text = r.ReadLenStr();
    b.Align = ReadAlign(r);
    b.LineBreak = r.ReadByte();
}

void ReadBlockLink(TavReader &r, TBlockLink &b)
{
    b.PreText = r.ReadLenStr();
    b.URL = r.ReadLenStr();
    b.LinkText = r.ReadLenStr();
    b.PostText = r.ReadLenStr();
    b.Align = ReadAlign(r);
    b.LineBreak = r.ReadByte();
}

void ReadBlockImage(TavReader &r, TBlockImage &b)
{
    b.FileName = r.ReadLenStr();
    b.Height = r.ReadLenStr();
    b.Width = r.ReadLenStr();
    b.AltText = r.ReadLenStr();
    b.LinkURL = r.ReadLenStr();
    b.Align = ReadAlign(r);
    b.LineBreak = r.ReadByte();
}

void ReadBlockHeading(TavReader &r, TBlockHeading &b)
{
    b.Size = r.ReadLenStr();
    b.Text = r.ReadLenStr();
    b.Align = ReadAlign(r);
}

void ReadBlockEmail(TavReader &r, TBlockEmail &b)
{
    b.Address = r.ReadLenStr();
    b.PreText = r.ReadLenStr();
    b.LinkText = r.ReadLenStr();
    b.PostText = r.ReadLenStr();
    b.Align = ReadAlign(r);
    b.LineBreak = r.ReadByte();
}

void ReadBlockLine(TavReader &r, TBlockLine &b)
{
    b.Width = r.ReadLenStr();
    b.Thickness = r.ReadLenStr();
}

// The kind of a stored value: None for a value outside 0 to 5.
TBlockKind BlockKindOf(qint32 Value)
{
    return Value >= qint32(TBlockKind::Para) && Value <= qint32(TBlockKind::Line)
        ? TBlockKind(Value)
        : TBlockKind::None;
}

// One block record; nullptr for a kind outside 0 to 5 or a record cut short.
std::unique_ptr<TWebChunk> ReadChunk(TavReader &r)
{
    // A record does not store its own length, so after an unknown kind there is no way to find
    // where the next one starts; the caller has to stop.
    const TBlockKind kind = BlockKindOf(r.ReadInt32());
    if (r.failed() || kind == TBlockKind::None)
        return nullptr;
    auto chunk = TWebChunk::ofKind(kind);
    switch (kind) {
    case TBlockKind::Para:
        ReadBlockPara(r, *chunk->Para);
        break;
    case TBlockKind::Link:
        ReadBlockLink(r, *chunk->Link);
        break;
    case TBlockKind::Image:
        ReadBlockImage(r, *chunk->Image);
        break;
    case TBlockKind::Heading:
        ReadBlockHeading(r, *chunk->Heading);
        break;
    case TBlockKind::Email:
        ReadBlockEmail(r, *chunk->Email);
        break;
    case TBlockKind::Line:
        ReadBlockLine(r, *chunk->Line);
        break;
    case TBlockKind::None:
        break;
    }
    if (r.failed())
        return nullptr;
    return chunk;
}

// The value of a run of decimal digits; -1 when any character is not one.
int DecimalDigits(const QByteArray &digits)
{
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Has to match the length of TavMarker plus four: with fewer bytes CheckDocumentHeader would
// refuse every file.
constexpr qsizetype HeaderSize = 19 + 4;  // marker and version

// The file's bytes; only its header when that is not accepted, so that a large file of
// another kind is not read whole.
QByteArray ReadDocumentBytes(const QString &FileName, bool *opened)
{
    QFile file(NativePath(FileName));
    *opened = file.open(QIODevice::ReadOnly);
    if (!*opened)
        return QByteArray();
    QByteArray data = file.read(HeaderSize);
    if (!CheckDocumentHeader(data).accepted)
        return data;
    // The rest straight behind the header, in one buffer of the file's size.
    const qint64 rest = file.size() - file.pos();
    if (rest > 0 && rest < qint64(std::numeric_limits<qsizetype>::max() - data.size())) {
        const qsizetype at = data.size();
        data.resize(at + qsizetype(rest));
        const qint64 got = file.read(data.data() + at, rest);
        // Cuts off the part that was not filled, so that it is not decoded as content; a read
        // error gives -1 and counts as no bytes.
        data.resize(at + qsizetype(std::max<qint64>(got, 0)));
    }
    // A file that grew meanwhile, or one whose size is not known ahead.
    if (!file.atEnd())
        data += file.readAll();
    return data;
}

}  // namespace

// --- Documents -------------------------------------------------------------------------------

QByteArray EncodeDocument(const QString &StyleName, const QString &Title, const TChunkList &Chunks)
{
    TavWriter w;
    w.WriteFixed(TavMarker);
    // The style name and title are both written below, so the minor number in TavVersion must be
    // above 2 or DecodeDocument would not expect the title.
    w.WriteFixed(TavVersion);
    w.WriteLenStr(StyleName);
    w.WriteLenStr(Title);
    w.WriteInt32(qint32(Chunks.size()));
    for (const auto &chunk : Chunks) {
        w.WriteInt32(qint32(chunk->Kind));
        WriteBlockRecord(w, *chunk);
    }
    // DecodeDocument stops after the counted blocks and does not look at these closing bytes.
    w.WriteInt32(4);
    w.WriteInt32(-1);
    w.WriteFixed(TavTrailer);
    return w.bytes();
}

TDocumentHeader CheckDocumentHeader(const QByteArray &Data)
{
    TDocumentHeader header;
    const qsizetype markerSize = qsizetype(qstrlen(TavMarker));
    if (Data.size() < markerSize + 4 || Data.left(markerSize) != TavMarker)
        return header;
    const QByteArray version = Data.mid(markerSize, 4);
    // The first character is the major number and the last two are the minor; the one between is
    // not looked at. "1.03" gives 1 and 3, "2.00" is well formed but not accepted, and "1.x3" is
    // damaged.
    const int major = DecimalDigits(version.left(1));
    header.minor = DecimalDigits(version.right(2));
    header.damaged = major < 0 || header.minor < 0;
    header.accepted = !header.damaged && major == 1;
    return header;
}

TDocumentContent DecodeDocument(const QByteArray &Data)
{
    TDocumentContent content;
    const TDocumentHeader header = CheckDocumentHeader(Data);
    if (header.damaged) {
        content.status = TDocumentContent::Damaged;
        content.problem = LoadStr(StrId::DocVersionNotNumber);
        return content;
    }
    if (!header.accepted) {
        content.status = TDocumentContent::NotAccepted;
        content.problem = LoadStr(StrId::DocNotAPage);
        return content;
    }

    TavReader r(Data, qsizetype(qstrlen(TavMarker)) + 4);
    // Lower minor numbers hold fewer fields: 0 has neither text, 1 and 2 only the style name, 3
    // and above also the title.
    if (header.minor > 0) {
        content.hasStyleName = true;
        content.StyleName = r.ReadLenStr();
    }
    if (header.minor > 2) {
        content.hasTitle = true;
        content.Title = r.ReadLenStr();
    }
    const qint32 count = r.ReadInt32();
    // A record takes at least 12 bytes, so 100 bytes left allow a count of 8 and refuse 9. This
    // stops a false count before memory is reserved for it, and dividing avoids the overflow a
    // multiplication could bring. A style name or title cut short ends here too.
    if (r.failed() || count < 0 || r.remaining() / SmallestBlockRecord < count) {
        content = TDocumentContent();
        content.status = TDocumentContent::Damaged;
        content.problem = count < 0 && !r.failed() ? LoadStr(StrId::DocNegativeCount)
                                                   : LoadStr(StrId::DocTooShort);
        return content;
    }
    content.status = TDocumentContent::Loaded;
    content.Chunks.reserve(size_t(count));  // bounded by the bytes left, checked above
    for (qint32 i = 0; i < count; ++i) {
        auto chunk = ReadChunk(r);
        // Blocks read so far are kept: if the third record is bad, two remain and the message says
        // 2.
        if (!chunk) {
            content.status = TDocumentContent::Partial;
            content.problem = LoadStr(StrId::DocDamagedAfter).arg(content.Chunks.size());
            break;
        }
        content.Chunks.push_back(std::move(chunk));
    }
    return content;
}

TResult SaveDocumentFile(const QString &FileName)
{
    // The thumbnail first, then the document.
    if (MainView)
        MainView->MakePageThumbnail(FileName + QStringLiteral(".bmp"));

    QString style = MainView ? MainView->SelectedStyleName() : QString();
    if (style.isEmpty())
        style = LoadStr(StrId::NoneStyle);
    const QByteArray bytes = EncodeDocument(style, PageTitle, ChunkList);

    return WriteFileAtomic(FileName, bytes);
}

TDocumentContent ReadDocumentFile(const QString &FileName)
{
    bool opened = false;
    const QByteArray data = ReadDocumentBytes(FileName, &opened);
    // Without this flag an unopened file would look like an empty one and be reported as not being
    // a page.
    if (!opened) {
        TDocumentContent content;
        content.status = TDocumentContent::NotAccepted;
        content.problem = LoadStr(StrId::DocUnreadable);
        return content;
    }
    return DecodeDocument(data);
}

// Adds to ChunkList without emptying it, so a caller that wants to replace the page has to clear
// it first. Partial content is applied as well; refused content changes nothing.
void ApplyDocumentContent(TDocumentContent &Content)
{
    if (Content.status == TDocumentContent::NotAccepted
        || Content.status == TDocumentContent::Damaged)
        return;

    if (Content.hasStyleName && MainView)
        MainView->SelectStyleByName(Content.StyleName);
    if (Content.hasTitle) {
        PageTitle = Content.Title;
        if (MainView)
            MainView->SetTitleBox(Content.Title);
    }
    // At least doubles the capacity, because reserving just the need could reallocate on each
    // small addition. With 16 slots and 10 blocks, 8 more need 18, and 32 are reserved.
    if (const size_t need = ChunkList.size() + Content.Chunks.size(); need > ChunkList.capacity())
        ChunkList.reserve(std::max(need, 2 * ChunkList.capacity()));
    for (auto &chunk : Content.Chunks) {
        ChunkList.push_back(std::move(chunk));
        if (MainView)
            MainView->LoadChunk(int(ChunkList.size()) - 1, false);
    }
    // The moved-from entries are null pointers; clearing them keeps a second call from adding
    // nulls to ChunkList.
    Content.Chunks.clear();
}

// The returned content still has its status, problem and texts, but after a load no blocks, as
// they now belong to ChunkList.
TDocumentContent LoadDocumentFile(const QString &FileName)
{
    TDocumentContent content = ReadDocumentFile(FileName);
    ApplyDocumentContent(content);
    return content;
}

// Reads only the header, so true does not promise that the blocks behind it can be read.
bool DocumentHeaderAccepted(const QString &FileName)
{
    QFile file(NativePath(FileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return CheckDocumentHeader(file.read(HeaderSize)).accepted;
}
