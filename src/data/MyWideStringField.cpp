/*
 * Validates and displays the values of a wide text field, and provides the comma-text splitting
 * and trimming it relies on. SetValue and SetAsString both end in CheckField, which tests full
 * length and allowed characters on the right-trimmed text before BeforeAssignValue sees it; a
 * throw keeps the old value. Display masks the value, shows it plain, or maps it through the
 * value=text lines, element by element when MultiValue is set.
 */
#include "data/DataErrors.h"
#include "data/FieldTexts.h"
#include "data/MyField.h"

namespace {
bool IsBlank(QChar c) {
  // Space and every code point below it count as blank, so control characters are trimmed and
  // split on just like spaces.
  return c.unicode() <= 0x20;
}

bool InClass(QChar c, TFieldCharType type) {
  const char16_t code = c.unicode();
  // Any code from 256 up fails every class.
  if (code >= 256) {
    return false;
  }
  const bool digit = code >= '0' && code <= '9';
  // '-' and '_' count as letters for both ctAlpha and ctDigitalAndAlpha.
  const bool alpha =
      code == '-' || code == '_' || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
  switch (type) {
    case TFieldCharType::ctDigitalAndAlpha:
      return digit || alpha;
    case TFieldCharType::ctDigital:
      return digit;
    case TFieldCharType::ctAlpha:
      return alpha;
    case TFieldCharType::ctNone:
      break;
  }
  return true;
}

QString Trim(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && IsBlank(text[start])) {
    ++start;
  }
  return TrimRight(text.mid(start));
}
}  // namespace

QString TrimRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) {
    --end;
  }
  return text.left(end);
}

QStringList SplitCommaText(const QString& text) {
  QStringList elements;
  const qsizetype n = text.size();
  qsizetype p = 0;
  auto skipBlanks = [&] {
    while (p < n && IsBlank(text[p])) {
      ++p;
    }
  };
  skipBlanks();
  // Example: the text a, "b ""c""" , splits into a, b "c" and an empty element. Blanks outside
  // quotes also separate, so "a b" gives a and b.
  while (p < n) {
    QString element;
    if (text[p] == QLatin1Char('"')) {
      // Quoted: up to the closing quote, a doubled quote standing for one.
      ++p;
      while (p < n) {
        if (text[p] == QLatin1Char('"')) {
          if (p + 1 < n && text[p + 1] == QLatin1Char('"')) {
            element += QLatin1Char('"');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        element += text[p++];
      }
    } else {
      const qsizetype start = p;
      while (p < n && !IsBlank(text[p]) && text[p] != QLatin1Char(',')) {
        ++p;
      }
      element = text.mid(start, p - start);
    }
    elements << element;
    skipBlanks();
    if (p < n && text[p] == QLatin1Char(',')) {
      // Only a comma that is the very last character adds an empty element: "a," gives two
      // elements, but "a, " gives only one.
      if (p + 1 == n) {
        elements << QString();
      }
      ++p;
      skipBlanks();
    }
  }
  return elements;
}

void TMyWideStringField::CheckField(QVariant& Value) {
  const QString text = Value.toString();
  if (FFullInput) {
    const QString trimmed = Trim(text);
    // Blank text passes. Otherwise the trimmed length must equal Size exactly, so with Size 6 the
    // text "12345" throws.
    if (!trimmed.isEmpty() && trimmed.size() != Size()) {
      throw EFieldCheckError(FieldTexts::kInsufficientDigits, DisplayName());
    }
  }
  if (FCharType != TFieldCharType::ctNone) {
    // The untrimmed text is checked, so a leading blank fails every class.
    for (const QChar c : text) {
      if (!InClass(c, FCharType)) {
        throw EFieldCheckError(FieldTexts::kIllegalChar, DisplayName());
      }
    }
  }
  if (BeforeAssignValue) {
    BeforeAssignValue(*this, Value);
  }
}

void TMyWideStringField::SetValue(const QVariant& value) {
  if (value.isNull()) {
    Clear();
  } else {
    SetAsString(value.toString());
  }
}

void TMyWideStringField::SetAsString(const QString& value) {
  QVariant checked(TrimRight(value));
  CheckField(checked);
  const QString stored = checked.toString();
  // A value left blank, whether by the caller or by BeforeAssignValue, becomes null rather than a
  // stored empty string.
  if (Trim(stored).isEmpty()) {
    Clear();
  } else {
    StoreValue(stored);
  }
}

QString TMyWideStringField::MappedText(const QString& name) const {
  for (const QString& line : FDisplayValueList) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // Names match case-insensitively and the first matching line wins. An unmapped value shows as
    // empty text.
    if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0) {
      return line.mid(eq + 1);
    }
  }
  return {};
}

QString TMyWideStringField::DisplayTextOf(const QVariant& value) const {
  if (!FCanVisible) {
    // The mask is as long as the field's Size, whatever the value.
    return QString(Size(), QLatin1Char('*'));
  }
  if (FDisplayValueList.isEmpty()) {
    return PlainTextOf(value);
  }
  if (!FMultiValue) {
    return MappedText(TrimRight(value.toString()));
  }
  QString shown;
  for (const QString& element : SplitCommaText(value.toString())) {
    // Example: with the lines A=Alpha and B=Beta, the value "A,B" shows as "Alpha,Beta".
    const QString mapped = MappedText(TrimRight(element));
    shown = shown.isEmpty() ? mapped : shown + QLatin1Char(',') + mapped;
  }
  return shown;
}

bool TMyWideStringField::CanModifyFor(bool inserting) const {
  return !ReadOnly() && (!FEditReadOnly || inserting);
}
