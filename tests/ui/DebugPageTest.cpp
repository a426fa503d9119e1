// The Debug page against a simulated station: ranges, states, print and export.
#include <QFile>
#include <QPushButton>
#include <QTableView>

#include "ReportCapture.h"
#include "WorkFrameFixture.h"
#include "ui/DebugPage.h"

namespace {

class DebugPageTest : public WorkFrameTest {
 protected:
  TDebugPage& Page() const { return *FFrame->DebugPage(); }

  // Sets the address range, runs an online check or a diagnose, and then requires that the
  // exchange left nothing behind and the station is still detected.
  void Check(bool diagnose, int from, int to) {
    Page().Edit_StartAddr()->setValue(from);
    Page().Edit_EndAddr()->setValue(to);
    Run([&] { diagnose ? Page().Btn_DiagnoseClick() : Page().Btn_OnlineCheckClick(); });
    ExpectCleanedUp();
    EXPECT_TRUE(FForm->CommThread()->DetectDev());
  }

  // Rows as "code|state|work|standby".
  QStringList Rows() const {
    QStringList rows;
    const TMySimpleADODataset* table = Page().Query_Debug();
    for (int row = 0; row < table->RecordCount(); ++row) {
      QStringList cells;
      for (const char* field : {"Address", "Online", "WorkVoltage", "StandbyVoltage"}) {
        cells << table->RowValue(row, table->FieldByName(QLatin1String(field))->Index()).toString();
      }
      rows << cells.join(u'|');
    }
    return rows;
  }

  // The second payload byte carries the address as an offset from '0'. A byte of '0' therefore
  // reads 0, which is how address 32 appears in the EndOfBus case.
  std::vector<int> Asked(quint8 code) const {
    std::vector<int> out;
    for (const TSimReceived& r : Frames(code)) {
      out.push_back(r.Payload.at(1) - '0');
    }
    return out;
  }

  // Replaces only the listed indoor entries on the station; the others keep their state.
  void SetIndoor(std::initializer_list<std::pair<int, TSimIndoor>> stations) {
    FSim->WithStation([&](TSimStation& s) {
      for (const auto& [code, indoor] : stations) {
        s.Indoor[code] = indoor;
      }
    });
  }
};

// Name becomes the test name suffix; Addresses are the 0x95 requests expected and Codes the user
// codes shown.
struct RangeCase {
  const char* Name;
  int From, To;
  std::vector<int> Addresses;
  QStringList Codes;
};

class DebugRangeTest : public DebugPageTest, public ::testing::WithParamInterface<RangeCase> {};

}  // namespace

TEST_P(DebugRangeTest, AsksTheBusAddressesAndShowsTheUserCodes) {
  const RangeCase& c = GetParam();
  Check(false, c.From, c.To);
  EXPECT_EQ(Asked(0x95), c.Addresses);
  QStringList codes;
  for (const QString& row : Rows()) {
    codes << row.section(u'|', 0, 0);
  }
  EXPECT_EQ(codes, c.Codes);
}

// In the EndBelowStart case, 5 to 4 asks nothing and shows no rows.
INSTANTIATE_TEST_SUITE_P(
    Ranges, DebugRangeTest,
    ::testing::Values(RangeCase{"Defaults",
                                1,
                                8,
                                {1, 2, 3, 4, 5, 6, 7, 8},
                                {"01", "02", "03", "04", "05", "06", "07", "08"}},
                      RangeCase{"EndOfBus", 30, 32, {30, 31, 0}, {"30", "31", "32"}},
                      RangeCase{"EndBelowStart", 5, 4, {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DebugPageTest, DiagnoseShowsVoltagesAndGoesOnAfterAFailingStation) {
  // State 0 is shown for station 1, 2 for station 2 (set with the fourth field) and 1 for the
  // offline station 3. The last two rows have no voltages, and station 3 is still asked after
  // station 2.
  SetIndoor({{1, {true, 600, 500}}, {2, {true, 600, 500, true}}, {3, {false, 0, 0}}});
  Check(true, 1, 3);
  EXPECT_EQ(Rows(), QStringList({"01|0|14.9|18.2", "02|2||", "03|1||"}));
  EXPECT_TRUE(Page().ShowsDiagnose());
  const QTableView* grid = Page().Grid_Debug();
  // Column 5 of the grid shows the state only while diagnose is shown.
  EXPECT_EQ(grid->model()->index(1, 5).data().toString(), QStringLiteral("2"));

  // An online check afterwards drops the diagnose view and its voltages.
  Check(false, 1, 1);
  EXPECT_FALSE(Page().ShowsDiagnose());
  EXPECT_EQ(Rows(), QStringList({"01|0||"}));
}

TEST_F(DebugPageTest, NothingHappensWithoutALinkedStation) {
  // With probes unanswered the link drops. The history is cleared afterwards, so only frames sent
  // by the check count.
  FSim->SetAnswerProbes(false);
  ASSERT_TRUE(WaitFor([&] { return !FForm->DeviceLinked(); }, 10000));
  FSim->ClearHistory();
  Check(false, 1, 8);
  EXPECT_TRUE(Asked(0x95).empty());
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_TRUE(FBoxes.Shown.isEmpty());
}

TEST_F(DebugPageTest, PrintFollowsTheLastCheckAndTheReportShowsTheStates) {
  SetIndoor({{1, {true, 600, 500}}, {2, {false, 0, 0}}});
  // captured records each printed report and counts them.
  CapturedReport captured;
  Check(true, 1, 2);
  Run([&] { Page().Btn_PrintDebugClick(); });
  EXPECT_EQ(captured.Report.Title, QStringLiteral("Diagnose"));
  const QString diagnose = PdfText(captured.Report, AppFile(QStringLiteral("d.pdf")));
  EXPECT_TRUE(diagnose.contains(QStringLiteral("Standby Voltage"))) << diagnose.toStdString();
  EXPECT_TRUE(diagnose.contains(QStringLiteral("18.2")));

  Check(false, 1, 2);
  Run([&] { Page().Btn_PrintDebugClick(); });
  EXPECT_EQ(captured.Count, 2);
  const QString online = PdfText(captured.Report, AppFile(QStringLiteral("o.pdf")));
  const QStringList lines = online.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 6) << online.toStdString();
  // Text lines run as stamp, title, column header, one line per row, and page number.
  EXPECT_TRUE(lines[0].contains(QStringLiteral("Model: VKD27S")));  // the stamp
  EXPECT_EQ(lines[1].simplified(), QStringLiteral("Online Check"));
  EXPECT_EQ(lines[2].simplified(), QStringLiteral("User Code Room No. Name Online Monitor Dip"));
  EXPECT_EQ(lines[3].simplified(), QStringLiteral("01 Online"));
  EXPECT_EQ(lines[4].simplified(), QStringLiteral("02 Offline"));
  EXPECT_EQ(lines.last().simplified(), QStringLiteral("1"));  // the page number
  // The online report has no voltage columns.
  EXPECT_FALSE(online.contains(QStringLiteral("Voltage")));
}

TEST_F(DebugPageTest, ExportWritesTheCaptionsAndOneLinePerRow) {
  SetIndoor({{1, {true, 600, 500}}, {2, {false, 0, 0}}});
  const QString path = AppFile(QStringLiteral("online.TXT"));
  Check(false, 1, 2);
  FBoxes.FileNames = {path};
  Run([&] { Page().Btn_ExportDebugClick(); });
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The export is tab-separated with CRLF line ends; empty room and name cells stay as empty
  // fields.
  EXPECT_EQ(file.readAll(), QByteArray("User Code\tRoom No.\tName Lable\tOnline\r\n"
                                       "01\t\t\tOnline\r\n"
                                       "02\t\t\tOffline\r\n"));
  file.close();

  // The diagnose export adds the two voltage columns, and they stay empty for an offline station.
  Check(true, 1, 2);
  FBoxes.FileNames = {path};
  Run([&] { Page().Btn_ExportDebugClick(); });
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(
      file.readAll(),
      QByteArray("User Code\tRoom No.\tName Lable\tWorking Voltage\tStandby Voltage\tOnline\r\n"
                 "01\t\t\t14.9\t18.2\tOnline\r\n"
                 "02\t\t\t\t\tOffline\r\n"));
}

// With no check run yet there is nothing to print or export: no report is made and no box, not
// even a file dialog, is shown.
TEST_F(DebugPageTest, PrintAndExportOfAnEmptyResultDoNothing) {
  CapturedReport captured;
  Run([&] { Page().Btn_PrintDebugClick(); });
  Run([&] { Page().Btn_ExportDebugClick(); });
  EXPECT_EQ(captured.Count, 0);
  EXPECT_TRUE(FBoxes.Shown.isEmpty());
}
