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

// What export mode needs beyond the page.
struct THtmlExport {
    // The editor's folder (a program or native path), asked anew for every copy (the window
    // passes the larger editor's GetAppPath). Throws std::runtime_error when the editor cannot
    // be asked; BuildPageHTML then stops at once, as it does when AppPath is empty.
    std::function<QString()> AppPath;
    // Copies whose source exists but that failed or were refused; filled by the writer.
    QStringList Failures;
};

// The page text. Style is the chosen Style (nullptr for "[None]"); Logo is the logo box.
// In export mode with CopyFiles, the copies go into the folder Export names (see above); without
// Export there is no folder and the page stops at the first copy.
QString BuildPageHTML(bool ForExport, bool CopyFiles, const TStyleChunk *Style, bool Logo,
                      THtmlExport *Export = nullptr);

// The fragment routines: each stores its block's fragment in the block's HTML field.
void ParaHTML(TWebChunk &Chunk);
void LinkHTML(TWebChunk &Chunk);
void ImageHTML(TWebChunk &Chunk, bool ForExport = false, bool CopyFiles = false,
               THtmlExport *Export = nullptr);
void HeadingHTML(TWebChunk &Chunk);
void EmailHTML(TWebChunk &Chunk);
void LineHTML(TWebChunk &Chunk);
