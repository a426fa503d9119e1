/*
 * Chooses a language for command-line answers by reading the settings only, loads it, then
 * answers. When no option calls for an answer, nothing is read or loaded.
 */
#include "app/CommandLineLanguage.h"

#include "app/ConfigFile.h"
#include "app/LanguageFiles.h"
#include "app/ProgramOptions.h"
#include "common/ConfigXml.h"
#include "lang/LanguageFolder.h"
#include "lang/LanguageTable.h"
#include "lang/LocaleLanguageCode.h"

// The settings file wins only if it reads without error and names a known code. A locale code
// counts only when its language file exists; the code returned is the table's own form.
QString CommandLineLanguageCode(const QString& configPath, const QString& localeCode) {
  TConfigValues values;
  if (ReadConfigFile(configPath, values).isEmpty() && values.HasLanguage) {
    if (const int row = LanguageIndexOfCode(values.LanguageCode); row >= 0) {
      return LanguageTable().at(row).Code;
    }
  }
  if (const int row = LanguageIndexOfCode(localeCode);
      row >= 0 && !LanguageFilePath(localeCode).isEmpty()) {
    return LanguageTable().at(row).Code;
  }
  return QStringLiteral("ENU");
}

std::optional<int> AnswerCommandLine(const TProgramOptions& options) {
  if (!options.Help && !options.Version && options.Error == TProgramOptions::EError::None) {
    return std::nullopt;
  }
  LoadLanguage(CommandLineLanguageCode(ConfigFilePath(), GetLocaleLanguageCode()));
  return AnswerProgramOptions(options);
}
