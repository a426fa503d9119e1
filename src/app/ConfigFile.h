#pragma once

#include <QString>

#include "common/ConfigXml.h"

// Config.xml in its place, feeding the program-wide settings (the contents: ConfigXml.h).

// Where Config.xml lives: beside the program, or in the user's configuration folder for an
// installed program or when the program's folder cannot be written.
QString ConfigFilePath();

// Writes a default Config.xml when there is none: port 1, 9615 bit/s, and the language of
// localeCode when it is a language of the table whose file lies beside the program, else
// "ENU". Returns an error text, empty on success.
QString EnsureConfigFile(const QString& localeCode);

struct TConfigLoad {
  bool Found = false;      // the file exists
  QString Error;           // why the file could not be read; empty when it was read
  int LanguageIndex = -1;  // table row of the stored language code, -1 when none or unknown
  QString LanguageError;   // the current language's file is damaged; empty when not
};

// Reads Config.xml into the port settings and CurLanguageIndex, then loads the language file
// of the current language and assigns its texts (also when the settings file is missing or
// damaged). A damaged file leaves every setting at the value it had.
TConfigLoad LoadConfigFile();

// Writes Config.xml from the port settings and the current language, replacing the old file
// in one step. Returns an error text, empty on success.
QString SaveConfigFile();
