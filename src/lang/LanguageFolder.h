#pragma once

#include <QString>

// The folder the language files are looked up in: the program's data folder unless set.
void SetLanguageFolder(const QString& folder);
QString LanguageFolder();

// Loads "Language." + code from the language folder, then assigns every text, also when the
// load fails: the texts then keep what the previous file gave. Returns the load result.
bool LoadLanguage(const QString& code, QString* error = nullptr);
