#pragma once

#include <QString>
#include <optional>

// Column kinds a field can declare. The table stores only some of them; the others exist so
// that a field of such a kind is refused with a clear message instead of misbehaving.
enum class TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid,
  ftTimeStamp,
  ftFMTBcd,
  ftFixedWideChar,
  ftWideMemo,
};

// How a column keeps its values.
enum class TStorageKind {
  Text,
  Int32,
  Int64,
  Boolean,
  Float,
  Currency,
  Date,
  Time,
  DateTime,
  Bytes,
  Variant
};

// "ftInteger" and so on: the name used in messages.
QString FieldTypeName(TFieldType type);

// The storage of a kind, or nothing for a kind the table cannot hold.
std::optional<TStorageKind> StorageOf(TFieldType type);

// Long text and long binary kinds, which get the largest size when declared with size 0.
bool IsLongKind(TFieldType type);
