#pragma once

#include <QStringList>
#include <functional>

#include "data/Field.h"

// Sign rule of a validating integer field.
enum class TZeroType { gtGE, gtGT, gtLE, gtLT, gtNE, gtEQ, gtNone };

// Characters a validating text field allows.
enum class TFieldCharType { ctNone, ctDigitalAndAlpha, ctDigital, ctAlpha };

// Called after a field's checks with the value about to be stored; may change it.
using TFieldCheckEvent = std::function<void(TField& Sender, QVariant& Value)>;

// Integer field that checks every value assigned to it (sign rule, bounds) and decides how
// it is shown (hidden zero, masked value, display format). A failed check throws
// EDatabaseError with a fixed English message and leaves the old value in place.
class TMyIntegerField : public TIntegerField {
 public:
  explicit TMyIntegerField(const QString& fieldName) : TIntegerField(fieldName) {}

  bool AllowEmpty() const { return FAllowEmpty; }
  void SetAllowEmpty(bool value) { FAllowEmpty = value; }
  bool CanVisible() const { return FCanVisible; }
  void SetCanVisible(bool value) { FCanVisible = value; }
  bool EditReadOnly() const { return FEditReadOnly; }
  void SetEditReadOnly(bool value) { FEditReadOnly = value; }
  TZeroType GEZero() const { return FGEZero; }
  void SetGEZero(TZeroType value) { FGEZero = value; }
  bool ZeroHide() const { return FZeroHide; }
  void SetZeroHide(bool value) { FZeroHide = value; }
  // Only "%d" is filled in; anything else in the format is shown as it stands.
  const QString& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const QString& value) { FDisplayFormat = value; }
  TFieldCheckEvent BeforeAssignValue;
  bool IsDisplayField() const { return FIsDisplayField; }
  void SetIsDisplayField(bool value) { FIsDisplayField = value; }

  void CheckField(QVariant& Value);

  void SetValue(const QVariant& value) override;
  void SetAsInteger(int value) override;
  void SetAsString(const QString& value) override;
  QString AsString() const override;
  QString DisplayTextOf(const QVariant& value) const override;
  bool CanModifyFor(bool inserting) const override;

 private:
  QString TextOf(const QVariant& value) const;

  bool FAllowEmpty = true;
  bool FCanVisible = true;
  bool FEditReadOnly = false;
  TZeroType FGEZero = TZeroType::gtNone;
  bool FZeroHide = true;
  QString FDisplayFormat;
  bool FIsDisplayField = false;
};

// Wide text field that checks every value assigned to it (full length, allowed characters)
// and can show mapped texts instead of its value.
class TMyWideStringField : public TWideStringField {
 public:
  explicit TMyWideStringField(const QString& fieldName, int size = 20)
      : TWideStringField(fieldName, size) {}

  bool CanVisible() const { return FCanVisible; }
  void SetCanVisible(bool value) { FCanVisible = value; }
  bool EditReadOnly() const { return FEditReadOnly; }
  void SetEditReadOnly(bool value) { FEditReadOnly = value; }
  bool AllowEmpty() const { return FAllowEmpty; }
  void SetAllowEmpty(bool value) { FAllowEmpty = value; }
  bool FullInput() const { return FFullInput; }
  void SetFullInput(bool value) { FFullInput = value; }
  // Lines "value=shown text".
  const QStringList& DisplayValues() const { return FDisplayValueList; }
  void SetDisplayValues(const QStringList& lines) { FDisplayValueList = lines; }
  bool MultiValue() const { return FMultiValue; }
  void SetMultiValue(bool value) { FMultiValue = value; }
  TFieldCharType CharType() const { return FCharType; }
  void SetCharType(TFieldCharType value) { FCharType = value; }
  TFieldCheckEvent BeforeAssignValue;
  bool IsDisplayField() const { return FIsDisplayField; }
  void SetIsDisplayField(bool value) { FIsDisplayField = value; }

  void CheckField(QVariant& Value);

  void SetValue(const QVariant& value) override;
  void SetAsString(const QString& value) override;
  QString DisplayTextOf(const QVariant& value) const override;
  bool CanModifyFor(bool inserting) const override;

 private:
  QString MappedText(const QString& name) const;

  bool FCanVisible = true;
  bool FEditReadOnly = false;
  bool FAllowEmpty = true;
  bool FFullInput = false;
  QStringList FDisplayValueList;
  bool FMultiValue = false;
  TFieldCharType FCharType = TFieldCharType::ctNone;
  bool FIsDisplayField = false;
};

// Elements of a comma text: separated by commas and, outside double quotes, by blanks.
QStringList SplitCommaText(const QString& text);

// text without trailing blanks and control characters.
QString TrimRight(const QString& text);
