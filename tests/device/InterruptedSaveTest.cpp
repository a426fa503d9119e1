// A save killed at any moment leaves the previous file or the new one, whole: a child process
// saves two versions in turn until it is killed at a random point, and the file is then
// read back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "common/ConfigXml.h"
#include "device/CardListFile.h"
#include "device/DeviceFile.h"
#include "device/Device_VKD27S.h"
#include "device/FileFixtures.h"

namespace {

// One kind of file: a save of version 0 or 1, and which version the file on disk holds
// (-1 when it is neither, whole).
struct TSaveKind {
  // Used to print the parameter and as the test name's suffix.
  const char* Name;
  // How many fork-and-kill runs this kind gets; every run must find version 0 or 1 whole on disk.
  int Kills;
  // Writes version 0 or 1 to path; it runs once in the test process for the starting file and then
  // endlessly in each forked child.
  std::function<void(const QString& path, int version)> Save;
  std::function<int(const QString& path)> Version;
};

// The project name and the row count together mark the version: 300 rows for version 0, 500 for
// version 1, with room addresses cycling through 1 to 250.
std::unique_ptr<TDevice_VKD27S> DeviceVersion(int version) {
  auto device = std::make_unique<TDevice_VKD27S>();
  device->SetProjectName(QStringLiteral("Version %1").arg(version));
  TNameList rows;
  for (int i = 0; i < 300 + 200 * version; ++i) {
    auto row = std::make_unique<TNameListItem>();
    row->SetRoomAddr(i % 250 + 1);
    row->SetOwnerName(QStringLiteral("Owner %1 of version %2").arg(i).arg(version));
    rows.push_back(std::move(row));
  }
  device->SetNameList(rows);
  return device;
}

// 400 cards for version 0 and 700 for version 1. Card numbers are zero-padded to 8 digits from
// 10000, so i = 5 gives "00010005". User codes cycle through "00" to "31". The list is keyed by
// card number, so each key is distinct.
TCardList CardsVersion(int version) {
  TCardList cards;
  for (int i = 0; i < 400 + 300 * version; ++i) {
    auto card = std::make_unique<TCardItem>();
    const QString cardNo = QStringLiteral("%1").arg(10000 + i, 8, 10, QLatin1Char('0'));
    card->SetCardNo(cardNo);
    card->SetUserCode(QStringLiteral("%1").arg(i % 32, 2, 10, QLatin1Char('0')));
    card->SetCardOwner(QStringLiteral("Holder %1").arg(version));
    cards.Add(cardNo, std::move(card));
  }
  return cards;
}

// The two versions differ in the first argument (1 or 2), the language code and the port text, so
// their bytes never match each other.
QByteArray ConfigVersion(int version) {
  return ConfigFileText(version + 1, 9615, version == 0 ? "ENU" : "DEU",
                        version == 0 ? QString() : QStringLiteral("/dev/ttyUSB0"));
}

// Any exception from reading or applying a torn file maps to -1, and so does a file that reads but
// matches neither name and row count pair.
int DeviceFileVersion(const QString& path) {
  try {
    TDevice_VKD27S device;
    TDeviceFileContent::Read(path).ApplyTo(device);
    for (int version : {0, 1}) {
      if (device.ProjectName() == QStringLiteral("Version %1").arg(version) &&
          device.NameList().size() == static_cast<size_t>(300 + 200 * version)) {
        return version;
      }
    }
  } catch (const std::exception&) {
  }
  return -1;
}

// The file must equal one version's expected bytes exactly; anything else is -1.
int BytesVersion(const QString& path, const QByteArray& v0, const QByteArray& v1) {
  const QByteArray bytes = ReadBytes(path);
  return bytes == v0 ? 0 : bytes == v1 ? 1 : -1;
}

const TSaveKind kKinds[] = {
    {"DeviceFile", 80,
     [](const QString& path, int version) { DeviceVersion(version)->SaveToFile(path); },
     DeviceFileVersion},
    {"CardListFile", 70,
     [](const QString& path, int version) {
       // Both versions use the same two identifiers, so only the cards tell them apart.
       TDevice_VKD27S::SaveCardList(CardsVersion(version), "00000001", "", path);
     },
     [](const QString& path) {
       // Static, so the expected bytes are built once at the first check and reused in every later
       // run.
       static const QByteArray v0 = BuildCardListFile(CardsVersion(0), "00000001", "");
       static const QByteArray v1 = BuildCardListFile(CardsVersion(1), "00000001", "");
       return BytesVersion(path, v0, v1);
     }},
    {"ConfigFile", 60,
     [](const QString& path, int version) {
       // A non-empty result is taken as a failed write, and the process exits with status 2. In
       // the child, that ends it on its own, which fails the WIFSIGNALED check.
       if (!WriteConfigFile(path, ConfigVersion(version)).isEmpty()) {
         _exit(2);
       }
     },
     [](const QString& path) { return BytesVersion(path, ConfigVersion(0), ConfigVersion(1)); }},
};

// The gtest printing hook, so a failing parameter shows as its name rather than as raw bytes.
void PrintTo(const TSaveKind& kind, std::ostream* os) {
  *os << kind.Name;
}

class InterruptedSave : public testing::TestWithParam<TSaveKind> {};

TEST_P(InterruptedSave, LeavesTheOldOrTheNewFileWhole) {
  const TSaveKind& kind = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("saved"));
  // Version 0 goes on disk first, so the first child, which starts with version 1, always has a
  // whole old file behind it.
  kind.Save(path, 0);
  ASSERT_EQ(kind.Version(path), 0);
  // A fixed seed: a failure repeats.
  std::mt19937 random(20261213);
  // Delays of up to 40 ms, so a kill may land before the child's first save has begun or anywhere
  // in the middle of one.
  std::uniform_int_distribution<int> delayUs(0, 40000);
  // Counts how often the kill left each version; the counts are only recorded, and neither needs
  // to be non-zero.
  int seen[2] = {0, 0};
  for (int run = 0; run < kind.Kills; ++run) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child alternates versions 1, 0, 1, … and never leaves the loop; only SIGKILL ends it.
    if (child == 0) {
      for (int version = 1;; version ^= 1) {
        kind.Save(path, version);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    // SIGKILL cannot be caught, so no cleanup in the save code gets to run.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // The child is reaped before reading, so nothing is still writing the file when it is checked.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended on its own";
    const int version = kind.Version(path);
    ASSERT_GE(version, 0) << "run " << run << ": the file is neither version whole";
    ++seen[version];
  }
  RecordProperty("old", seen[0]);
  RecordProperty("new", seen[1]);
}

// Test names end in the kind's name, e.g.
// Files/InterruptedSave.LeavesTheOldOrTheNewFileWhole/DeviceFile.
INSTANTIATE_TEST_SUITE_P(Files, InterruptedSave, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<TSaveKind>& info) {
                           return info.param.Name;
                         });

}  // namespace
