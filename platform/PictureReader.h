#pragma once
// Reads a picture file the user picked: every type Qt reads, and PCX and PCD, which Qt has no
// reader for. Each type is read only by the reader of that type; no outside program is run.

#include <QImage>
#include <QString>

#include "base/Result.h"

// The picture, upright (an orientation tag applied), or the reason it could not be read.
TValueResult<QImage> ReadPicture(const QString &FileName);
