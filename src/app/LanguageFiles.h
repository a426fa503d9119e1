#pragma once

#include <QString>

// The language file of code beside the program ("Language." + code; file names compare
// without regard to case), or empty when there is none.
QString LanguageFilePath(const QString& code);

// Loads the language file of the current language and assigns every text; a missing file
// keeps the texts of the last file loaded, a damaged one is replaced by English. Qt's own
// texts follow (see QtTranslation.h). Returns the message naming a damaged file, else empty.
QString LoadCurrentLanguage();
