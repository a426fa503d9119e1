#pragma once

#include "common/Errors.h"
#include "data/FieldTexts.h"

// A refused value or an operation the table's state does not allow. The message is meant
// for the user as it stands.
class EDatabaseError : public EVkdError {
 public:
  using EVkdError::EVkdError;
};

// A value a field's check refused. The message is the fixed English text; the check's
// language key and the field's display name let a notice say the same in the program's
// language.
class EFieldCheckError : public EDatabaseError {
 public:
  EFieldCheckError(const TFieldCheckText& text, const QString& field)
      : EDatabaseError(FormatFieldText(text.English, field)), FText(text), FField(field) {}
  const TFieldCheckText& Text() const { return FText; }
  const QString& Field() const { return FField; }

 private:
  TFieldCheckText FText;
  QString FField;
};
