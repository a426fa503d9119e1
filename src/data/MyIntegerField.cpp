/*
 * Validates and formats the values of an integer field. Every write path ends in SetAsInteger,
 * which runs CheckField and stores only after it, so a throw leaves the previous value in place.
 * CheckField applies the sign rule first, then the bounds, then hands the value to
 * BeforeAssignValue. Display goes through TextOf, which can hide a zero.
 */
#include <limits>

#include "data/DataErrors.h"
#include "data/FieldTexts.h"
#include "data/MyField.h"

namespace {
// The message of the sign rule the value breaks, or null when it keeps the rule.
const TFieldCheckText* SignViolation(TZeroType rule, qint64 value) {
  switch (rule) {
    case TZeroType::gtGE:
      return value < 0 ? &FieldTexts::kCantLessThanZero : nullptr;
    case TZeroType::gtGT:
      return value <= 0 ? &FieldTexts::kMustLargeThanZero : nullptr;
    case TZeroType::gtLE:
      return value > 0 ? &FieldTexts::kCantLargeThanZero : nullptr;
    case TZeroType::gtLT:
      return value >= 0 ? &FieldTexts::kMustLessThanZero : nullptr;
    case TZeroType::gtNE:
      return value == 0 ? &FieldTexts::kCantEqualZero : nullptr;
    case TZeroType::gtEQ:
      return value != 0 ? &FieldTexts::kMustBeZero : nullptr;
    case TZeroType::gtNone:
      break;
  }
  return nullptr;
}

bool ParseWholeNumber(const QString& text, int& number) {
  bool ok = false;
  number = text.trimmed().toInt(&ok, 10);
  return ok;
}
}  // namespace

void TMyIntegerField::CheckField(QVariant& Value) {
  // A null value skips the sign and bound checks but still reaches BeforeAssignValue.
  if (!Value.isNull()) {
    const qint64 number = Value.toLongLong();
    if (const TFieldCheckText* message = SignViolation(FGEZero, number)) {
      throw EFieldCheckError(*message, DisplayName());
    }
    // With no bounds set, the range is that of qint32. With MaxValue 10 and MinValue 0 it narrows
    // to 0..10.
    qint64 upper = std::numeric_limits<qint32>::max();
    qint64 lower = std::numeric_limits<qint32>::min();
    // A bound of 0 means "not set" only while both are 0: with one of them set, the other
    // still narrows the range, so MinValue 5 with MaxValue 0 allows nothing.
    if (MaxValue() != 0 || MinValue() != 0) {
      upper = std::min<qint64>(upper, MaxValue());
      lower = std::max<qint64>(lower, MinValue());
    }
    if (number > upper || number < lower) {
      throw EFieldCheckError(FieldTexts::kIllegalRange, DisplayName());
    }
  }
  // This runs after the checks, so whatever the handler writes into Value is stored without being
  // checked again.
  if (BeforeAssignValue) {
    BeforeAssignValue(*this, Value);
  }
}

void TMyIntegerField::SetValue(const QVariant& value) {
  if (value.isNull()) {
    Clear();
  } else if (value.typeId() == QMetaType::QString) {
    SetAsString(value.toString());
  } else {
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // A value that cannot be read as a number, or one outside qint32 such as 3000000000, is
    // refused before any check runs.
    if (!ok || number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<qint32>::max()) {
      throw EFieldCheckError(FieldTexts::kIllegalRange, DisplayName());
    }
    SetAsInteger(static_cast<int>(number));
  }
}

void TMyIntegerField::SetAsInteger(int value) {
  QVariant checked(value);
  CheckField(checked);
  StoreValue(checked);
}

void TMyIntegerField::SetAsString(const QString& value) {
  // Only a truly empty string clears the field. A blank string such as "  " is trimmed to empty,
  // fails to parse and throws.
  if (value.isEmpty()) {
    Clear();
    return;
  }
  int number = 0;
  if (!ParseWholeNumber(value, number)) {
    throw EFieldCheckError(FieldTexts::kWrongFormatDigits, DisplayName());
  }
  SetAsInteger(number);
}

QString TMyIntegerField::AsString() const {
  return TextOf(Value());
}

QString TMyIntegerField::TextOf(const QVariant& value) const {
  // With ZeroHide, which is on by default, a stored 0 shows as empty text, exactly like a null
  // value.
  if (value.isNull() || (FZeroHide && value.toLongLong() == 0)) {
    return {};
  }
  return QString::number(value.toLongLong());
}

QString TMyIntegerField::DisplayTextOf(const QVariant& value) const {
  if (!FCanVisible) {
    return QStringLiteral("********");
  }
  const QString text = TextOf(value);
  // Empty text is never formatted, so a hidden zero does not turn into the bare format text.
  if (text.isEmpty() || FDisplayFormat.isEmpty()) {
    return text;
  }
  // Filled by hand rather than through printf: the format comes from the form.
  QString shown = FDisplayFormat;
  // Every "%d" in the format is replaced, so the format "%d pcs" with the value 5 gives "5 pcs".
  return shown.replace(QLatin1String("%d"), text);
}

bool TMyIntegerField::CanModifyFor(bool inserting) const {
  // EditReadOnly blocks changes to a stored record but still lets a new record be filled in.
  return !ReadOnly() && (!FEditReadOnly || inserting);
}
