#pragma once

#include <QString>

#include <array>

// The one list of language keys: the loader assigns exactly these, the shipped language
// files carry exactly these, and LangText accepts nothing else.
inline constexpr int kLanguageKeyCount = 408;
extern const std::array<const char*, kLanguageKeyCount> kLanguageKeys;

// Position of a key in kLanguageKeys (exact spelling, trailing spaces included), or -1.
int LanguageKeyIndex(const QString& key);
