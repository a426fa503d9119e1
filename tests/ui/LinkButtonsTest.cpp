/*
 * Checks that the buttons that talk to the door station follow the link. They are enabled while
 * the simulator answers probes, disabled with a "device not connected" tooltip when it stops, and
 * enabled again with their own hints when it answers once more. WaitFor is used because the link
 * state changes only as the probes are answered or missed.
 */
#include <QPushButton>

#include "WorkFrameFixture.h"
#include "lang/LanguageStr.h"

namespace {

// The buttons that talk to the door station.
constexpr const char* kLinkButtons[] = {"Btn_Upload",
                                        "Btn_DownloadTags",
                                        "Btn_ParameterDownload",
                                        "Btn_AdvParameterDownload",
                                        "Btn_DownloadRoomTable",
                                        "Btn_OnlineCheck",
                                        "Btn_Diagnose"};

}  // namespace

using LinkButtonsTest = WorkFrameTest;

TEST_F(LinkButtonsTest, FollowTheLinkedStateAndSayWhyTheyAreOff) {
  // True only when every link button is in the given state.
  const auto all = [&](bool enabled) {
    for (const char* name : kLinkButtons) {
      if (Find<QPushButton>(name)->isEnabled() != enabled) {
        return false;
      }
    }
    return true;
  };
  ASSERT_TRUE(WaitFor([&] { return all(true); }));
  EXPECT_EQ(Find<QPushButton>("Btn_Upload")->toolTip(), LangText("Btn_UploadHint"));

  // The station stops answering, so the link should drop and every button should turn off.
  FSim->SetAnswerProbes(false);
  ASSERT_TRUE(WaitFor([&] { return all(false); })) << "still enabled without a station";
  for (const char* name : kLinkButtons) {
    EXPECT_EQ(Find<QPushButton>(name)->toolTip(), LangText("APP_DeviceNotConnected")) << name;
  }

  FSim->SetAnswerProbes(true);
  ASSERT_TRUE(WaitFor([&] { return all(true); })) << "still disabled with the station back";
  EXPECT_EQ(Find<QPushButton>("Btn_Upload")->toolTip(), LangText("Btn_UploadHint"));
  // Buttons that have no hint of their own get an empty tooltip back.
  EXPECT_TRUE(Find<QPushButton>("Btn_DownloadTags")->toolTip().isEmpty());
}
