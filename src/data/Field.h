#pragma once

#include <QString>
#include <QVariant>
#include <Qt>
#include <functional>

#include "data/FieldType.h"

class TField;
class TMySimpleADODataset;

using TFieldNotifyEvent = std::function<void(TField& Sender)>;

// One column of an in-memory table and the access to its value in the current record.
// A field is created by its table (TMySimpleADODataset::AddField) and lives as long as it.
// Reading a field of a closed or empty table gives null; writing needs the table to be
// editing or inserting.
class TField {
 public:
  TField(const QString& fieldName, TFieldType dataType, int size = 0);
  virtual ~TField() = default;
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  const QString& FieldName() const { return FFieldName; }
  TFieldType DataType() const { return FDataType; }
  int Size() const { return FSize; }
  void SetSize(int size) { FSize = size; }
  const QString& DisplayLabel() const { return FDisplayLabel; }
  void SetDisplayLabel(const QString& label) { FDisplayLabel = label; }
  // The label, or the field name when there is no label.
  QString DisplayName() const;
  bool Required() const { return FRequired; }
  void SetRequired(bool required) { FRequired = required; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible) { FVisible = visible; }
  Qt::Alignment Alignment() const { return FAlignment; }
  void SetAlignment(Qt::Alignment alignment) { FAlignment = alignment; }
  const QString& DefaultExpression() const { return FDefaultExpression; }
  void SetDefaultExpression(const QString& expression) { FDefaultExpression = expression; }
  // Called after every change of the value.
  TFieldNotifyEvent OnChange;

  TMySimpleADODataset* DataSet() const { return FDataSet; }
  int Index() const { return FIndex; }

  bool IsNull() const { return Value().isNull(); }
  QVariant Value() const;
  virtual void SetValue(const QVariant& value);
  void Clear();

  virtual QString AsString() const;
  virtual void SetAsString(const QString& value);
  int AsInteger() const;
  virtual void SetAsInteger(int value);
  double AsFloat() const;
  void SetAsFloat(double value);
  bool AsBoolean() const;
  void SetAsBoolean(bool value);

  // Text shown in a grid or report for this field's current value, or for any value of it.
  QString DisplayText() const { return DisplayTextOf(Value()); }
  virtual QString DisplayTextOf(const QVariant& value) const;
  // Text an editor starts from.
  virtual QString EditTextOf(const QVariant& value) const { return DisplayTextOf(value); }

  // Whether the value may be changed now, or in a record that is (not) being inserted.
  bool CanModify() const;
  virtual bool CanModifyFor(bool inserting) const { return !FReadOnly; }

  // Assigns the default expression as text, through the field's checks, when there is one.
  void AssignDefaultValue();

 protected:
  // The plain text of a stored value, as AsString gives it for an unchecked field.
  QString PlainTextOf(const QVariant& value) const;
  // Puts the value into the current record, converted to the column's kind.
  void StoreValue(const QVariant& value);

 private:
  friend class TMySimpleADODataset;
  void Bind(TMySimpleADODataset* dataSet, int index);

  QString FFieldName;
  TFieldType FDataType;
  int FSize;
  QString FDisplayLabel;
  bool FRequired = false;
  bool FReadOnly = false;
  bool FVisible = true;
  Qt::Alignment FAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  QString FDefaultExpression;
  TMySimpleADODataset* FDataSet = nullptr;
  int FIndex = -1;
};

// 32-bit integer column; MinValue and MaxValue are used by the validating integer field.
class TIntegerField : public TField {
 public:
  explicit TIntegerField(const QString& fieldName) : TField(fieldName, TFieldType::ftInteger) {}
  int MinValue() const { return FMinValue; }
  void SetMinValue(int value) { FMinValue = value; }
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int value) { FMaxValue = value; }

 private:
  int FMinValue = 0;
  int FMaxValue = 0;
};

// Wide text column of at most Size characters.
class TWideStringField : public TField {
 public:
  explicit TWideStringField(const QString& fieldName, int size = 20)
      : TField(fieldName, TFieldType::ftWideString, size) {}
};

// Converts value to what a column of this kind and size stores (texts longer than a size
// above 0 are cut); throws EDatabaseError naming the field when it cannot.
QVariant NormalizeFieldValue(const TField& field, TStorageKind kind, int size,
                             const QVariant& value);
