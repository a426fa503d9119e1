// Every fault the simulated station can show, crossed with every device operation: the
// operation succeeds or stops with its error message, returns within its time-out bound,
// leaves the station and the device object whole, and the link serves the next command.
// A new operation or fault is one more row: a fault states which operations it fails (those
// waiting for a data reply, those waiting only for the acknowledgement), an operation its
// message key and what it leaves behind either way.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "DoorStationSim.h"
#include "link/RS485CommThread.h"
#include "ops/AccessOps.h"
#include "ops/AdvParams.h"
#include "ops/CommThreadLink.h"
#include "ops/DeviceOpError.h"
#include "ops/Downloads.h"
#include "ops/RoomTableOps.h"
#include "ops/Upload.h"
#include "protocol/RoomTableCommands.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What one cell works with.
struct TCell {
  TDoorStationSim& Sim;
  TRS485CommThread& Thread;
  IDeviceLink& Link;
  TDevice_VKD27S Device;
};

// One device operation: how to run it, which message ends it on a failure, and what the
// station or the device object holds afterwards.
struct TOperation {
  const char* Name;
  bool WantsReply;  // its first exchange waits for a data reply, not just the acknowledgement
  const char* FailureKey;
  int Exchanges;  // at most, for the time-out bound
  int TimeOutMs;  // the longest time-out of its commands
  std::function<void(TCell&)> Run;
  std::function<void(TCell&, bool succeeded)> Check;
};

// One fault: armed before the operation (with a helper thread for what happens during
// it), cleared after it.
struct TFault {
  const char* Name;
  bool FailsReplyOps;
  bool FailsAckOps;
  std::function<void(TDoorStationSim&, std::thread& helper)> Arm;
  std::function<void(TDoorStationSim&)> Clear = [](TDoorStationSim&) {};
  int SettleMs = 0;  // the fault plays out before the operation starts
};

constexpr int kCommandTimeOut = TBaseDeviceCmd::kDefaultTimeOutLen;
constexpr int kRoomTableTimeOut = 5000;  // room table entries wait longer

TNameList Rows(int count) {
  TNameList rows;
  for (int i = 1; i <= count; ++i) {
    auto row = std::make_unique<TNameListItem>();
    row->SetRoomAddr(i);
    row->SetUserCode(QStringLiteral("0%1").arg(i));
    row->SetOwnerName(QStringLiteral("Owner %1").arg(i));
    rows.push_back(std::move(row));
  }
  return rows;
}

void SeedStation(TSimStation& s) {
  s.MonTime = 45;
  s.ProjectName = "Harbour";
  s.DeviceName = "Block B";
  s.UnlockCode1 = "4321";
  s.ToneNames = {"Ding Dong", "Bird"};
  s.LanguageNames = {"English", "Deutsch"};
  s.Cards = {{1001, 1}, {1002, 2}};
  s.RoomTable.clear();
  s.RoomTable[1] = BuildRoomEntry({3, "0101", "Smith", 0, 0}, s.ParamVer, false);
}

template <class F>
auto Station(TCell& c, F&& f) {
  return c.Sim.WithStation(std::forward<F>(f));
}

const std::vector<TOperation>& Operations() {
  static const std::vector<TOperation> ops = {
      {"Upload", true, "APP_UploadFail", 16, kRoomTableTimeOut,
       [](TCell& c) {
         TStationLists lists;
         TOpProgress progress;
         UploadAll(c.Link, c.Device, lists, progress);
       },
       [](TCell& c, bool ok) {
         EXPECT_EQ(c.Device.MonTime(), ok ? 45 : TDevice_VKD27S().MonTime());
         EXPECT_EQ(c.Device.ProjectName(), ok ? QStringLiteral("Harbour") : QString());
         EXPECT_EQ(c.Device.NameList().size(), ok ? 1u : 0u);
       }},
      {"DownloadParams", false, "APP_DownloadFail", 1, kCommandTimeOut,
       [](TCell& c) {
         c.Device.SetMonTime(77);
         DownloadParams(c.Link, c.Device);
       },
       [](TCell& c, bool ok) {
         EXPECT_EQ(Station(c, [](TSimStation& s) { return s.MonTime; }), ok ? 77 : 45);
       }},
      {"DownloadTags", false, "APP_DownloadFail", 2, kCommandTimeOut,
       [](TCell& c) {
         c.Device.SetProjectName(QStringLiteral("Tower"));
         c.Device.SetDeviceName(QStringLiteral("Gate"));
         DownloadTags(c.Link, c.Device);
       },
       [](TCell& c, bool ok) {
         const auto [project, name] =
             Station(c, [](TSimStation& s) { return std::make_pair(s.ProjectName, s.DeviceName); });
         EXPECT_EQ(project, ok ? "Tower" : "Harbour");
         EXPECT_EQ(name, ok ? "Gate" : "Block B");
       }},
      {"DownloadAdvParams", false, "APP_DownloadFail", 1, kCommandTimeOut,
       [](TCell& c) {
         TAdvParams params = AdvParamsOf(c.Device);
         params.Unlockcode1 = "9999";
         params.Unlockcode2 = "8888";
         params.InputMode = "00000000";
         params.MRAddr = "4";
         DownloadAdvParams(c.Link, params);
       },
       [](TCell& c, bool ok) {
         EXPECT_EQ(Station(c, [](TSimStation& s) { return s.UnlockCode1; }), ok ? "9999" : "4321");
       }},
      {"DownloadNameList", false, "APP_DownloadFail", 3, kRoomTableTimeOut,
       [](TCell& c) {
         TNameList rows = Rows(2);
         c.Device.SetNameList(rows);
         TOpProgress progress;
         DownloadNameList(c.Link, c.Device.NameList(), false, progress);
       },
       [](TCell& c, bool ok) {
         EXPECT_EQ(Station(c, [](TSimStation& s) { return s.RoomTable.size(); }), ok ? 2u : 1u);
       }},
      {"AccessInfo", true, "APP_CommunicationFailure", 1, kCommandTimeOut,
       [](TCell& c) { UploadAccessInfo(c.Link, c.Device); },
       [](TCell& c, bool ok) { EXPECT_EQ(c.Device.CardCount(), ok ? 2 : 0); }},
  };
  return ops;
}

// Operations without a data reply never meet these; the next command must not either.
void Unspoil(TDoorStationSim& s) {
  s.SpoilReplies(0, TReplyFault::Truncated);
}

TFault Spoil(const char* name, TReplyFault fault) {
  return {name, true, false,
          [fault](TDoorStationSim& s, std::thread&) { s.SpoilReplies(1, fault); }, Unspoil};
}

const std::vector<TFault>& Faults() {
  static const std::vector<TFault> faults = {
      {"None", false, false, [](TDoorStationSim&, std::thread&) {}},
      {"NoAckOnce", false, false, [](TDoorStationSim& s, std::thread&) { s.DropAcks(1); }},
      {"NoAckTwice", false, false, [](TDoorStationSim& s, std::thread&) { s.DropAcks(2); }},
      {"NoAckAlways", true, true, [](TDoorStationSim& s, std::thread&) { s.DropAcks(1000000); },
       [](TDoorStationSim& s) { s.DropAcks(0); }},
      {"WrongChecksum", false, false,
       [](TDoorStationSim& s, std::thread&) { s.CorruptChecksums(1); }},
      {"GarbageBetweenFrames", false, false,
       [](TDoorStationSim& s, std::thread&) { s.SendGarbageBefore(2, "\x55\xAA\x03\x02\x0B"); }},
      {"ReplyWithOtherCode", false, false,
       [](TDoorStationSim& s, std::thread&) { s.ReplyWithOtherCode(1); }},
      {"ReplyAfterTimeOut", true, false,
       [](TDoorStationSim& s, std::thread&) { s.SetReplyDelay(kCommandTimeOut + 300); },
       [](TDoorStationSim& s) { s.SetReplyDelay(0); }},
      Spoil("TruncatedReply", TReplyFault::Truncated),
      Spoil("LengthNotPacked", TReplyFault::LengthNotPacked),
      Spoil("LengthOversized", TReplyFault::LengthOversized),
      Spoil("EscapeAtEnd", TReplyFault::EscapeAtEnd),
      {"SuccessCodeZero", false, false, [](TDoorStationSim& s, std::thread&) { s.SetRefuse(true); },
       [](TDoorStationSim& s) { s.SetRefuse(false); }},
      {"VanishMidReply", true, false,
       [](TDoorStationSim& s, std::thread&) { s.SpoilReplies(1, TReplyFault::VanishMidway); },
       [](TDoorStationSim& s) {
         Unspoil(s);
         if (!s.Present()) {
           s.Return();
         }
       }},
      // Gone and back before the operation: the link must identify the station again.
      {"StationReturns", false, false,
       [](TDoorStationSim& s, std::thread& helper) {
         s.Vanish();
         helper = std::thread([&s] {
           std::this_thread::sleep_for(milliseconds(300));
           s.Return();
         });
       },
       [](TDoorStationSim&) {}, 600},
      {"TraceFloodWhileIdle", false, false,
       [](TDoorStationSim& s, std::thread&) {
         QByteArray flood;
         for (int i = 0; i < 40; ++i) {
           flood += BuildStationFrame(
               0x91, QByteArray::fromHex("3030052" + QByteArray::number(i % 10) + "A2"));
         }
         s.SendRaw(flood);
       },
       [](TDoorStationSim&) {}, 800},
  };
  return faults;
}

struct TMatrixCell {
  int Op;
  int Fault;
};

class FaultMatrix : public testing::TestWithParam<TMatrixCell> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    TSimOptions options;
    options.LinkPath = FDir.filePath(QStringLiteral("tty"));
    options.TurnaroundMs = 2;
    FSim = std::make_unique<TDoorStationSim>(options);
    QString error;
    ASSERT_TRUE(FSim->Start(&error)) << error.toStdString();
    FSim->WithStation([](TSimStation& s) { SeedStation(s); });
    FThread = std::make_unique<TRS485CommThread>();
    FThread->SetPortName(FSim->PortPath());
    FThread->start();
    FLink = std::make_unique<TCommThreadLink>(*FThread);
    ASSERT_TRUE(WaitLinked()) << "no station linked";
  }

  void TearDown() override {
    FLink.reset();
    FThread.reset();
    FSim.reset();
  }

  bool WaitLinked() {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!FLink->Linked() && Clock::now() < end) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    return FLink->Linked();
  }

  QTemporaryDir FDir;
  std::unique_ptr<TDoorStationSim> FSim;
  std::unique_ptr<TRS485CommThread> FThread;
  std::unique_ptr<TCommThreadLink> FLink;
};

TEST_P(FaultMatrix, EndsAsStatedWithinItsBoundAndTheLinkRecovers) {
  const TOperation& op = Operations()[GetParam().Op];
  const TFault& fault = Faults()[GetParam().Fault];
  const bool shouldFail = op.WantsReply ? fault.FailsReplyOps : fault.FailsAckOps;
  TCell cell{*FSim, *FThread, *FLink, {}};

  std::thread helper;
  fault.Arm(*FSim, helper);
  if (fault.SettleMs > 0) {
    QThread::msleep(fault.SettleMs);
    if (helper.joinable()) {
      helper.join();
    }
    ASSERT_TRUE(WaitLinked()) << "the station was not identified again";
  }
  QString key;
  const auto start = Clock::now();
  try {
    op.Run(cell);
  } catch (const EDeviceOpError& error) {
    key = error.Key();
  }
  const auto elapsed = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  if (helper.joinable()) {
    helper.join();
  }
  fault.Clear(*FSim);

  EXPECT_EQ(key.toStdString(), shouldFail ? op.FailureKey : "");
  // Each exchange returns within its time-out and the caller's extra wait; two seconds more
  // for a loaded machine.
  const milliseconds bound(op.Exchanges * (op.TimeOutMs + kCommTimings.CallerExtraWait) + 2000);
  EXPECT_LE(elapsed.count(), bound.count());
  op.Check(cell, key.isEmpty());

  // The thread's switches stay as they were, no trace record was queued, and the link
  // serves the next command.
  EXPECT_TRUE(FThread->DetectDev());
  EXPECT_FALSE(FThread->Tracing());
  EXPECT_TRUE(FThread->TakeTraceItems().empty());
  ASSERT_TRUE(WaitLinked()) << "the station did not come back";
  TDevice_VKD27S after;
  EXPECT_NO_THROW(UploadAccessInfo(*FLink, after));
  EXPECT_EQ(after.CardCount(), 2);
}

std::vector<TMatrixCell> AllCells() {
  std::vector<TMatrixCell> cells;
  for (int op = 0; op < static_cast<int>(Operations().size()); ++op) {
    for (int fault = 0; fault < static_cast<int>(Faults().size()); ++fault) {
      cells.push_back({op, fault});
    }
  }
  return cells;
}

std::string CellName(const TMatrixCell& cell) {
  return std::string(Operations()[cell.Op].Name) + "_" + Faults()[cell.Fault].Name;
}

void PrintTo(const TMatrixCell& cell, std::ostream* os) {
  *os << CellName(cell);
}

INSTANTIATE_TEST_SUITE_P(Cells, FaultMatrix, testing::ValuesIn(AllCells()),
                         [](const testing::TestParamInfo<TMatrixCell>& info) {
                           return CellName(info.param);
                         });

}  // namespace
