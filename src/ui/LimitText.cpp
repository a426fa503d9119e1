/*
 * Turns limit problems into one text in the current language, one line per problem; an empty list
 * gives an empty string.
 */
#include "ui/LimitText.h"

#include <QStringList>

#include "lang/LanguageStr.h"

namespace {

QString Caption(const TLimitProblem& problem) {
  // Without a caption key for the value's name, the raw name is shown.
  const char* key = DeviceLimitCaptionKey(problem.Name);
  return key != nullptr ? LangText(key) : problem.Name;
}

}  // namespace

QString LimitProblemsText(const std::vector<TLimitProblem>& problems) {
  QStringList lines;
  for (const TLimitProblem& problem : problems) {
    if (problem.Kind == TLimitProblem::TKind::Length) {
      // A length problem gives the caption, the actual length and the maximum; any other kind also
      // gives the minimum.
      lines << LangText("APP_TextTooLong")
                   .arg(Caption(problem), QString::number(problem.Value),
                        QString::number(problem.Max));
    } else {
      lines << LangText("APP_ValueOutsideRange")
                   .arg(Caption(problem), QString::number(problem.Value),
                        QString::number(problem.Min), QString::number(problem.Max));
    }
  }
  return lines.join(QLatin1Char('\n'));
}
