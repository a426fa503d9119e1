// An Upload while the station is unplugged and back in the middle of it, between two
// exchanges: the exchange placed while it is away goes out once it is back, and the Upload
// ends with everything the station holds, in the layout of its own parameter version.
#include <thread>

#include "StationFixture.h"
#include "ops/CardOps.h"
#include "ops/DeviceOpError.h"
#include "ops/RoomTableOps.h"
#include "ops/SameStation.h"
#include "ops/Upload.h"
#include "protocol/RoomTableCommands.h"

namespace {

using namespace std::chrono_literals;

const std::vector<TRoomTableEntry> kRows = {
    {3, "101", "Smith", 1, 12},
    {17, "2002", "Jones", 0, 0},
    {128, "9", "Miller", 8, 255},
};

void SeedStation(TSimStation& s) {
  s.MonTime = 45;
  s.ProjectName = "Harbour View";
  s.DeviceName = "Block B";
  s.ToneNames = {"Bird"};
  s.LanguageNames = {"English"};
  s.Cards = {{1001, 1}, {1002, 2}};
  s.RoomTable.clear();
  for (size_t k = 0; k < kRows.size(); ++k) {
    s.RoomTable[static_cast<int>(k) + 1] = BuildRoomEntry(kRows[k], s.ParamVer, false);
  }
}

class StationReturnTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    FSim->WithStation([](TSimStation& s) { SeedStation(s); });
  }

  void TearDown() override {
    if (FBack.joinable()) {
      FBack.join();
    }
    StationTest::TearDown();
  }

  // Unplugs the station, waits until the link has noticed, and plugs it back in a moment.
  void Unplug() {
    FSim->Vanish();
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (FThread->DeviceLinked() && std::chrono::steady_clock::now() < end) {
      QThread::msleep(1);
    }
    FBack = std::thread([this] {
      std::this_thread::sleep_for(200ms);
      FSim->Return();
    });
  }

  // Runs the Upload; the error key, empty on success.
  std::string Upload(TDevice_VKD27S& device, TStationLists& lists, TOpProgress& progress,
                     const TUploadStepDone& stepDone = {}) {
    std::string key;
    try {
      UploadAll(*FLink, device, lists, progress, stepDone);
    } catch (const EDeviceOpError& error) {
      key = error.Key().toStdString();
    }
    if (FBack.joinable()) {
      FBack.join();
    }
    return key;
  }

  void ExpectWhole(const TDevice_VKD27S& device, const TStationLists& lists) {
    EXPECT_EQ(device.MonTime(), 45);
    EXPECT_EQ(device.ProjectName(), "Harbour View");
    EXPECT_EQ(device.DeviceName(), "Block B");
    EXPECT_EQ(device.CardCount(), 2);
    EXPECT_EQ(lists.ToneNames, QStringList{"Bird"});
    EXPECT_EQ(lists.LanguageNames, QStringList{"English"});
    ASSERT_EQ(device.NameList().size(), kRows.size());
    for (size_t k = 0; k < kRows.size(); ++k) {
      SCOPED_TRACE(k);
      const TNameListItem& row = *device.NameList()[k];
      EXPECT_EQ(row.RoomAddr(), kRows[k].RoomAddr);
      EXPECT_EQ(row.OwnerName().trimmed(), kRows[k].OwnerName);
      EXPECT_EQ(row.GatewayID(), kRows[k].GatewayID);
    }
    // The station is identified again once the Upload has left the line free.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!FLink->Linked() && std::chrono::steady_clock::now() < end) {
      QThread::msleep(5);
    }
    EXPECT_TRUE(FLink->Linked());
    EXPECT_EQ(FLink->ParamVer(), Version());
  }

  std::thread FBack;
};

// The next exchange is placed while the station is away, goes out first when it is back,
// and its reply comes later than the link's receive wait: the model query for the returned
// station must wait for it rather than cross it.
TEST_P(StationReturnTest, BackBetweenTwoStepsTheUploadEndsWhole) {
  TDevice_VKD27S device;
  TStationLists lists;
  TOpProgress progress;
  const std::string key = Upload(device, lists, progress, [&](TUploadStep step) {
    if (step == TUploadStep::DevProperty) {
      FSim->SetReplyDelay(400);
      Unplug();
    } else if (step == TUploadStep::RingToneList) {
      FSim->SetReplyDelay(0);
    }
  });
  EXPECT_EQ(key, "");
  ExpectWhole(device, lists);
}

// A room table entry asked for while the station is away: the link reports version "0" at
// that moment, but the entry comes in the station's own layout.
TEST_P(StationReturnTest, BackBeforeARoomTableEntryTheEntryKeepsItsLayout) {
  TDevice_VKD27S device;
  TStationLists lists;
  TOpProgress progress([&](const TProgressState& s) {
    if (s.Record == 2 && !FBack.joinable()) {
      Unplug();
    }
  });
  EXPECT_EQ(Upload(device, lists, progress), "");
  ExpectWhole(device, lists);
}

// Writes of several frames through the link that checks a returning station, with the
// station away after the first exchanges: back as itself, or as another.
struct TSwapCase {
  const char* Name;
  std::function<void(IDeviceLink&, TOpProgress&)> Run;
  int AwayAt;  // the progress position after the first exchanges
  // The station holds what was written.
  std::function<bool(const TSimStation&)> Holds;
  // The station holds what a station in factory state holds of it.
  std::function<bool(const TSimStation&, const TSimStation&)> Untouched;
};

TCardList TwoCards() {
  TCardList cards;
  for (const char* no : {"12000001", "12000002"}) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(QLatin1String(no));
    card->SetUserCode(QStringLiteral("07"));
    cards.Add(QLatin1String(no), std::move(card));
  }
  return cards;
}

std::vector<TSwapCase> SwapCases(quint8 version) {
  return {
      {"RoomTableDownload",
       [version](IDeviceLink& link, TOpProgress& progress) {
         std::vector<QByteArray> entries;
         for (const TRoomTableEntry& row : kRows) {
           entries.push_back(BuildRoomEntry(row, version, false));
         }
         SendNameListEntries(link, entries, progress);
       },
       2,
       [version](const TSimStation& s) {
         return s.RoomTable.size() == kRows.size() &&
                s.RoomTable.at(3) == BuildRoomEntry(kRows[2], version, false);
       },
       [](const TSimStation& s, const TSimStation& fresh) {
         return s.RoomTable == fresh.RoomTable;
       }},
      {"CardRestore",
       [](IDeviceLink& link, TOpProgress& progress) {
         RestoreCardList(link, TwoCards(), QString(), QStringLiteral("VKD27S"), progress);
       },
       3,
       [](const TSimStation& s) { return s.Cards.size() == 2 && s.Cards[1].CardNo == 12000002; },
       [](const TSimStation& s, const TSimStation& fresh) {
         return s.Cards.size() == fresh.Cards.size();
       }},
  };
}

TEST_P(StationReturnTest, AStationBackMidWriteIsTheOneWrittenOrTheWritesStop) {
  for (const TSwapCase& c : SwapCases(Version())) {
    for (const bool other : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (other ? " another station" : " the same station"));
      const TSimStation fresh = FSim->AnotherStation();
      bool away = false;
      TOpProgress progress([&](const TProgressState& state) {
        if (state.Position == c.AwayAt && !std::exchange(away, true)) {
          FSim->Vanish();
          const auto end = std::chrono::steady_clock::now() + 5s;
          while (FThread->DeviceLinked() && std::chrono::steady_clock::now() < end) {
            QThread::msleep(1);
          }
          FBack = std::thread([this, other, fresh] {
            std::this_thread::sleep_for(200ms);
            if (other) {
              FSim->ReturnAs(fresh);
            } else {
              FSim->Return();
            }
          });
        }
      });
      progress.Start(100);
      std::string key;
      QString message;
      try {
        TSameStationLink station(*FLink);
        c.Run(station, progress);
      } catch (const EDeviceOpError& error) {
        key = error.Key().toStdString();
        message = error.Message();
      }
      if (FBack.joinable()) {
        FBack.join();
      }
      ASSERT_TRUE(away) << key << " " << message.toStdString();
      if (other) {
        EXPECT_EQ(key, "APP_OtherStationAnswered");
        // Both stations by the serial digits their identity replies carry.
        EXPECT_TRUE(message.contains(QLatin1String("24010000")) &&
                    message.contains(QLatin1String("24010001")))
            << message.toStdString();
        EXPECT_TRUE(FSim->WithStation([&](TSimStation& s) { return c.Untouched(s, fresh); }));
      } else {
        EXPECT_EQ(key, "");
        EXPECT_TRUE(FSim->WithStation([&](TSimStation& s) { return c.Holds(s); }));
      }
      // The next case starts from the first station again.
      FSim->WithStation([version = Version()](TSimStation& s) {
        s = TSimStation();
        s.ParamVer = version;
        SeedStation(s);
        return 0;
      });
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, StationReturnTest, ::testing::Values('0', '1'), VersionName);

}  // namespace
