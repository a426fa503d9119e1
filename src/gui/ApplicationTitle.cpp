/*
 * Holds the current title in a function-local static, empty until set. MakeApplicationTitle builds
 * a title from language texts without storing it.
 */
#include "gui/ApplicationTitle.h"

#include "lang/LanguageStr.h"

namespace {

QString& Title() {
  static QString title;
  return title;
}

}  // namespace

QString ApplicationTitle() {
  return Title();
}
void SetApplicationTitle(const QString& title) {
  Title() = title;
}

QString MakeApplicationTitle(const QString& name) {
  return LangText("ApplicationTitle") + QStringLiteral(" - ") + name;
}

QString UnnamedApplicationTitle() {
  return MakeApplicationTitle(LangText("APP_UnNamed"));
}
