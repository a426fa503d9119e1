#pragma once

#include <QString>

// The folder the language files are looked up in: the program's data folder unless set.
void SetLanguageFolder(const QString& folder);
QString LanguageFolder();

// Loads "Language." + code from the language folder, then assigns every text, also when the
// load fails: the texts then keep what the previous file gave. A file that lacks most of the
// program's keys (empty, binary, not a language file) is refused as damaged, and English is
// loaded in its place so the program stays usable. Returns whether the file asked for was
// loaded; error names the file and why not, damaged tells a refused file from a missing one.
bool LoadLanguage(const QString& code, QString* error = nullptr, bool* damaged = nullptr);
