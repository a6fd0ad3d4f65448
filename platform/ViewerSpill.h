#pragma once
// The hidden copies of large pages that the HTML viewer loads from a file in the page's own
// folder (so that its relative references resolve): ".~tkview-XXXXXX.html". The viewer
// deletes each when done; a copy left by a program that was killed is removed at the next
// start.

#include <QString>

// The name pattern for QTemporaryFile in Folder (a native path, with or without "/").
QString ViewerSpillTemplate(const QString &Folder);

// Deletes every such copy directly in Folder (a native path); returns how many. Other
// files, and folders of any name, are left alone.
int RemoveViewerSpillFiles(const QString &Folder);
