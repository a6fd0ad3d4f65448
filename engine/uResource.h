#pragma once
// The local files a page shows (its pictures, the Style's background, the logo button), found
// by scanning the page's saved HTML file; they are uploaded with the page.
//
// Only files inside the page's own folder (the HTML folder) are listed: the upload sends each
// under its name relative to that folder, so a file elsewhere could not be found on the web
// under the name the page gives it. Such references are left out and named in the
// collection's result, for the Send screen to show.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

#include "base/Result.h"

// One local file the page references.
struct ResourceDetail {
    QString LocalPath;  // full local path, "\" separators
    QString Name;       // the reference, relative to the page's folder, "/" separators; also
                        // the remote name
    QString Folder;     // always empty
    QString FileKind;   // always "gif/jpg"
};

using TResourceList = std::vector<std::unique_ptr<ResourceDetail>>;

// The files of the last collection: all "src" files in page order, then all "background" ones.
extern TResourceList ResourceList;

// Rebuilds ResourceList from the page file of DocumentFileName (the open document's full
// path): HtmlDir\<document name without extension>.html. On success: the references that were
// left out, one line each for the user (the reference as the page writes it and why it is not
// sent). An empty DocumentFileName leaves the list as it is and gives the last collection's
// references again. A missing page file gives empty lists; a page file that cannot be read
// gives an empty list and a failure saying why.
TValueResult<QStringList> CollectPageResources(const QString &DocumentFileName);

// --- Steps of the collection ----------------------------------------------------------------
// The collection reads the page without the comments that hold a tag ("<!--" .. "-->" with a
// "<" and a ">" inside) and hands the value of every "src" attribute, then of every
// "background" one, to AddResource: a whole attribute name inside a tag, in any letter case,
// blanks around "=" and either quote allowed; every name that ends in "src" counts ("lowsrc",
// "data-src").

// Lists the file of one attribute value unless it is a web address, lies outside the page's
// folder (then it goes to the references left out) or is listed already.
void AddResource(const QString &Value, const QString &HtmlFile, const QString &FileKind);
// The local path of a "file:" URL ("file:///C|/My Pictures/a.gif" -> "C:\My Pictures\a.gif",
// "file:///home/me/a.gif" -> "\home\me\a.gif").
QString FileURLToPath(const QString &URL);
void AppendResource(const QString &LocalPath, const QString &Name, const QString &FileKind);

// Whether an attribute value is an address on the web (or another non-file address): any
// scheme ("https:", "mailto:", "data:", any letter case) except "file:", or "//host".
bool IsWebAddress(const QString &Value);

// --- The references as they stand in the page -------------------------------------------------
// One attribute value that the collection scans ("src" and the other names ending in "src",
// "background"), where it stands in the page's text.
struct TPageReference {
    qsizetype Start = 0;   // first character of the value (inside its quotes)
    qsizetype Length = 0;  // its length; never 0
    QStringView Value;     // the value as written (in a text valid while it is visited)
    QChar Quote;           // '"' or '\'' around it, or none
};
// Hands the references of Text to Visit in text order, exactly those the collection scans:
// the tags of comments that hold a tag are left out, as the collection leaves them out.
void ForEachPageReference(const QString &Text,
                          const std::function<void(const TPageReference &)> &Visit);
// The name that AddResource lists for an attribute value (the "Name" of its record), or ""
// when it lists none (empty, a web or file address, outside the page's folder): a part of
// Value, or of Built when the name had to be rebuilt ("./a/../b.gif").
QStringView PageReferenceName(QStringView Value, QString &Built);
