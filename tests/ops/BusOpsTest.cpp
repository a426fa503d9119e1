// The indoor station checks and the bus trace against a simulated station.
#include <gtest/gtest.h>

#include <QThread>
#include <stdexcept>

#include "FakeLink.h"
#include "StationFixture.h"
#include "common/PackedDecimal.h"
#include "ops/BusTrace.h"
#include "ops/IndoorCheck.h"
#include "protocol/DiagCommands.h"
#include "protocol/FrameCodec.h"

namespace {

class BusOpsTest : public StationTest {
 protected:
  // The bus addresses the station was asked for, in order.
  std::vector<int> AskedAddresses(quint8 code) const {
    std::vector<int> out;
    for (const QByteArray& p : PayloadsOf(code)) {
      out.push_back(DigitByteToInt(p.at(1)));
    }
    return out;
  }

  std::vector<TIndoorResult> Run(TIndoorCheckKind kind, int from, int to) {
    std::vector<TIndoorResult> results;
    TOpProgress progress;
    RunIndoorChecks(
        *FLink, kind, from, to, [&](const TIndoorResult& r) { results.push_back(r); }, progress);
    return results;
  }

  // Waits until the communication thread has queued at least count records.
  TTraceItems WaitForRecords(size_t count) {
    TTraceItems items;
    for (int i = 0; i < 300 && items.size() < count; ++i) {
      QThread::msleep(10);
      TTraceItems more = FLink->TakeTraceItems();
      for (auto& record : more) {
        items.push_back(std::move(record));
      }
    }
    return items;
  }
};

struct RangeCase {
  const char* Name;
  int From, To;
  std::vector<int> Addresses;
  std::vector<QString> Codes;
};

}  // namespace

TEST_P(BusOpsTest, RangeFollowsTheBusAddressRule) {
  const RangeCase cases[] = {
      {"defaults",
       1,
       8,
       {1, 2, 3, 4, 5, 6, 7, 8},
       {"01", "02", "03", "04", "05", "06", "07", "08"}},
      {"end of bus", 30, 32, {30, 31, 0}, {"30", "31", "32"}},
      {"end below start", 5, 4, {}, {}},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FSim->ClearHistory();
    std::vector<QString> codes;
    for (const TIndoorResult& r : Run(TIndoorCheckKind::Online, c.From, c.To)) {
      codes.push_back(UserCodeText(r.UserCode));
    }
    EXPECT_EQ(AskedAddresses(0x95), c.Addresses);
    EXPECT_EQ(codes, c.Codes);
  }
}

TEST_P(BusOpsTest, DiagnoseGivesStatesAndVoltagesAndGoesOnAfterAFailure) {
  FSim->WithStation([](TSimStation& s) {
    s.Indoor[1] = TSimIndoor{true, 600, 500};
    s.Indoor[2] = TSimIndoor{false, 0, 0};
    s.Indoor[3] = TSimIndoor{true, 600, 500, true};
    s.Indoor[4] = TSimIndoor{true, 500, 600};
  });
  const std::vector<TIndoorResult> results = Run(TIndoorCheckKind::Diagnose, 1, 4);
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0].State, kIndoorOnline);
  EXPECT_DOUBLE_EQ(results[0].StandbyVoltage.value_or(0), 18.20);
  EXPECT_DOUBLE_EQ(results[0].WorkVoltage.value_or(0), 14.90);
  EXPECT_EQ(results[1].State, kIndoorOffline);
  EXPECT_FALSE(results[1].WorkVoltage.has_value());
  EXPECT_EQ(results[2].State, kIndoorError);
  EXPECT_FALSE(results[2].StandbyVoltage.has_value());
  EXPECT_EQ(results[3].State, kIndoorOnline);
  EXPECT_DOUBLE_EQ(results[3].WorkVoltage.value_or(0), 14.36);
  EXPECT_EQ(AskedAddresses(0x97), (std::vector<int>{1, 2, 3, 4}));
}

TEST_P(BusOpsTest, LinkChecksAreOffExactlyWhileTheChecksRunAndRowsComeOneByOne) {
  TOpProgress progress;
  std::vector<size_t> askedWhenDelivered;
  RunIndoorChecks(
      *FLink, TIndoorCheckKind::Online, 7, 9,
      [&](const TIndoorResult&) {
        EXPECT_FALSE(FThread->DetectDev());
        askedWhenDelivered.push_back(PayloadsOf(0x95).size());
      },
      progress);
  EXPECT_TRUE(FThread->DetectDev());
  EXPECT_EQ(askedWhenDelivered, (std::vector<size_t>{1, 2, 3}));
  EXPECT_EQ(progress.State().Max, 3);
  EXPECT_EQ(progress.State().Position, 3);

  // Back on also when the receiver of the rows gives up.
  EXPECT_THROW(RunIndoorChecks(
                   *FLink, TIndoorCheckKind::Online, 1, 2,
                   [](const TIndoorResult&) { throw std::runtime_error("stop"); }, progress),
               std::runtime_error);
  EXPECT_TRUE(FThread->DetectDev());
}

TEST_P(BusOpsTest, TraceHandsBackEveryRecordUpToTheStop) {
  FSim->SetTraceRate(50);
  StartTrace(*FLink);
  EXPECT_TRUE(FThread->Tracing());
  const TTraceItems first = WaitForRecords(3);
  ASSERT_GE(first.size(), 3u);
  QThread::msleep(300);  // records the caller never took before the stop
  const TTraceStop stop = StopTrace(*FLink);
  EXPECT_TRUE(stop.Acknowledged);
  EXPECT_FALSE(FThread->Tracing());
  EXPECT_FALSE(FSim->WithStation([](TSimStation& s) { return s.Tracing; }));
  EXPECT_GE(stop.Rest.size(), 3u);
  // The simulator counts its records in the first data byte, 0x10 to 0x1F: none is lost
  // between the caller's takes and the stop.
  int previous = -1;
  for (const auto* list : {&first, &stop.Rest}) {
    for (const auto& record : *list) {
      const int count = record->TransData().left(2).toInt(nullptr, 16) - 0x10;
      if (previous >= 0) {
        EXPECT_EQ(count, (previous + 1) % 16);
      }
      previous = count;
    }
  }
  QThread::msleep(200);
  EXPECT_TRUE(FLink->TakeTraceItems().empty());
}

TEST_P(BusOpsTest, AStopSurvivesTwoLostAcknowledgementsAndStopsKeepingRecordsEvenWithout) {
  for (const int lost : {2, 10}) {
    SCOPED_TRACE(lost);
    FSim->SetTraceRate(20);
    StartTrace(*FLink);
    WaitForRecords(1);
    // No record cuts an acknowledgement wait short: each lost one costs its full wait.
    FSim->SetTraceRate(0);
    FSim->DropAcks(lost);
    const TTraceStop stop = StopTrace(*FLink);
    EXPECT_EQ(stop.Acknowledged, lost == 2);
    EXPECT_EQ(FSim->WithStation([](TSimStation& s) { return s.Tracing; }), lost != 2);
    EXPECT_FALSE(FThread->Tracing());
    QThread::msleep(200);
    EXPECT_TRUE(FLink->TakeTraceItems().empty());
    FSim->DropAcks(0);
  }
}

TEST_P(BusOpsTest, AStationBackWhileTracingIsLinkedAgain) {
  FSim->SetTraceRate(20);
  StartTrace(*FLink);
  ASSERT_FALSE(WaitForRecords(1).empty());
  const quint64 links = FThread->LinkCount();
  FSim->Vanish();
  ASSERT_TRUE(WaitUntil([&] { return !FThread->DeviceLinked(); }, 5000));
  ASSERT_TRUE(FSim->Return());
  // A link check with its probes, then the model query and its reply.
  EXPECT_TRUE(
      WaitUntil([&] { return FLink->Linked() && FThread->LinkCount() == links + 1; }, 10000));
  EXPECT_TRUE(StopTrace(*FLink).Acknowledged);
}

INSTANTIATE_TEST_SUITE_P(Station, BusOpsTest, ::testing::Values('0'), VersionName);

namespace {

class IndoorReplyAddressTest : public ::testing::TestWithParam<TIndoorCheckKind> {
 protected:
  // An answer "not online" naming the bus address digit.
  FakeLink::TAnswer Offline(char address) const {
    return GetParam() == TIndoorCheckKind::Online
               ? Reply<TDeviceCmd_95_R>(QByteArray("0") + address + '1')
               : Reply<TDeviceCmd_97_R>(QByteArray("0") + address + QByteArray(4, '\x80'));
  }
};

}  // namespace

// A check goes on after a time-out, so the answer to the address before can arrive while the
// next one waits: it must not become that address's state.
TEST_P(IndoorReplyAddressTest, ReplyNamingAnotherAddressIsAnError) {
  FakeLink link;
  link.Answers = {Offline('1'), Offline('2'), Offline('0')};
  EXPECT_EQ(CheckIndoorStation(link, GetParam(), 2).State, kIndoorError);
  EXPECT_EQ(CheckIndoorStation(link, GetParam(), 2).State, kIndoorOffline);
  EXPECT_EQ(CheckIndoorStation(link, GetParam(), kLastUserCode).State, kIndoorOffline);
}

INSTANTIATE_TEST_SUITE_P(Kinds, IndoorReplyAddressTest,
                         ::testing::Values(TIndoorCheckKind::Online, TIndoorCheckKind::Diagnose),
                         [](const auto& info) {
                           return info.param == TIndoorCheckKind::Online ? "Online" : "Diagnose";
                         });
