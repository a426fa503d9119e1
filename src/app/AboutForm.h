#pragma once

#include "gui/BaseBoxForm.h"

// Help > About: the version, the licence, the Qt version, and the folders the program uses,
// selectable, so that a user can find them or quote them to support.
class TAboutForm final : public TBaseBoxForm {
  Q_OBJECT

 public:
  explicit TAboutForm(QWidget* owner);

  void ApplyLanguage() override;
};
