#pragma once

#include <QString>
#include <optional>

struct TProgramOptions;

// The language the program would start in, found without writing or changing a setting so
// that --help leaves no trace: the one the settings file at configPath names, else the one
// of localeCode when its language file lies beside the program, else English.
QString CommandLineLanguageCode(const QString& configPath, const QString& localeCode);

// Answers --help, --version or a wrong command line (see AnswerProgramOptions) in that
// language; none when the program is to start. Needs the program's folder (AppPath) and an
// application object, for which a core one without a display will do.
std::optional<int> AnswerCommandLine(const TProgramOptions& options);
