#include "engine/VelmoraHtml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "engine/SettingsKeys.h"
#include "engine/SafeWrite.h"
#include "engine/StringIds.h"
#include "engine/VelmoraStyles.h"
#include "engine/uUtils.h"

QString AlignLeftText = QStringLiteral("Left");
QString AlignCenterText = QStringLiteral("Center");
QString AlignRightText = QStringLiteral("Right");

void LoadAlignWords()
{
    const auto load = [](int ident, QString &word) {
        const QString text = LoadStr(ident);
        if (!text.isEmpty())
            word = text;
    };
    load(StrId::AlignLeft, AlignLeftText);
    load(StrId::AlignCenter, AlignCenterText);
    load(StrId::AlignRight, AlignRightText);
}

const QString &AlignWord(TAlign Align)
{
    static const QString none;
    switch (Align) {
    case TAlign::None:
        break;
    case TAlign::Left:
        return AlignLeftText;
    case TAlign::Center:
        return AlignCenterText;
    case TAlign::Right:
        return AlignRightText;
    }
    return none;  // also a stored value that names no alignment
}

QString MakerSiteAddress()
{
    const QString value = ReadSetting(SettingKey::General, SettingKey::MakerSiteAddress);
    // Only a plain "http://host[/path]" address: it goes between double quotes in the page.
    if (value.startsWith(QLatin1String("http://")) && value.size() > 7) {
        bool plain = true;
        for (QChar c : value)
            if (c.unicode() <= 32 || c.unicode() > 126 || c == u'"' || c == u'<' || c == u'>')
                plain = false;
        if (plain && value.at(7) != u'/')
            return value;
    }
    return QLatin1String(DefaultMakerSiteAddress);
}

QString LogoLine()
{
    return QLatin1String("<BR><BR><A HREF=\"") + MakerSiteAddress()
        + QLatin1String("\"><IMG SRC=\"graphics/button.gif\"></A>");
}

void AppendAttrValue(QString &Out, const QString &Value)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype q = Value.indexOf(u'"', from);
        if (q < 0) {
            Out.append(QStringView(Value).mid(from));
            return;
        }
        Out.append(QStringView(Value).mid(from, q - from));
        Out.append(QStringView(u"&quot;"));
        from = q + 1;
    }
}

namespace {

// Writes a fragment straight into a string's buffer. Reserve sets room for the next
// fragment (an upper bound of its length), after which every piece is a plain copy.
class TFragmentOut {
public:
    TFragmentOut(QString &Target, qsizetype At) : m_s(Target), m_at(At) { }
    ~TFragmentOut() { Finish(); }

    void Reserve(qsizetype Room)
    {
        if (m_d && m_end - m_d >= Room)
            return;
        const qsizetype at = Finish();
        // All of the capacity is room; beyond it the string grows by half.
        const qsizetype capacity = m_s.capacity();
        m_s.resize(at + Room <= capacity ? capacity : std::max(at + Room, capacity + capacity / 2));
        m_d = reinterpret_cast<char16_t *>(m_s.data()) + at;
        m_end = reinterpret_cast<char16_t *>(m_s.data()) + m_s.size();
    }
    // The string's length up to the written text (its size stays at the reserved room until
    // the writer ends, when it is cut to this length).
    qsizetype Position() const
    {
        return m_d ? m_d - reinterpret_cast<const char16_t *>(m_s.constData()) : m_at;
    }

    // An empty field's view may point nowhere: copy_n takes that, memcpy must not be given it.
    void put(QStringView v) { m_d = std::copy_n(v.utf16(), v.size(), m_d); }
    void put(QChar c) { *m_d++ = c.unicode(); }
    void crlf()
    {
        m_d[0] = u'\r';
        m_d[1] = u'\n';
        m_d += 2;
    }
    // An attribute value: each double quote becomes "&quot;" (up to 6 characters each).
    void attr(QStringView v)
    {
        for (const QChar c : v) {
            if (c == u'"')
                put(u"&quot;");
            else
                *m_d++ = c.unicode();
        }
    }
    // A paragraph's text: each carriage return becomes "<BR>" and that carriage return (up
    // to 5 characters each).
    void paraText(QStringView v)
    {
        for (const QChar c : v) {
            if (c == u'\r')
                put(u"<BR>\r");
            else
                *m_d++ = c.unicode();
        }
    }

private:
    qsizetype Finish()
    {
        if (!m_d)
            return m_at;
        m_at = Position();
        m_s.resize(m_at);
        m_d = m_end = nullptr;
        return m_at;
    }

    QString &m_s;
    qsizetype m_at;
    char16_t *m_d = nullptr;
    char16_t *m_end = nullptr;
};

bool allDigits(QStringView v)
{
    if (v.isEmpty())
        return false;
    for (QChar c : v)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A size as whole number: the text without surrounding blanks when that is all digits.
QStringView wholeNumber(const QString &text)
{
    const QStringView v = QStringView(text).trimmed();
    return allDigits(v) ? v : QStringView();
}

// A picture size: a whole number, optionally followed by "%"; empty when it is not one.
QStringView pictureSize(const QString &text)
{
    const QStringView v = QStringView(text).trimmed();
    return allDigits(v.endsWith(u'%') ? v.chopped(1) : v) ? v : QStringView();
}

// The level or size digit: the first character when it is 1-6, else Fallback.
QChar levelDigit(const QString &text, QChar fallback)
{
    if (!text.isEmpty() && text.at(0) >= u'1' && text.at(0) <= u'6')
        return text.at(0);
    return fallback;
}

// --- Export copies ---------------------------------------------------------------------------

// An export on its way: where the copies go and how they fared.
struct THtmlExport {
    const std::function<TValueResult<QString>()> *AppPath = nullptr;
    QStringList Failures;
    // The editor's folder could not be had: no further copy is tried.
    TResult Stopped;
};

// The editor's folder for the next copy; a failure (also when the export has stopped)
// stops the copies.
TValueResult<QString> editorFolder(THtmlExport *ex)
{
    if (!ex)
        return TResult::Failure(QStringLiteral("the larger editor's folder was not given"));
    if (!ex->Stopped)
        return ex->Stopped.Failed();
    if (!ex->AppPath || !*ex->AppPath)
        ex->Stopped = TResult::Failure(QStringLiteral("the larger editor's folder was not given"));
    else if (TValueResult<QString> folder = (*ex->AppPath)(); folder)
        return folder;
    else
        ex->Stopped = folder.Failed();
    return ex->Stopped.Failed();
}

void fail(THtmlExport *ex, const QString &text)
{
    if (ex)
        ex->Failures << text;
}

// A relative path below its folder: no absolute path, drive, "." or ".." part. Empty when
// the path is not one; otherwise the path with "\" separators.
QString safeRelative(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u'\\') || path.startsWith(u'/') || path.contains(u':'))
        return QString();
    QStringList parts;
    for (const QString &part : QString(path).replace(u'/', u'\\').split(u'\\')) {
        if (part.isEmpty())
            continue;
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return QString();
        parts << part;
    }
    return parts.join(u'\\');
}

// Copies Source over Target (program paths). A missing source is no copy; a source that
// exists and cannot be copied is reported.
void copyFile(const QString &source, const QString &target, THtmlExport *ex)
{
    const QString from = NativePath(source);
    const QString to = NativePath(target);
    if (!QFileInfo(from).isFile())
        return;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(ex, QStringLiteral("\"%1\" could not be read: %2").arg(from, in.errorString()));
        return;
    }
    const QByteArray bytes = in.readAll();
    in.close();
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (const TResult written = WriteFileAtomic(to, bytes); !written)
        fail(ex,
             QStringLiteral("\"%1\" could not be copied to \"%2\": %3")
                 .arg(from, to, written.Problem()));
}

void copyPicture(const QString &fileName, THtmlExport *ex)
{
    if (fileName.isEmpty())
        return;
    const qsizetype cut = std::max(
        {fileName.lastIndexOf(u'\\'), fileName.lastIndexOf(u':'), fileName.lastIndexOf(u'/')});
    const QString name = fileName.mid(cut + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        fail(ex,
             QStringLiteral("The picture \"%1\" was not copied: its name is not a file name.")
                 .arg(fileName));
        return;
    }
    const QString source = JoinPath(JoinPath(HtmlDir, QStringLiteral("graphics")), name.toLower());
    if (!QFileInfo(NativePath(source)).isFile())
        return;
    const TValueResult<QString> folder = editorFolder(ex);
    if (!folder)
        return;
    const QString target = JoinPath(folder.Value(), QStringLiteral("HTMLFiles\\graphics\\") + name);
    copyFile(source, target, ex);
}

void copyLogo(THtmlExport *ex)
{
    const QString source = JoinPath(HtmlDir, QStringLiteral("graphics\\button.gif"));
    if (!QFileInfo(NativePath(source)).isFile())
        return;
    const TValueResult<QString> folder = editorFolder(ex);
    if (!folder)
        return;
    copyFile(source, JoinPath(folder.Value(), QStringLiteral("HTMLFiles\\graphics\\button.gif")),
             ex);
}

void copyBackground(const TStyleChunk &style, THtmlExport *ex)
{
    if (style.Background.isEmpty())
        return;
    const QString rel = safeRelative(style.Background);
    if (rel.isEmpty()) {
        fail(ex,
             QStringLiteral("The background picture \"%1\" was not copied: it does not lie "
                            "in the HTML folder.")
                 .arg(style.Background));
        return;
    }
    QString source = JoinPath(HtmlDir, rel);
    if (!QFileInfo(NativePath(source)).isFile())
        source = JoinPath(HtmlDir, rel.toLower());
    if (!QFileInfo(NativePath(source)).isFile())
        return;
    // The body tag names the background in lower case.
    const TValueResult<QString> folder = editorFolder(ex);
    if (!folder)
        return;
    const QString target =
        JoinPath(JoinPath(folder.Value(), QStringLiteral("HTMLFiles")), rel.toLower());
    copyFile(source, target, ex);
}

// Upper bound of a fragment's length: its fixed tags (under 100 characters), its alignment
// word, and each text character taking at most 6 (a quote as "&quot;").
constexpr qsizetype FixedRoom = 128;
qsizetype room(TAlign Align, std::initializer_list<qsizetype> Texts)
{
    qsizetype n = FixedRoom + AlignWord(Align).size();
    for (qsizetype t : Texts)
        n += 6 * t;
    return n;
}
qsizetype roomOf(const TBlockPara &p) { return room(p.Align, {p.Text.size()}); }
qsizetype roomOf(const TBlockLink &l)
{
    return room(l.Align, {l.PreText.size(), l.URL.size(), l.LinkText.size(), l.PostText.size()});
}
qsizetype roomOf(const TBlockEmail &e)
{
    return room(e.Align,
                {e.PreText.size(), 7, e.Address.size(), e.LinkText.size(), e.PostText.size()});
}
qsizetype roomOf(const TBlockImage &im)
{
    return room(im.Align,
                {im.FileName.size(), im.Height.size(), im.Width.size(), im.AltText.size(),
                 im.LinkURL.size()});
}
qsizetype roomOf(const TBlockHeading &hd) { return room(hd.Align, {hd.Text.size()}); }
qsizetype roomOf(const TBlockLine &l) { return room(TAlign::None, {l.Width.size()}); }

// The room a block's fragment may need; 0 for a block that keeps its fragment.
qsizetype roomOf(const TWebChunk &c)
{
    switch (c.Kind) {
    case TBlockKind::Para:
        return c.Para ? roomOf(*c.Para) : 0;
    case TBlockKind::Link:
        return c.Link ? roomOf(*c.Link) : 0;
    case TBlockKind::Image:
        return c.Image ? roomOf(*c.Image) : 0;
    case TBlockKind::Heading:
        return c.Heading ? roomOf(*c.Heading) : 0;
    case TBlockKind::Email:
        return c.Email ? roomOf(*c.Email) : 0;
    case TBlockKind::Line:
        return c.Line ? roomOf(*c.Line) : 0;
    case TBlockKind::None:
        break;
    }
    return 0;
}

void writePara(TFragmentOut &h, const TBlockPara &p)
{
    h.Reserve(roomOf(p));
    if (p.Align != TAlign::None) {
        h.put(u"<P ALIGN=");
        h.put(AlignWord(p.Align));
        h.put(u">\r\n");
    }
    h.paraText(p.Text);
    if (p.Align != TAlign::None)
        h.put(u"</P>\r\n");
    if (p.LineBreak != 0)
        h.put(u"<BR>\r\n");
}

// The line of a link block or an e-mail block: text, anchor, text, in a DIV when aligned.
void writeAnchor(TFragmentOut &h, TAlign Align, quint8 LineBreak, const QString &Pre,
                 QStringView Scheme, const QString &Target, const QString &Text,
                 const QString &Post, QStringView DivEnd)
{
    if (Align != TAlign::None) {
        h.put(u"<DIV ALIGN=");
        h.put(AlignWord(Align));
        h.put(u">\r\n");
    }
    h.put(Pre);
    h.put(u" <A HREF=\"");
    h.put(Scheme);
    h.attr(Target);
    h.put(u"\">");
    h.put(Text);
    h.put(u"</A> ");
    h.put(Post);
    h.crlf();
    if (Align != TAlign::None)
        h.put(DivEnd);
    if (LineBreak != 0)
        h.put(u"<BR>\r\n");
}

void writeLink(TFragmentOut &h, const TBlockLink &l)
{
    h.Reserve(roomOf(l));
    writeAnchor(h, l.Align, l.LineBreak, l.PreText, u"", l.URL, l.LinkText, l.PostText,
                u"</DIV>\r\n");
}

// The e-mail block's DIV ends without a line end.
void writeEmail(TFragmentOut &h, const TBlockEmail &e)
{
    h.Reserve(roomOf(e));
    writeAnchor(h, e.Align, e.LineBreak, e.PreText, u"mailto:", e.Address, e.LinkText, e.PostText,
                u"</DIV>");
}

void writeImage(TFragmentOut &h, const TBlockImage &im)
{
    h.Reserve(roomOf(im));
    const bool linked = !im.LinkURL.isEmpty() && im.LinkURL != QLatin1String("http://");
    if (im.Align == TAlign::Center)
        h.put(u"<CENTER>\r\n");
    if (linked) {
        h.put(u"<A HREF=\"");
        h.attr(im.LinkURL);
        h.put(u"\">\r\n");
    }
    h.put(u"<IMG SRC=\"");
    for (const QChar c : im.FileName) {
        if (c == u'"')
            h.put(u"&quot;");
        else
            h.put(c == u'\\' ? QChar(u'/') : c);
    }
    h.put(u'"');
    if (const QStringView height = pictureSize(im.Height); !height.isEmpty()) {
        h.put(u" HEIGHT=");
        h.put(height);
    }
    if (const QStringView width = pictureSize(im.Width); !width.isEmpty()) {
        h.put(u" WIDTH=");
        h.put(width);
    }
    if (im.Align != TAlign::None && im.Align != TAlign::Center) {
        h.put(u" ALIGN=");
        h.put(AlignWord(im.Align));
    }
    if (!im.AltText.isEmpty()) {
        h.put(u" ALT=\"");
        h.attr(im.AltText);
        h.put(u'"');
    }
    h.put(u">\r\n");
    if (linked)
        h.put(u"</A>\r\n");
    if (im.Align == TAlign::Center)
        h.put(u"</CENTER>\r\n");
    if (im.LineBreak != 0)
        h.put(u"<BR>\r\n");
}

void writeHeading(TFragmentOut &h, const TBlockHeading &hd)
{
    h.Reserve(roomOf(hd));
    const QChar level = levelDigit(hd.Size, u'1');
    h.put(u"<H");
    h.put(level);
    if (hd.Align != TAlign::None) {
        h.put(u" ALIGN=");
        h.put(AlignWord(hd.Align));
    }
    h.put(u'>');
    h.put(hd.Text);
    h.put(u"</H");
    h.put(level);
    h.put(u">\r\n");
}

void writeLine(TFragmentOut &h, const TBlockLine &l)
{
    h.Reserve(roomOf(l));
    h.put(u"<HR");
    if (const QStringView width = wholeNumber(l.Width); !width.isEmpty()) {
        h.put(u" WIDTH=");
        h.put(width);
        h.put(u'%');
    }
    h.put(u" SIZE=");
    h.put(levelDigit(l.Thickness, u'6'));
    h.put(u">\r\n");
}

// Writes the block's fragment at the end of Out; false (and nothing written) for a block
// without a record of its kind.
bool writeFragment(TFragmentOut &h, const TWebChunk &c)
{
    switch (c.Kind) {
    case TBlockKind::Para:
        return c.Para ? (writePara(h, *c.Para), true) : false;
    case TBlockKind::Link:
        return c.Link ? (writeLink(h, *c.Link), true) : false;
    case TBlockKind::Image:
        return c.Image ? (writeImage(h, *c.Image), true) : false;
    case TBlockKind::Heading:
        return c.Heading ? (writeHeading(h, *c.Heading), true) : false;
    case TBlockKind::Email:
        return c.Email ? (writeEmail(h, *c.Email), true) : false;
    case TBlockKind::Line:
        return c.Line ? (writeLine(h, *c.Line), true) : false;
    case TBlockKind::None:
        break;
    }
    return false;
}

// Stores Length characters from From as the block's fragment, in its own buffer when that
// is large enough.
void storeFragment(QString &Html, const QChar *From, qsizetype Length)
{
    if (Html.isDetached() && Html.capacity() >= Length)
        Html.resize(Length);
    else
        Html = QString(Length, Qt::Uninitialized);
    std::memcpy(Html.data(), From, size_t(Length) * sizeof(QChar));
}

// Makes the block's fragment in its own HTML field.
template <typename Write, typename Record>
void fragmentInPlace(TWebChunk &Chunk, const Record &R, Write &&write)
{
    Chunk.HTML.resize(0);
    TFragmentOut h(Chunk.HTML, 0);
    write(h, R);
}

}  // namespace

// --- Fragments -------------------------------------------------------------------------------

void ParaHTML(TWebChunk &Chunk) { fragmentInPlace(Chunk, *Chunk.Para, writePara); }

void LinkHTML(TWebChunk &Chunk) { fragmentInPlace(Chunk, *Chunk.Link, writeLink); }

void ImageHTML(TWebChunk &Chunk) { fragmentInPlace(Chunk, *Chunk.Image, writeImage); }

void HeadingHTML(TWebChunk &Chunk) { fragmentInPlace(Chunk, *Chunk.Heading, writeHeading); }

void EmailHTML(TWebChunk &Chunk) { fragmentInPlace(Chunk, *Chunk.Email, writeEmail); }

void LineHTML(TWebChunk &Chunk) { fragmentInPlace(Chunk, *Chunk.Line, writeLine); }

// --- The page --------------------------------------------------------------------------------

namespace {

// An upper estimate of a block's fragment, from its texts, so the page is sized once.
qsizetype fragmentEstimate(const TWebChunk &c)
{
    constexpr qsizetype Fixed = 96;  // tags and attributes around the texts
    switch (c.Kind) {
    case TBlockKind::Para:
        return c.Para ? c.Para->Text.size() + c.Para->Text.size() / 8 + Fixed : 0;
    case TBlockKind::Link:
        return c.Link ? c.Link->PreText.size() + c.Link->URL.size() + c.Link->LinkText.size()
                + c.Link->PostText.size() + Fixed
                      : 0;
    case TBlockKind::Image:
        return c.Image ? c.Image->FileName.size() + c.Image->Height.size() + c.Image->Width.size()
                + c.Image->AltText.size() + c.Image->LinkURL.size() + Fixed
                       : 0;
    case TBlockKind::Heading:
        return c.Heading ? c.Heading->Text.size() + Fixed : 0;
    case TBlockKind::Email:
        return c.Email ? c.Email->PreText.size() + c.Email->Address.size()
                + c.Email->LinkText.size() + c.Email->PostText.size() + Fixed
                       : 0;
    case TBlockKind::Line:
        return c.Line ? c.Line->Width.size() + Fixed : 0;
    case TBlockKind::None:
        break;
    }
    return c.HTML.size();
}

QString buildPage(bool ForExport, bool CopyFiles, const TStyleChunk *Style, bool Logo,
                  THtmlExport *Export)
{
    const QString body =
        (ForExport && Style) ? BodyTagForStyle(*Style) + CRLF : QStringLiteral("<BODY>\r\n");
    const QString logo = Logo ? LogoLine() : QString();

    static constexpr QStringView Head = u"<HTML>\r\n<HEAD>\r\n<TITLE>";
    static constexpr QStringView Meta =
        u"</TITLE>\r\n"
        u"<META NAME=\"Generator\" CONTENT=\"Tarvik Velmora V1.0 (Win95)\">\r\n"
        u"<META NAME=\"Description\" CONTENT=\"Tarvik Velmora Document\">\r\n"
        u"</HEAD>\r\n";
    static constexpr QStringView LogoOpen = u"<CENTER>";
    static constexpr QStringView LogoClose = u"</CENTER>\r\n";
    static constexpr QStringView Tail = u"</BODY>\r\n</HTML>\r\n";

    // Sized once from the blocks' texts, with room for the largest fragment at the end.
    qsizetype estimate = Head.size() + PageTitle.size() + Meta.size() + body.size()
        + LogoOpen.size() + logo.size() + LogoClose.size() + Tail.size();
    qsizetype largestRoom = FixedRoom;
    for (const auto &chunk : ChunkList)
        if (chunk) {
            estimate += fragmentEstimate(*chunk) + 2;
            largestRoom = std::max(largestRoom, roomOf(*chunk));
        }

    // Each fragment is written into the page, then copied into its block's HTML field.
    QString page;
    page.reserve(estimate + largestRoom);
    page.append(Head);
    page.append(PageTitle);
    page.append(Meta);
    page.append(body);
    {
        TFragmentOut out(page, page.size());
        for (const auto &chunk : ChunkList) {
            if (chunk) {
                const qsizetype start = out.Position();
                if (writeFragment(out, *chunk)) {
                    storeFragment(chunk->HTML, page.constData() + start, out.Position() - start);
                    if (chunk->Kind == TBlockKind::Image && ForExport && CopyFiles)
                        copyPicture(chunk->Image->FileName, Export);
                } else {
                    out.Reserve(chunk->HTML.size() + 2);
                    out.put(chunk->HTML);
                }
            }
            out.Reserve(2);
            out.crlf();
        }
    }
    if (Logo) {
        page.append(LogoOpen);
        page.append(logo);
        page.append(LogoClose);
        if (ForExport)
            copyLogo(Export);
    }
    if (ForExport && CopyFiles && Style)
        copyBackground(*Style, Export);
    page.append(Tail);
    return page;
}

}  // namespace

QString BuildPageHTML(bool ForExport, const TStyleChunk *Style, bool Logo)
{
    return buildPage(ForExport, false, Style, Logo, nullptr);
}

TValueResult<TExportedPage> ExportPageHTML(
    bool CopyFiles, const TStyleChunk *Style, bool Logo,
    const std::function<TValueResult<QString>()> &EditorFolder)
{
    THtmlExport run;
    run.AppPath = &EditorFolder;
    TExportedPage exported;
    exported.Page = buildPage(true, CopyFiles, Style, Logo, &run);
    if (!run.Stopped)
        return run.Stopped.Failed();
    exported.Failures = std::move(run.Failures);
    return exported;
}
