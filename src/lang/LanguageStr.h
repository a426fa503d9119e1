#pragma once

#include <QString>

// One process-wide text per language key, read by the user-interface thread only.

// Sets every key's text from LanguageTexts(); a key the file lacks gets an empty text.
void AssignLanguageTexts();

// The text assigned to key. key must be one of kLanguageKeys, spelled exactly (asserts in
// debug builds, gives an empty text otherwise).
const QString& LangText(const char* key);
const QString& LangText(const QString& key);

// The text of key with "%d" replaced by n.
QString LangFormat(const char* key, int n);
