/*
 * Builds the frame of an OK/Cancel dialog on the base form's panel: a content panel that takes the
 * extra height, and a right-aligned row of buttons. The button texts stay fixed until
 * ApplyLanguage puts in the current language's texts.
 */
#include "gui/BaseBoxForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"

namespace {

QPushButton* MakeButton(const char* name, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setMinimumSize(75, 25);  // the texts of some languages are longer than "Cancel"
  return button;
}

}  // namespace

TBaseBoxForm::TBaseBoxForm(QWidget* owner)
    : TBaseForm(owner),
      FContentPanel(new QWidget(BKPanel())),
      FBtn_OK(MakeButton("Btn_OK", BKPanel())),
      FBtn_Cancel(MakeButton("Btn_Cancel", BKPanel())) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  FContentPanel->setObjectName(QStringLiteral("ContentPanel"));
  FBtn_OK->setText(QStringLiteral("&OK"));
  // As the default button, OK answers the Enter key.
  FBtn_OK->setDefault(true);
  FBtn_Cancel->setText(QStringLiteral("&Cancel"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FBtn_OK);
  buttons->addWidget(FBtn_Cancel);
  auto* layout = new QVBoxLayout(BKPanel());
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(12);
  layout->addWidget(FContentPanel, 1);
  layout->addLayout(buttons);

  // The lambda calls the virtual Btn_OKClick at click time, so a derived dialog's override runs;
  // Cancel goes straight to reject.
  SafeConnect(FBtn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
  connect(FBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TBaseBoxForm::ApplyLanguage() {
  TBaseForm::ApplyLanguage();
  FBtn_OK->setText(LangText("Btn_OK"));
  FBtn_Cancel->setText(LangText("Btn_Cancel"));
}
