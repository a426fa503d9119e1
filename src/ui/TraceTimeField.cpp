/*
 * Trace times are shown in the locale's long time format without its zone tokens. SetTime
 * remembers each record's time and turns milliseconds on for good once two records come less than
 * a second apart. DisplayTextOf formats every row with the current flag, so earlier rows gain
 * milliseconds too, until Restart.
 */
#include "ui/TraceTimeField.h"

namespace {

constexpr int kSecondMs = 1000;

}  // namespace

QString TraceTimeFormat(const QLocale& locale, bool millis) {
  const QString format = locale.timeFormat(QLocale::LongFormat);
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format.at(i);
    // A quote switches literal mode and is itself kept, so quoted text reaches QLocale::toString
    // unchanged.
    if (c == u'\'') {
      quoted = !quoted;
    } else if (!quoted && c == u't') {
      // A whole run of 't' is dropped. For example, "h:mm:ss AP t" becomes "h:mm:ss AP ", which
      // trimmed() then tidies.
      while (i + 1 < format.size() && format.at(i + 1) == u't') {
        ++i;
      }
      continue;
    } else if (!quoted && millis && c == u's' && i + 1 < format.size() &&
               format.at(i + 1) == u's') {
      out += QStringLiteral("ss") + locale.decimalPoint() + QStringLiteral("zzz");
      ++i;
      continue;
    }
    out += c;
  }
  // What stood around the zone: "h:mm:ss (t)" leaves empty brackets and spaces.
  out.remove(QStringLiteral("()"));
  return out.trimmed();
}

void TTraceTimeField::SetTime(const QTime& time) {
  if (FLast.isValid() && time.isValid()) {
    const int apart = FLast.msecsTo(time);
    // The flag latches and only Restart clears it. A negative gap, from an earlier time such as
    // one after midnight, never sets it.
    FMillis = FMillis || (apart >= 0 && apart < kSecondMs);
  }
  FLast = time;
  SetValue(time);
}

void TTraceTimeField::Restart() {
  FLast = QTime();
  FMillis = false;
}

QString TTraceTimeField::DisplayTextOf(const QVariant& value) const {
  if (value.isNull()) {
    return {};
  }
  const QLocale locale = QLocale::system();
  return locale.toString(value.toTime(), TraceTimeFormat(locale, FMillis));
}
