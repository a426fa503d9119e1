/*
 * Maps each column kind to the name used in messages and to the way the table keeps its values.
 * FieldTypeName reads a name table laid out in enumerator order. StorageOf sorts the kinds into
 * storage groups and returns nothing for kinds the table refuses. IsLongKind marks the kinds whose
 * declared size 0 means unlimited.
 */
#include "data/FieldType.h"

#include <array>

namespace {
// There is exactly one name per enumerator, in declaration order, from ftUnknown at 0 to
// ftWideMemo at 35. A kind added to the enum must get its name at the same place here, or every
// later name shifts.
constexpr std::array<const char*, 36> kTypeNames = {
    "ftUnknown",   "ftString",      "ftSmallint",  "ftInteger",   "ftWord",          "ftBoolean",
    "ftFloat",     "ftCurrency",    "ftBCD",       "ftDate",      "ftTime",          "ftDateTime",
    "ftBytes",     "ftVarBytes",    "ftAutoInc",   "ftBlob",      "ftMemo",          "ftGraphic",
    "ftFmtMemo",   "ftTypedBinary", "ftCursor",    "ftFixedChar", "ftWideString",    "ftLargeint",
    "ftADT",       "ftArray",       "ftReference", "ftDataSet",   "ftVariant",       "ftInterface",
    "ftIDispatch", "ftGuid",        "ftTimeStamp", "ftFMTBcd",    "ftFixedWideChar", "ftWideMemo"};
}  // namespace

QString FieldTypeName(TFieldType type) {
  // at() checks the index, so a value cast from outside the 36 enumerators throws
  // std::out_of_range instead of reading past the table.
  return QString::fromLatin1(kTypeNames.at(static_cast<size_t>(type)));
}

std::optional<TStorageKind> StorageOf(TFieldType type) {
  using enum TFieldType;
  switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftMemo:
    case ftFmtMemo:
    case ftWideMemo:
    case ftGuid:
      return TStorageKind::Text;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
      return TStorageKind::Int32;
    case ftLargeint:
      return TStorageKind::Int64;
    case ftBoolean:
      return TStorageKind::Boolean;
    case ftFloat:
      return TStorageKind::Float;
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
      return TStorageKind::Currency;
    case ftDate:
      return TStorageKind::Date;
    case ftTime:
      return TStorageKind::Time;
    case ftDateTime:
      return TStorageKind::DateTime;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
      return TStorageKind::Bytes;
    case ftVariant:
    case ftInterface:
    case ftIDispatch:
      return TStorageKind::Variant;
    // These kinds are listed so the switch names every enumerator. They fall through to nullopt,
    // which CreateDataSet turns into a refusal of the field.
    case ftUnknown:
    case ftCursor:
    case ftADT:
    case ftArray:
    case ftReference:
    case ftDataSet:
    case ftTimeStamp:
      break;
  }
  return std::nullopt;
}

bool IsLongKind(TFieldType type) {
  using enum TFieldType;
  return type == ftBlob || type == ftMemo || type == ftGraphic || type == ftFmtMemo ||
         type == ftTypedBinary || type == ftWideMemo;
}
