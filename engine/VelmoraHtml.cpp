#include "engine/VelmoraHtml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString AlignWord(quint8 Code)
{
    switch (Code) {
    case 1:
        return AlignLeftText;
    case 2:
        return AlignCenterText;
    case 3:
        return AlignRightText;
    default:
        return QString();
    }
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

inline void put(QString &h, QStringView v) { h.append(v); }
inline void put(QString &h, const QString &v) { h.append(v); }
inline void crlf(QString &h) { h.append(QStringView(u"\r\n")); }

// Starts a fragment in the block's own buffer, keeping its capacity from the last run.
QString &begin(TWebChunk &c, qsizetype estimate)
{
    QString &h = c.HTML;
    h.resize(0);
    h.reserve(estimate + 64);
    return h;
}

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

// The line of a link block or an e-mail block: text, anchor, text, in a DIV when aligned.
void AnchorHTML(TWebChunk &Chunk, int Align, int LineBreak, const QString &Pre, QStringView Scheme,
                const QString &Target, const QString &Text, const QString &Post, QStringView DivEnd)
{
    QString &h =
        begin(Chunk, Pre.size() + Scheme.size() + Target.size() + Text.size() + Post.size());
    if (Align != 0) {
        put(h, u"<DIV ALIGN=");
        put(h, AlignWord(Align));
        put(h, u">\r\n");
    }
    put(h, Pre);
    put(h, u" <A HREF=\"");
    put(h, Scheme);
    AppendAttrValue(h, Target);
    put(h, u"\">");
    put(h, Text);
    put(h, u"</A> ");
    put(h, Post);
    crlf(h);
    if (Align != 0)
        put(h, DivEnd);
    if (LineBreak != 0)
        put(h, u"<BR>\r\n");
}

}  // namespace

// --- Fragments -------------------------------------------------------------------------------

void ParaHTML(TWebChunk &Chunk)
{
    const TBlockPara &p = *Chunk.Para;
    QString &h = begin(Chunk, p.Text.size() + p.Text.size() / 16);
    if (p.Align != 0) {
        put(h, u"<P ALIGN=");
        put(h, AlignWord(p.Align));
        put(h, u">\r\n");
    }
    // Every carriage return becomes "<BR>" and that carriage return.
    const QStringView text(p.Text);
    qsizetype from = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(u'\r', from);
        if (cr < 0) {
            h.append(text.mid(from));
            break;
        }
        h.append(text.mid(from, cr - from));
        put(h, u"<BR>\r");
        from = cr + 1;
    }
    if (p.Align != 0)
        put(h, u"</P>\r\n");
    if (p.LineBreak != 0)
        put(h, u"<BR>\r\n");
}

void LinkHTML(TWebChunk &Chunk)
{
    const TBlockLink &l = *Chunk.Link;
    AnchorHTML(Chunk, l.Align, l.LineBreak, l.PreText, u"", l.URL, l.LinkText, l.PostText,
               u"</DIV>\r\n");
}

namespace {

void imageHTML(TWebChunk &Chunk, bool ForExport, bool CopyFiles, THtmlExport *Export)
{
    const TBlockImage &im = *Chunk.Image;
    QString &h = begin(Chunk, im.FileName.size() + im.LinkURL.size() + im.AltText.size());
    const bool linked = !im.LinkURL.isEmpty() && im.LinkURL != QLatin1String("http://");
    if (im.Align == 2)
        put(h, u"<CENTER>\r\n");
    if (linked) {
        put(h, u"<A HREF=\"");
        AppendAttrValue(h, im.LinkURL);
        put(h, u"\">\r\n");
    }
    put(h, u"<IMG SRC=\"");
    if (im.FileName.contains(u'\\'))
        AppendAttrValue(h, QString(im.FileName).replace(u'\\', u'/'));
    else
        AppendAttrValue(h, im.FileName);
    put(h, u"\"");
    if (const QStringView height = pictureSize(im.Height); !height.isEmpty()) {
        put(h, u" HEIGHT=");
        h.append(height);
    }
    if (const QStringView width = pictureSize(im.Width); !width.isEmpty()) {
        put(h, u" WIDTH=");
        h.append(width);
    }
    if (im.Align != 0 && im.Align != 2) {
        put(h, u" ALIGN=");
        put(h, AlignWord(im.Align));
    }
    if (!im.AltText.isEmpty()) {
        put(h, u" ALT=\"");
        AppendAttrValue(h, im.AltText);
        put(h, u"\"");
    }
    put(h, u">\r\n");
    if (linked)
        put(h, u"</A>\r\n");
    if (im.Align == 2)
        put(h, u"</CENTER>\r\n");
    if (im.LineBreak != 0)
        put(h, u"<BR>\r\n");
    if (ForExport && CopyFiles)
        copyPicture(im.FileName, Export);
}

}  // namespace

void ImageHTML(TWebChunk &Chunk) { imageHTML(Chunk, false, false, nullptr); }

void HeadingHTML(TWebChunk &Chunk)
{
    const TBlockHeading &hd = *Chunk.Heading;
    QString &h = begin(Chunk, hd.Text.size());
    const QChar level = levelDigit(hd.Size, u'1');
    put(h, u"<H");
    h.append(level);
    if (hd.Align != 0) {
        put(h, u" ALIGN=");
        put(h, AlignWord(hd.Align));
    }
    h.append(u'>');
    put(h, hd.Text);
    put(h, u"</H");
    h.append(level);
    put(h, u">\r\n");
}

void EmailHTML(TWebChunk &Chunk)
{
    const TBlockEmail &e = *Chunk.Email;
    // The e-mail block's DIV ends without a line end.
    AnchorHTML(Chunk, e.Align, e.LineBreak, e.PreText, u"mailto:", e.Address, e.LinkText,
               e.PostText, u"</DIV>");
}

void LineHTML(TWebChunk &Chunk)
{
    const TBlockLine &l = *Chunk.Line;
    QString &h = begin(Chunk, 0);
    put(h, u"<HR");
    if (const QStringView width = wholeNumber(l.Width); !width.isEmpty()) {
        put(h, u" WIDTH=");
        h.append(width);
        h.append(u'%');
    }
    put(h, u" SIZE=");
    h.append(levelDigit(l.Thickness, u'6'));
    put(h, u">\r\n");
}

// --- The page --------------------------------------------------------------------------------

namespace {

// An upper estimate of a block's fragment, from its texts, so the page is sized once.
qsizetype fragmentEstimate(const TWebChunk &c)
{
    constexpr qsizetype Fixed = 96;  // tags and attributes around the texts
    switch (c.Kind) {
    case KindPara:
        return c.Para ? c.Para->Text.size() + c.Para->Text.size() / 8 + Fixed : 0;
    case KindLink:
        return c.Link ? c.Link->PreText.size() + c.Link->URL.size() + c.Link->LinkText.size()
                + c.Link->PostText.size() + Fixed
                      : 0;
    case KindImage:
        return c.Image ? c.Image->FileName.size() + c.Image->Height.size() + c.Image->Width.size()
                + c.Image->AltText.size() + c.Image->LinkURL.size() + Fixed
                       : 0;
    case KindHeading:
        return c.Heading ? c.Heading->Text.size() + Fixed : 0;
    case KindEmail:
        return c.Email ? c.Email->PreText.size() + c.Email->Address.size()
                + c.Email->LinkText.size() + c.Email->PostText.size() + Fixed
                       : 0;
    case KindLine:
        return c.Line ? c.Line->Width.size() + Fixed : 0;
    default:
        return c.HTML.size();
    }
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

    // Sized once from the blocks' texts; each fragment is appended while it is fresh.
    qsizetype estimate = Head.size() + PageTitle.size() + Meta.size() + body.size()
        + LogoOpen.size() + logo.size() + LogoClose.size() + Tail.size();
    for (const auto &chunk : ChunkList)
        if (chunk)
            estimate += fragmentEstimate(*chunk) + 2;

    QString page;
    page.reserve(estimate);
    page.append(Head);
    page.append(PageTitle);
    page.append(Meta);
    page.append(body);
    for (const auto &chunk : ChunkList) {
        if (chunk) {
            switch (chunk->Kind) {
            case KindPara:
                if (chunk->Para)
                    ParaHTML(*chunk);
                break;
            case KindLink:
                if (chunk->Link)
                    LinkHTML(*chunk);
                break;
            case KindImage:
                if (chunk->Image)
                    imageHTML(*chunk, ForExport, CopyFiles, Export);
                break;
            case KindHeading:
                if (chunk->Heading)
                    HeadingHTML(*chunk);
                break;
            case KindEmail:
                if (chunk->Email)
                    EmailHTML(*chunk);
                break;
            case KindLine:
                if (chunk->Line)
                    LineHTML(*chunk);
                break;
            default:
                break;
            }
            page.append(chunk->HTML);
        }
        page.append(QStringView(u"\r\n"));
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
