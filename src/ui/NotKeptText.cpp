/*
 * Builds the message shown after a download read back finds values the station did not keep: a
 * heading, then one "- caption" line per difference. Each value name is mapped to its page caption
 * key, and trailing colons are stripped from the caption.
 */
#include "ui/NotKeptText.h"

#include <QMap>
#include <QStringList>

#include "lang/LanguageStr.h"

namespace {

// The page caption of each value a parameter, tag or advanced parameter download writes.
const QMap<QString, const char*>& CaptionKeys() {
  // Built once, on the first call. The keys must spell each value name exactly as the differences
  // carry it, including "ToneVoluem" and "Unlockcode1".
  static const QMap<QString, const char*> keys{
      {QStringLiteral("DevProjectName"), "Label_PProjectName"},
      {QStringLiteral("DeviceName"), "Label_PBlockName"},
      {QStringLiteral("MonTime"), "Label_PMonitorTiming"},
      {QStringLiteral("WaitTime"), "Label_PWaitTiming"},
      {QStringLiteral("TalkTime"), "Label_PTalkTiming"},
      {QStringLiteral("UnLockTime"), "Label_PUnLockTiming"},
      {QStringLiteral("MonSpeak"), "Label_PMonSpeak"},
      {QStringLiteral("MonUnLock"), "Label_PMonUnlock"},
      {QStringLiteral("UnLockRelay"), "Label_PUnLockRelay"},
      {QStringLiteral("QX_DCC"), "Label_PQX_DCC"},
      {QStringLiteral("DoorplateMode"), "Label_PDoorplateMode"},
      {QStringLiteral("DateMode"), "Label_PDateMode"},
      {QStringLiteral("ToneVoluem"), "Label_PToneVolume"},
      {QStringLiteral("WorkingMode"), "Label_PWorkingMode"},
      {QStringLiteral("ToneSelect"), "Label_PToneSelect"},
      {QStringLiteral("TimeMode"), "Label_PTimeMode"},
      {QStringLiteral("RoomTableMode"), "Label_PRoomTableMode"},
      {QStringLiteral("Unlockcode1"), "Label_PUnlockCode1"},
      {QStringLiteral("Unlockcode2"), "Label_PUnlockCode2"},
      {QStringLiteral("InputMode"), "Label_PInputMode"},
  };
  return keys;
}

QString Caption(const TDifference& difference) {
  const char* key = CaptionKeys().value(difference.Name, nullptr);
  // An unmapped name is shown as it stands.
  QString caption = key != nullptr ? LangText(key) : difference.Name;
  // Strips every trailing ASCII or full-width colon, e.g. "Monitor time::" becomes "Monitor time".
  while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QChar(0xFF1A))) {
    caption.chop(1);
  }
  return caption.trimmed();
}

}  // namespace

QString NotKeptText(const std::vector<TDifference>& differences) {
  QStringList lines;
  for (const TDifference& d : differences) {
    lines << QStringLiteral("- ") + Caption(d);
  }
  // An empty list still gives the heading, followed by the blank line.
  return LangText("APP_StationKeptOtherValues") + QStringLiteral("\n\n") +
         lines.join(QLatin1Char('\n'));
}
