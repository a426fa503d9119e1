#pragma once

#include <QPixmap>
#include <QString>
#include <QStyledItemDelegate>

// How the state of an indoor station is shown: 0 online, 1 offline, anything else an error.

// The state's 32 x 32 picture.
QPixmap OnlineStatePicture(int state);
// The state's text in the current language.
QString OnlineStateText(int state);

// Shows a state column of a grid as picture and text.
class TOnlineStateDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
