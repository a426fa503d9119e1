/*
 * A status bar panel widget: a 16 x 16 label holding a picture from StatusImage, then a text label
 * that takes the rest of the width. The panel is fixed horizontally but never narrower than the
 * width it was given.
 */
#include "app/StatusPanel.h"

#include <QHBoxLayout>
#include <QLabel>

#include "app/StatusImages.h"

TStatusPanel::TStatusPanel(const QString& name, int width, QWidget* parent)
    : QWidget(parent), FWidth(width), FImage(new QLabel(this)), FText(new QLabel(this)) {
  setObjectName(name);
  // At least the designed width, wider when a language's text needs it.
  setMinimumWidth(width);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  FImage->setFixedSize(16, 16);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->setSpacing(4);
  layout->addWidget(FImage);
  layout->addWidget(FText, 1);
}

void TStatusPanel::SetImageIndex(int index) {
  FImageIndex = index;
  // A negative index clears the picture. Any other value goes to StatusImage, which gives a blank
  // picture for indexes it does not know.
  FImage->setPixmap(index < 0 ? QPixmap() : StatusImage(index));
}

QString TStatusPanel::Text() const {
  return FText->text();
}
void TStatusPanel::SetText(const QString& text) {
  FText->setText(text);
}
