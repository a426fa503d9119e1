#pragma once

#include <QString>

#include <array>

// The one list of language keys: the loader assigns exactly these, the shipped language
// files carry exactly these, and LangText accepts nothing else.
// Two keys end with a space; that space is part of the key.
inline constexpr auto kLanguageKeys = std::to_array<const char*>({
#include "lang/LanguageKeyList.inc"
});
inline constexpr int kLanguageKeyCount = static_cast<int>(kLanguageKeys.size());

// Position of a key in kLanguageKeys (exact spelling, trailing spaces included), or -1.
int LanguageKeyIndex(const QString& key);
