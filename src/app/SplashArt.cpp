/*
 * Paints the splash. DrawSplashPicture draws the built-in picture on a kSplashWidth by
 * kSplashHeight pixmap: a rounded gradient background, two bus lines, a drop line and the station
 * front from DrawDoorStation. ComposeSplash writes the program name and the loading line onto
 * whatever picture it is given, or onto a plain background when the picture is null.
 */
#include "app/SplashArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QFont SplashFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(16);
  font.setBold(true);
  return font;
}

// A door station front: housing, camera, speaker grille, key pad and card reader.
void DrawDoorStation(QPainter& painter, const QRectF& box) {
  painter.setPen(QPen(QColor(40, 52, 72), 2));
  painter.setBrush(QColor(226, 231, 238));
  painter.drawRoundedRect(box, 14, 14);

  const qreal cx = box.center().x();
  painter.setBrush(QColor(30, 34, 40));
  painter.drawEllipse(QPointF(cx, box.top() + 34), 15, 15);
  painter.setBrush(QColor(80, 140, 210));
  painter.drawEllipse(QPointF(cx, box.top() + 34), 6, 6);

  painter.setPen(QPen(QColor(90, 98, 110), 2));
  for (int i = 0; i < 4; ++i) {
    const qreal y = box.top() + 66 + i * 7;
    painter.drawLine(QPointF(cx - 26, y), QPointF(cx + 26, y));
  }

  painter.setPen(QPen(QColor(40, 52, 72), 1));
  painter.setBrush(QColor(250, 250, 252));
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Three 24-wide keys placed 28 apart span cx-40 to cx+40, centred on the box. The four rows
      // run from top+104 to top+194, above the reader at bottom-38.
      painter.drawRoundedRect(QRectF(cx - 40 + col * 28, box.top() + 104 + row * 24, 24, 18), 4, 4);
    }
  }
  painter.setBrush(QColor(60, 170, 110));
  painter.drawRoundedRect(QRectF(cx - 30, box.bottom() - 38, 60, 24), 6, 6);
}

}  // namespace

QPixmap DrawSplashPicture() {
  QPixmap picture(kSplashWidth, kSplashHeight);
  // Transparent, so the corners outside the rounded outline stay clear.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, kSplashHeight);
  sky.setColorAt(0, QColor(28, 72, 128));
  sky.setColorAt(1, QColor(110, 166, 214));
  QPainterPath outline;
  outline.addRoundedRect(QRectF(0, 0, kSplashWidth, kSplashHeight), 42, 42);
  painter.fillPath(outline, sky);

  // The two-wire bus the station sits on.
  painter.setPen(QPen(QColor(255, 255, 255, 150), 3));
  painter.drawLine(QPointF(30, 330), QPointF(kSplashWidth - 30, 330));
  painter.drawLine(QPointF(30, 340), QPointF(kSplashWidth - 30, 340));
  // The drop starts at 300, the station box's bottom (60 + 240), and meets the upper bus line at
  // 330.
  painter.drawLine(QPointF(kSplashWidth / 2.0, 300), QPointF(kSplashWidth / 2.0, 330));

  // 124 wide and centred: 416/2 - 62 gives 146, so the box runs from 146 to 270.
  DrawDoorStation(painter, QRectF(kSplashWidth / 2.0 - 62, 60, 124, 240));
  return picture;
}

QPixmap ComposeSplash(const QPixmap& picture) {
  // A null picture is replaced by a blank pixmap of the splash size with a light fill and dark
  // text. A loaded picture keeps its own size and gets white text.
  QPixmap splash = picture.isNull() ? QPixmap(kSplashWidth, kSplashHeight) : picture;
  if (picture.isNull()) {
    splash.fill(QColor(236, 240, 245));
  }
  QPainter painter(&splash);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(SplashFont());
  painter.setPen(picture.isNull() ? QColor(30, 40, 60) : QColor(Qt::white));
  const QFontMetrics metrics(painter.font());
  // The baseline sits at the offset plus ascent, so the name's top is about 10 px down. The
  // loading line's top is at 383, near the bottom of a 413-high picture.
  painter.drawText(QPoint(160, 10 + metrics.ascent()), QStringLiteral("Talvex"));
  painter.drawText(QPoint(165, 383 + metrics.ascent()), QStringLiteral("Loading ..."));
  return splash;
}
