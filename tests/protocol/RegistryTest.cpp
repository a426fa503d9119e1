/*
 * Checks the command registry, which maps a direction letter and a code to a command class. Each
 * key is 'S' or 'R' followed by the code in hexadecimal. The tests derive both parts from the key
 * and check that lookups by key and by class agree with what a created instance reports. Requests
 * are also packed from their defaults to check the payload's leading version byte.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "ProtocolTestSupport.h"
#include "common/Errors.h"
#include "protocol/DeviceCommands.h"

namespace {

// Position matters: Key(i) must match this list index by index.
const QStringList kRegistrationOrder = {
    "S30", "S31", "R31", "S32", "S33", "S34", "R34", "S35", "S36", "R36", "S37",
    "R37", "S38", "S39", "R39", "S40", "S82", "S83", "R83", "S84", "R84", "S85",
    "S90", "R91", "S92", "S93", "S94", "S95", "R95", "S96", "R96", "S97", "R97",
    "SC0", "RC0", "SC1", "RC1", "SC2", "RC2", "SC3", "RC3", "SC4", "RC4", "SC5",
    "RC5", "SC6", "RC6", "SC7", "RC7", "SC8", "RC8", "SC9", "RC9"};

TEST(Registry, HoldsAll53RegistrationsInProtocolOrder) {
  const TDeviceCmdManager& m = TDeviceCmdManager::Instance();
  ASSERT_EQ(m.Count(), 53);
  for (int i = 0; i < m.Count(); ++i) {
    EXPECT_EQ(m.Key(i), kRegistrationOrder[i]);
  }
}

// Each class must be registered once, and construct itself with its own code and class
// reference: a class deriving from the wrong TDeviceCmdOf<...> shows up here.
TEST(Registry, EveryClassKnowsItsCodeAndType) {
  const TDeviceCmdManager& m = TDeviceCmdManager::Instance();
  for (int i = 0; i < m.Count(); ++i) {
    SCOPED_TRACE(m.Key(i).toStdString());
    const TDeviceCmdClass cls = m.ClassAt(i);
    // For "RC1", mid(1) gives "C1", read as hexadecimal 0xC1, and left(1) gives the direction
    // letter.
    const quint8 code = quint8(m.Key(i).mid(1).toUInt(nullptr, 16));
    EXPECT_EQ(m.GetCmdClass(m.Key(i).left(1), code), cls);
    EXPECT_EQ(m.GetCmdClassCode(cls), code);
    const auto cmd = cls->Create();
    EXPECT_EQ(cmd->CmdCode(), code);
    EXPECT_EQ(cmd->ClassType(), cls);
  }
}

TEST(Registry, LookupsIgnoreCaseAndMissWhatIsNotThere) {
  const TDeviceCmdManager& m = TDeviceCmdManager::Instance();
  // The lower-case "r" still finds C1. R30 and S91 are absent, and the unregistered base reply
  // class maps to code 0.
  EXPECT_EQ(m.GetCmdClass("r", 0xC1), TDeviceCmd_C1_R::StaticClass());
  EXPECT_EQ(m.GetCmdClass("R", 0x91), TDeviceCmd_91_R::StaticClass());
  EXPECT_EQ(m.GetCmdClass("R", 0x30), nullptr);
  EXPECT_EQ(m.GetCmdClass("S", 0x91), nullptr);
  EXPECT_EQ(m.GetCmdClassCode(TDeviceCmd_Ret::StaticClass()), 0);
}

TEST(Registry, NewRequestHasTheDefaults) {
  const TDeviceCmd_C4_S cmd;
  EXPECT_EQ(cmd.CmdCode(), 0xC4);
  // A new request reports a timeout of 2000, expects no return data and carries version '0'. Its
  // payload stays empty until DoPacking runs.
  EXPECT_EQ(cmd.TimeOutLen(), 2000);
  EXPECT_FALSE(cmd.WantReturnData());
  EXPECT_EQ(cmd.ParamVer(), '0');
  EXPECT_EQ(cmd.CardCount(), 0);
  EXPECT_TRUE(cmd.CmdData().isEmpty());
}

// Every request's payload starts with its version byte, but for the two empty ones; one
// that cannot encode its defaults must leave no payload.
TEST(Registry, EveryRequestStartsWithItsVersionByte) {
  const TDeviceCmdManager& m = TDeviceCmdManager::Instance();
  for (int i = 0; i < m.Count(); ++i) {
    if (!m.Key(i).startsWith('S')) {
      continue;
    }
    SCOPED_TRACE(m.Key(i).toStdString());
    const auto cmd = m.ClassAt(i)->Create();
    // Version '1' differs from the default '0', so the first byte proves the set version was
    // packed.
    cmd->SetParamVer('1');
    try {
      cmd->DoPacking();
    } catch (const EEncodeError&) {
      EXPECT_TRUE(cmd->CmdData().isEmpty());
      continue;
    }
    // These two requests pack an empty payload even with a version set.
    if (m.Key(i) == "S93" || m.Key(i) == "S94") {
      EXPECT_TRUE(cmd->CmdData().isEmpty());
    } else {
      ASSERT_FALSE(cmd->CmdData().isEmpty());
      EXPECT_EQ(cmd->CmdData()[0], '1');
    }
  }
}

TEST(Registry, SuccessReplyCarriesVersionAndCode) {
  // Payload 0x30 0x31 is version '0' and success code '1', and code '0' reads as failure.
  const auto done = ReceiveAs<TDeviceCmd_C9_R>(0xC9, Hex("30 31"));
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->ParamVer(), '0');
  EXPECT_EQ(done->SuccCode(), '1');
  EXPECT_TRUE(done->Succeeded());
  const auto failed = ReceiveAs<TDeviceCmd_C9_R>(0xC9, Hex("30 30"));
  ASSERT_NE(failed, nullptr);
  EXPECT_FALSE(failed->Succeeded());
}

}  // namespace
