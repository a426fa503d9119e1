#include <QRegularExpression>
#include <future>

#include "LinkFixture.h"
#include "protocol/DiagCommands.h"
#include "protocol/FrameCodec.h"
#include "protocol/ParamCommands.h"

namespace {

const QByteArray kReadInfo("0");  // 0x31 payload

QByteArray WriteBasicPayload() {
  TDeviceCmd_30_S cmd;
  cmd.SetMonTime(45);
  cmd.SetWaitTime(60);
  cmd.SetTalkTime(120);
  cmd.SetUnlockTime(5);
  cmd.DoPacking();
  return cmd.CmdData();
}
const QByteArray kWriteBasic = WriteBasicPayload();

using Clock = std::chrono::steady_clock;

long long Ms(Clock::duration d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

}  // namespace

TEST_F(LinkTest, NewStationIsQueriedForItsModelAndAnnounced) {
  WaitLinked();
  EXPECT_EQ(FThread->DeviceType(), QStringLiteral("VKD27S"));
  EXPECT_EQ(FThread->DeviceParamVer(), '0');
  ASSERT_NE(LastModel(), nullptr);
  EXPECT_EQ(LastModel()->Modal(), QStringLiteral("VKD27S"));
}

TEST_F(LinkTest, AcknowledgedWriteSucceedsWithoutReplyObject) {
  WaitLinked();
  FSim->ClearHistory();
  const TCmdExecuteResult r = Execute(0x30, kWriteBasic, false);
  EXPECT_TRUE(r.ExecuteSucc);
  EXPECT_FALSE(r.ExecuteTimeOut);
  EXPECT_EQ(r.ReturnCmd, nullptr);
  EXPECT_TRUE(r.ErrorStr.isEmpty());
  EXPECT_EQ(FramesWith(0x30).size(), 1u);
  EXPECT_EQ(FSim->WithStation([](TSimStation& s) { return s.MonTime; }), 45);
}

TEST_F(LinkTest, ReadReturnsTheParsedReplyAndAcknowledgesIt) {
  WaitLinked();
  FSim->ClearHistory();
  TDeviceCmd_31_S cmd;
  cmd.SetWantReturnData(true);
  cmd.DoPacking();
  const TCmdExecuteResult r = FThread->ExecuteCommand(cmd);
  ASSERT_TRUE(r.ExecuteSucc);
  const auto* reply = dynamic_cast<const TDeviceCmd_31_R*>(r.ReturnCmd.get());
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->Modal(), QStringLiteral("VKD27S"));
  EXPECT_EQ(reply->TalkTime(), 120);
  EXPECT_TRUE(WaitFor([&] { return FramesWith(Proto::kPcAckCode).size() == 1; }));
}

TEST_F(LinkTest, UnacknowledgedCommandIsSentThreeTimesAfterProbesThenTimesOut) {
  WaitLinked();
  FSim->ClearHistory();
  FSim->DropAcks(100);
  const TCmdExecuteResult r = Execute(0x30, kWriteBasic, false, 2000);
  EXPECT_FALSE(r.ExecuteSucc);
  EXPECT_TRUE(r.ExecuteTimeOut);

  const std::vector<TSimReceived> all = FSim->Received();
  std::vector<Clock::time_point> sends;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].Kind == TStationInput::Frame && all[i].Code == 0x30) {
      ASSERT_GT(i, 0u);
      EXPECT_EQ(all[i - 1].Kind, TStationInput::Probe) << "send " << sends.size();
      sends.push_back(all[i].At);
    }
  }
  ASSERT_EQ(sends.size(), 3u);
  EXPECT_GE(Ms(sends[1] - sends[0]), 100);
  EXPECT_GE(Ms(sends[2] - sends[1]), 100);
}

TEST_F(LinkTest, DataCommandAcknowledgedOnThirdAttemptStillGetsItsReply) {
  WaitLinked();
  FSim->ClearHistory();
  FSim->DropAcks(2);
  const TCmdExecuteResult r = Execute(0x31, kReadInfo, true);
  EXPECT_TRUE(r.ExecuteSucc);
  EXPECT_NE(dynamic_cast<const TDeviceCmd_31_R*>(r.ReturnCmd.get()), nullptr);
  EXPECT_EQ(FramesWith(0x31).size(), 3u);
}

TEST_F(LinkTest, LateReplyIsAcknowledgedAndDroppedAfterTheTimeOut) {
  WaitLinked();
  FSim->ClearHistory();
  FSim->SetReplyDelay(700);
  EXPECT_TRUE(Execute(0x31, kReadInfo, true, 300).ExecuteTimeOut);
  FSim->SetReplyDelay(0);
  FSim->WithStation([](TSimStation& s) { s.TalkTime = 99; });
  // The stray reply arrives while nothing waits for it.
  EXPECT_TRUE(WaitFor([&] { return FramesWith(Proto::kPcAckCode).size() == 1; }));
  const TCmdExecuteResult next = Execute(0x31, kReadInfo, true);
  ASSERT_TRUE(next.ExecuteSucc);
  const auto* reply = dynamic_cast<const TDeviceCmd_31_R*>(next.ReturnCmd.get());
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->TalkTime(), 99);
}

TEST_F(LinkTest, WithoutStationNothingIsSentAndTheCommandTimesOut) {
  WaitLinked();
  FSim->SetAnswerProbes(false);
  ASSERT_TRUE(WaitFor([&] { return !FThread->DeviceLinked(); }));
  FSim->ClearHistory();
  const auto start = Clock::now();
  const TCmdExecuteResult r = Execute(0x30, kWriteBasic, false, 600);
  const auto elapsed = Ms(Clock::now() - start);
  EXPECT_TRUE(r.ExecuteTimeOut);
  EXPECT_GE(elapsed, 590);
  EXPECT_LT(elapsed, 600 + 2000);  // reported by the thread, not by the caller's own limit
  EXPECT_TRUE(FramesWith(0x30).empty());
}

TEST_F(LinkTest, TraceRecordsAreQueuedOnlyWhileTracingAndNeverAcknowledged) {
  WaitLinked();
  // The model reply's acknowledgement may still be on the line; it must not count below.
  ASSERT_TRUE(WaitFor([&] { return !FramesWith(Proto::kPcAckCode).empty(); }));
  FSim->SetTraceRate(100);
  FSim->ClearHistory();
  ASSERT_TRUE(Execute(0x90, "0", false).ExecuteSucc);  // the station traces from now on

  QThread::msleep(300);
  EXPECT_TRUE(FThread->TakeTraceItems().empty()) << "kept while tracing was off";

  FThread->SetTracing(true);
  TTraceItems items;
  ASSERT_TRUE(WaitFor([&] {
    for (auto& item : FThread->TakeTraceItems()) {
      items.push_back(std::move(item));
    }
    return items.size() >= 3;
  }));
  EXPECT_EQ(items.front()->TransCode(), QStringLiteral("A2"));
  FThread->SetTracing(false);
  ASSERT_TRUE(Execute(0x92, "0", false).ExecuteSucc);
  FThread->ClearTraceItems();
  EXPECT_TRUE(FThread->TakeTraceItems().empty());
  EXPECT_TRUE(FramesWith(Proto::kPcAckCode).empty());
}

TEST_F(LinkTest, UnsolicitedFrameIsAcknowledgedAndDropped) {
  WaitLinked();
  FSim->ClearHistory();
  FSim->SendFrame(0x31, "0XYZ");
  EXPECT_TRUE(WaitFor([&] { return FramesWith(Proto::kPcAckCode).size() == 1; }));
  const TCmdExecuteResult r = Execute(0x31, kReadInfo, true);
  ASSERT_TRUE(r.ExecuteSucc);
  EXPECT_NE(dynamic_cast<const TDeviceCmd_31_R*>(r.ReturnCmd.get()), nullptr);
}

TEST_F(LinkTest, ReplyWithAnotherCodeIsAcknowledgedAndTheWaitGoesOn) {
  WaitLinked();
  FSim->ClearHistory();
  FSim->ReplyWithOtherCode(1);
  const TCmdExecuteResult r = Execute(0x31, kReadInfo, true);
  ASSERT_TRUE(r.ExecuteSucc);
  EXPECT_EQ(static_cast<quint8>(r.ReplyFrame.at(1)), 0x31);
  EXPECT_TRUE(WaitFor([&] { return FramesWith(Proto::kPcAckCode).size() == 2; }));
}

// Disturbances on the line that cost at most one attempt.
struct TDisturbance {
  const char* Name;
  std::function<void(TDoorStationSim&)> Apply;
};

void PrintTo(const TDisturbance& c, std::ostream* os) {
  *os << c.Name;
}

class LineDisturbanceTest : public LinkTest, public ::testing::WithParamInterface<TDisturbance> {};

TEST_P(LineDisturbanceTest, CommandStillSucceeds) {
  WaitLinked();
  GetParam().Apply(*FSim);
  const TCmdExecuteResult r = Execute(0x31, kReadInfo, true);
  ASSERT_TRUE(r.ExecuteSucc);
  EXPECT_NE(dynamic_cast<const TDeviceCmd_31_R*>(r.ReturnCmd.get()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Line, LineDisturbanceTest,
    ::testing::Values(
        TDisturbance{"StrayStartByte", [](TDoorStationSim& s) { s.SendRaw("\x02"); }},
        TDisturbance{"GarbageBeforeAck", [](TDoorStationSim& s) { s.SendGarbageBefore(1); }},
        TDisturbance{"CorruptAckChecksum", [](TDoorStationSim& s) { s.CorruptChecksums(1); }},
        TDisturbance{"BadLengthBytes",
                     [](TDoorStationSim& s) { s.SendRaw(QByteArray::fromHex("02317A7A")); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LinkTest, UnpluggedStationIsLostAndAnnouncedAgainWhenBack) {
  WaitLinked();
  FSim->SetAnswerProbes(false);
  ASSERT_TRUE(WaitFor([&] { return !FThread->DeviceLinked(); }));
  EXPECT_TRUE(FThread->Connected());
  EXPECT_EQ(FThread->DeviceType(), QStringLiteral("VKD27S"));  // kept until the next link
  FSim->SetAnswerProbes(true);
  EXPECT_TRUE(WaitFor([&] { return ModelCount() == 2 && FThread->DeviceLinked(); }));
}

// The station vanishes while a command is under way: the thread reports the time-out
// itself (well before the caller's own limit), then reopens the port when it is back.
struct TVanishCase {
  const char* Name;
  quint8 Code;
  bool WantReply;
  std::function<void(TDoorStationSim&)> Stall;
};

void PrintTo(const TVanishCase& c, std::ostream* os) {
  *os << c.Name;
}

class VanishTest : public LinkTest, public ::testing::WithParamInterface<TVanishCase> {};

TEST_P(VanishTest, CommandTimesOutAndTheLinkComesBack) {
  WaitLinked();
  const TVanishCase& c = GetParam();
  c.Stall(*FSim);
  const auto start = Clock::now();
  auto pending = std::async(std::launch::async, [&] {
    return Execute(c.Code, c.Code == 0x30 ? kWriteBasic : kReadInfo, c.WantReply, 1000);
  });
  QThread::msleep(150);
  FSim->Vanish();
  EXPECT_TRUE(pending.get().ExecuteTimeOut);
  EXPECT_LT(Ms(Clock::now() - start), 1000 + 1500);
  EXPECT_TRUE(WaitFor([&] { return !FThread->Connected(); }));
  EXPECT_FALSE(FThread->DeviceLinked());

  FSim->DropAcks(0);
  FSim->SetReplyDelay(0);
  ASSERT_TRUE(FSim->Return());
  ASSERT_TRUE(WaitFor([&] { return FThread->Connected() && ModelCount() == 2; }));
  EXPECT_TRUE(Execute(0x31, kReadInfo, true).ExecuteSucc);
}

INSTANTIATE_TEST_SUITE_P(Station, VanishTest,
                         ::testing::Values(TVanishCase{"DuringRetries", 0x30, false,
                                                       [](TDoorStationSim& s) { s.DropAcks(100); }},
                                           TVanishCase{
                                               "DuringReplyWait", 0x31, true,
                                               [](TDoorStationSim& s) { s.SetReplyDelay(5000); }}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A command placed while the station is away goes out as soon as it is back, before the
// station is asked for its model. The model query waits until the command's reply is in:
// sent during the reply wait, its acknowledgement and reply would cross the command's.
struct TReturnCase {
  const char* Name;
  std::function<void(TDoorStationSim&)> Leave;
  std::function<void(TDoorStationSim&)> Come;
};

void PrintTo(const TReturnCase& c, std::ostream* os) {
  *os << c.Name;
}

class ReturnTest : public LinkTest, public ::testing::WithParamInterface<TReturnCase> {};

TEST_P(ReturnTest, CommandPlacedWhileAwayGetsItsReplyAndTheStationIsIdentified) {
  WaitLinked();
  GetParam().Leave(*FSim);
  ASSERT_TRUE(WaitFor([&] { return !FThread->DeviceLinked(); }));
  // Slower than the thread's receive wait, so the reply is still on its way when the thread
  // looks for something else to do.
  FSim->SetReplyDelay(400);
  auto pending =
      std::async(std::launch::async, [&] { return Execute(0x31, kReadInfo, true, 3000); });
  QThread::msleep(100);
  GetParam().Come(*FSim);

  const TCmdExecuteResult r = pending.get();
  ASSERT_TRUE(r.ExecuteSucc);
  EXPECT_NE(dynamic_cast<const TDeviceCmd_31_R*>(r.ReturnCmd.get()), nullptr);
  EXPECT_TRUE(WaitFor([&] { return ModelCount() == 2 && FThread->DeviceLinked(); }));
  EXPECT_EQ(FThread->DeviceType(), QStringLiteral("VKD27S"));
}

INSTANTIATE_TEST_SUITE_P(
    Station, ReturnTest,
    ::testing::Values(TReturnCase{"Unplugged", [](TDoorStationSim& s) { s.Vanish(); },
                                  [](TDoorStationSim& s) { ASSERT_TRUE(s.Return()); }},
                      TReturnCase{"Silent", [](TDoorStationSim& s) { s.SetAnswerProbes(false); },
                                  [](TDoorStationSim& s) { s.SetAnswerProbes(true); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LinkTest, LogHoldsEveryByteStringSentAndReceived) {
  WaitLinked();
  FThread->TakeLogLines();
  ASSERT_TRUE(Execute(0x30, kWriteBasic, false).ExecuteSucc);
  const QStringList lines = FThread->TakeLogLines();
  const QRegularExpression form(QStringLiteral("^\\d+:   [0-9A-F]+$"));
  for (const QString& line : lines) {
    EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();
  }
  const QString frame = QString::fromLatin1(BuildFrame(0x30, kWriteBasic).toHex().toUpper());
  const QString joined = lines.join(QLatin1Char('\n'));
  EXPECT_TRUE(joined.contains(QStringLiteral(":   0A\n")));
  EXPECT_TRUE(joined.contains(QStringLiteral(":   0B\n")));
  EXPECT_TRUE(joined.contains(QStringLiteral(":   ") + frame));
  EXPECT_TRUE(joined.contains(QStringLiteral(":   02B030313043")));  // the acknowledgement
  EXPECT_TRUE(FThread->TakeLogLines().isEmpty());
}

class LinkVersion1Test : public LinkTest {
 protected:
  void Adjust(TSimOptions& options) override {
    options.ParamVer = '1';
    options.Model = "VKD27S-X";
  }
};

TEST_F(LinkVersion1Test, ModelReplySetsTypeAndParameterVersion) {
  WaitLinked();
  EXPECT_EQ(FThread->DeviceType(), QStringLiteral("VKD27S-X"));
  EXPECT_EQ(FThread->DeviceParamVer(), '1');
  EXPECT_EQ(LastModel()->ParamVer(), '1');
}

// Model replies lost on the line, or so late that the next query is already on its way: the
// thread asks again at its next link check until one arrives, and the station counts as
// linked but unidentified meanwhile. A late reply comes before the next query's
// acknowledgement; taking it for no acknowledgement would leave every later query one frame
// out of step.
struct TLostModelCase {
  const char* Name;
  int Corrupt;  // model replies with a wrong checksum
  int Late;     // model replies held back until the next query
  int Queries;  // model queries until the station is identified
};

void PrintTo(const TLostModelCase& c, std::ostream* os) {
  *os << c.Name;
}

class LostModelReplyTest : public LinkTest, public ::testing::WithParamInterface<TLostModelCase> {
 protected:
  void Adjust(TSimOptions& options) override {
    options.CorruptModelReplies = GetParam().Corrupt;
    options.LateModelReplies = GetParam().Late;
  }
};

TEST_P(LostModelReplyTest, ModelIsAskedAgainUntilAValidReplyArrives) {
  ASSERT_TRUE(WaitFor([&] { return ModelCount() > 0; })) << "never identified";
  EXPECT_EQ(FThread->DeviceType(), QStringLiteral("VKD27S"));
  // At least: on a loaded machine a reply can also come after its wait and be asked again.
  EXPECT_GE(static_cast<int>(FramesWith(0x37).size()), GetParam().Queries);
  EXPECT_EQ(ModelCount(), 1);
  // Every valid reply is acknowledged, the late ones passed over too.
  EXPECT_TRUE(WaitFor([&] {
    return static_cast<int>(FramesWith(Proto::kPcAckCode).size()) >= GetParam().Late + 1;
  }));
}

INSTANTIATE_TEST_SUITE_P(Station, LostModelReplyTest,
                         ::testing::Values(TLostModelCase{"Lost1", 1, 0, 2},
                                           TLostModelCase{"Lost2", 2, 0, 3},
                                           TLostModelCase{"Late1", 0, 1, 2},
                                           TLostModelCase{"Late2", 0, 2, 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

// An adapter that hands every byte back: the link drops each echo and works as before.
class EchoingAdapterTest : public LinkTest {
 protected:
  void Adjust(TSimOptions& options) override { options.Echo = true; }
};

TEST_F(EchoingAdapterTest, WritesAndReadsSucceedAndEachFrameReachesTheStationOnce) {
  WaitLinked();
  ASSERT_TRUE(WaitFor([&] { return !FramesWith(Proto::kPcAckCode).empty(); }));  // model reply's
  FSim->ClearHistory();
  ASSERT_TRUE(Execute(0x30, kWriteBasic, false).ExecuteSucc);
  const TCmdExecuteResult r = Execute(0x31, kReadInfo, true);
  ASSERT_TRUE(r.ExecuteSucc);
  EXPECT_NE(dynamic_cast<const TDeviceCmd_31_R*>(r.ReturnCmd.get()), nullptr);
  EXPECT_EQ(FramesWith(0x30).size(), 1u);
  EXPECT_EQ(FramesWith(0x31).size(), 1u);
  EXPECT_TRUE(WaitFor([&] { return FramesWith(Proto::kPcAckCode).size() == 1; }));
}
