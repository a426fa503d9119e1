#pragma once

#include <QString>
#include <array>

// The items of the Setting > Language submenu, in menu order.
struct TLanguageMenuItem {
  const char* Name;  // object name of the menu item
  const char* Key;   // language key of its caption
  const char* Code;  // language it switches to
};

extern const std::array<TLanguageMenuItem, 10> kLanguageMenuItems;

// The item marked for a stored language code: that language's own item, English for the
// other languages of the table (Chinese has no item), -1 for a code outside the table.
int LanguageMenuItemForCode(const QString& code);
