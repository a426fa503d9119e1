/*
 * Lists the Setting > Language items in menu order and maps a stored language code to the item to
 * be checked.
 */
#include "app/LanguageMenu.h"

#include "lang/LanguageTable.h"

const std::array<TLanguageMenuItem, 10> kLanguageMenuItems = {{
    {"MM_Setting_Language_English", "Language_English", "ENU"},
    {"MM_Setting_Language_French", "Language_French", "FRA"},
    {"MM_Setting_Language_German", "Language_German", "DEU"},
    {"MM_Setting_Language_Italian", "Language_Italian", "ITA"},
    {"MM_Setting_Language_Portuguese", "Language_Portuguese", "PTG"},
    {"MM_Setting_Language_Spanish", "Language_Spanish", "ESP"},
    {"MM_Setting_Language_Turkish", "Language_Turkish", "TRK"},
    {"MM_Setting_Language_Slovak", "Language_Slovak", "SKY"},
    {"MM_Setting_Language_Russian", "Language_Russian", "RUS"},
    {"MM_Setting_Language_Czech", "Language_Czech", "CSY"},
}};

int LanguageMenuItemForCode(const QString& code) {
  // A code that is not in the language table marks nothing.
  if (LanguageIndexOfCode(code) < 0) {
    return -1;
  }
  for (std::size_t i = 0; i < kLanguageMenuItems.size(); ++i) {
    // Case does not matter here, so "rus" gives item 8.
    if (code.compare(QLatin1String(kLanguageMenuItems[i].Code), Qt::CaseInsensitive) == 0) {
      return static_cast<int>(i);
    }
  }
  // A language in the table that has no item of its own gets item 0, English.
  return 0;
}
