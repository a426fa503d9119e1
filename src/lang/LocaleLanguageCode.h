#pragma once

#include <QLocale>
#include <QString>

// The three-letter language abbreviation Windows gives a locale ("ENU", "DEU", "ENG",
// "PTB", ...), so that the codes match the language file names. Empty for a locale whose
// language has no entry (the "C" locale too).
QString GetLocaleLanguageCode(const QLocale& locale);
QString GetLocaleLanguageCode();  // of QLocale::system()
