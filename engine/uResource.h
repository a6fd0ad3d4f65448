#pragma once
// The local files a page shows (its pictures, the Style's background, the logo button), found
// by scanning the page's saved HTML file; they are uploaded with the page.

#include <QString>
#include <memory>
#include <vector>

// One local file the page references.
struct ResourceDetail {
    QString LocalPath;  // full local path, "\" separators
    QString Name;       // the reference as the page writes it; also the remote name
    quint8 Flag = 0;    // unused
    QString Folder;     // always empty
    QString FileKind;   // always "gif/jpg"
};

using TResourceList = std::vector<std::unique_ptr<ResourceDetail>>;

// The files of the last collection: all "src" files in page order, then all "background" ones.
extern TResourceList ResourceList;

// Rebuilds ResourceList from the page file of DocumentFileName (the open document's full path).
// An empty DocumentFileName leaves the list as it is.
void CollectPageResources(const QString &DocumentFileName);
