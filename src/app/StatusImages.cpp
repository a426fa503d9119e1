/*
 * Draws the status bar's 16 x 16 pictures on demand. StatusImage makes a transparent, antialiased
 * pixmap and, by the TStatusImage index, paints a serial plug or a door station. Working states
 * are green, idle ones grey, and closed and not linked states also get a red cross in the
 * lower-right corner. Any other index gives an empty transparent picture.
 */
#include "app/StatusImages.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSize = 16;
const QColor kGood(40, 160, 70);
const QColor kBad(200, 50, 40);
const QColor kIdle(120, 126, 136);

// A serial plug: body with two rows of pins.
void DrawPlug(QPainter& p, const QColor& color) {
  // Outline corners lie on .5 coordinates, so the 1-pixel pen runs along pixel centres and
  // antialiasing keeps the edge to one pixel.
  p.setPen(QPen(color.darker(140), 1));
  p.setBrush(color);
  QPainterPath body;
  body.moveTo(1.5, 4.5);
  body.lineTo(14.5, 4.5);
  body.lineTo(12.5, 11.5);
  body.lineTo(3.5, 11.5);
  body.closeSubpath();
  p.drawPath(body);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  for (int i = 0; i < 4; ++i) {
    // Upper row of four pins at x 4, 6.6, 9.2 and 11.8.
    p.drawEllipse(QPointF(4 + i * 2.6, 7), 0.9, 0.9);
  }
  for (int i = 0; i < 3; ++i) {
    // The lower row's three pins start 1.3 further right, so each sits between two upper pins, as
    // on a tapering plug.
    p.drawEllipse(QPointF(5.3 + i * 2.6, 9.4), 0.9, 0.9);
  }
}

// A door station front: housing, camera and key pad.
void DrawStation(QPainter& p, const QColor& color) {
  p.setPen(QPen(color.darker(150), 1));
  p.setBrush(color);
  p.drawRoundedRect(QRectF(3.5, 0.5, 9, 15), 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(8, 3.6), 1.6, 1.6);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 2; ++col) {
      p.drawRect(QRectF(5.3 + col * 3.2, 7 + row * 2.6, 2.2, 1.6));
    }
  }
}

void DrawCross(QPainter& p) {
  p.setPen(QPen(kBad, 2.2, Qt::SolidLine, Qt::RoundCap));
  // The cross spans 9.5 to 14.5 on both axes, drawn after the plug or station so it lies on top.
  p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
  p.drawLine(QPointF(14.5, 9.5), QPointF(9.5, 14.5));
}

}  // namespace

QPixmap StatusImage(int index) {
  QPixmap image(kSize, kSize);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case siPortOpen:
      DrawPlug(painter, kGood);
      break;
    case siPortClosed:
      DrawPlug(painter, kIdle);
      DrawCross(painter);
      break;
    case siDeviceLinked:
      DrawStation(painter, kGood);
      break;
    case siDeviceNotLinked:
      DrawStation(painter, kIdle);
      DrawCross(painter);
      break;
    // An unknown index leaves the pixmap as filled: fully transparent.
    default:
      break;
  }
  return image;
}
