// Rules of the operations that need no station: refusals before sending, error keys,
// reply checks and cancelling.
#include <gtest/gtest.h>

#include <QScopeGuard>

#include "FakeLink.h"
#include "common/CodePage.h"
#include "ops/AccessOps.h"
#include "ops/AdvParams.h"
#include "ops/DeviceOpError.h"
#include "ops/LostCharacters.h"
#include "ops/ReadBack.h"
#include "ops/Upload.h"
#include "protocol/DeviceCommands.h"
#include "protocol/RoomTableCommands.h"

namespace {

// Drives device operations through a scripted FakeLink with no station attached. Each test queues
// answers in link.Answers, runs one operation, then checks link.Sent and the key and cause of the
// EDeviceOpError it throws. A refusal must leave Sent empty, which shows that checks run before
// any byte goes out. Other tests cover the index rule of ChoiceOrKeep, cancelling through
// TOpProgress between exchanges, ReadBack turning names back by the rows' layout, and finding
// characters the windows-1252 code page cannot hold. ValidAdvParams gives a baseline that each
// width case changes in one field.
TAdvParams ValidAdvParams() {
  TAdvParams p;
  p.Unlockcode1 = "1234";
  p.Unlockcode2 = "5678";
  p.InputMode = "22232222";
  return p;
}

TEST(AdvParamsWidths, WrongWidthIsRefusedBeforeAnythingIsSent) {
  struct Case {
    QByteArray Code1, Code2, InputMode;
    const char* Key;
  };
  // Each case breaks the width of one field. The baseline's widths are four, four and eight, and
  // empty, short and long values are all refused with that field's own key.
  const Case cases[] = {
      {"123", "5678", "22232222", "APP_UnlockCode1LengthError"},
      {"12345", "5678", "22232222", "APP_UnlockCode1LengthError"},
      {"", "5678", "22232222", "APP_UnlockCode1LengthError"},
      {"1234", "567", "22232222", "APP_UnlockCode2LengthError"},
      {"1234", "5678", "2223222", "APP_InputModeLengthError"},
      {"1234", "5678", "222322221", "APP_InputModeLengthError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    FakeLink link;
    TAdvParams p = ValidAdvParams();
    p.Unlockcode1 = c.Code1;
    p.Unlockcode2 = c.Code2;
    p.InputMode = c.InputMode;
    try {
      DownloadAdvParams(link, p);
      ADD_FAILURE() << "not refused";
    } catch (const EDeviceOpError& e) {
      EXPECT_EQ(e.Key(), c.Key);
      EXPECT_EQ(e.Cause(), EDeviceOpError::TCause::Refused);
    }
    // This is checked outside the try, so a refusal that had already sent bytes before throwing
    // still fails the case.
    EXPECT_TRUE(link.Sent.empty());
  }
  // The unchanged baseline, answered with one acknowledgement, goes out as the single byte 0x40.
  // So the cases above failed on width alone.
  FakeLink link;
  link.Answers.push_back(Acknowledged());
  DownloadAdvParams(link, ValidAdvParams());
  EXPECT_EQ(link.Sent, std::vector<quint8>{0x40});
}

TEST(NoMinusOneIndex, ChoiceOrKeepTakesOnlyAnIndexOfTheList) {
  struct Case {
    int Selected, Count, Device, Expected;
  };
  // The fields are Selected, Count, Device and Expected. A selection inside 0..Count-1 is taken;
  // -1, or an index at or past Count, keeps the device's value. For example, {4, 4, 1} gives 1
  // because index 4 lies past a four-item list.
  const Case cases[] = {
      {-1, 0, 3, 3},                // tone list before the first Upload
      {2, 4, 0, 2},  {4, 4, 1, 1},  // beyond a shorter list
      {-1, 2, 1, 1},                // typed room table mode that matches no item
      {0, 2, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChoiceOrKeep(c.Selected, c.Count, c.Device), c.Expected)
        << c.Selected << " of " << c.Count;
  }
}

TEST(NoMinusOneIndex, AnIndexFromAFileThatNamesNoItemIsNeverSent) {
  FakeLink link;
  TAdvParams p = ValidAdvParams();
  // An out-of-list ToneSelect ends in EEncodeError instead of a refusal key, and still nothing is
  // sent.
  p.ToneSelect = -1;
  EXPECT_THROW(DownloadAdvParams(link, p), EEncodeError);
  EXPECT_TRUE(link.Sent.empty());
}

TEST(ErrorStops, EachOperationStopsWithItsKey) {
  // A payload built from ASCII and hex pieces, which CheckAccessSupport must read as a station
  // without access control.
  const QByteArray noAccess =
      QByteArray("00") + QByteArray::fromHex("3030") + QByteArray::fromHex("46A7A24546A7A245");
  struct Case {
    const char* Name;
    std::function<void(FakeLink&)> Prepare;
    std::function<void(FakeLink&)> Run;
    const char* Key;
    EDeviceOpError::TCause Cause;
  };
  TDevice_VKD27S device;
  // The causes group the keys: Link for a station that is not linked or does not answer, Refused
  // for a missing feature, and Reply for an answer of the wrong class or a bare acknowledgement
  // where data was expected.
  const Case cases[] = {
      {"not linked", [](FakeLink& l) { l.IsLinked = false; },
       [](FakeLink& l) { CheckDeviceLinked(l); }, "APP_DeviceOnlineError",
       EDeviceOpError::TCause::Link},
      {"access info unanswered", [](FakeLink&) {}, [](FakeLink& l) { ReadAccessInfo(l); },
       "APP_CommunicationFailure", EDeviceOpError::TCause::Link},
      {"no access control",
       [&](FakeLink& l) { l.Answers.push_back(Reply<TDeviceCmd_C0_R>(noAccess)); },
       [](FakeLink& l) { CheckAccessSupport(l); }, "APP_NotSupportAccess",
       EDeviceOpError::TCause::Refused},
      {"reply of another class",
       [](FakeLink& l) { l.Answers.push_back(Reply<TDeviceCmd_34_R>("0300")); },
       [&](FakeLink& l) { ReadDeviceInfo(l, device); }, "APP_UploadFail",
       EDeviceOpError::TCause::Reply},
      {"acknowledged without reply", [](FakeLink& l) { l.Answers.push_back(Acknowledged()); },
       [&](FakeLink& l) { ReadDeviceInfo(l, device); }, "APP_UploadFail",
       EDeviceOpError::TCause::Reply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FakeLink link;
    c.Prepare(link);
    try {
      c.Run(link);
      ADD_FAILURE() << "no error stop";
    } catch (const EDeviceOpError& e) {
      EXPECT_EQ(e.Key(), c.Key);
      EXPECT_EQ(e.Cause(), c.Cause);
    }
  }
}

TEST(Cancel, StopsBeforeTheNextExchange) {
  FakeLink link;
  link.Answers.push_back(Reply<TDeviceCmd_34_R>(QByteArray("03") + QByteArray::fromHex("3035")));
  link.Answers.push_back(
      Reply<TDeviceCmd_36_R>(QByteArray::fromHex("30333031") + QByteArray(32, '1')));
  // The progress callback sets cancel once Position reaches 1, and the second lambda is the cancel
  // query. The test expects only the 0x34 and 0x36 exchanges and an empty name list, so cancelling
  // stops before any further exchange and stores nothing.
  bool cancel = false;
  TOpProgress progress([&](const TProgressState& s) { cancel = s.Position >= 1; },
                       [&] { return cancel; });
  progress.Start(42);
  TDevice_VKD27S device;
  EXPECT_THROW(UploadNameList(link, device, progress), EDeviceOpCancelled);
  EXPECT_EQ(link.Sent, (std::vector<quint8>{0x34, 0x36}));
  EXPECT_TRUE(device.NameList().empty());
}

// A right-aligned room table read back while the link, for a moment without its station,
// reports version "0": the names are turned back by the layout the rows came in.
TEST(ReadBack, OwnerNamesAreTurnedBackByTheLayoutOfTheRowsRead) {
  FakeLink link;  // reports version "0" throughout
  link.Answers.push_back(Reply<TDeviceCmd_34_R>(QByteArray("13") + QByteArray::fromHex("3031")));
  link.Answers.push_back(Reply<TDeviceCmd_36_R>(
      QByteArray::fromHex("31333031") + BuildRoomEntry({3, "101", "Smith", 0, 0}, '1', true)));
  TDevice_VKD27S held;
  TOpProgress progress;
  ReadBack(link, {.Params = false, .Advanced = false, .Tags = false, .RoomTable = true}, true, held,
           progress);
  ASSERT_EQ(held.NameList().size(), 1u);
  // trimmed() drops the padding a right-aligned name field may keep.
  EXPECT_EQ(held.NameList()[0]->OwnerName().trimmed(), QStringLiteral("Smith"));
}

}  // namespace

namespace {

// Texts the station's code page cannot hold are found per row and field, each missing
// character once; a version "1" room table travels whole, tags never do.
TEST(LostCharacters, FoundPerTextOnlyWhereTheCodePageApplies) {
  SetCodePage("windows-1252");
  // The code page is process-wide. The guard restores the default even when an ASSERT returns
  // early, so later tests are not affected.
  const auto restore = qScopeGuard([] { SetCodePage({}); });
  TNameList rows;
  for (const auto& [code, name] :
       {std::pair{"101", "Müller"}, std::pair{"1ř2", "Novák Jiří"}, std::pair{"ř", ""}}) {
    rows.push_back(std::make_unique<TNameListItem>());
    rows.back()->SetUserCode(QString::fromUtf8(code));
    rows.back()->SetOwnerName(QString::fromUtf8(name));
  }
  using TField = TLostCharacters::TField;
  // With layout '0', the code "1ř2" and the name "Novák Jiří" each give one entry, and ř is listed
  // once although it appears twice. Row counts from 1, so the second row is 2; á and ü fit the
  // code page.
  const std::vector<TLostCharacters> lost = LostRoomTableCharacters(rows, '0');
  ASSERT_EQ(lost.size(), 2u);  // Müller fits; the nameless row is not sent
  EXPECT_EQ(lost[0].Field, TField::UserCode);
  EXPECT_EQ(lost[0].Row, 2);
  EXPECT_EQ(lost[1].Field, TField::OwnerName);
  EXPECT_EQ(lost[1].Text, QString::fromUtf8("Novák Jiří"));
  EXPECT_EQ(lost[1].Missing, QString::fromUtf8("ř"));
  // With layout '1' nothing is reported, because that table travels whole.
  EXPECT_TRUE(LostRoomTableCharacters(rows, '1').empty());

  TDevice_VKD27S device;
  device.SetProjectName(QString::fromUtf8("Dům Č. 5 – Ž"));
  device.SetDeviceName(QStringLiteral("Block B"));
  // Only ProjectName is reported, since "Block B" fits the code page.
  const std::vector<TLostCharacters> tags = LostTagCharacters(device);
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0].Field, TField::ProjectName);
  EXPECT_EQ(tags[0].Missing, QString::fromUtf8("ůČ"));  // the dash and Ž are in it
}

}  // namespace
