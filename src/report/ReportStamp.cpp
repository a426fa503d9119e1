/*
 * Builds the stamp line from facts taken from a device. The print time is always included; the
 * model, the hardware and software versions and the project name follow, each only when it is not
 * blank.
 */
#include "report/ReportStamp.h"

#include "device/Device_VKD27S.h"
#include "lang/LanguageStr.h"

namespace {

QString Fact(const char* key, const QString& value) {
  QString label = LangText(key).trimmed();
  // Only ASCII colons are stripped here, and then a colon and a blank are added.
  while (label.endsWith(QLatin1Char(':'))) {
    label.chop(1);
  }
  return label + QStringLiteral(": ") + value;
}

}  // namespace

TReportFacts ReportFactsOf(const TDevice_VKD27S& device, bool withVersions) {
  TReportFacts facts;
  facts.Printed = QDateTime::currentDateTime();
  facts.Model = device.Model();
  if (withVersions) {
    facts.HDVersion = device.HDVersion();
    facts.SoftVersion = device.SoftVersion();
  }
  facts.ProjectName = device.ProjectName();
  return facts;
}

QString ReportStamp(const TReportFacts& facts) {
  // One date form for every language: a printout is filed and compared across sites.
  QStringList parts{Fact("Label_ReportPrinted",
                         facts.Printed.toString(QStringLiteral("yyyy-MM-dd HH:mm")))};
  const std::pair<const char*, const QString*> known[] = {
      {"Label_Report_Model", &facts.Model},
      {"Label_Report_HDVersion", &facts.HDVersion},
      {"Label_Report_SoftVersion", &facts.SoftVersion},
      {"Label_Report_ProjectName", &facts.ProjectName},
  };
  for (const auto& [key, value] : known) {
    // Values are trimmed both for the test and for the text, so a project name made only of blanks
    // is left out.
    if (!value->trimmed().isEmpty()) {
      parts << Fact(key, value->trimmed());
    }
  }
  return parts.join(QStringLiteral("  \u00B7  "));
}
