/*
 * Reduces a picture to an 8-bit indexed PNG. Palette counts every colour of an RGB32 copy and
 * keeps up to 256 of the most frequent. SaveSmallPicture then gives each pixel a palette index:
 * colours in the palette map straight to their index, and any other colour maps to the palette
 * colour at the smallest squared RGB distance. Each answer is cached per colour, so the search
 * runs once per distinct colour rather than once per pixel. The result is written with the highest
 * compression the PNG writer offers.
 */
#include "SmallPicture.h"

#include <QHash>
#include <QImageWriter>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int kColours = 256;

// Squared distance is enough because it is only compared, never shown; the largest value, 3 * 255
// * 255 = 195075, fits in an int.
int Distance(QRgb a, QRgb b) {
  const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
  return r * r + g * g + bl * bl;
}

// The kColours most frequent colours.
QList<QRgb> Palette(const QImage& image) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    // Format_RGB32 rows are stored as QRgb words, so a scan line can be read as an array of width
    // pixels.
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      ++counts[line[x]];
    }
  }
  std::vector<std::pair<int, QRgb>> byCount;
  byCount.reserve(counts.size());
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    byCount.emplace_back(it.value(), it.key());
  }
  // Caps the cut at the number of colours present: a picture with 40 colours keeps all 40, and the
  // iterator never runs past end.
  const auto kept = byCount.begin() + std::min<std::size_t>(byCount.size(), kColours);
  // Only the first kept entries are sorted, by descending count; colours with equal counts come in
  // no defined order.
  std::partial_sort(byCount.begin(), kept, byCount.end(),
                    [](const auto& a, const auto& b) { return a.first > b.first; });
  QList<QRgb> palette;
  for (auto it = byCount.begin(); it != kept; ++it) {
    palette << it->second;
  }
  return palette;
}

}  // namespace

bool SaveSmallPicture(const QImage& picture, const QString& file) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const QList<QRgb> palette = Palette(rgb);
  QImage indexed(rgb.size(), QImage::Format_Indexed8);
  indexed.setColorTable(palette);
  // Seeded with the palette's own colours, so an exact match skips the search. Palette colours are
  // distinct because they come from hash keys.
  QHash<QRgb, uchar> nearest;
  for (int i = 0; i < palette.size(); ++i) {
    nearest.insert(palette[i], static_cast<uchar>(i));
  }
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uchar* out = indexed.scanLine(y);
    for (int x = 0; x < rgb.width(); ++x) {
      auto found = nearest.constFind(in[x]);
      // A colour missing from the palette is compared with every entry; the strict < keeps the
      // lower index on a tie.
      if (found == nearest.cend()) {
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < palette.size(); ++i) {
          const int d = Distance(in[x], palette[i]);
          if (d < bestDistance) {
            best = i;
            bestDistance = d;
          }
        }
        // Caches the choice, so later pixels of the same colour take the lookup path.
        found = nearest.insert(in[x], static_cast<uchar>(best));
      }
      out[x] = *found;
    }
  }
  QImageWriter writer(file, "png");
  // QImageWriter takes 0 to 100 here, and the PNG handler maps that range onto zlib's levels.
  writer.setCompression(100);  // the most zlib gives: the handler scales this to its levels
  return writer.write(indexed);
}
