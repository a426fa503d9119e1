#pragma once

#include <QWidget>

class QLabel;

// One panel of the status bar: an optional picture (StatusImages) and a text.
class TStatusPanel : public QWidget {
  Q_OBJECT

 public:
  TStatusPanel(const QString& name, int width, QWidget* parent);

  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int index);  // -1: no picture
  QString Text() const;
  void SetText(const QString& text);

 private:
  int FImageIndex = -1;
  int FWidth;
  QLabel* FImage;
  QLabel* FText;
};
