#pragma once

#include <QLocale>
#include <QTime>

#include "data/Field.h"

// The locale's long time format without its time zone ("2:03:05 PM", not "2:03:05 PM UTC"):
// a trace shows times of day, and the zone is the same on every row. With millis the seconds
// carry milliseconds after the locale's decimal point.
QString TraceTimeFormat(const QLocale& locale, bool millis);

// The time of a trace record as the grid, the report and the export show it: with
// milliseconds once two records have come less than a second apart, since whole seconds
// would then no longer tell them apart.
class TTraceTimeField final : public TField {
 public:
  explicit TTraceTimeField(const QString& fieldName) : TField(fieldName, TFieldType::ftTime) {}

  // Sets the time of the record being added.
  void SetTime(const QTime& time);
  // A new trace: whole seconds again until records come faster.
  void Restart();
  bool Millis() const { return FMillis; }

  QString DisplayTextOf(const QVariant& value) const override;

 private:
  QTime FLast;
  bool FMillis = false;
};
