#pragma once

#include <QPixmap>

inline constexpr int kSplashWidth = 416;
inline constexpr int kSplashHeight = 413;

// The program's own splash picture (also saved as Splash.png beside the program).
QPixmap DrawSplashPicture();

// The splash as shown: picture (or a plain background when there is none) with the program
// name and the loading line written on it.
QPixmap ComposeSplash(const QPixmap& picture);
