#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include "ui/ReportPreview.h"

// Installs a previewer that keeps the report instead of showing it.
class CapturedReport {
 public:
  CapturedReport()
      : FPrevious(SetReportPreviewer([this](const TReport& r) {
          Report = r;
          ++Count;
        })) {}
  ~CapturedReport() { SetReportPreviewer(FPrevious); }

  TReport Report;
  int Count = 0;

 private:
  TReportPreviewer FPrevious;
};

// The report's text as a PDF reader finds it, line by line as laid out.
inline QString PdfText(const TReport& report, const QString& path) {
  QString error;
  EXPECT_TRUE(SaveReportPdf(report, path, &error)) << error.toStdString();
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
  EXPECT_TRUE(pdftotext.waitForFinished(30000));
  // Compatibility forms undo the ligatures ("ffl") the PDF's fonts set.
  return QString::fromUtf8(pdftotext.readAllStandardOutput())
      .normalized(QString::NormalizationForm_KC)
      .remove(QChar(u'\f'));
}
