// The device object's defaults, what Init keeps, and the room table hand-over.
#include <gtest/gtest.h>

#include "device/Device_VKD27S.h"

namespace {

// Builds owned rows in the given order with only OwnerName set, decoding each name as UTF-8.
TNameList Rows(std::initializer_list<const char*> names) {
  TNameList rows;
  for (const char* name : names) {
    rows.push_back(std::make_unique<TNameListItem>());
    rows.back()->SetOwnerName(QString::fromUtf8(name));
  }
  return rows;
}

TEST(DeviceModelTest, NewDeviceHasTheDefaults) {
  const TDevice_VKD27S device;
  EXPECT_EQ(device.MonTime(), 30);
  EXPECT_EQ(device.CamSwitchTime(), 40);
  EXPECT_EQ(device.UnLockTime(), 5);
  EXPECT_EQ(device.WaitTime(), 30);
  EXPECT_EQ(device.TalkTime(), 90);
  EXPECT_EQ(device.MonSpeak(), 1);
  EXPECT_EQ(device.MonUnLock(), 1);
  EXPECT_EQ(device.ToneVoluem(), 8);
  EXPECT_EQ(device.ToneSelect(), 3);
  EXPECT_EQ(device.StandbyVoltage(), -1);
  EXPECT_EQ(device.WorkVoltage(), -1);
  // MRAddr and InputMode are byte arrays, not strings.
  EXPECT_EQ(device.MRAddr(), QByteArray("00"));
  EXPECT_EQ(device.InputMode(), QByteArray("22232222"));
  EXPECT_TRUE(device.Serial().isEmpty());
  EXPECT_TRUE(device.DeviceFile().isEmpty());
  EXPECT_TRUE(device.NameList().empty());
  EXPECT_EQ(device.CardCount(), 0);
  EXPECT_FALSE(device.HaveAccess());
  EXPECT_FALSE(device.DataChanged());
}

// Init puts the settings back to their defaults (MonTime 99 becomes 30, and InputMode is reset)
// and clears Serial and the rows. It keeps Model, CardCount, HaveAccess and both master cards.
TEST(DeviceModelTest, InitKeepsWhatTheDoorStationLastReported) {
  TDevice_VKD27S device;
  device.SetModel(QStringLiteral("VKD27S"));
  device.SetCardCount(12);
  device.SetHaveAccess(true);
  device.SetMCard_Add(QStringLiteral("00000001"));
  device.SetMCard_Del(QStringLiteral("00000002"));
  device.SetSerial(QStringLiteral("S1"));
  device.SetMonTime(99);
  device.SetInputMode("11111111");
  TNameList rows = Rows({"a", "b"});
  device.SetNameList(rows);

  device.Init();
  EXPECT_EQ(device.Model(), QStringLiteral("VKD27S"));
  EXPECT_EQ(device.CardCount(), 12);
  EXPECT_TRUE(device.HaveAccess());
  EXPECT_EQ(device.MCard_Add(), QStringLiteral("00000001"));
  EXPECT_EQ(device.MCard_Del(), QStringLiteral("00000002"));
  EXPECT_TRUE(device.Serial().isEmpty());
  EXPECT_EQ(device.MonTime(), 30);
  EXPECT_EQ(device.InputMode(), QByteArray("22232222"));
  EXPECT_TRUE(device.NameList().empty());
}

// SetNameList moves the unique pointers out of the caller's list, leaving it empty; the first row
// keeps its address. Passing an empty list clears the table.
TEST(DeviceModelTest, SetNameListTakesTheRowsOver) {
  TDevice_VKD27S device;
  TNameList rows = Rows({"Smith", "Jones"});
  const TNameListItem* first = rows.front().get();
  device.SetNameList(rows);
  EXPECT_TRUE(rows.empty());
  ASSERT_EQ(device.NameList().size(), 2u);
  EXPECT_EQ(device.NameList()[0].get(), first);
  EXPECT_EQ(device.NameList()[1]->OwnerName(), QStringLiteral("Jones"));

  TNameList none;
  device.SetNameList(none);
  EXPECT_TRUE(device.NameList().empty());
}

}  // namespace
