/*
 * Loads the language by its upper-cased code, then the device file, builds the configuration
 * report for the file's own model and saves it as a PDF, printing its page count; any failure is
 * printed on err with status 1.
 */
#include "ReportCommand.h"

#include "CtlOptions.h"
#include "CtlStation.h"
#include "common/Errors.h"
#include "lang/LanguageFolder.h"
#include "report/ConfigReport.h"
#include "report/ReportPainter.h"

int RunReportCommand(const QString& file, const QString& pdf, const QString& language,
                     QTextStream& out, QTextStream& err) {
  QString reason;
  // Upper-cased, so "enu" and "ENU" pick the same language file.
  if (!LoadLanguage(language.toUpper(), &reason)) {
    err << "vkd27ctl: no language " << language << ": " << reason << '\n';
    return kCtlFailure;
  }
  TDevice_VKD27S device;
  if (!LoadDeviceFile(file, device, err)) {
    return kCtlFailure;
  }
  try {
    const int pages = SaveConfigReportPdf(BuildConfigReport(device, {}, device.Model()), pdf);
    out << "wrote the report of " << file << " to " << pdf << " (" << pages << " pages)\n";
  } catch (const EVkdError& e) {
    err << "vkd27ctl: cannot write " << pdf << ": " << e.Message() << '\n';
    return kCtlFailure;
  }
  return kCtlOk;
}
