#pragma once

#include <QPixmap>

// The four 16 x 16 pictures of the status bar, by index.
enum TStatusImage {
  siPortOpen = 0,
  siPortClosed = 1,
  siDeviceLinked = 2,
  siDeviceNotLinked = 3,
};

QPixmap StatusImage(int index);
