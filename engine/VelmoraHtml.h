#pragma once
// The page HTML writer: turns ChunkList into the complete text of an HTML document. Every
// line break it adds is CR LF. Each block's fragment is also stored in its HTML field.
//
// Preview mode (ForExport off) always writes the bare "<BODY>"; the main window puts the
// chosen Style's body tag in afterwards. Export mode (the hand-over to the larger editor)
// writes the Style's own body tag and, with CopyFiles, copies the pictures, the logo button
// and the Style's background into the editor's folder.

#include <QString>
#include <QStringList>
#include <functional>

#include "base/Result.h"
#include "engine/Velmora.h"

struct TStyleChunk;

// Words of the alignments Left, Center and Right (strings 13, 14 and 15).
extern QString AlignLeftText;
extern QString AlignCenterText;
extern QString AlignRightText;
// Loads the three words from the string table (a missing entry keeps the built-in word).
void LoadAlignWords();
// The word of an alignment; "" for None and for a stored value that names no alignment.
const QString &AlignWord(TAlign Align);

// The maker's home page: the setting "General/MakerSiteAddress" when it holds an "http://"
// address, else DefaultMakerSiteAddress.
inline constexpr const char *DefaultMakerSiteAddress = "http://www.quorvin.example";
QString MakerSiteAddress();
// The logo link line, found and removed again by its exact text.
QString LogoLine();

// Appends Value for use between double quotes: a double quote becomes &quot;.
void AppendAttrValue(QString &Out, const QString &Value);

// The page text. Style is the chosen Style (nullptr for "[None]"); Logo is the logo box.
// Copies nothing: an export with its copies is ExportPageHTML.
QString BuildPageHTML(bool ForExport, const TStyleChunk *Style, bool Logo);

// An exported page and the copies that failed.
struct TExportedPage {
    QString Page;
    // Copies whose source exists but that failed or were refused, one line each.
    QStringList Failures;
};

// The page in export mode, with the logo button (Logo) and, with CopyFiles, the pictures and
// the Style's background copied into the editor's folder. EditorFolder names it (a program or
// native path) and is asked anew for every copy (the window passes the larger editor's
// GetAppPath). When EditorFolder fails, or none is given, the copies stop at once and the
// export is that failure.
TValueResult<TExportedPage> ExportPageHTML(
    bool CopyFiles, const TStyleChunk *Style, bool Logo,
    const std::function<TValueResult<QString>()> &EditorFolder);

// The fragment routines: each stores its block's fragment in the block's HTML field.
void ParaHTML(TWebChunk &Chunk);
void LinkHTML(TWebChunk &Chunk);
void ImageHTML(TWebChunk &Chunk);
void HeadingHTML(TWebChunk &Chunk);
void EmailHTML(TWebChunk &Chunk);
void LineHTML(TWebChunk &Chunk);
