#pragma once
// Page thumbnails: the page rendered off screen by the HTML viewer and shrunk to the size of
// the chooser's preview picture plus 10 pixels, saved as a Windows bitmap beside the page.

#include <QImage>
#include <QString>

#include "base/Result.h"

constexpr int ThumbWidth = 196;   // the width of the chooser's imgPreView
constexpr int ThumbHeight = 229;  // its height (219) plus 10

// The page area the thumbnail shows: as wide as the main window's screen area (less its
// 4-pixel margin), as high as the thumbnail's shape asks, so the page keeps its proportions.
constexpr int ThumbPageWidth = 629;
constexpr int ThumbPageHeight = ThumbPageWidth * ThumbHeight / ThumbWidth;

// Renders Html (relative references resolved against the HTML folder BaseFolder) into a
// ThumbWidth x ThumbHeight image; a null image when the page could not be rendered.
QImage RenderPageThumbnail(const QString &Html, const QString &BaseFolder);

// Saves Image as a Windows bitmap at ThumbFile (a program path), replacing the old file
// atomically. A failure says why.
TResult SaveThumbnail(const QImage &Image, const QString &ThumbFile);
