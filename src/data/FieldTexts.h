#pragma once

#include <QString>
#include <functional>

// Texts of the data layer, kept in one place.
//
// The validating fields speak fixed English (they never go through the language files);
// "%s" stands for the field's display name. Messages that do have a language key are looked
// up through a resolver that the program installs once the language table is loaded; until
// then, or when the resolver has no text, the English text is used.
namespace FieldTexts {
inline constexpr const char* kCantLessThanZero = "Field [%s] can't less than zero";
inline constexpr const char* kMustLargeThanZero = "Field [%s] must large than zero";
inline constexpr const char* kCantLargeThanZero = "Field [%s] can't large than zero";
inline constexpr const char* kMustLessThanZero = "Field [%s] must less than zero";
inline constexpr const char* kCantEqualZero = "Field [%s] can't equal to zero";
inline constexpr const char* kMustBeZero = "Field [%s] must be zero";
inline constexpr const char* kIllegalRange = "Field [%s] illegal range of input";
inline constexpr const char* kInsufficientDigits = "Field [%s] Insufficient digits or chars";
inline constexpr const char* kIllegalChar = "Field [%s] Illegal char included";
inline constexpr const char* kWrongFormatDigits = "Wrong format digits!";

// Messages of the table itself.
inline constexpr const char* kNoMatchingType = "No matching ADO data type for %s";
inline constexpr const char* kFieldRequired = "Field '%s' must have a value";
inline constexpr const char* kFieldNotFound = "Field '%s' not found";
inline constexpr const char* kFieldReadOnly = "Field '%s' cannot be modified";
inline constexpr const char* kDuplicateField = "Duplicate field name '%s'";
inline constexpr const char* kInvalidValue = "'%s' is not a valid value for field '%s'";
inline constexpr const char* kNotEditing = "Dataset not in edit or insert mode";
inline constexpr const char* kDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* kDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* kDataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* kNoSuchRecord = "Record %s does not exist";
}  // namespace FieldTexts

// pattern with each "%s" replaced by the next argument, in order.
QString FormatFieldText(const char* pattern, const QString& arg1, const QString& arg2 = {});

// Text of a language key, or english when no resolver is installed or it knows no text.
using TLangTextResolver = std::function<QString(const QString& key)>;
void SetLangTextResolver(TLangTextResolver resolver);
QString LangTextOr(const char* key, const char* english);
