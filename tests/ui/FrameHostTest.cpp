// The work frame on its own: a host of the test's making stands in for the main window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QThread>
#include <chrono>
#include <functional>
#include <memory>

#include "DoorStationSim.h"
#include "app/AppFixture.h"
#include "gui/Abort.h"
#include "gui/ApplicationTitle.h"
#include "link/RS485CommThread.h"
#include "ui/DefDeviceWorkFrame.h"
#include "ui/WorkFrameHost.h"

namespace {

// Stands in for the main window: link state and parameter version come from Thread when one is
// set, otherwise the device counts as unlinked and the version is the character '0'. Each title
// shown is appended to Titles, so a test can check both the order and the count of titles.
class TFakeHost final : public IWorkFrameHost {
 public:
  bool DeviceLinked() const override { return Thread != nullptr && Thread->DeviceLinked(); }
  quint8 ParamVer() const override { return Thread != nullptr ? Thread->DeviceParamVer() : '0'; }
  TRS485CommThread* CommThread() const override { return Thread.get(); }
  void ShowTitle(const QString& title) override { Titles << title; }

  std::unique_ptr<TRS485CommThread> Thread;
  QStringList Titles;
};

// Polls done for up to five seconds and returns false if it is still unmet by then. Between tries
// it processes Qt events and sleeps 5 ms, so signals queued from the comm thread can reach objects
// on this thread while the test waits.
bool WaitFor(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    QApplication::processEvents();
    QThread::msleep(5);
  }
  return true;
}

class FrameHostTest : public TAppFolderTest {
 protected:
  void SetUp() override {
    TAppFolderTest::SetUp();
    // The frame is built only after the base fixture has prepared its folder, and it keeps FHost
    // for its whole life.
    FFrame = std::make_unique<TDefDeviceWorkFrame>(nullptr, FHost);
  }

  // The frame goes first, so it never outlives the comm thread it can reach through the host.
  void TearDown() override {
    FFrame.reset();
    FHost.Thread.reset();
  }

  QString Label(const char* name) const {
    // The label must exist, because the result of findChild is used without a check.
    return FFrame->findChild<QLabel*>(QLatin1String(name))->text();
  }

  TFakeHost FHost;
  std::unique_ptr<TDefDeviceWorkFrame> FFrame;
};

}  // namespace

TEST_F(FrameHostTest, UploadsThroughTheHostsLinkAndNamesTheFileInItsTitle) {
  // No thread yet: nothing is linked and the Upload stays silent.
  FFrame->Btn_UploadClick();
  // FBoxes records every message box; with no thread, Upload shows none at all.
  EXPECT_TRUE(FBoxes.Shown.isEmpty());

  TDoorStationSim sim;
  QString error;
  ASSERT_TRUE(sim.Start(&error)) << error.toStdString();
  // The port name is set before start(), so the thread opens the simulator's port.
  FHost.Thread = std::make_unique<TRS485CommThread>();
  FHost.Thread->SetPortName(sim.PortPath());
  FHost.Thread->start();
  ASSERT_TRUE(WaitFor([&] { return FHost.DeviceLinked(); }));
  FFrame->Btn_UploadClick();
  EXPECT_EQ(Label("Label_Model"), QStringLiteral("VKD27S"));

  const QString file = FFolder.filePath(QStringLiteral("gate.ddx"));
  // Scripts the answer of the Save dialog that SaveAs opens.
  FBoxes.FileNames = {file};
  FFrame->SaveAs();
  // The frame names its untitled device when its texts are applied, then the file.
  EXPECT_EQ(FHost.Titles, (QStringList{UnnamedApplicationTitle(), MakeApplicationTitle(file)}));
}
