#pragma once

#include "gui/BaseForm.h"

class QPushButton;
class QWidget;

// Base of every OK/Cancel dialog. The dialog's own controls go into ContentPanel(); the
// buttons sit below it on the right. OK validates first (Btn_OKClick), Cancel just closes.
class TBaseBoxForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TBaseBoxForm(QWidget* owner);

  void ApplyLanguage() override;

  QWidget* ContentPanel() const { return FContentPanel; }
  QPushButton* Btn_OK() const { return FBtn_OK; }
  QPushButton* Btn_Cancel() const { return FBtn_Cancel; }

 protected:
  // Validates the input and closes with OK; a dialog that checks its input overrides it.
  virtual void Btn_OKClick() { accept(); }

 private:
  QWidget* FContentPanel;
  QPushButton* FBtn_OK;
  QPushButton* FBtn_Cancel;
};
