#pragma once

#include <QString>

#include "lang/LanguageTexts.h"

// A language file holds a few dozen kilobytes; anything this big is not one.
inline constexpr qint64 kMaxLanguageFileSize = 4 * 1024 * 1024;

// Reads a language file into LanguageTexts. The file name is matched without regard to case
// when the exact name does not exist. Returns false, with the reason in error when given,
// and keeps the texts loaded before when the file is missing, unreadable or too big.
bool LoadLanguageFile(const QString& path, QString* error = nullptr);

// Reads a language file as LoadLanguageFile does, without making it the current one.
bool ReadLanguageFile(const QString& path, TLanguageTexts& texts, QString* error = nullptr);
// Makes texts the entries of the language file loaded last.
void UseLanguageTexts(TLanguageTexts texts);

// The entries of the language file loaded last; empty until a load succeeds.
const TLanguageTexts& LanguageTexts();

// path itself when it exists, else a file in the same folder whose name differs only in
// case, else empty.
QString FindFileIgnoringCase(const QString& path);
