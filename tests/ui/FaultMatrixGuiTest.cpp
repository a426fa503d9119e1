// The work frame's long operations, started by a click as the user starts them, crossed with
// the faults a door station shows: each cell states the box the user gets, what the station
// or the window holds afterwards, that the click came back within its time-out bound, and
// that the window is left as it was before: normal cursor, no bar, no tip, the buttons of a
// linked station, link probes on and no trace running.
// A fault that never reaches an operation (a refusal of anything but a card write, a spoilt
// data reply for an operation that only waits for acknowledgements) repeats its None cell
// and has no cell of its own.
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <map>

#include "WorkFrameFixture.h"
#include "device/Device_VKD27S.h"
#include "lang/LanguageStr.h"
#include "ops/IndoorCheck.h"
#include "ui/AccessFilePage.h"
#include "ui/CardViewForm.h"
#include "ui/DebugPage.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using TKind = TScriptedBoxes::TKind;

constexpr int kCommandTimeOut = TBaseDeviceCmd::kDefaultTimeOutLen;
constexpr int kCheckTimeOut = 3000;  // online check and diagnose, per address
constexpr int kRoomTableTimeOut = 5000;
constexpr int kCardTimeOut = 10000;

enum class TFaultId { None, NoAckAlways, LateReply, Refused, VanishMidReply, TruncatedReply };

struct TFault {
  const char* Name;
  std::function<void(TDoorStationSim&)> Arm;
  std::function<void(TDoorStationSim&)> Clear;
  bool Unplugs = false;  // the line closes: the window loses the station and finds it again
};

void Unspoil(TDoorStationSim& s) {
  s.SpoilReplies(0, TReplyFault::Truncated);
}

const std::map<TFaultId, TFault>& Faults() {
  static const std::map<TFaultId, TFault> faults = {
      {TFaultId::None, {"None", [](TDoorStationSim&) {}, [](TDoorStationSim&) {}}},
      {TFaultId::NoAckAlways,
       {"NoAckAlways", [](TDoorStationSim& s) { s.DropAcks(1000000); },
        [](TDoorStationSim& s) { s.DropAcks(0); }}},
      // Later than the time-out of every first data reply the operations wait for.
      {TFaultId::LateReply,
       {"LateReply", [](TDoorStationSim& s) { s.SetReplyDelay(kCheckTimeOut + 300); },
        [](TDoorStationSim& s) { s.SetReplyDelay(0); }}},
      {TFaultId::Refused,
       {"Refused", [](TDoorStationSim& s) { s.SetRefuse(true); },
        [](TDoorStationSim& s) { s.SetRefuse(false); }}},
      {TFaultId::VanishMidReply,
       {"VanishMidReply", [](TDoorStationSim& s) { s.SpoilReplies(1, TReplyFault::VanishMidway); },
        [](TDoorStationSim& s) {
          Unspoil(s);
          if (!s.Present()) {
            s.Return();
          }
        },
        true}},
      {TFaultId::TruncatedReply,
       {"TruncatedReply", [](TDoorStationSim& s) { s.SpoilReplies(1, TReplyFault::Truncated); },
        Unspoil}},
  };
  return faults;
}

// How a cell ends: the one box the user gets, and whether the operation's work reached the
// station or the window.
struct TEnd {
  TKind Kind;
  const char* Key;  // nullptr: no box at all
  bool Done;
};

TEnd Info(const char* key, bool done = true) {
  return {TKind::Info, key, done};
}
TEnd Error(const char* key, bool done = false) {
  return {TKind::Error, key, done};
}
TEnd NoBox(bool done) {
  return {TKind::Info, nullptr, done};
}

class FaultMatrixGui;

// One long operation as the user runs it.
struct TOperation {
  const char* Name;
  std::vector<const char*> Clicks;  // buttons, in order
  int Exchanges;                    // at most, for the time-out bound
  int TimeOutMs;                    // the longest time-out of its commands
  std::function<void(FaultMatrixGui&)> Prepare;
  std::function<void(FaultMatrixGui&, bool done)> Check;
  std::map<TFaultId, TEnd> Ends;
  bool ArmsAtDialog = false;  // the fault comes once the user confirmed the card list
};

const std::vector<TOperation>& Operations();

struct TMatrixCell {
  int Op;
  TFaultId Fault;
};

class FaultMatrixGui : public CardFrameTest, public ::testing::WithParamInterface<TMatrixCell> {
 public:
  // For the operations' table.
  using WorkFrameTest::FBoxes;
  using WorkFrameTest::FForm;
  using WorkFrameTest::FFrame;
  using WorkFrameTest::Find;
  using WorkFrameTest::FSim;
  using WorkFrameTest::RoomTable;
  using WorkFrameTest::Spin;
  using WorkFrameTest::Text;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CardFrameTest::SetUp());
    FSim->SetTraceRate(0);
    FSim->WithStation([](TSimStation& s) {
      s.MonTime = 45;
      s.ProjectName = "Harbour";
      s.DeviceName = "Block B";
      s.UnlockCode1 = "4321";
      s.Cards = {{10000001, 1}, {10000002, 2}};
      s.RoomTable.clear();
      s.RoomTable[1] = BuildRoomEntry({3, "0101", "Smith", 0, 0}, s.ParamVer, false);
      s.Indoor[1] = {true, 500, 600};
      s.Indoor[2] = {false, 0, 0};
      return 0;
    });
  }
  // Brings the page holding widget to the front, as the user does before clicking on it.
  static void ShowPageOf(QWidget* widget) {
    for (QWidget* page = widget; page != nullptr; page = page->parentWidget()) {
      auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
      if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr) {
        tabs->setCurrentWidget(page);
      }
    }
  }

  void Click(const char* name) {
    auto* button = Find<QPushButton>(name);
    ASSERT_NE(button, nullptr);
    ShowPageOf(button);
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
    // As a click delivers it; an abandoned operation ends here, as at the event loop.
    Run([button] { button->click(); });
  }

  QString StationText(QByteArray TSimStation::*field) const {
    return FSim->WithStation([&](TSimStation& s) { return QString::fromLatin1(s.*field); });
  }
  QString File(const char* name) const { return FFolder.filePath(QLatin1String(name)); }
  // The states of the Debug page's rows, in order.
  std::vector<int> CheckStates() const {
    std::vector<int> states;
    const TMySimpleADODataset* table = FFrame->DebugPage()->Query_Debug();
    for (int row = 0; row < table->RecordCount(); ++row) {
      states.push_back(table->RowValue(row, table->FieldByName("Online")->Index()).toInt());
    }
    return states;
  }

  // The message boxes shown, without the file dialogs.
  QList<TScriptedBoxes::TShown> Boxes() const {
    QList<TScriptedBoxes::TShown> boxes;
    for (const auto& shown : FBoxes.Shown) {
      if (shown.Kind != TKind::OpenFile && shown.Kind != TKind::SaveFile) {
        boxes << shown;
      }
    }
    return boxes;
  }

  void ArmFault() { Faults().at(GetParam().Fault).Arm(*FSim); }

  std::function<void()> FOnDialog;  // the user's answer to the next modal dialog
};

const QStringList kNewCards = {"12000001", "12000002", "12000003"};
const QStringList kOldCards = {"10000001", "10000002"};

TCardList Cards(const QStringList& numbers) {
  TCardList cards;
  for (const QString& number : numbers) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(number);
    card->SetUserCode(QStringLiteral("03"));
    cards.Add(number, std::move(card));
  }
  return cards;
}

void ConfirmCardList(FaultMatrixGui& t, bool arm) {
  t.FOnDialog = [&t, arm] {
    auto* dialog = qobject_cast<TCardViewForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    if (arm) {
      t.ArmFault();
    }
    dialog->Btn_OK()->click();
  };
}

void CheckCards(FaultMatrixGui& t, const QStringList& wanted, bool done) {
  EXPECT_EQ(t.StationCards(), done ? wanted : kOldCards);
}

void CheckRows(FaultMatrixGui& t, bool done) {
  const std::vector<int> states = t.CheckStates();
  if (!done && states.empty()) {
    return;  // the door station itself stopped answering: its box said so
  }
  ASSERT_EQ(states.size(), 2u);
  if (done) {
    EXPECT_EQ(states, (std::vector<int>{kIndoorOnline, kIndoorOffline}));
  } else {
    // The address that met the fault says so; none shows another address's answer.
    EXPECT_EQ(states[0], kIndoorError);
    EXPECT_NE(states[1], kIndoorOnline);
  }
}

void SetCheckRange(FaultMatrixGui& t) {
  t.FFrame->DebugPage()->Edit_StartAddr()->setValue(1);
  t.FFrame->DebugPage()->Edit_EndAddr()->setValue(2);
}

const std::vector<TOperation>& Operations() {
  using F = TFaultId;
  static const std::vector<TOperation> ops = {
      {"Upload",
       {"Btn_Upload"},
       16,
       kRoomTableTimeOut,
       [](FaultMatrixGui&) {},
       [](FaultMatrixGui& t, bool done) {
         EXPECT_EQ(t.Text("Edit_ProjectName"), done ? QStringLiteral("Harbour") : QString());
         EXPECT_EQ(t.Spin("Edit_MonTime"), done ? 45 : TDevice_VKD27S().MonTime());
       },
       {{F::None, Info("APP_UploadSucc")},
        {F::NoAckAlways, Error("APP_UploadFail")},
        {F::LateReply, Error("APP_UploadFail")},
        {F::VanishMidReply, Error("APP_UploadFail")},
        {F::TruncatedReply, Error("APP_UploadFail")}}},
      // Each download reads back what it wrote: a spoilt reply meets the read after the
      // station took the values, which the box says.
      {"ParameterDownload",
       {"Btn_ParameterDownload"},
       2,
       kCommandTimeOut,
       [](FaultMatrixGui& t) { t.Find<QSpinBox>("Edit_MonTime")->setValue(77); },
       [](FaultMatrixGui& t, bool done) {
         EXPECT_EQ(t.FSim->WithStation([](TSimStation& s) { return s.MonTime; }), done ? 77 : 45);
       },
       {{F::None, Info("APP_DownloadSucc")},
        {F::NoAckAlways, Error("APP_DownloadFail")},
        {F::LateReply, Error("APP_DownloadNotChecked", true)},
        {F::VanishMidReply, Error("APP_DownloadNotChecked", true)},
        {F::TruncatedReply, Error("APP_DownloadNotChecked", true)}}},
      {"DownloadTags",
       {"Btn_DownloadTags"},
       4,
       kCommandTimeOut,
       [](FaultMatrixGui& t) {
         t.Find<QLineEdit>("Edit_ProjectName")->setText(QStringLiteral("Tower"));
         t.Find<QLineEdit>("Edit_DeviceName")->setText(QStringLiteral("Gate"));
       },
       [](FaultMatrixGui& t, bool done) {
         EXPECT_EQ(t.StationText(&TSimStation::ProjectName), done ? "Tower" : "Harbour");
         EXPECT_EQ(t.StationText(&TSimStation::DeviceName), done ? "Gate" : "Block B");
       },
       {{F::None, Info("APP_DownloadSucc")},
        {F::NoAckAlways, Error("APP_DownloadFail")},
        {F::TruncatedReply, Error("APP_DownloadNotChecked", true)}}},
      {"AdvParameterDownload",
       {"Btn_AdvParameterDownload"},
       2,
       kCommandTimeOut,
       [](FaultMatrixGui& t) {
         t.Find<QLineEdit>("Edit_UnlockCode1")->setText("9999");
         t.Find<QLineEdit>("Edit_UnlockCode2")->setText("8888");
       },
       [](FaultMatrixGui& t, bool done) {
         EXPECT_EQ(t.StationText(&TSimStation::UnlockCode1), done ? "9999" : "4321");
       },
       {{F::None, Info("APP_DownloadSucc")},
        {F::NoAckAlways, Error("APP_DownloadFail")},
        {F::LateReply, Error("APP_DownloadNotChecked", true)}}},
      // Room table entries wait only for acknowledgements.
      {"DownloadRoomTable",
       {"Btn_DownloadRoomTable"},
       3,
       kRoomTableTimeOut,
       [](FaultMatrixGui& t) {
         TMySimpleADODataset* table = t.RoomTable();
         for (int i = 1; i <= 2; ++i) {
           table->Append();
           table->FieldByName("RoomAddr")->SetAsInteger(10 + i);
           table->FieldByName("UserCode")->SetAsString(QStringLiteral("020%1").arg(i));
           table->FieldByName("UserName")->SetAsString(QStringLiteral("Owner %1").arg(i));
           table->Post();
         }
       },
       [](FaultMatrixGui& t, bool done) {
         EXPECT_EQ(t.FSim->WithStation([](TSimStation& s) { return s.RoomTable.size(); }),
                   done ? 2u : 1u);
       },
       {{F::None, Info("APP_DownloadSucc")}, {F::NoAckAlways, Error("APP_DownloadFail")}}},
      {"BackupAccess",
       {"Btn_BackupAccess"},
       3,
       kCardTimeOut,
       [](FaultMatrixGui& t) { t.FBoxes.FileNames = {t.File("backup.acd")}; },
       [](FaultMatrixGui& t, bool done) {
         EXPECT_EQ(QFile::exists(t.File("backup.acd")), done);
         if (done) {
           QString add, del;
           EXPECT_EQ(TDevice_VKD27S::LoadCardList(t.File("backup.acd"), add, del).Count(), 2);
         }
       },
       {{F::None, Info("APP_BackupComplete")},
        {F::NoAckAlways, Error("APP_CommunicationFailure")},
        {F::LateReply, Error("APP_CommunicationFailure")},
        {F::VanishMidReply, Error("APP_CommunicationFailure")},
        {F::TruncatedReply, Error("APP_CommunicationFailure")}}},
      // The fault comes as the user confirms the file's cards: it meets the reading of the
      // station's cards for the automatic backup, or, refused, their erasing.
      {"RestoreAccess",
       {"Btn_RestoreAccess"},
       6,
       kCardTimeOut,
       [](FaultMatrixGui& t) {
         TDevice_VKD27S::SaveCardList(Cards(kNewCards), "11111111", "22222222",
                                      t.File("restore.acd"));
         t.FBoxes.FileNames = {t.File("restore.acd")};
         ConfirmCardList(t, true);
       },
       [](FaultMatrixGui& t, bool done) { CheckCards(t, kNewCards, done); },
       {{F::None, Info("APP_RestoreSucc")},
        {F::NoAckAlways, Error("APP_CommunicationFailure")},
        {F::LateReply, Error("APP_CommunicationFailure")},
        {F::Refused, Error("APP_ClearAccessDataFail")},
        {F::VanishMidReply, Error("APP_CommunicationFailure")},
        {F::TruncatedReply, Error("APP_CommunicationFailure")}},
       true},
      {"DownloadFile",
       {"Btn_DownloadFile"},
       5,
       kCardTimeOut,
       [](FaultMatrixGui& t) {
         TMySimpleADODataset* table = t.FFrame->AccessFilePage()->Query_Access();
         for (const QString& number : kNewCards) {
           table->Append();
           table->FieldByName("CardNo")->SetAsString(number);
           table->Post();
         }
       },
       [](FaultMatrixGui& t, bool done) { CheckCards(t, kNewCards, done); },
       {{F::None, Info("APP_DownloadSucc")},
        {F::NoAckAlways, Error("APP_CommunicationFailure")},
        {F::Refused, Error("APP_ClearAccessDataFail")},
        {F::TruncatedReply, Error("APP_CommunicationFailure")}}},
      // A failing address is a row in the grid, never a box; a door station that stops
      // answering is one box, and no rows.
      {"OnlineCheck",
       {"Btn_OnlineCheck"},
       2,
       kCheckTimeOut,
       SetCheckRange,
       CheckRows,
       {{F::None, NoBox(true)},
        {F::NoAckAlways, Error("APP_CommunicationFailure")},
        {F::LateReply, Error("APP_CommunicationFailure")},
        {F::VanishMidReply, Error("APP_CommunicationFailure")},
        {F::TruncatedReply, NoBox(false)}}},
      {"Diagnose",
       {"Btn_Diagnose"},
       2,
       kCheckTimeOut,
       SetCheckRange,
       CheckRows,
       {{F::None, NoBox(true)}, {F::TruncatedReply, NoBox(false)}}},
      // Start and stop wait only for acknowledgements; a stop the station does not take is
      // said once and tried again by the user.
      {"Trace",
       {"Btn_StartTrace", "Btn_StopTrace"},
       2,
       kCommandTimeOut,
       [](FaultMatrixGui&) {},
       [](FaultMatrixGui& t, bool done) {
         if (!done) {
           EXPECT_FALSE(t.Find<QPushButton>("Btn_StartTrace")->isEnabled());
           EXPECT_FALSE(t.FForm->CommThread()->Tracing());
           t.Click("Btn_StopTrace");
           EXPECT_EQ(t.Boxes().size(), 1);
         }
       },
       {{F::None, NoBox(true)}, {F::NoAckAlways, Info("APP_StopTraceAgain", false)}}},
  };
  return ops;
}

// The buttons that start an exchange, enabled as for a linked, idle station.
constexpr const char* kIdleButtons[] = {"Btn_Upload",
                                        "Btn_ParameterDownload",
                                        "Btn_DownloadTags",
                                        "Btn_AdvParameterDownload",
                                        "Btn_DownloadRoomTable",
                                        "Btn_BackupAccess",
                                        "Btn_RestoreAccess",
                                        "Btn_DownloadFile",
                                        "Btn_OnlineCheck",
                                        "Btn_Diagnose",
                                        "Btn_StartTrace"};

TEST_P(FaultMatrixGui, EndsWithItsBoxAndLeavesTheWindowAsItWas) {
  const TOperation& op = Operations()[GetParam().Op];
  const TFault& fault = Faults().at(GetParam().Fault);
  const TEnd& end = op.Ends.at(GetParam().Fault);
  op.Prepare(*this);

  // A modal dialog nobody expects would wait for the user for ever: it fails the cell.
  QTimer dialogs;
  QObject::connect(&dialogs, &QTimer::timeout, [this] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || ExchangeRunning()) {
      return;
    }
    if (FOnDialog) {
      std::exchange(FOnDialog, nullptr)();
    } else {
      ADD_FAILURE() << "unexpected dialog " << modal->objectName().toStdString();
      modal->close();
    }
  });
  dialogs.start(20);

  if (!op.ArmsAtDialog) {
    ArmFault();
  }
  const auto start = Clock::now();
  for (const char* button : op.Clicks) {
    Click(button);
  }
  const auto elapsed = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  dialogs.stop();
  FSim->ClearHistory();
  fault.Clear(*FSim);

  // The box, right after the click.
  const QList<TScriptedBoxes::TShown> boxes = Boxes();
  ASSERT_EQ(boxes.size(), end.Key ? 1 : 0) << (boxes.empty() ? "" : boxes[0].Text.toStdString());
  if (end.Key) {
    EXPECT_EQ(boxes[0].Kind, end.Kind);
    EXPECT_TRUE(boxes[0].Text.startsWith(LangText(end.Key)))
        << boxes[0].Text.toStdString() << " is not " << end.Key;
  }
  // Each exchange returns within its time-out and the caller's extra wait; two seconds more
  // for a loaded machine.
  const int bound = op.Exchanges * (op.TimeOutMs + kCommTimings.CallerExtraWait) + 2000;
  EXPECT_LE(elapsed.count(), bound);
  ExpectCleanedUp();

  // The station found again (after a line that closed, the window reads its identity anew).
  const auto idle = [&] {
    for (const char* name : kIdleButtons) {
      if (!Find<QPushButton>(name)->isEnabled()) {
        return false;
      }
    }
    return FForm->DeviceLinked() && !ExchangeRunning() && (!fault.Unplugs || !Frames(0xC0).empty());
  };
  op.Check(*this, end.Done);
  ASSERT_TRUE(WaitFor(idle, 10000)) << "the window did not come back to a linked station";
  EXPECT_FALSE(Find<QPushButton>("Btn_StopTrace")->isEnabled());
  EXPECT_TRUE(FForm->CommThread()->DetectDev());
  EXPECT_FALSE(FForm->CommThread()->Tracing());
  ExpectCleanedUp();
  EXPECT_EQ(Boxes().size(), end.Key ? 1 : 0) << "a second box";
}

std::vector<TMatrixCell> AllCells() {
  std::vector<TMatrixCell> cells;
  for (int op = 0; op < static_cast<int>(Operations().size()); ++op) {
    for (const auto& [fault, end] : Operations()[op].Ends) {
      cells.push_back({op, fault});
    }
  }
  return cells;
}

std::string CellName(const TMatrixCell& cell) {
  return std::string(Operations()[cell.Op].Name) + "_" + Faults().at(cell.Fault).Name;
}

void PrintTo(const TMatrixCell& cell, std::ostream* os) {
  *os << CellName(cell);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Cells, FaultMatrixGui, testing::ValuesIn(AllCells()),
                         [](const testing::TestParamInfo<TMatrixCell>& info) {
                           return CellName(info.param);
                         });
