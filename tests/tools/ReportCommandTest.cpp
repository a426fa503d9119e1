// vkd27ctl report: the configuration report of a device file, read back from the PDF.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "CtlProcess.h"
#include "device/Device_VKD27S.h"

namespace {

// 130 rows, enough for the row table to run over at least three pages, as the first test requires.
constexpr int kRows = 130;

// The texts of the report's keys in a shipped language file beside the program.
QStringList ReportLabels(const QString& code) {
  // The file is split on CRLF. section(..., 1) keeps everything after the first '=', trimmed, so a
  // caption that contains '=' stays whole. A file that cannot be opened gives an empty list, which
  // would leave the label checks with nothing to check.
  QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/Language.") + code);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList labels;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"))) {
    if (line.startsWith(QLatin1String("Label_Report_"))) {
      labels << line.section(QLatin1Char('='), 1).trimmed();
    }
  }
  return labels;
}

QString PdfText(const QString& pdf) {
  QProcess process;
  // -layout keeps each table row on one line, which the row patterns rely on. "-" sends the text
  // to standard output, and each page ends with a form feed.
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(process.waitForFinished(30000));
  // Ligatures the font forms come back as one character.
  return QString::fromUtf8(process.readAllStandardOutput())
      .normalized(QString::NormalizationForm_KC);
}

class ReportCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test is skipped, not failed, when pdftotext is not on the path.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
      GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    ASSERT_TRUE(FDir.isValid());
    TDevice_VKD27S device;
    device.SetProjectName(QStringLiteral("Harbour View"));
    device.SetDeviceName(QStringLiteral("North Gate"));
    device.SetModel(QStringLiteral("VKD27S"));
    // These are set before the test looks for "Enabled" and "Normally Close" in the report.
    device.SetMonSpeak(1);
    device.SetUnLockRelay(1);
    TNameList rows;
    for (int k = 1; k <= kRows; ++k) {
      rows.push_back(std::make_unique<TNameListItem>());
      rows.back()->SetUserCode(QString::number(1000 + k));
      rows.back()->SetRoomNo(QStringLiteral("R%1").arg(k));
      rows.back()->SetOwnerName(QStringLiteral("Tenant %1").arg(k));
      // Room addresses follow k % 32 + 1: row 31 gets 32 and row 32 gets 1.
      rows.back()->SetRoomAddr(k % 32 + 1);
    }
    device.SetNameList(rows);
    FFile = FDir.filePath(QStringLiteral("site.ddx"));
    device.SaveToFile(FFile);
  }

  QTemporaryDir FDir;
  QString FFile;
};

TEST_F(ReportCommandTest, HoldsEveryLabelAndEveryRowOverSeveralPages) {
  const QString pdf = FDir.filePath(QStringLiteral("report.pdf"));
  const CtlRun run = RunCtl({"report", FFile, "-o", pdf});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  const QString text = PdfText(pdf);
  // Each page ends with a form feed, so their count is the page count, and the tool's own "(N
  // pages)" message must match it.
  const qsizetype pages = text.count(QLatin1Char('\f'));
  ASSERT_GE(pages, 3);
  EXPECT_TRUE(run.Out.contains(QStringLiteral("(%1 pages)").arg(pages))) << run.Out.toStdString();

  for (const QString& label : ReportLabels(QStringLiteral("ENU"))) {
    EXPECT_TRUE(text.contains(label)) << label.toStdString();
  }
  for (const char* value : {"Harbour View", "North Gate", "Enabled", "Normally Close"}) {
    EXPECT_TRUE(text.contains(QLatin1String(value))) << value;
  }
  for (int k = 1; k <= kRows; ++k) {
    // A row reads user code, room no, name, room address and then k again before the line end. For
    // example, row 40 gives "1040 R40 Tenant 40 9 40".
    const QRegularExpression row(QStringLiteral("%1\\s+R%2\\s+Tenant %2\\s+%3\\s+%2\\n")
                                     .arg(1000 + k)
                                     .arg(k)
                                     .arg(k % 32 + 1));
    EXPECT_TRUE(row.match(text).hasMatch()) << "row " << k;
  }
  // The table's head on every page it continues on, and every page numbered at its foot.
  const QStringList pageTexts = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  for (qsizetype p = 0; p < pageTexts.size(); ++p) {
    const QString& page = pageTexts.at(p);
    // The foot must end the page text as "page / pages", for example "2 / 3". SkipEmptyParts
    // dropped the empty piece after the last form feed, so pageTexts has one entry per page.
    const QRegularExpression foot(
        QStringLiteral("\\n\\s*%1\\s*/\\s*%2\\s*$").arg(p + 1).arg(pages));
    EXPECT_TRUE(foot.match(page).hasMatch()) << "page " << p + 1;
    EXPECT_TRUE(page.contains(QStringLiteral("Project Name: Harbour View"))) << "page " << p + 1;
    EXPECT_TRUE(page.contains(QStringLiteral("Printed: "))) << "page " << p + 1;
    // The first page carries the table head anyway, and each later page must repeat it.
    if (p > 0) {
      EXPECT_TRUE(
          page.contains(QRegularExpression(QStringLiteral("User Code\\s+Room No.\\s+Name Label"))))
          << "page " << p + 1;
    }
  }
}

TEST_F(ReportCommandTest, FollowsTheLanguageAndRefusesWhatItCannotRead) {
  const QString pdf = FDir.filePath(QStringLiteral("bericht.pdf"));
  ASSERT_EQ(RunCtl({"report", FFile, "-o", pdf, "--language", "DEU"}).Status, 0);
  const QString text = PdfText(pdf);
  for (const QString& label : ReportLabels(QStringLiteral("DEU"))) {
    EXPECT_TRUE(text.contains(label)) << label.toStdString();
  }
  // A missing input and an output in a missing folder both exit 1. Giving no -o at all is an
  // argument error with status 2.
  EXPECT_EQ(RunCtl({"report", FDir.filePath("missing.ddx"), "-o", pdf}).Status, 1);
  EXPECT_EQ(RunCtl({"report", FFile, "-o", FDir.filePath("no/such/folder/r.pdf")}).Status, 1);
  EXPECT_EQ(RunCtl({"report", FFile}).Status, 2);
}

// Installed, the programs lie in bin/ and their files in share/vkd27-config: a copy of the
// tool laid out so, with the shipped language files of codes and the files given.
QString InstallTool(const QDir& root, const QStringList& codes,
                    const QList<std::pair<QString, QByteArray>>& files = {}) {
  // Only the tool itself goes into bin, so it can find language files only through
  // share/vkd27-config. Any extra files are written there byte for byte.
  EXPECT_TRUE(root.mkpath(QStringLiteral("bin")));
  EXPECT_TRUE(root.mkpath(QStringLiteral("share/vkd27-config")));
  const QString tool = root.filePath(QStringLiteral("bin/vkd27ctl"));
  EXPECT_TRUE(QFile::copy(CtlProgram(), tool));
  for (const QString& code : codes) {
    const QString name = QStringLiteral("Language.") + code;
    EXPECT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + u'/' + name,
                            root.filePath(QStringLiteral("share/vkd27-config/") + name)));
  }
  for (const auto& [name, bytes] : files) {
    QFile file(root.filePath(QStringLiteral("share/vkd27-config/") + name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  return tool;
}

TEST_F(ReportCommandTest, InstalledToolFindsItsLanguageFilesInTheSharedDataFolder) {
  const QString tool = InstallTool(QDir(FDir.filePath("usr")), {"ENU", "DEU"});
  const QString pdf = FDir.filePath(QStringLiteral("bericht.pdf"));
  QProcess process;
  // The copied tool runs directly, without RunCtl. Exit 0 and the German labels show that it found
  // Language.DEU in the shared folder.
  process.start(tool, {"report", FFile, "-o", pdf, "--language", "DEU"});
  ASSERT_TRUE(process.waitForFinished(30000));
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  const QString text = PdfText(pdf);
  for (const QString& label : ReportLabels(QStringLiteral("DEU"))) {
    EXPECT_TRUE(text.contains(label)) << label.toStdString();
  }
}

// An empty or binary language file would give a report without captions.
TEST_F(ReportCommandTest, DamagedLanguageFileFailsTheReport) {
  // FRA is empty and ITA holds binary bytes. ENU is installed intact, so only the chosen languages
  // are damaged.
  const QString tool = InstallTool(QDir(FDir.filePath("usr")), {"ENU"},
                                   {{"Language.FRA", QByteArray()},
                                    {"Language.ITA", QByteArray("\x7F" "ELF\0\x02=\xFF", 8)}});
  const QString pdf = FDir.filePath(QStringLiteral("rapport.pdf"));
  for (const char* code : {"FRA", "ITA"}) {
    QProcess process;
    // Each run must exit 1, name its Language file on standard error, and leave no PDF. Both runs
    // use the same path, so a PDF left by the first would also fail the second check.
    process.start(tool, {"report", FFile, "-o", pdf, "--language", code});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1) << code;
    EXPECT_TRUE(process.readAllStandardError().contains("Language." + QByteArray(code)));
    EXPECT_FALSE(QFileInfo::exists(pdf));
  }
}

}  // namespace
