/*
 * Runs each download operation over FLink against the simulated station of the StationTest
 * fixture, once per station version. Each test reads back the payloads the simulator received for
 * one command code through PayloadsOf and, where it matters, the simulated station's state through
 * WithStation. Version() and GetParam() give that version, which decides whether a layout or field
 * varies. The error cases check the exception's key, cause and details, and that a refused
 * download sends nothing at all.
 */
#include "StationFixture.h"
#include "common/PackedDecimal.h"
#include "ops/AdvParams.h"
#include "ops/DeviceOpError.h"
#include "ops/Downloads.h"
#include "ops/RoomTableOps.h"
#include "protocol/RoomTableCommands.h"

namespace {

using DownloadTest = StationTest;

// Turns hex text into bytes, so the expected payloads can be written out as hex.
QByteArray Hex(const char* hex) {
  return QByteArray::fromHex(hex);
}

// The expected bytes do not depend on GetParam, so both station versions must receive the same
// single 0x30 payload.
TEST_P(DownloadTest, ParametersGoInTheVersion0LayoutWhateverTheStation) {
  TDevice_VKD27S device;
  device.SetMonTime(30);
  device.SetWaitTime(60);
  device.SetTalkTime(120);
  device.SetUnLockTime(5);
  device.SetMonSpeak(1);
  device.SetMonUnLock(0);
  device.SetUnLockRelay(1);
  DownloadParams(*FLink, device);
  const std::vector<QByteArray> sent = PayloadsOf(0x30);
  ASSERT_EQ(sent.size(), 1u);
  // Both sides are compared as spaced hex text, so a failure shows which byte differs.
  EXPECT_EQ(sent[0].toHex(' '), Hex("303060A1A13090315035313031A1").toHex(' '));
}

TEST_P(DownloadTest, AdvancedParametersCarryTheInjectedClock) {
  TAdvParams params;
  params.DoorplateMode = 1;
  params.ToneSelect = 2;
  params.ToneVoluem = 9;
  params.DateMode = 1;
  params.TimeMode = 0;
  params.QX_DCC = 1;
  params.WorkingMode = 4;
  params.Language = 3;
  params.RoomTableMode = 1;
  params.Unlockcode1 = "1357";
  params.Unlockcode2 = "2468";
  params.InputMode = "22232222";
  params.MRAddr = "07";        // not sent
  params.TotalCallCount = 99;  // not sent
  const QDateTime sunday(QDate(2024, 1, 7), QTime(9, 5, 42));
  // The clock is injected, so the date and time bytes in the payload are fixed rather than taken
  // from the machine's clock.
  DownloadAdvParams(*FLink, params, [&] { return sunday; });

  // The payload opens with the station's version byte, and the plain text fields follow in this
  // order; MRAddr and TotalCallCount do not appear.
  QByteArray expected = QByteArray(1, GetParam()) + Hex("A131A1A1323931303134A1") +
                        Hex("543137393530") + "1357" + "22232222" + "1" + "2468";
  // Only a version '1' station is sent the language, which is why the check below expects version
  // '0' to keep 0.
  if (Version() == '1') {
    expected += "3";
  }
  const std::vector<QByteArray> sent = PayloadsOf(0x40);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].toHex(' '), expected.toHex(' '));
  FSim->WithStation([&](TSimStation& s) {
    // The station holds the clock to the minute, so the 42 seconds are dropped.
    EXPECT_EQ(s.Clock, QDateTime(QDate(2024, 1, 7), QTime(9, 5)));
    EXPECT_EQ(s.Language, Version() == '1' ? 3 : 0);
  });
}

TEST_P(DownloadTest, TagsGoInTheStationsVersionProjectNameFirst) {
  TDevice_VKD27S device;
  device.SetProjectName("Harbour View");
  device.SetDeviceName("Block B");
  DownloadTags(*FLink, device);
  const std::vector<QByteArray> sent = PayloadsOf(0x33);
  const QByteArray ver(1, GetParam());
  ASSERT_EQ(sent.size(), 2u);
  // Each tag payload is the version byte, a selector digit and the text, and the project name goes
  // first.
  EXPECT_EQ(sent[0], ver + "0" + "Harbour View");
  EXPECT_EQ(sent[1], ver + "1" + "Block B");
}

TEST_P(DownloadTest, RoomTableNumbersOnlyTheNamedRows) {
  const std::vector<TRoomTableEntry> rows = {
      {3, "101", "Smith", 1, 12},
      {4, "102", "", 0, 0},
      {5, "103", "Jones", 2, 7},
  };
  TDevice_VKD27S device;
  TNameList list;
  for (const TRoomTableEntry& row : rows) {
    auto item = std::make_unique<TNameListItem>();
    item->SetRoomAddr(row.RoomAddr);
    item->SetUserCode(row.UserCode);
    item->SetOwnerName(row.OwnerName);
    item->SetRouterID(row.RouterID);
    item->SetGatewayID(row.GatewayID);
    list.push_back(std::move(item));
  }
  device.SetNameList(list);
  // Stale entry 9 must be gone afterwards, which shows the start command clears the table before
  // any rows are written.
  FSim->WithStation([](TSimStation& s) { s.RoomTable[9] = "stale"; });

  TOpProgress progress;
  progress.Start(33);
  DownloadNameList(*FLink, device.NameList(), true, progress);

  EXPECT_EQ(PayloadsOf(0x35), std::vector<QByteArray>{"0"});
  const std::vector<QByteArray> sent = PayloadsOf(0x33);
  const QByteArray ver(1, GetParam());
  ASSERT_EQ(sent.size(), 2u);
  // Named rows are numbered by their position among the named rows, as two packed decimal digits,
  // not by RoomAddr: Jones at address 5 goes as number 2.
  EXPECT_EQ(sent[0], ver + "3" + IntToPackedDec(1, 2) + BuildRoomEntry(rows[0], Version(), true));
  EXPECT_EQ(sent[1], ver + "3" + IntToPackedDec(2, 2) + BuildRoomEntry(rows[2], Version(), true));
  // One step for the start plus one for each of the three rows, including the unnamed row that was
  // not sent.
  EXPECT_EQ(progress.State().Position, 1 + 3);
  FSim->WithStation([](TSimStation& s) {
    EXPECT_EQ(s.RoomTable.size(), 2u);
    EXPECT_EQ(s.RoomTable.count(9), 0u);
  });
}

// A row that does not fit the station's entry layout stops the download before its start, so
// the station keeps its whole table; the error names the row and the field.
TEST_P(DownloadTest, UnencodableRowSendsNothing) {
  const bool v0 = Version() == '0';
  TNameList list;
  for (const int row : {1, 2, 3}) {
    auto item = std::make_unique<TNameListItem>();
    item->SetRoomAddr(row);
    item->SetOwnerName(QStringLiteral("Owner %1").arg(row));
    list.push_back(std::move(item));
  }
  // 300 is above a version "0" digit byte; 1000 above three decimal digits.
  if (v0) {
    list[2]->SetRouterID(300);
  } else {
    list[2]->SetGatewayID(1000);
  }
  // The station starts with two entries, and the check at the end expects it to still hold both.
  FSim->WithStation([](TSimStation& s) { s.RoomTable = {{1, "kept"}, {2, "kept"}}; });

  TOpProgress progress;
  try {
    DownloadNameList(*FLink, list, false, progress);
    // Reached only when the download returned without throwing.
    FAIL() << "no refusal";
  } catch (const ERoomEntryError& e) {
    EXPECT_EQ(e.Key(), "APP_RoomTableEntryRefused");
    EXPECT_EQ(e.Cause(), EDeviceOpError::TCause::Refused);
    // Row is 1-based, so the third item of the list is reported as 3.
    EXPECT_EQ(e.Row(), 3);
    EXPECT_EQ(e.Field(), v0 ? "RouterID" : "GatewayID");
    EXPECT_EQ(e.Value(), v0 ? 300 : 1000);
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Owner 3"))) << e.Message().toStdString();
  }
  // Not even the start command went out, so nothing in the station was erased.
  EXPECT_TRUE(PayloadsOf(0x35).empty());
  EXPECT_TRUE(PayloadsOf(0x33).empty());
  FSim->WithStation([](TSimStation& s) { EXPECT_EQ(s.RoomTable.size(), 2u); });
}

TEST_P(DownloadTest, EmptyRoomTableSendsOnlyTheStart) {
  TDevice_VKD27S device;
  TOpProgress progress;
  DownloadNameList(*FLink, device.NameList(), false, progress);
  // A device with an empty name list still sends the start command, which clears the station's
  // table.
  EXPECT_EQ(PayloadsOf(0x35).size(), 1u);
  EXPECT_TRUE(PayloadsOf(0x33).empty());
}

TEST_P(DownloadTest, UnacknowledgedWriteIsTheDownloadError) {
  TDevice_VKD27S device;
  // The simulator ignores the first three send attempts, and DownloadParams must turn this into a
  // link error rather than return.
  FSim->DropAcks(3);
  try {
    DownloadParams(*FLink, device);
    FAIL() << "no error stop";
  } catch (const EDeviceOpError& e) {
    EXPECT_EQ(e.Key(), "APP_DownloadFail");
    EXPECT_EQ(e.Cause(), EDeviceOpError::TCause::Link);
  }
}

// Runs every test twice, for station versions '0' and '1', naming each run through VersionName.
INSTANTIATE_TEST_SUITE_P(Versions, DownloadTest, ::testing::Values('0', '1'), VersionName);

}  // namespace
