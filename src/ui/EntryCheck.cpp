/*
 * Number boxes take any typed value from 0 to 99999, while their arrows stay inside the station's
 * range. The checks turn an out-of-range number, or a code without exactly the required digits,
 * into a problem naming the editor.
 */
#include "ui/EntryCheck.h"

#include <QLineEdit>
#include <algorithm>

#include "common/CodePage.h"
#include "lang/LanguageStr.h"

namespace {

// Wide enough for any number a user types into these boxes.
constexpr int kTypedMax = 99999;

bool IsDigitCode(const QByteArray& text, int width) {
  return text.size() == width &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

TNumberBox::TNumberBox(const char* name, const QString& attribute, QWidget* parent)
    : QSpinBox(parent), FAllowed(DeviceValueRange(attribute).value_or(TValueRange{0, kTypedMax})) {
  setObjectName(QLatin1String(name));
  setRange(0, kTypedMax);
  setAccelerated(true);
  setValue(FAllowed.Min);
}

void TNumberBox::stepBy(int steps) {
  // With an allowed range of 1 to 60 and 99 typed, one step up gives clamp(100, 1, 60), that is
  // 60.
  setValue(std::clamp(value() + steps, FAllowed.Min, FAllowed.Max));
  selectAll();
}

QAbstractSpinBox::StepEnabled TNumberBox::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (value() < FAllowed.Max) {
    enabled |= StepUpEnabled;
  }
  if (value() > FAllowed.Min) {
    enabled |= StepDownEnabled;
  }
  return enabled;
}

std::optional<TEntryProblem> CheckNumber(TNumberBox* box, const QString& caption) {
  // interpretText turns the typed text into the value first, so a number still being edited is the
  // one checked.
  box->interpretText();
  if (box->value() >= box->Allowed().Min && box->value() <= box->Allowed().Max) {
    return std::nullopt;
  }
  return TEntryProblem{box, LangText("APP_NumberOutOfRange")
                                .arg(caption, box->text())
                                .arg(box->Allowed().Min)
                                .arg(box->Allowed().Max)};
}

std::optional<TEntryProblem> CheckDigitCode(QLineEdit* edit, int width, const QString& caption) {
  if (IsDigitCode(TextToAnsi(edit->text()), width)) {
    return std::nullopt;
  }
  return TEntryProblem{edit, LangText("APP_DigitsRequired").arg(caption, edit->text()).arg(width)};
}
