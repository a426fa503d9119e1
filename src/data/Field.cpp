/*
 * Converts values between what callers hand a field, what its column stores, and the text shown
 * for it. Every setter funnels through StoreValue into the bound table's WriteFieldValue, and
 * reads come from the table's current record at the index Bind gave. NormalizeFieldValue converts
 * a value to a storage kind and throws an EDatabaseError naming the value and the field when it
 * cannot.
 */
#include "data/Field.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>
#include <limits>

#include "data/DataErrors.h"
#include "data/FieldTexts.h"
#include "data/MySimpleADODataset.h"

namespace {
// The system locale without group separators in output, so 1234.5 prints as 1234.5 (or 1234,5),
// never with a thousands mark.
QLocale UserLocale() {
  QLocale locale = QLocale::system();
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

[[noreturn]] void RaiseInvalid(const TField& field, const QVariant& value) {
  throw EDatabaseError(
      FormatFieldText(FieldTexts::kInvalidValue, value.toString(), field.DisplayName()));
}

qint64 ToInteger(const TField& field, const QVariant& value, qint64 low, qint64 high) {
  bool ok = false;
  qint64 number = 0;
  // Texts are trimmed and must be whole numbers: " 42 " gives 42, while "4.2" is refused.
  if (value.typeId() == QMetaType::QString) {
    number = value.toString().trimmed().toLongLong(&ok);
  } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
    const double d = value.toDouble();
    // The range is checked on the double before rounding. So 2.6 in a Smallint becomes 3, while
    // 1e20 is refused before any cast.
    ok = std::isfinite(d) && d >= static_cast<double>(low) && d <= static_cast<double>(high);
    number = ok ? std::llround(d) : 0;
  } else {
    // Other types use QVariant's own conversion; one it cannot convert leaves ok false and throws.
    number = value.toLongLong(&ok);
  }
  if (!ok || number < low || number > high) {
    RaiseInvalid(field, value);
  }
  return number;
}

QVariant ToInt32(const TField& field, const QVariant& value) {
  switch (field.DataType()) {
    case TFieldType::ftSmallint:
      // Smallint and Word get their 16-bit ranges and every other type the 32-bit one. For
      // example, 70000 into a Word column throws.
      return static_cast<int>(ToInteger(field, value, -32768, 32767));
    case TFieldType::ftWord:
      return static_cast<int>(ToInteger(field, value, 0, 65535));
    default:
      return static_cast<int>(ToInteger(field, value, std::numeric_limits<qint32>::min(),
                                        std::numeric_limits<qint32>::max()));
  }
}

double ToFloat(const TField& field, const QVariant& value) {
  bool ok = false;
  double number = 0;
  if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString().trimmed();
    // The locale's form is tried first and then the C form, so a text the system locale refuses
    // can still be read with a point as the decimal mark.
    number = UserLocale().toDouble(text, &ok);
    if (!ok) {
      number = text.toDouble(&ok);
    }
  } else {
    number = value.toDouble(&ok);
  }
  if (!ok) {
    RaiseInvalid(field, value);
  }
  return number;
}

template <class T>
QVariant ToDateKind(const TField& field, const QVariant& value) {
  // Both a value QVariant cannot convert and an invalid result, such as an unparsable date text,
  // are refused.
  if (!value.canConvert<T>()) {
    RaiseInvalid(field, value);
  }
  const T converted = value.value<T>();
  if (!converted.isValid()) {
    RaiseInvalid(field, value);
  }
  return converted;
}
}  // namespace

TField::TField(const QString& fieldName, TFieldType dataType, int size)
    : FFieldName(fieldName), FDataType(dataType), FSize(size) {}

QString TField::DisplayName() const {
  return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel;
}

QVariant TField::Value() const {
  // With no table bound the value is null rather than an error.
  return FDataSet != nullptr ? FDataSet->CurrentValue(FIndex) : QVariant();
}

void TField::SetValue(const QVariant& value) {
  StoreValue(value);
}

void TField::Clear() {
  StoreValue(QVariant());
}

QString TField::AsString() const {
  return PlainTextOf(Value());
}

void TField::SetAsString(const QString& value) {
  // An empty text is no value, also in a text column, so a required column must get one.
  if (value.isEmpty()) {
    Clear();
  } else {
    StoreValue(value);
  }
}

int TField::AsInteger() const {
  const QVariant value = Value();
  // A null value reads as 0, so only IsNull tells an empty value from zero.
  if (value.isNull()) {
    return 0;
  }
  return static_cast<int>(ToInteger(*this, value, std::numeric_limits<qint32>::min(),
                                    std::numeric_limits<qint32>::max()));
}

void TField::SetAsInteger(int value) {
  SetValue(value);
}

double TField::AsFloat() const {
  const QVariant value = Value();
  return value.isNull() ? 0.0 : ToFloat(*this, value);
}

void TField::SetAsFloat(double value) {
  SetValue(value);
}

bool TField::AsBoolean() const {
  // Goes through QVariant::toBool, so a null value reads as false.
  return Value().toBool();
}

void TField::SetAsBoolean(bool value) {
  SetValue(value);
}

QString TField::DisplayTextOf(const QVariant& value) const {
  return PlainTextOf(value);
}

bool TField::CanModify() const {
  // Passes whether the table is inserting right now; subclasses decide by that state.
  return CanModifyFor(FDataSet != nullptr && FDataSet->State() == TDataSetState::dsInsert);
}

void TField::AssignDefaultValue() {
  if (!FDefaultExpression.isEmpty()) {
    // The default goes in as text through the virtual SetAsString, so a subclass's checks run. An
    // empty expression assigns nothing.
    SetAsString(FDefaultExpression);
  }
}

QString TField::PlainTextOf(const QVariant& value) const {
  if (value.isNull()) {
    return {};
  }
  // A type with no storage kind is shown through QVariant::toString.
  switch (StorageOf(FDataType).value_or(TStorageKind::Variant)) {
    case TStorageKind::Boolean:
      // Fixed English words, the same ones NormalizeFieldValue accepts back in any case.
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TStorageKind::Float:
    case TStorageKind::Currency:
      // Uses 15 significant digits in 'g' form, so 0.1 shows as 0.1 and 1e20 as 1e+20.
      return UserLocale().toString(value.toDouble(), 'g', 15);
    case TStorageKind::Date:
      return QLocale::system().toString(value.toDate(), QLocale::ShortFormat);
    case TStorageKind::Time:
      return QLocale::system().toString(value.toTime(), QLocale::LongFormat);
    case TStorageKind::DateTime: {
      const QDateTime dateTime = value.toDateTime();
      return QLocale::system().toString(dateTime.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
             QLocale::system().toString(dateTime.time(), QLocale::LongFormat);
    }
    default:
      return value.toString();
  }
}

void TField::StoreValue(const QVariant& value) {
  if (FDataSet == nullptr) {
    throw EDatabaseError(QString::fromUtf8(FieldTexts::kDataSetClosed));
  }
  FDataSet->WriteFieldValue(*this, value);
}

void TField::Bind(TMySimpleADODataset* dataSet, int index) {
  // FIndex is the column position used for every later read and write of this field.
  FDataSet = dataSet;
  FIndex = index;
}

QVariant NormalizeFieldValue(const TField& field, TStorageKind kind, int size,
                             const QVariant& value) {
  // Null stays null for every kind; whether a required field may be null is not decided here.
  if (value.isNull()) {
    return {};
  }
  switch (kind) {
    case TStorageKind::Text: {
      const QString text = value.toString();
      // A size above 0 cuts texts: with size 5, "Kitchen" becomes "Kitch". Size 0 keeps the whole
      // text.
      return size > 0 ? text.left(size) : text;
    }
    case TStorageKind::Int32:
      return ToInt32(field, value);
    case TStorageKind::Int64:
      return ToInteger(field, value, std::numeric_limits<qint64>::min(),
                       std::numeric_limits<qint64>::max());
    case TStorageKind::Boolean:
      if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        if (text != QLatin1String("true") && text != QLatin1String("false")) {
          RaiseInvalid(field, value);
        }
        // Only "true" or "false" texts are accepted, trimmed and in any case; "1" or "yes" throw.
        // Other types go through toBool, so 0 is false.
        return text == QLatin1String("true");
      }
      return value.toBool();
    case TStorageKind::Float:
      return ToFloat(field, value);
    // Rounded to 1/10000 through a double: 1.23456 is stored as 1.2346.
    case TStorageKind::Currency:
      // Currency keeps four decimal places.
      return std::round(ToFloat(field, value) * 10000.0) / 10000.0;
    case TStorageKind::Date:
      return ToDateKind<QDate>(field, value);
    case TStorageKind::Time:
      return ToDateKind<QTime>(field, value);
    case TStorageKind::DateTime:
      return ToDateKind<QDateTime>(field, value);
    case TStorageKind::Bytes: {
      const QByteArray bytes = value.toByteArray();
      return size > 0 ? bytes.left(size) : bytes;
    }
    case TStorageKind::Variant:
      return value;
  }
  return value;
}
