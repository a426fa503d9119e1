/*
 * Renders the results of comparing a device file with the station, either as text lines or as a
 * JSON array. Where names the place (an attribute, or a room table row with its field), and Shown
 * quotes text attributes and writes an absent side as (none). The JSON form uses null for an
 * absent side and adds row only when it is above zero.
 */
#include "Differences.h"

#include <QJsonObject>

namespace {

// Only these four attributes are free text, so only their values get quotes; all others are shown
// bare.
bool IsText(const QString& name) {
  return name == QLatin1String("DevProjectName") || name == QLatin1String("DeviceName") ||
         name == QLatin1String("UserCode") || name == QLatin1String("OwnerName");
}

QString Shown(const TDifference& d, const std::optional<QString>& value) {
  if (!value) {
    return QStringLiteral("(none)");
  }
  return IsText(d.Name) ? QLatin1Char('"') + *value + QLatin1Char('"') : *value;
}

// Row 0 means a device attribute; a row with an empty name stands for the whole row, as when one
// side lacks that row.
QString Where(const TDifference& d) {
  if (d.Row == 0) {
    return d.Name;
  }
  const QString row = QStringLiteral("room table row %1").arg(d.Row);
  return d.Name.isEmpty() ? row : row + QLatin1Char(' ') + d.Name;
}

QJsonValue JsonValue(const std::optional<QString>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

}  // namespace

void PrintDifferences(const std::vector<TDifference>& differences, QTextStream& out) {
  for (const TDifference& d : differences) {
    out << Where(d) << ": file " << Shown(d, d.Wanted) << ", station " << Shown(d, d.Held) << '\n';
  }
}

QJsonArray DifferencesJson(const std::vector<TDifference>& differences) {
  QJsonArray array;
  for (const TDifference& d : differences) {
    QJsonObject object{{QStringLiteral("name"), d.Name},
                       {QStringLiteral("file"), JsonValue(d.Wanted)},
                       {QStringLiteral("station"), JsonValue(d.Held)}};
    if (d.Row > 0) {
      object.insert(QStringLiteral("row"), d.Row);
    }
    array.append(object);
  }
  return array;
}
