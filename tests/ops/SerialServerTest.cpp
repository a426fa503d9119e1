// The device operations through a real serial server (ser2net) serving the simulated
// station's pseudo-terminal, raw and with the line settings over Telnet.
#include <signal.h>

#include <QDir>
#include <QFileInfo>
#include <thread>

#include "StationFixture.h"
#include "device/Device_VKD27S.h"
#include "ops/BusTrace.h"
#include "ops/CardOps.h"
#include "ops/DeviceOpError.h"
#include "ops/Upload.h"
#include "support/SerialServer.h"

namespace {

using EMode = TSer2Net::EMode;

// Runs device operations against the simulated door station through a real ser2net process, once
// in raw TCP mode and once with the line settings over Telnet. The fixture's SetUp starts the
// simulator and then the server, each test starts its own link with StartLink, and TearDown
// releases link, thread, server and simulator in that order. SeedCards and MakeCards use separate
// card number ranges, 10000001 on up on the station and 12000001 on up to write, so restored cards
// can be told apart from those the station held. WaitUntil spins the Qt event loop while it polls,
// so queued work can run during a wait.
void SeedCards(TSimStation& s, int count) {
  s.Cards.clear();
  for (int i = 0; i < count; ++i) {
    // User codes cycle through 1 to 32, so the twentieth card gets 20 and a thirty-third would get
    // 1 again.
    s.Cards.append(TSimCard{10000001u + static_cast<quint32>(i), 1 + i % 32});
  }
}

TCardList MakeCards(int count) {
  TCardList cards;
  for (int i = 0; i < count; ++i) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(QString::number(12000001 + i));
    // Codes are zero-padded to two digits: card 1 gets "01" and card 33 wraps back to "01".
    card->SetUserCode(QStringLiteral("%1").arg(1 + i % 32, 2, 10, QLatin1Char('0')));
    const QString name = card->CardNo();
    cards.Add(name, std::move(card));
  }
  return cards;
}

std::string ModeName(const ::testing::TestParamInfo<EMode>& info) {
  return info.param == EMode::Raw ? "RawTcp" : "Rfc2217";
}

bool WaitUntil(const std::function<bool()>& done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    // Processing events lets queued signals be handled while waiting; the 10 ms sleep keeps the
    // loop from spinning.
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  return true;
}

class SerialServerTest : public ::testing::TestWithParam<EMode> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TSer2Net::Available()) << "ser2net is missing: run scripts/install-deps.sh";
    ASSERT_TRUE(FDir.isValid());
    ASSERT_NO_FATAL_FAILURE(StartSim(SimOptions(FDir), FSim));
    QString error;
    ASSERT_TRUE(FServer.Start(FSim->PortPath(), GetParam(), &error)) << error.toStdString();
  }

  void StartLink(const QString& port) {
    ASSERT_NO_FATAL_FAILURE(StartLinkOn(port, FThread, FLink));
    // The history is cleared after the link starts, so the test sees only its own frames.
    FSim->ClearHistory();
  }

  void TearDown() override {
    // The link goes before the thread it runs on, and the server before the simulator whose
    // pseudo-terminal it serves.
    FLink.reset();
    FThread.reset();
    FServer.Stop();
    FSim.reset();
  }

  QString BackupFolder() const { return FDir.filePath(QStringLiteral("backups")); }

  QTemporaryDir FDir;
  std::unique_ptr<TDoorStationSim> FSim;
  TSer2Net FServer;
  std::unique_ptr<TRS485CommThread> FThread;
  std::unique_ptr<TCommThreadLink> FLink;
};

}  // namespace

TEST_P(SerialServerTest, UploadAndTraceAsOverALocalPort) {
  ASSERT_NO_FATAL_FAILURE(StartLink(FServer.PortName()));
  FSim->WithStation([](TSimStation& s) {
    s.MonTime = 45;
    s.ProjectName = "Harbour View";
  });
  TDevice_VKD27S device;
  TStationLists lists;
  TOpProgress progress;
  UploadAll(*FLink, device, lists, progress);
  EXPECT_EQ(device.MonTime(), 45);
  EXPECT_EQ(device.ProjectName(), "Harbour View");

  FSim->SetTraceRate(50);
  StartTrace(*FLink);
  TTraceItems records;
  EXPECT_TRUE(WaitUntil(
      [&] {
        for (auto& record : FLink->TakeTraceItems()) {
          records.push_back(std::move(record));
        }
        return records.size() >= 3;
      },
      5000));
  EXPECT_TRUE(StopTrace(*FLink).Acknowledged);

  // The log holds the station's bytes only: no Telnet negotiation among them.
  for (const QString& line : FThread->TakeLogLines()) {
    // Each log line's bytes are the hex after its first colon. 0xFF followed by SB, WILL, WONT, DO
    // or DONT would be a Telnet command.
    const QByteArray bytes = QByteArray::fromHex(line.section(QLatin1Char(':'), 1).toLatin1());
    for (const char command : {'\xFA', '\xFB', '\xFC', '\xFD', '\xFE'}) {
      EXPECT_FALSE(bytes.contains(QByteArray("\xFF") + command)) << line.toStdString();
    }
  }
}

TEST_P(SerialServerTest, CardBackupAndRestore) {
  FSim->WithStation([](TSimStation& s) { SeedCards(s, 20); });
  ASSERT_NO_FATAL_FAILURE(StartLink(FServer.PortName()));
  TOpProgress progress;
  const std::optional<TCardStore> before = UploadCardList(*FLink, progress);
  ASSERT_TRUE(before);
  ASSERT_EQ(before->Cards.Count(), 20);
  // Twenty seeded cards end with 10000001 + 19.
  EXPECT_EQ(before->Cards.Name(19), "10000020");

  // The restore writes 31 new cards and returns the path of a backup of the 20 cards the station
  // held before.
  const QString backup = RestoreCardList(*FLink, MakeCards(31), BackupFolder(), "VKD27S", progress);
  FSim->WithStation([](TSimStation& s) {
    ASSERT_EQ(s.Cards.size(), 31);
    EXPECT_EQ(s.Cards.last().CardNo, 12000031u);
  });
  QString add, del;
  EXPECT_EQ(TDevice_VKD27S::LoadCardList(backup, add, del).Count(), 20);
}

INSTANTIATE_TEST_SUITE_P(Modes, SerialServerTest, ::testing::Values(EMode::Raw, EMode::Rfc2217),
                         ModeName);

// The server dies in the middle of a restore: the restore ends with the link's message and
// names the backup of the cards the station held; the link says why it is down, and comes
// back by itself with the server. The card store's long reply wait makes this slow, so it
// runs over Telnet only, whose connection is the raw one with more on top.
using SerialServerKillTest = SerialServerTest;

TEST_P(SerialServerKillTest, ServerKilledMidRestoreLosesNothingAndTheLinkReturns) {
  FSim->WithStation([](TSimStation& s) { SeedCards(s, 5); });
  ASSERT_NO_FATAL_FAILURE(StartLink(FServer.PortName()));
  const qint64 pid = FServer.Pid();
  std::atomic<bool> stop{false};
  // This thread watches the frames the simulator received and kills the server with SIGKILL on the
  // first frame with code 0xC4, so the server dies partway through the restore. It polls every
  // millisecond until it fires or stop is set.
  std::thread killer([&] {
    while (!stop) {
      for (const TSimReceived& r : FSim->Received()) {
        if (r.Kind == TStationInput::Frame && r.Code == 0xC4) {
          ::kill(static_cast<pid_t>(pid), SIGKILL);
          return;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  TOpProgress progress;
  try {
    RestoreCardList(*FLink, MakeCards(45), BackupFolder(), "VKD27S", progress);
    ADD_FAILURE() << "the restore went on without its server";
  } catch (const EDeviceOpError& e) {
    // The error carries the note that a backup was saved; exactly one backup file exists and holds
    // the 5 cards seeded earlier.
    EXPECT_EQ(e.NoteKey(), "APP_CardBackupSaved");
    const QStringList backups = QDir(BackupFolder()).entryList(QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    QString add, del;
    EXPECT_EQ(TDevice_VKD27S::LoadCardList(QDir(BackupFolder()).filePath(backups.first()), add, del)
                  .Count(),
              5);
  }
  // stop ends the watcher if no 0xC4 frame ever came; Kill then makes sure the server is down
  // before the link's state is checked.
  stop = true;
  killer.join();
  FServer.Kill();

  // Once the server is gone, the link must report a refused connection, show itself as not
  // connected, and say "refused" in its error text.
  EXPECT_TRUE(WaitUntil([&] { return FThread->PortError() == EPortError::Refused; }, 5000));
  EXPECT_FALSE(FThread->Connected());
  EXPECT_TRUE(FThread->PortErrorText().contains(QLatin1String("refused")));

  QString error;
  ASSERT_TRUE(FServer.Restart(&error)) << error.toStdString();
  // After the restart the link must reconnect on its own within 10 s, with the port error cleared.
  EXPECT_TRUE(WaitUntil([&] { return FThread->Connected() && FLink->Linked(); }, 10000));
  EXPECT_EQ(FThread->PortError(), EPortError::None);
}

INSTANTIATE_TEST_SUITE_P(Modes, SerialServerKillTest, ::testing::Values(EMode::Rfc2217), ModeName);

// 50 ms of round trip between the program and the server: every wait for an answer holds.
TEST(SerialServerDelay, UploadHoldsAt50MsRoundTrip) {
  ASSERT_TRUE(TSer2Net::Available()) << "ser2net is missing: run scripts/install-deps.sh";
  QTemporaryDir dir;
  std::unique_ptr<TDoorStationSim> sim;
  ASSERT_NO_FATAL_FAILURE(StartSim(SimOptions(dir), sim));
  sim->WithStation([](TSimStation& s) { s.MonTime = 45; });
  TSer2Net server;
  QString error;
  ASSERT_TRUE(server.Start(sim->PortPath(), EMode::Raw, &error)) << error.toStdString();
  // The relay's 25 ms, taken on each way, gives the 50 ms round trip.
  TDelayRelay relay(server.Port(), 25);
  std::unique_ptr<TRS485CommThread> thread;
  std::unique_ptr<TCommThreadLink> link;
  ASSERT_NO_FATAL_FAILURE(
      StartLinkOn(QStringLiteral("tcp://127.0.0.1:%1").arg(relay.Port()), thread, link));
  TDevice_VKD27S device;
  TStationLists lists;
  TOpProgress progress;
  UploadAll(*link, device, lists, progress);
  EXPECT_EQ(device.MonTime(), 45);
  link.reset();
  thread.reset();
}
