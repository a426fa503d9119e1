#pragma once

#include <QSpinBox>
#include <QString>
#include <optional>

#include "ops/DeviceLimits.h"

class QLineEdit;

// A number box that keeps what the user typed, also a value the station does not take, so
// that the check before a write can name the mistake instead of the box quietly replacing
// it. Its arrows stay within the values the station takes.
class TNumberBox : public QSpinBox {
  Q_OBJECT

 public:
  // attribute: the device file's name of the value, whose range the station takes.
  TNumberBox(const char* name, const QString& attribute, QWidget* parent);

  TValueRange Allowed() const { return FAllowed; }
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  TValueRange FAllowed;
};

// An entry the station would not take: the editor and what is wrong with it.
struct TEntryProblem {
  QWidget* Editor;
  QString Message;
};

// A problem when the box's value lies outside the station's values; caption names the box.
std::optional<TEntryProblem> CheckNumber(TNumberBox* box, const QString& caption);
// A problem unless the editor holds exactly width digits.
std::optional<TEntryProblem> CheckDigitCode(QLineEdit* edit, int width, const QString& caption);
