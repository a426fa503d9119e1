#pragma once

#include <QImage>
#include <QString>

// Saves a picture of the program as a PNG of at most 256 colours: the most frequent colours
// of the picture, the others drawn in the nearest of them. Pictures of windows are mostly
// flat areas and a few shades of text, so they stay sharp at a third of the size.
bool SaveSmallPicture(const QImage& picture, const QString& file);
