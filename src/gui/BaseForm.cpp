/*
 * Builds each dialog's background: a frameless panel named BKPanel that a margin-free vertical
 * layout stretches over the whole dialog.
 */
#include "gui/BaseForm.h"

#include <QFrame>
#include <QVBoxLayout>

TBaseForm::TBaseForm(QWidget* owner) : QDialog(owner), FBKPanel(new QFrame(this)) {
  FBKPanel->setObjectName(QStringLiteral("BKPanel"));
  FBKPanel->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FBKPanel);
}
