#pragma once
// A picture the user picked for an image block, taken into the page's graphics folder.

#include <QString>

#include "base/Result.h"

struct TTakenPicture {
    QString StoredName;  // "graphics\<name>", as the image block stores it
    int Height = 0;      // of the picture written, as a browser shows it
    int Width = 0;
};

// Copies Source into the graphics folder below HtmlDir under a safe lower-case name (as a
// JPEG when it is neither JPEG nor GIF; transparency becomes white). A different picture of
// the same name is never replaced: the copy gets a number. Picking the folder's own copy
// copies nothing. The failure is the message for the user.
TValueResult<TTakenPicture> TakePicture(const QString &Source);
