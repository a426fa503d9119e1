#pragma once

#include <QString>
#include <functional>

// A field check's message: the fixed English text and the language key of the same text.
struct TFieldCheckText {
  const char* English;
  const char* Key;
};

// Texts of the data layer, kept in one place.
//
// The validating fields speak fixed English; "%s" stands for the field's display name. Their
// keys serve notices that list refusals among texts of the program's language. Messages that
// do have a language key are looked up through a resolver that the program installs once the
// language table is loaded; until then, or when the resolver has no text, the English text
// is used.
namespace FieldTexts {
inline constexpr TFieldCheckText kCantLessThanZero{"Field [%s] can't less than zero",
                                                   "APP_FieldCantLessThanZero"};
inline constexpr TFieldCheckText kMustLargeThanZero{"Field [%s] must large than zero",
                                                    "APP_FieldMustLargeThanZero"};
inline constexpr TFieldCheckText kCantLargeThanZero{"Field [%s] can't large than zero",
                                                    "APP_FieldCantLargeThanZero"};
inline constexpr TFieldCheckText kMustLessThanZero{"Field [%s] must less than zero",
                                                   "APP_FieldMustLessThanZero"};
inline constexpr TFieldCheckText kCantEqualZero{"Field [%s] can't equal to zero",
                                                "APP_FieldCantEqualZero"};
inline constexpr TFieldCheckText kMustBeZero{"Field [%s] must be zero", "APP_FieldMustBeZero"};
inline constexpr TFieldCheckText kIllegalRange{"Field [%s] illegal range of input",
                                               "APP_FieldIllegalRange"};
inline constexpr TFieldCheckText kInsufficientDigits{"Field [%s] Insufficient digits or chars",
                                                     "APP_FieldInsufficientDigits"};
inline constexpr TFieldCheckText kIllegalChar{"Field [%s] Illegal char included",
                                              "APP_FieldIllegalChar"};
inline constexpr TFieldCheckText kWrongFormatDigits{"Wrong format digits!",
                                                    "APP_FieldWrongFormatDigits"};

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
QString FormatFieldText(const QString& pattern, const QString& arg1, const QString& arg2 = {});
inline QString FormatFieldText(const char* pattern, const QString& arg1, const QString& arg2 = {}) {
  return FormatFieldText(QString::fromUtf8(pattern), arg1, arg2);
}

// Text of a language key, or english when no resolver is installed or it knows no text.
using TLangTextResolver = std::function<QString(const QString& key)>;
void SetLangTextResolver(TLangTextResolver resolver);
QString LangTextOr(const char* key, const char* english);
