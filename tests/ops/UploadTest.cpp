/*
 * Runs a full Upload from a simulated station of each parameter version, through a real
 * pseudo-terminal and the communication thread, and checks what lands in the device object, the
 * station lists and the room table. The station is seeded so that every value differs from a fresh
 * device object's, so each equality shows that a value was actually read and not left at its
 * default. Other tests cover an empty room table, a station that stops answering partway, the
 * identity-only read, a save-and-load round trip of the uploaded device, and an adapter that
 * echoes every byte.
 */
#include <QDir>

#include "StationFixture.h"
#include "device/DeviceFile.h"
#include "ops/DeviceOpError.h"
#include "ops/Upload.h"
#include "protocol/RoomTableCommands.h"

namespace {

// Rows for the station's room table; the non-ASCII owner name checks that the text survives
// encoding and decoding in both layouts.
const std::vector<TRoomTableEntry> kRows = {
    {3, "101", "Smith", 1, 12},
    {17, "2002", QString::fromUtf8("Müller"), 0, 0},
    {128, "9", "Jones", 8, 255},
};

// A station whose values all differ from a fresh device object's.
void SeedStation(TSimStation& s) {
  s.MonTime = 45;
  s.WaitTime = 60;
  s.TalkTime = 120;
  s.UnlockTime = 7;
  s.MonSpeak = 0;
  s.MonUnLock = 3;
  s.UnlockRelay = 1;
  s.DoorplateMode = 1;
  s.ToneSelect = 2;
  s.ToneVolume = 11;
  s.DateMode = 1;
  s.TimeMode = 1;
  s.QxDcc = 1;
  s.WorkingMode = 3;
  s.Language = 2;
  s.RoomTableMode = 1;
  // The device reports this as the two-digit text "07", so the check compares text, not this
  // number.
  s.MRAddr = 0x37;
  s.UnlockCode1 = "4321";
  s.UnlockCode2 = "8765";
  s.InputMode = "12345678";
  s.TotalCallCount = 321;
  s.SuccCallCount = 300;
  s.UnlockCount = 77;
  s.ProjectName = "Harbour View";
  s.DeviceName = "Block B";
  s.ToneNames = {"Ding Dong", "Westminster", "Bird"};
  s.LanguageNames = {"English", "Deutsch", "Francais", "Italiano", "Cesky"};
  s.Cards = {{1001, 1}, {1002, 2}};
  // Only the add master card is seeded; the delete master reads back as "00000000".
  s.MasterAdd = 12345678;
  s.RoomTable.clear();
  for (size_t k = 0; k < kRows.size(); ++k) {
    // Station entries are keyed from 1 and built in the station's own parameter version, so each
    // version's layout is the one read back.
    s.RoomTable[static_cast<int>(k) + 1] = BuildRoomEntry(kRows[k], s.ParamVer, false);
  }
}

class UploadTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    // Seeding comes after the base SetUp, so the link is already up and the received history is
    // already cleared when the test starts.
    FSim->WithStation([](TSimStation& s) { SeedStation(s); });
  }

  // Version "1" entries keep the padding of their fixed-width text fields.
  QString Expected(const QString& text, int width) const {
    // For example, with version '1', "Smith" at width 20 comes back as "Smith" followed by 15
    // spaces; version '0' keeps the bare text.
    return Version() == '1' ? text.leftJustified(width) : text;
  }
};

TEST_P(UploadTest, FillsTheDeviceTheListsAndTheRoomTable) {
  TDevice_VKD27S device;
  TStationLists lists;
  std::vector<TProgressState> states;
  std::vector<TUploadStep> steps;
  TOpProgress progress([&](const TProgressState& s) { states.push_back(s); });
  UploadAll(*FLink, device, lists, progress, [&](TUploadStep s) { steps.push_back(s); });

  EXPECT_EQ(device.MonTime(), 45);
  EXPECT_EQ(device.WaitTime(), 60);
  EXPECT_EQ(device.TalkTime(), 120);
  EXPECT_EQ(device.UnLockTime(), 7);
  EXPECT_EQ(device.MonSpeak(), 0);
  EXPECT_EQ(device.MonUnLock(), 3);
  EXPECT_EQ(device.UnLockRelay(), 1);
  EXPECT_EQ(device.HDVersion(), "VKD27S-HW1.2");
  EXPECT_EQ(device.SoftVersion(), "V2.05");
  EXPECT_EQ(device.Model(), "VKD27S");
  EXPECT_TRUE(device.Serial().isEmpty()) << "the information reply carries no serial number";
  // Only version '1' replies carry voltages; with version '0' the device keeps -1.0 for both.
  if (Version() == '1') {
    EXPECT_NEAR(device.StandbyVoltage(), 18.316, 1e-3);
    EXPECT_NEAR(device.WorkVoltage(), 10.8664, 1e-3);
  } else {
    EXPECT_EQ(device.StandbyVoltage(), -1.0);
    EXPECT_EQ(device.WorkVoltage(), -1.0);
  }

  EXPECT_EQ(device.DoorplateMode(), 1);
  EXPECT_EQ(device.ToneSelect(), 2);
  EXPECT_EQ(device.ToneVoluem(), 11);
  EXPECT_EQ(device.DateMode(), 1);
  EXPECT_EQ(device.TimeMode(), 1);
  EXPECT_EQ(device.QX_DCC(), 1);
  EXPECT_EQ(device.WorkingMode(), 3);
  EXPECT_EQ(device.Language(), 2);
  EXPECT_EQ(device.RoomTableMode(), 1);
  EXPECT_EQ(device.MRAddr(), "07");
  EXPECT_EQ(device.Unlockcode1(), "4321");
  EXPECT_EQ(device.Unlockcode2(), "8765");
  EXPECT_EQ(device.InputMode(), "12345678");
  EXPECT_EQ(device.TotalCallCount(), 321);
  EXPECT_EQ(device.SuccCallCount(), 300);
  EXPECT_EQ(device.UnLockCount(), 77);

  EXPECT_TRUE(device.HaveAccess());
  EXPECT_EQ(device.CardCount(), 2);
  EXPECT_EQ(device.MCard_Add(), "12345678");
  EXPECT_EQ(device.MCard_Del(), "00000000");
  EXPECT_EQ(device.ProjectName(), "Harbour View");
  EXPECT_EQ(device.DeviceName(), "Block B");
  EXPECT_EQ(lists.ToneNames, QStringList({"Ding Dong", "Westminster", "Bird"}));
  EXPECT_EQ(lists.LanguageNames.size(), 5);
  EXPECT_EQ(lists.LanguageNames.last(), "Cesky");
  // A full Upload marks the device changed, unlike ReadDeviceInfo, which leaves the flag false.
  EXPECT_TRUE(device.DataChanged());

  ASSERT_EQ(device.NameList().size(), kRows.size());
  for (size_t k = 0; k < kRows.size(); ++k) {
    const TNameListItem& row = *device.NameList()[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(row.RoomAddr(), kRows[k].RoomAddr);
    EXPECT_EQ(row.UserCode(), Expected(kRows[k].UserCode, 8));
    EXPECT_EQ(row.OwnerName(), Expected(kRows[k].OwnerName, 20));
    EXPECT_EQ(row.RouterID(), kRows[k].RouterID);
    EXPECT_EQ(row.GatewayID(), kRows[k].GatewayID);
    // No room table layout sets RoomNo, so it stays empty in both versions.
    EXPECT_TRUE(row.RoomNo().isEmpty());
  }

  // Eight step callbacks, and the name list is the last step, so a caller that acts on NameList
  // sees everything else already filled.
  EXPECT_EQ(steps.size(), 8u);
  EXPECT_EQ(steps.back(), TUploadStep::NameList);
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back().Max, kUploadProgressMax);
  EXPECT_EQ(states.back().Position, 7 + 3 + 2);
  // Searches from the end for the last state that carries a record number, which is the tip for
  // the third and final room row.
  const auto lastRecordTip = std::find_if(states.rbegin(), states.rend(),
                                          [](const TProgressState& s) { return s.Record > 0; });
  ASSERT_NE(lastRecordTip, states.rend());
  EXPECT_EQ(lastRecordTip->TipKey, "APP_UploadingNameList");
  EXPECT_EQ(lastRecordTip->TipText, "Uploading name list 3");
  EXPECT_EQ(lastRecordTip->Record, 3);
  EXPECT_EQ(lastRecordTip->RecordCount, 3);
}

TEST_P(UploadTest, StationWithoutRoomTableEmptiesTheDevicesTable) {
  // Runs after SetUp has seeded the rows, so the station answers with an empty table.
  FSim->WithStation([](TSimStation& s) { s.RoomTable.clear(); });
  TDevice_VKD27S device;
  TNameList old;
  // A stale row in the device must be replaced by the empty table, not merged with it.
  old.push_back(std::make_unique<TNameListItem>());
  device.SetNameList(old);
  TStationLists lists;
  TOpProgress progress;
  UploadAll(*FLink, device, lists, progress);
  EXPECT_TRUE(device.NameList().empty());
}

TEST_P(UploadTest, FailureInTheMiddleKeepsWhatWasRead) {
  TDevice_VKD27S device;
  device.SetProjectName("Old project");
  TNameList old;
  old.push_back(std::make_unique<TNameListItem>());
  old.back()->SetOwnerName("Kept");
  device.SetNameList(old);
  TStationLists lists;
  // The station stops answering as the project name is about to be read.
  TOpProgress progress([&](const TProgressState& s) {
    if (s.TipKey == "APP_UploadingProjectName") {
      // From the project name step on, acknowledgements go missing, so the link gives up and the
      // Upload throws with a Link cause.
      FSim->DropAcks(3);
    }
  });
  try {
    UploadAll(*FLink, device, lists, progress);
    FAIL() << "the upload did not stop";
  } catch (const EDeviceOpError& e) {
    EXPECT_EQ(e.Key(), "APP_UploadFail");
    EXPECT_EQ(e.Message(), "Upload failed,Please try again!");
    EXPECT_EQ(e.Cause(), EDeviceOpError::TCause::Link);
  }
  // Values read before the failure stay in the device and lists, while the project name and the
  // name list keep their old contents.
  EXPECT_EQ(device.MonTime(), 45);
  EXPECT_EQ(device.WorkingMode(), 3);
  EXPECT_EQ(lists.ToneNames.size(), 3);
  EXPECT_EQ(lists.LanguageNames.size(), 5);
  EXPECT_EQ(device.ProjectName(), "Old project");
  ASSERT_EQ(device.NameList().size(), 1u);
  EXPECT_EQ(device.NameList()[0]->OwnerName(), "Kept");
  // No frame with code 0x33 reached the station, so the Upload stopped at the failed step and did
  // not go on.
  EXPECT_TRUE(PayloadsOf(0x33).empty());
}

TEST_P(UploadTest, DeviceInfoReadsOnlyTheIdentity) {
  TDevice_VKD27S device;
  // Holds the default, so the check below shows that ReadDeviceInfo did not read the parameters.
  const int monTime = device.MonTime();
  ReadDeviceInfo(*FLink, device);
  EXPECT_EQ(device.Model(), "VKD27S");
  EXPECT_EQ(device.SoftVersion(), "V2.05");
  // A positive standby voltage is expected with version '1' only.
  EXPECT_EQ(device.StandbyVoltage() > 0, Version() == '1');
  EXPECT_EQ(device.MonTime(), monTime);
  EXPECT_FALSE(device.DataChanged());
}

TEST_P(UploadTest, UploadSavedAndLoadedGivesBackEveryFileValue) {
  TDevice_VKD27S uploaded;
  TStationLists lists;
  TOpProgress progress;
  UploadAll(*FLink, uploaded, lists, progress);
  // The file lives in the fixture's temporary directory, which is removed together with the
  // fixture.
  const QString file = FDir.filePath(QStringLiteral("station.ddx"));
  uploaded.SaveToFile(file);

  TDevice_VKD27S loaded;
  ASSERT_TRUE(loaded.LoadFromFile(file));
  // Each listed attribute is compared through its member-function getter; attributes of any kind
  // other than Text or Integer are not compared.
  for (const TDeviceAttribute& a : DeviceAttributes()) {
    SCOPED_TRACE(a.Name);
    if (a.Kind == TDeviceAttribute::TKind::Text) {
      EXPECT_EQ((loaded.*a.GetText)(), (uploaded.*a.GetText)());
    } else if (a.Kind == TDeviceAttribute::TKind::Integer) {
      EXPECT_EQ((loaded.*a.GetInteger)(), (uploaded.*a.GetInteger)());
    }
  }
  ASSERT_EQ(loaded.NameList().size(), uploaded.NameList().size());
  for (size_t k = 0; k < loaded.NameList().size(); ++k) {
    const TNameListItem& a = *loaded.NameList()[k];
    const TNameListItem& b = *uploaded.NameList()[k];
    EXPECT_EQ(a.RoomAddr(), b.RoomAddr());
    EXPECT_EQ(a.UserCode(), b.UserCode());
    EXPECT_EQ(a.OwnerName(), b.OwnerName());
    EXPECT_EQ(a.RouterID(), b.RouterID());
    EXPECT_EQ(a.GatewayID(), b.GatewayID());
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, UploadTest, ::testing::Values('0', '1'), VersionName);

}  // namespace

// An adapter that hands every byte back changes nothing the Upload reads.
class EchoingAdapterUploadTest : public UploadTest {
 protected:
  // With Echo set, every byte sent is also handed back to the link.
  void Adjust(TSimOptions& options) override { options.Echo = true; }
};

TEST_P(EchoingAdapterUploadTest, ReadsTheSameValuesAndRows) {
  TDevice_VKD27S device;
  TStationLists lists;
  TOpProgress progress([](const TProgressState&) {});
  UploadAll(*FLink, device, lists, progress, [](TUploadStep) {});
  EXPECT_EQ(device.MonTime(), 45);
  EXPECT_EQ(device.Unlockcode2(), "8765");
  EXPECT_EQ(device.CardCount(), 2);
  EXPECT_EQ(device.ProjectName(), "Harbour View");
  EXPECT_EQ(lists.ToneNames.size(), 3);
  ASSERT_EQ(device.NameList().size(), kRows.size());
  for (size_t k = 0; k < kRows.size(); ++k) {
    EXPECT_EQ(device.NameList()[k]->RoomAddr(), kRows[k].RoomAddr);
    // The echo does not change the layout, so version '1' names still keep their padding.
    EXPECT_EQ(device.NameList()[k]->OwnerName(), Expected(kRows[k].OwnerName, 20));
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, EchoingAdapterUploadTest, ::testing::Values('0', '1'),
                         VersionName);
