/*
 * Builds the Yes/No question asked before a download whose texts hold characters the station
 * cannot encode: a heading, one line per text, then the question.
 */
#include "ui/LostCharactersText.h"

#include <QStringList>

#include "gui/MessageBoxes.h"
#include "lang/LanguageStr.h"

namespace {

const char* CaptionKey(TLostCharacters::TField field) {
  switch (field) {
    case TLostCharacters::TField::UserCode:
      return "Field_Query_NameListUserCode";
    case TLostCharacters::TField::OwnerName:
      return "Field_Query_NameListName";
    case TLostCharacters::TField::ProjectName:
      return "Label_PProjectName";
    case TLostCharacters::TField::DeviceName:
      return "Label_PBlockName";
  }
  return "";
}

QString Line(const TLostCharacters& text) {
  QStringList missing;
  // Splits the missing characters by code point, so a character outside the basic plane stays
  // whole; they are shown separated by spaces.
  for (const char32_t code : text.Missing.toUcs4()) {
    missing << QString::fromUcs4(&code, 1);
  }
  const QString where = QStringLiteral("%1 \"%2\": %3")
                            .arg(LangText(CaptionKey(text.Field)), text.Text, missing.join(u' '));
  // A row above 0 prefixes its number, e.g. row 3 gives "3: caption "text": x y"; row 0 gives no
  // prefix.
  return text.Row > 0 ? QStringLiteral("%1: %2").arg(text.Row).arg(where) : where;
}

}  // namespace

bool ConfirmLostCharacters(const std::vector<TLostCharacters>& lost) {
  // With nothing lost, no question is asked.
  if (lost.empty()) {
    return true;
  }
  QStringList lines;
  for (const TLostCharacters& text : lost) {
    lines << Line(text);
  }
  const QString gap = QStringLiteral("\n\n");
  return ConfirmYesNo(LangText("APP_UnencodableCharacters") + gap + lines.join(u'\n') + gap +
                      LangText("APP_SendWithQuestionMarks"));
}
