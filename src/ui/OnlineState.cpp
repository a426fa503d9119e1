/*
 * Draws and caches one picture for each indoor station state, gives each state its text, and lets
 * a grid column show a numeric state as picture plus text. Any value other than online or offline
 * is folded into the error state before a picture or text is chosen.
 */
#include "ui/OnlineState.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

#include "lang/LanguageStr.h"
#include "ops/IndoorCheck.h"

namespace {

constexpr int kSide = 32;

// A round sign in the state's colour with its mark: a tick, a dash or a cross.
QPixmap DrawPicture(int state) {
  QPixmap picture(kSide, kSide);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // Indexed directly by state, so state must be 0, 1 or 2.
  const QColor colours[] = {QColor(0x2e, 0x9d, 0x3e), QColor(0x8a, 0x93, 0x9c),
                            QColor(0xd0, 0x36, 0x2b)};
  painter.setPen(Qt::NoPen);
  painter.setBrush(colours[state]);
  // The circle is inset 2 px on each side of the 32 px square.
  painter.drawEllipse(QRectF(2, 2, kSide - 4, kSide - 4));
  painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  switch (state) {
    case kIndoorOnline: {
      QPainterPath tick;
      tick.moveTo(9.5, 16.5);
      tick.lineTo(14, 21);
      tick.lineTo(22.5, 11.5);
      painter.drawPath(tick);
      break;
    }
    case kIndoorOffline:
      painter.drawLine(QPointF(10, 16), QPointF(22, 16));
      break;
    default:
      painter.drawLine(QPointF(11, 11), QPointF(21, 21));
      painter.drawLine(QPointF(21, 11), QPointF(11, 21));
      break;
  }
  return picture;
}

int Normalized(int state) {
  return state == kIndoorOnline || state == kIndoorOffline ? state : kIndoorError;
}

}  // namespace

QPixmap OnlineStatePicture(int state) {
  // Drawn once, on the first call. The array is indexed by the normalized state, so that value
  // must be 0, 1 or 2, or at() throws.
  static const std::array<QPixmap, 3> pictures{DrawPicture(0), DrawPicture(1), DrawPicture(2)};
  return pictures.at(Normalized(state));
}

QString OnlineStateText(int state) {
  switch (Normalized(state)) {
    case kIndoorOnline:
      return LangText("APP_Online");
    case kIndoorOffline:
      return LangText("APP_Offline");
    default:
      return LangText("APP_ReadError");
  }
}

void TOnlineStateDelegate::initStyleOption(QStyleOptionViewItem* option,
                                           const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  bool ok = false;
  // A cell that is not a number keeps the plain look.
  const int state = index.data(Qt::DisplayRole).toInt(&ok);
  if (!ok) {
    return;
  }
  option->text = OnlineStateText(state);
  option->icon = QIcon(OnlineStatePicture(state));
  option->features |= QStyleOptionViewItem::HasDecoration;
  // The 32 px picture is drawn scaled to 20 x 20 beside the text.
  option->decorationSize = QSize(20, 20);
}
