// Every fault the simulated station can show, crossed with every device operation: the
// operation succeeds or stops with its error message, returns within its time-out bound,
// leaves the station and the device object whole, and the link serves the next command.
// A new operation or fault is one more row: a fault states which requests it fails (those
// waiting for a data reply, those waiting only for the acknowledgement, those whose reply says
// whether the station did it) and what the station makes of the request; an operation states
// which of its requests the faults strike, its message key and what it leaves behind either
// way.
#include <gtest/gtest.h>
#include <string_view>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "DoorStationSim.h"
#include "StationFixture.h"
#include "device/Device_VKD27S.h"
#include "link/RS485CommThread.h"
#include "ops/AccessOps.h"
#include "ops/AdvParams.h"
#include "ops/BusTrace.h"
#include "ops/CardOps.h"
#include "ops/CommThreadLink.h"
#include "ops/DeviceOpError.h"
#include "ops/Downloads.h"
#include "ops/IndoorCheck.h"
#include "ops/RoomTableOps.h"
#include "ops/Upload.h"
#include "protocol/DiagCommands.h"
#include "protocol/RoomTableCommands.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What the request a fault strikes waits for.
enum class TWait {
  Ack,    // the acknowledgement only
  Reply,  // a data reply
  Coded,  // a data reply whose success code says whether the station did it
};

// What the station makes of the request a fault strikes.
enum class TStationSide {
  Acts,     // carries it out, whatever becomes of its answer
  Ignores,  // never hears it
  Refuses,  // answers a request with a success code with "0" and changes nothing
};

// What one cell works with, and what its operation left for the row's check.
struct TCell {
  TCell(TDoorStationSim& sim, TRS485CommThread& thread, IBusLink& link, QString folder)
      : Sim(sim), Thread(thread), Link(link), Folder(std::move(folder)) {}

  TDoorStationSim& Sim;
  TRS485CommThread& Thread;
  IBusLink& Link;
  QString Folder;  // for the files the operation writes
  TDevice_VKD27S Device;

  // How the fault met the struck request.
  bool StruckFails = false;
  TStationSide Side = TStationSide::Acts;
  bool StationActed = true;
  bool FaultLasts = false;
  int FloodRecords = 0;

  // How the operation ended: the message key, "" when it reported no failure.
  QString Key;
  std::optional<EDeviceOpError> Error;
  QString File;
  std::vector<TIndoorResult> Indoor;
  bool DetectDevSeenOn = false;
  TTraceStop Stop;
};

// One device operation: how to run it, which message ends it on a failure, and what the
// station or the device object holds afterwards.
struct TOperation {
  const char* Name;
  TWait Wait;              // what its struck request waits for
  const char* FailureKey;  // "": it reports no failure; its check states the outcome
  int Exchanges;           // at most, for the time-out bound
  int TimeOutMs;           // the longest time-out of its commands
  std::function<void(TCell&)> Run;
  std::function<void(TCell&, bool succeeded)> Check;
  quint8 StrikeAt = 0;  // the faults strike from its first request with this code; 0: its first
  std::function<void(TCell&)> Prepare = [](TCell&) {};  // before the fault is armed
  // The message when a fault that lasts strikes, if another than FailureKey.
  const char* LastingFailureKey = nullptr;
  // Its struck request is asked once more after a failure, so only a lasting fault fails it.
  bool RepeatsStruckRequest = false;
};

// One fault: armed before the operation (for a reply wait of timeOutMs, with a helper thread
// for what happens during it), cleared after it.
struct TFault {
  const char* Name;
  bool FailsReplyOps;
  bool FailsAckOps;
  std::function<void(TDoorStationSim&, int timeOutMs, std::thread& helper)> Arm;
  std::function<void(TDoorStationSim&)> Clear = [](TDoorStationSim&) {};
  int SettleMs = 0;  // the fault plays out before the operation starts
  TStationSide Side = TStationSide::Acts;
  bool Lasts = false;       // it strikes the later requests of the operation too
  int FloodRecords = 0;     // unrequested trace records it sends
  int IgnoredAttempts = 0;  // send attempts of the struck request the station never hears
};

// The send attempts a request's time-out leaves room for: each unacknowledged one waits for
// the acknowledgement, then the next waits the retry spacing; a command still unsent when its
// time-out has passed is given up.
int AttemptsWithin(int timeOutMs) {
  const TCommTimings& t = kCommTimings;
  return std::min(t.SendAttempts, timeOutMs / (t.CommandAckWait + t.RetrySpacing) + 1);
}

// Every row's struck request has its operation's longest time-out, or one as long as
// three attempts need.
bool Unheard(const TFault& fault, const TOperation& op) {
  return fault.IgnoredAttempts >= AttemptsWithin(op.TimeOutMs);
}

bool Fails(const TFault& fault, const TOperation& op) {
  if (Unheard(fault, op)) {
    return true;
  }
  switch (op.Wait) {
    case TWait::Ack:
      return fault.FailsAckOps;
    case TWait::Reply:
      return fault.FailsReplyOps;
    case TWait::Coded:
      return fault.FailsReplyOps || fault.Side == TStationSide::Refuses;
  }
  return false;
}

TStationSide SideOf(const TFault& fault, const TOperation& op) {
  return Unheard(fault, op) ? TStationSide::Ignores : fault.Side;
}

constexpr int kCommandTimeOut = TBaseDeviceCmd::kDefaultTimeOutLen;
constexpr int kRoomTableTimeOut = 5000;  // room table entries wait longer
constexpr int kCardStoreTimeOut = 10000;
constexpr int kIndoorTimeOut = 3000;
constexpr int kStopTraceTimeOut = 500;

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
  s.MasterDel = 22223333;
  s.RoomTable.clear();
  s.RoomTable[1] = BuildRoomEntry({3, "0101", "Smith", 0, 0}, s.ParamVer, false);
  s.Indoor[1] = TSimIndoor{true, 600, 500};
  s.Indoor[2] = TSimIndoor{false, 0, 0};
}

template <class F>
auto Station(TCell& c, F&& f) {
  return c.Sim.WithStation(std::forward<F>(f));
}

using TCardNos = std::vector<quint32>;

const TCardNos kOldCards = {1001, 1002};

// The station's user cards, in its order.
TCardNos StationCards(TCell& c) {
  return Station(c, [](TSimStation& s) {
    TCardNos out;
    for (const TSimCard& card : s.Cards) {
      out.push_back(card.CardNo);
    }
    return out;
  });
}

// Cards 12000001 to 12000000 + count.
TCardNos NewCardNos(int count) {
  TCardNos out;
  for (int i = 1; i <= count; ++i) {
    out.push_back(12000000u + static_cast<quint32>(i));
  }
  return out;
}

// What a restore writes: 17 cards, two write frames of 15 and 2.
constexpr int kRestoredCards = 17;

TCardList NewCards() {
  TCardList cards;
  for (const quint32 no : NewCardNos(kRestoredCards)) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(QString::number(no));
    card->SetUserCode(QStringLiteral("%1").arg(no % 32, 2, 10, QLatin1Char('0')));
    const QString name = card->CardNo();
    cards.Add(name, std::move(card));
  }
  return cards;
}

QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files);
}

// The card list file is whole and names the cards the station held before.
void ExpectOldCardsIn(const QString& file) {
  QString add, del;
  const TCardList cards = TDevice_VKD27S::LoadCardList(file, add, del);
  ASSERT_EQ(cards.Count(), 2);
  EXPECT_EQ(cards.Name(0), "00001001");
  EXPECT_EQ(cards.Object(1)->UserCode(), "02");
  EXPECT_EQ(add, "00000000");
  EXPECT_EQ(del, "22223333");
}

bool StationTracing(TCell& c) {
  return Station(c, [](TSimStation& s) { return s.Tracing; });
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!done() && Clock::now() < end) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  return done();
}

// The card backup as the access page and the tool take it: the station's cards read, then
// saved to a card list file.
TOperation BackupRow(const char* name, quint8 strikeAt, const char* failureKey) {
  return {name,
          TWait::Reply,
          failureKey,
          2,
          kCardStoreTimeOut,
          [](TCell& c) {
            TOpProgress progress;
            const std::optional<TCardStore> store = UploadCardList(c.Link, progress);
            ASSERT_TRUE(store) << "the station has access control";
            c.File = QDir(c.Folder).filePath(QStringLiteral("backup.acd"));
            TDevice_VKD27S::SaveCardList(store->Cards, store->MCard_Add, store->MCard_Del, c.File);
          },
          [](TCell& c, bool ok) {
            // A failed backup leaves no file behind, not even a part of one.
            EXPECT_EQ(FilesIn(c.Folder).size(), ok ? 1 : 0);
            if (ok) {
              ExpectOldCardsIn(c.File);
            }
            EXPECT_EQ(StationCards(c), kOldCards);
          },
          strikeAt};
}

// A card block read is harmless to repeat: one bad reply is read again, one more exchange.
TOperation CardReadRow() {
  TOperation row = BackupRow("CardBackupAtRead", 0xC1, "APP_UploadFail");
  row.Exchanges += 1;
  row.RepeatsStruckRequest = true;
  return row;
}

// A restore that went through: the new cards in the station, the old ones in the backup.
void ExpectRestored(TCell& c, bool withBackup) {
  EXPECT_EQ(StationCards(c), NewCardNos(kRestoredCards));
  ASSERT_EQ(FilesIn(c.Folder).size(), withBackup ? 1 : 0);
  EXPECT_EQ(c.File.isEmpty(), !withBackup);
  if (withBackup) {
    ExpectOldCardsIn(c.File);
  }
}

std::function<void(TCell&)> RunRestore(bool withBackup) {
  return [withBackup](TCell& c) {
    TOpProgress progress;
    c.File = RestoreCardList(c.Link, NewCards(), withBackup ? c.Folder : QString(),
                             QStringLiteral("VKD27S"), progress);
  };
}

// The refusal's code ends the message of a write the station refused; an erase has none.
void ExpectRefusalCode(const TCell& c, bool write) {
  ASSERT_TRUE(c.Error);
  EXPECT_EQ(c.Error->Suffix(), write && c.Side == TStationSide::Refuses ? " Code:30" : "");
}

// The online check or the diagnosis of indoor stations 1 (online) and 2 (offline). A door
// station that goes on failing is a broken link, not a row of errors.
TOperation IndoorRow(const char* name, TIndoorCheckKind kind) {
  TOperation row{name,
                 TWait::Reply,
                 "",
                 2,
                 kIndoorTimeOut,
                 [kind](TCell& c) {
                   TOpProgress progress;
                   RunIndoorChecks(
                       c.Link, kind, 1, 2,
                       [&c](const TIndoorResult& r) {
                         c.Indoor.push_back(r);
                         c.DetectDevSeenOn = c.DetectDevSeenOn || c.Thread.DetectDev();
                       },
                       progress);
                 },
                 [kind](TCell& c, bool succeeded) {
                   // A request that fails reads as an error and the check goes on; link checks
                   // stay off while it runs (and back on after it, as every cell checks).
                   EXPECT_FALSE(c.DetectDevSeenOn);
                   if (!succeeded) {
                     EXPECT_TRUE(c.Indoor.empty());
                     return;
                   }
                   ASSERT_EQ(c.Indoor.size(), 2u);
                   const bool firstFails = c.StruckFails;
                   const bool secondFails = c.StruckFails && c.FaultLasts;
                   EXPECT_EQ(c.Indoor[0].State, firstFails ? kIndoorError : kIndoorOnline);
                   EXPECT_EQ(c.Indoor[1].State, secondFails ? kIndoorError : kIndoorOffline);
                   const bool voltages = kind == TIndoorCheckKind::Diagnose && !firstFails;
                   EXPECT_EQ(c.Indoor[0].StandbyVoltage.has_value(), voltages);
                   if (voltages) {
                     EXPECT_DOUBLE_EQ(*c.Indoor[0].StandbyVoltage, 18.20);
                     EXPECT_DOUBLE_EQ(c.Indoor[0].WorkVoltage.value_or(0), 14.90);
                   }
                   EXPECT_FALSE(c.Indoor[1].WorkVoltage.has_value());
                 }};
  row.LastingFailureKey = "APP_CommunicationFailure";
  return row;
}

// Records of a flood that came while the trace ran are handed back in order, none lost in
// between (the last may come after the stop and be dropped); without a flood none is.
void ExpectFloodHandedBack(const TTraceItems& rest, int flood) {
  std::vector<int> seen;  // the flood numbers its records in the destination, 0x20 to 0x29
  for (const auto& record : rest) {
    if (record->TransData().isEmpty()) {  // the station's own records carry data
      seen.push_back(record->DestAddr().toInt(nullptr, 16) - 0x20);
    }
  }
  if (flood == 0) {
    EXPECT_TRUE(seen.empty());
    return;
  }
  ASSERT_FALSE(seen.empty()) << "the flood was not taken as records of the trace";
  EXPECT_LE(static_cast<int>(seen.size()), flood);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], static_cast<int>(i % 10)) << "record " << i;
  }
}

const std::vector<TOperation>& Operations() {
  static const std::vector<TOperation> ops = {
      {"Upload", TWait::Reply, "APP_UploadFail", 16, kRoomTableTimeOut,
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
      {"DownloadParams", TWait::Ack, "APP_DownloadFail", 1, kCommandTimeOut,
       [](TCell& c) {
         c.Device.SetMonTime(77);
         DownloadParams(c.Link, c.Device);
       },
       [](TCell& c, bool ok) {
         EXPECT_EQ(Station(c, [](TSimStation& s) { return s.MonTime; }), ok ? 77 : 45);
       }},
      {"DownloadTags", TWait::Ack, "APP_DownloadFail", 2, kCommandTimeOut,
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
      {"DownloadAdvParams", TWait::Ack, "APP_DownloadFail", 1, kCommandTimeOut,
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
      {"DownloadNameList", TWait::Ack, "APP_DownloadFail", 3, kRoomTableTimeOut,
       [](TCell& c) {
         TNameList rows = Rows(2);
         c.Device.SetNameList(rows);
         TOpProgress progress;
         DownloadNameList(c.Link, c.Device.NameList(), false, progress);
       },
       [](TCell& c, bool ok) {
         EXPECT_EQ(Station(c, [](TSimStation& s) { return s.RoomTable.size(); }), ok ? 2u : 1u);
       }},
      {"AccessInfo", TWait::Reply, "APP_CommunicationFailure", 1, kCommandTimeOut,
       [](TCell& c) { UploadAccessInfo(c.Link, c.Device); },
       [](TCell& c, bool ok) { EXPECT_EQ(c.Device.CardCount(), ok ? 2 : 0); }},
      BackupRow("CardBackup", 0, "APP_CommunicationFailure"),
      CardReadRow(),
      // With the automatic backup: a failure before the erase leaves the station and the
      // backup folder as they were.
      {"CardRestore", TWait::Reply, "APP_CommunicationFailure", 5, kCardStoreTimeOut,
       RunRestore(true),
       [](TCell& c, bool ok) {
         if (ok) {
           ExpectRestored(c, true);
           return;
         }
         EXPECT_EQ(StationCards(c), kOldCards);
         EXPECT_TRUE(FilesIn(c.Folder).isEmpty());
       }},
      // A failure at the first write frame: the station is erased and holds the frame only
      // when it carried it out; the message names the backup, which is whole.
      {"CardRestoreAtWrite", TWait::Coded, "APP_DownloadFail", 5, kCardStoreTimeOut,
       RunRestore(true),
       [](TCell& c, bool ok) {
         if (ok) {
           ExpectRestored(c, true);
           return;
         }
         ExpectRefusalCode(c, true);
         EXPECT_EQ(StationCards(c), c.StationActed ? NewCardNos(kCardsPerWrite) : TCardNos());
         EXPECT_EQ(c.Error->NoteKey(), "APP_CardBackupSaved");
         EXPECT_EQ(FilesIn(c.Folder).size(), 1);
         ExpectOldCardsIn(c.Error->NoteArg());
       },
       0xC4},
      // Without the backup it starts with the erase.
      {"CardRestoreNoBackup", TWait::Coded, "APP_ClearAccessDataFail", 3, kCardStoreTimeOut,
       RunRestore(false),
       [](TCell& c, bool ok) {
         if (ok) {
           ExpectRestored(c, false);
           return;
         }
         ExpectRefusalCode(c, false);
         EXPECT_TRUE(c.Error->NoteKey().isEmpty());
         EXPECT_EQ(StationCards(c), c.StationActed ? TCardNos() : kOldCards);
         EXPECT_TRUE(FilesIn(c.Folder).isEmpty());
       }},
      IndoorRow("OnlineCheck", TIndoorCheckKind::Online),
      IndoorRow("Diagnose", TIndoorCheckKind::Diagnose),
      // The start's outcome is not examined: the trace runs on the PC whatever the station
      // made of the request. This row leaves the trace running; its check stops it, so the
      // checks of every cell hold.
      {"StartTrace", TWait::Ack, "", 1, kCommandTimeOut, [](TCell& c) { StartTrace(c.Link); },
       [](TCell& c, bool) {
         EXPECT_TRUE(c.Thread.Tracing());
         EXPECT_EQ(StationTracing(c), c.StationActed);
         if (c.StationActed) {
           size_t records = 0;
           WaitUntil([&] { return (records += c.Link.TakeTraceItems().size()) > 0; },
                     std::chrono::seconds(5));
           EXPECT_GT(records, 0u) << "no record reached the trace";
         }
         EXPECT_TRUE(StopTrace(c.Link).Acknowledged);
         EXPECT_FALSE(StationTracing(c));
       }},
      // A stop that was not acknowledged is what the trace page reports; records stop being
      // kept either way and those of the trace come back. The station that never heard the
      // stop traces on until the user's next try stops it. Its short time-out leaves room for
      // two attempts only, but the stop is asked for up to three times, so only a fault that
      // lasts defeats it.
      {"StopTrace", TWait::Ack, "APP_StopTraceAgain", 3, kStopTraceTimeOut,
       [](TCell& c) {
         c.Stop = StopTrace(c.Link);
         if (!c.Stop.Acknowledged) {
           c.Key = QStringLiteral("APP_StopTraceAgain");
         }
       },
       [](TCell& c, bool ok) {
         EXPECT_FALSE(c.Thread.Tracing());
         ExpectFloodHandedBack(c.Stop.Rest, c.FloodRecords);
         EXPECT_EQ(StationTracing(c), !c.StationActed);
         if (!ok) {
           EXPECT_TRUE(StopTrace(c.Link).Acknowledged);
           EXPECT_FALSE(StationTracing(c));
         }
       },
       0x92,
       [](TCell& c) {
         // No records of the station's own: one arriving in an acknowledgement wait cuts it
         // short and would leave room for a third attempt.
         c.Sim.SetTraceRate(0);
         StartTrace(c.Link);
         ASSERT_TRUE(StationTracing(c));
       },
       nullptr, true},
  };
  return ops;
}

// Operations without a data reply never meet these; the next command must not either.
void Unspoil(TDoorStationSim& s) {
  s.SpoilReplies(0, TReplyFault::Truncated);
}

TFault Spoil(const char* name, TReplyFault fault) {
  return {name, true, false,
          [fault](TDoorStationSim& s, int, std::thread&) { s.SpoilReplies(1, fault); }, Unspoil};
}

// The station ignores the first attempts of the struck request (and of every later one when
// it ignores them all); the request fails when its time-out leaves room for no more.
TFault NoAck(const char* name, int attempts) {
  TFault fault{name, false, false,
               [attempts](TDoorStationSim& s, int, std::thread&) { s.DropAcks(attempts); },
               [](TDoorStationSim& s) { s.DropAcks(0); }};
  fault.IgnoredAttempts = attempts;
  fault.Lasts = attempts > kCommTimings.SendAttempts;
  return fault;
}

QByteArray TraceFlood(int records) {
  QByteArray flood;
  for (int i = 0; i < records; ++i) {
    flood +=
        BuildStationFrame(0x91, QByteArray::fromHex("3030052" + QByteArray::number(i % 10) + "A2"));
  }
  return flood;
}

constexpr int kFloodRecords = 40;

const std::vector<TFault>& Faults() {
  static const std::vector<TFault> faults = {
      {"None", false, false, [](TDoorStationSim&, int, std::thread&) {}},
      NoAck("NoAckOnce", 1),
      NoAck("NoAckTwice", 2),
      NoAck("NoAckAlways", 1000000),
      {"WrongChecksum", false, false,
       [](TDoorStationSim& s, int, std::thread&) { s.CorruptChecksums(1); }},
      {"GarbageBetweenFrames", false, false,
       [](TDoorStationSim& s, int, std::thread&) {
         s.SendGarbageBefore(2, "\x55\xAA\x03\x02\x0B");
       }},
      {"ReplyWithOtherCode", false, false,
       [](TDoorStationSim& s, int, std::thread&) { s.ReplyWithOtherCode(1); }},
      {"ReplyAfterTimeOut", true, false,
       [](TDoorStationSim& s, int timeOutMs, std::thread&) { s.SetReplyDelay(timeOutMs + 300); },
       [](TDoorStationSim& s) { s.SetReplyDelay(0); }, 0, TStationSide::Acts, true},
      Spoil("TruncatedReply", TReplyFault::Truncated),
      Spoil("LengthNotPacked", TReplyFault::LengthNotPacked),
      Spoil("LengthOversized", TReplyFault::LengthOversized),
      Spoil("EscapeAtEnd", TReplyFault::EscapeAtEnd),
      {"SuccessCodeZero", false, false,
       [](TDoorStationSim& s, int, std::thread&) { s.RefuseNext(1); },
       [](TDoorStationSim& s) { s.RefuseNext(0); }, 0, TStationSide::Refuses},
      {"VanishMidReply", true, false,
       [](TDoorStationSim& s, int, std::thread&) { s.SpoilReplies(1, TReplyFault::VanishMidway); },
       [](TDoorStationSim& s) {
         Unspoil(s);
         if (!s.Present()) {
           s.Return();
         }
       },
       0, TStationSide::Acts, true},
      // Gone and back before the operation: the link must identify the station again.
      {"StationReturns", false, false,
       [](TDoorStationSim& s, int, std::thread& helper) {
         s.Vanish();
         helper = std::thread([&s] {
           std::this_thread::sleep_for(milliseconds(300));
           s.Return();
         });
       },
       [](TDoorStationSim&) {}, 600},
      // Unrequested trace records before the operation: dropped while no trace runs, records
      // of the trace while one does.
      {"TraceFlood", false, false,
       [](TDoorStationSim& s, int, std::thread&) { s.SendRaw(TraceFlood(kFloodRecords)); },
       [](TDoorStationSim&) {}, 800, TStationSide::Acts, false, kFloodRecords},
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
    ASSERT_NO_FATAL_FAILURE(StartSim(SimOptions(FDir), FSim));
    FSim->WithStation([](TSimStation& s) { SeedStation(s); });
    ASSERT_NO_FATAL_FAILURE(StartLink(*FSim, FThread, FLink));
  }

  void TearDown() override {
    FLink.reset();
    FThread.reset();
    FSim.reset();
  }

  bool WaitLinked() {
    return WaitUntil([this] { return FLink->Linked(); }, std::chrono::seconds(10));
  }

  QTemporaryDir FDir;
  std::unique_ptr<TDoorStationSim> FSim;
  std::unique_ptr<TRS485CommThread> FThread;
  std::unique_ptr<TCommThreadLink> FLink;
};

TEST_P(FaultMatrix, EndsAsStatedWithinItsBoundAndTheLinkRecovers) {
  const TOperation& op = Operations()[GetParam().Op];
  const TFault& fault = Faults()[GetParam().Fault];
  TCell cell(*FSim, *FThread, *FLink, FDir.filePath(QStringLiteral("files")));
  ASSERT_TRUE(QDir().mkpath(cell.Folder));
  cell.StruckFails = Fails(fault, op);
  cell.Side = SideOf(fault, op);
  cell.StationActed = cell.Side == TStationSide::Acts ||
                      (cell.Side == TStationSide::Refuses && op.Wait != TWait::Coded);
  cell.FaultLasts = fault.Lasts;
  // A repeated request also takes the late reply to the first one: the same data, asked twice.
  const bool lateReplies = std::string_view(fault.Name) == "ReplyAfterTimeOut";
  if (op.RepeatsStruckRequest && (!fault.Lasts || lateReplies)) {
    cell.StruckFails = false;
    cell.Side = TStationSide::Acts;
    cell.StationActed = true;
  }
  cell.FloodRecords = fault.FloodRecords;

  op.Prepare(cell);
  ASSERT_FALSE(HasFatalFailure()) << "the operation could not be prepared";
  FSim->HoldFaultsUntil(op.StrikeAt);
  std::thread helper;
  fault.Arm(*FSim, op.TimeOutMs, helper);
  if (fault.SettleMs > 0) {
    QThread::msleep(fault.SettleMs);
    if (helper.joinable()) {
      helper.join();
    }
    // While a trace runs the thread checks no link: the port being open again is enough.
    ASSERT_TRUE(
        WaitUntil([this] { return FThread->Tracing() ? FThread->Connected() : FLink->Linked(); },
                  std::chrono::seconds(10)))
        << "the station was not identified again";
  }
  const auto start = Clock::now();
  try {
    op.Run(cell);
  } catch (const EDeviceOpError& error) {
    cell.Key = error.Key();
    cell.Error = error;
  }
  const auto elapsed = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  if (helper.joinable()) {
    helper.join();
  }
  fault.Clear(*FSim);
  FSim->HoldFaultsUntil(0);

  const char* wanted =
      cell.FaultLasts && op.LastingFailureKey != nullptr ? op.LastingFailureKey : op.FailureKey;
  EXPECT_EQ(cell.Key.toStdString(), cell.StruckFails ? wanted : "");
  // Each exchange returns within its time-out and the caller's extra wait; two seconds more
  // for a loaded machine.
  const milliseconds bound(op.Exchanges * (op.TimeOutMs + kCommTimings.CallerExtraWait) + 2000);
  EXPECT_LE(elapsed.count(), bound.count());
  op.Check(cell, cell.Key.isEmpty());

  // The thread's switches stay as they were, no trace record was queued, and the link
  // serves the next command.
  EXPECT_TRUE(FThread->DetectDev());
  EXPECT_FALSE(FThread->Tracing());
  EXPECT_TRUE(FThread->TakeTraceItems().empty());
  ASSERT_TRUE(WaitLinked()) << "the station did not come back";
  TDevice_VKD27S after;
  EXPECT_NO_THROW(UploadAccessInfo(*FLink, after));
  EXPECT_EQ(after.CardCount(), static_cast<int>(StationCards(cell).size()));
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
