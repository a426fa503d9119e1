/*
 * Lists the supported languages and holds which row is in use. The starting row is taken on first
 * use from the system locale, through its language code; a locale whose code the table lacks
 * starts at row 0.
 */
#include "lang/LanguageTable.h"

#include "lang/LocaleLanguageCode.h"

namespace {

int gCurLanguageIndex = -1;  // -1: not yet taken from the locale

}  // namespace

const QList<TLanguageRow>& LanguageTable() {
  static const QList<TLanguageRow> table = {
      {"ENU", "English"},
      {"CHS", "Chinese (Simplified)"},
      {"CHT", "Chinese (Traditional)"},
      {"DEU", "German"},
      {"ESP", "Spanish"},
      {"FRA", "Frensh"},
      {"ITA", "Italian"},
      {"PTG", "Portuguese"},
      {"RUS", "Russian"},
      {"TRK", "Turkish"},
      {"SKY", "Slovak"},
      {"CSY", "Czech"},
  };
  return table;
}

int LanguageIndexOfCode(const QString& code) {
  const QList<TLanguageRow>& table = LanguageTable();
  for (int i = 0; i < table.size(); ++i) {
    if (table[i].Code.compare(code, Qt::CaseInsensitive) == 0) {
      return i;
    }
  }
  return -1;
}

int GetDefaultLanguageIndex(const QLocale& locale) {
  const QString code = GetLocaleLanguageCode(locale);
  return code.isEmpty() ? -1 : LanguageIndexOfCode(code);
}

int GetDefaultLanguageIndex() {
  return GetDefaultLanguageIndex(QLocale::system());
}

int CurLanguageIndex() {
  if (gCurLanguageIndex < 0) {
    // qMax turns a locale without a row (-1) into row 0.
    gCurLanguageIndex = qMax(GetDefaultLanguageIndex(), 0);
  }
  return gCurLanguageIndex;
}

void SetCurLanguageIndex(int index) {
  // Out-of-range indexes are ignored, so the stored index stays either -1 or a row of the table.
  if (index >= 0 && index < LanguageTable().size()) {
    gCurLanguageIndex = index;
  }
}

QString GetCurLanguageCode() {
  return LanguageTable().at(CurLanguageIndex()).Code;
}
