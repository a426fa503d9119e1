// A station that vanishes during an Upload, while another one starts on a new port: the user
// pressed one button and gets one box, and the port shows red at once.

#include <QPushButton>
#include <QTimer>
#include <optional>

#include "WorkFrameFixture.h"
#include "app/StatusImages.h"
#include "app/StatusPanel.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

}  // namespace

using VanishedPortTest = WorkFrameTest;

TEST_F(VanishedPortTest, OneUploadGivesOneBoxAndThePortTurnsRed) {
  FSim->SetReplyDelay(200);  // an Upload long enough to vanish in
  TStatusPanel* com = FForm->StatusPanel(0);
  ASSERT_EQ(com->ImageIndex(), siPortOpen);

  std::optional<Clock::time_point> vanishedAt, redAt;
  std::unique_ptr<TDoorStationSim> second;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (vanishedAt && !redAt && com->ImageIndex() != siPortOpen) {
      redAt = Clock::now();
    }
  });
  watch.start();
  // The link announces the station again during the Upload, as a flapping line does; the
  // window hands each announcement to the frame.
  QTimer::singleShot(100, [&] {
    for (int i = 0; i < 3; ++i) {
      FFrame->CheckNewDevice();
    }
  });
  QTimer::singleShot(400, [&] {
    FSim->Vanish();
    vanishedAt = Clock::now();
    TSimOptions options;
    options.LinkPath = FFolder.filePath(QStringLiteral("tty2"));
    second = std::make_unique<TDoorStationSim>(options);
    ASSERT_TRUE(second->Start());
  });
  Run([&] { Find<QPushButton>("Btn_Upload")->click(); });

  // Long enough for any check left over from the Upload to run its own exchange and fail.
  WaitFor([] { return false; }, 4000);
  ASSERT_TRUE(vanishedAt.has_value());
  ASSERT_TRUE(redAt.has_value()) << "the port stayed green";
  EXPECT_LT(MsBetween(*vanishedAt, *redAt), 1000);
  EXPECT_EQ(BoxTexts(TScriptedBoxes::TKind::Error).size(), 1);
  EXPECT_EQ(FBoxes.Shown.size(), 1);
  ExpectCleanedUp();
}
