/*
 * Tests of the main window's link supervision against a simulated station on a pseudo-terminal, or
 * against a loopback TCP port where nothing listens. They check the status panels' pictures and
 * blinking timers, the linked labels, the model shown, and the refusal of another model. They also
 * check the log viewer's lines, boxes waiting for the splash to go, and the stop on close.
 * StartStation must run before StartWindow, because the window opens the device path that
 * StartStation sets.
 */
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSplashScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <memory>

#include "AppFixture.h"
#include "DoorStationSim.h"
#include "app/CommSettingForm.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "app/SplashForm.h"
#include "app/StatusImages.h"
#include "app/StatusPanel.h"
#include "app/ViewLogForm.h"
#include "common/Tick.h"
#include "lang/LanguageStr.h"
#include "support/SerialServer.h"
#include "ui/DefDeviceWorkFrame.h"

namespace {

// The upper bound for any link state change to show up.
constexpr int kLinkWaitMs = 5000;

}  // namespace

// The status bar and the link labels against a simulated door station on a pseudo-terminal.
class MainFormLinkTest : public TAppFolderTest {
 protected:
  void StartStation(TSimOptions options = {}) {
    // The simulator's first scripted answer is No.
    FSim = std::make_unique<TDoorStationSim>(std::move(options));
    FBoxes.Answers = {TConfirmResult::No};  // do not read the whole new station

    QString error;
    ASSERT_TRUE(FSim->Start(&error)) << error.toStdString();
    SetComDevicePath(FSim->PortPath());
  }

  // StartUpSettings runs before the window exists. FormActivate then starts the link supervision
  // that the tests wait on.
  void StartWindow() {
    StartUpSettings(QString());
    FForm = std::make_unique<TMainForm>();
    FForm->FormActivate();
  }

  TStatusPanel* ComPanel() const { return FForm->StatusPanel(0); }
  TStatusPanel* DevicePanel() const { return FForm->StatusPanel(1); }
  // A panel blinks while the timer with the given object name is active.
  bool Blinking(const char* timer) const {
    return FForm->findChild<QTimer*>(QLatin1String(timer))->isActive();
  }
  bool LinkedLabelShown() const {
    return !FForm->DefDeviceWorkFrame()->Label_PDevLink()->isHidden() &&
           FForm->DefDeviceWorkFrame()->Label_PDevUnLink()->isHidden();
  }
  QString ModelText() const {
    return FForm->findChild<QLabel*>(QStringLiteral("Label_Model"))->text();
  }

  // Help > View Log: the lines the dialog shows below its column heads.
  QStringList OpenLog(bool* atNewest = nullptr) {
    // trigger() blocks in the dialog's modal loop, so the check is queued 50 ms ahead. It runs
    // inside that loop and accepts the dialog, which lets trigger() return. ASSERT_NE there leaves
    // only the lambda.
    QStringList shown;
    QTimer::singleShot(50, [&] {
      auto* dialog = qobject_cast<TViewLogForm*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      shown = dialog->LogList()->toPlainText().split(u'\n');
      EXPECT_EQ(shown.takeFirst(), LangText("APP_LogColumns"));
      if (atNewest != nullptr) {
        const QScrollBar* bar = dialog->LogList()->verticalScrollBar();
        *atNewest = bar->value() == bar->maximum();
      }
      dialog->accept();
    });
    FForm->findChild<QAction*>(QStringLiteral("MM_Help_ViewLog"))->trigger();
    return shown;
  }

  std::unique_ptr<TDoorStationSim> FSim;
  std::unique_ptr<TMainForm> FForm;
};

// A path that does not exist leaves both panels blinking, and the port panel's tooltip gives the
// system's reason.
TEST_F(MainFormLinkTest, NoPortBlinksBothPanelsAndSaysWhy) {
  SetComDevicePath(FFolder.filePath(QStringLiteral("no-such-tty")));
  StartWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Blinking("ComUnlinkTimer"); }, kLinkWaitMs));
  EXPECT_TRUE(Blinking("DevUnlinkTimer"));
  EXPECT_FALSE(LinkedLabelShown());
  EXPECT_TRUE(ComPanel()->toolTip().contains(QStringLiteral("no such device")))
      << ComPanel()->toolTip().toStdString();

  // Blinking: the picture and the text go and come back.
  const int before = ComPanel()->ImageIndex();
  // The picture must first change and then come back to the closed port, each within 1500 ms, so
  // one blink period is seen.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ComPanel()->ImageIndex() != before; }, 1500));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ComPanel()->ImageIndex() == siPortClosed; }, 1500));
  EXPECT_EQ(ComPanel()->Text(), LangText("APP_Com"));
}

TEST_F(MainFormLinkTest, ASerialServerThatRefusesIsShownMissingWithTheReason) {
  // FreeLoopbackPort gives a port where nothing listens, so the connection is refused. The tooltip
  // starts with the port text.
  const QString port = QStringLiteral("tcp://127.0.0.1:%1").arg(FreeLoopbackPort());
  SetComDevicePath(port);
  StartWindow();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return ComPanel()->toolTip().contains(QStringLiteral("refused the connection")); },
      kLinkWaitMs))
      << ComPanel()->toolTip().toStdString();
  EXPECT_TRUE(ComPanel()->toolTip().startsWith(port));
  EXPECT_TRUE(Blinking("ComUnlinkTimer"));
}

TEST_F(MainFormLinkTest, PanelsFollowTheStationComingAndGoing) {
  TSimOptions options;
  // ParamVer '1' lets the test see the window's value go from '0' while unlinked to '1' once
  // linked.
  options.ParamVer = '1';
  StartStation(options);
  FSim->SetAnswerProbes(false);
  StartWindow();

  // Port open, nobody answers.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ComPanel()->ImageIndex() == siPortOpen; }, kLinkWaitMs));
  EXPECT_FALSE(Blinking("ComUnlinkTimer"));
  EXPECT_TRUE(Blinking("DevUnlinkTimer"));
  EXPECT_FALSE(FForm->DeviceLinked());
  EXPECT_EQ(FForm->ParamVer(), '0');

  // The station answers.
  FSim->SetAnswerProbes(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return FForm->DeviceLinked(); }, kLinkWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Blinking("DevUnlinkTimer"); }, 1000));
  EXPECT_EQ(DevicePanel()->ImageIndex(), siDeviceLinked);
  EXPECT_EQ(DevicePanel()->Text(), LangText("APP_Device"));
  EXPECT_TRUE(LinkedLabelShown());
  EXPECT_EQ(FForm->ParamVer(), '1');
  // Either no box at all, or a first box that is not the invalid-link error.
  EXPECT_TRUE(FBoxes.Shown.isEmpty() || FBoxes.Shown[0].Text != LangText("APP_InvalidDeviceLink"));

  // Unplugged: the device panel blinks again and the identity shows "Unknown".
  FSim->SetAnswerProbes(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Blinking("DevUnlinkTimer"); }, kLinkWaitMs));
  EXPECT_FALSE(FForm->DeviceLinked());
  EXPECT_FALSE(LinkedLabelShown());
  EXPECT_EQ(ModelText(), LangText("APP_Unknown"));
  EXPECT_EQ(ComPanel()->ImageIndex(), siPortOpen);
}

// A station of another model must bring the error box and must never count as linked.
TEST_F(MainFormLinkTest, AnotherModelIsRefusedAndNeverCountsAsLinked) {
  TSimOptions options;
  options.Model = "VKD27X";
  StartStation(options);
  StartWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !FBoxes.Shown.isEmpty(); }, kLinkWaitMs));
  EXPECT_EQ(FBoxes.Shown[0].Kind, TScriptedBoxes::TKind::Error);
  EXPECT_EQ(FBoxes.Shown[0].Text, LangText("APP_InvalidDeviceLink"));
  // The pause gives any late change of state time to show before the final checks.
  QTest::qWait(300);
  EXPECT_FALSE(FForm->DeviceLinked());
  EXPECT_TRUE(Blinking("DevUnlinkTimer"));
}

// The first opening must show lines and be scrolled to the newest one. The second opening may
// repeat none of them, since each opening takes only the lines added since the last one.
TEST_F(MainFormLinkTest, ViewLogShowsOnlyTheLinesSinceItWasLastOpened) {
  StartStation();
  StartWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return FForm->DeviceLinked(); }, kLinkWaitMs));

  bool atNewest = false;
  const QStringList first = OpenLog(&atNewest);
  ASSERT_FALSE(first.isEmpty());
  EXPECT_TRUE(atNewest);
  // Time, direction, the frame's code (none for the lone probe bytes) and the bytes.
  static const QRegularExpression line(QString::fromUtf8(
      "^ *([0-9]+)  (PC → station|station → PC)  ([0-9A-F]{2}| {2})  ([0-9A-F]{2}( |$))+"));
  // Each key is the first two letters of the direction plus the code field, for example "PC  " or
  // "st  ".
  QSet<QString> seen;
  for (const QString& text : first) {
    const QRegularExpressionMatch match = line.match(text);
    EXPECT_TRUE(match.hasMatch()) << text.toStdString();
    seen << match.captured(2).left(2) + match.captured(3);
  }
  // The link probe both ways, and the model query the thread sends to a new station.
  for (const char* expected : {"PC  ", "st  ", "PC37"}) {
    EXPECT_TRUE(seen.contains(QLatin1String(expected))) << expected;
  }
  const QStringList second = OpenLog();
  const QSet<QString> firstLines(first.begin(), first.end());
  for (const QString& text : second) {
    EXPECT_FALSE(firstLines.contains(text)) << text.toStdString();
  }
}

// The ticks are taken before and after a wait of 700 ms, with OK on Com Setting starting a new
// thread after that. A line whose tick lies between the two ticks can only come from the first
// thread, so it must survive the restart.
TEST_F(MainFormLinkTest, ViewLogAfterAComSettingChangeStillShowsTheEarlierLines) {
  StartStation();
  StartWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return FForm->DeviceLinked(); }, kLinkWaitMs));
  OpenLog();
  const quint32 drained = GetTickCount32();
  QTest::qWait(700);  // a link check or more since the log was drained
  const quint32 restart = GetTickCount32();
  QTimer::singleShot(50, [] {
    auto* dialog = qobject_cast<TCommSettingForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->Btn_OK()->click();
  });
  FForm->findChild<QAction*>(QStringLiteral("MM_Setting_Com"))->trigger();

  const QStringList lines = OpenLog();
  const bool earlier = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
    // The tick is the first field of the trimmed line.
    const quint32 tick = line.trimmed().section(u' ', 0, 0).toUInt();
    return tick >= drained && tick < restart;
  });
  EXPECT_TRUE(earlier) << "the lines of the first thread are gone";
}

// The station of another model is refused with a box: only once the splash is gone, which
// would cover it.
TEST_F(MainFormLinkTest, NothingIsAskedBeforeTheSplashIsGone) {
  TSimOptions options;
  options.Model = "VKD27X";
  StartStation(options);
  StartUpSettings(QString());
  TSplashForm splash;
  bool askedUnderSplash = false;
  // Records whether the splash was still visible when any box appeared.
  FBoxes.OnShown = [&](const TScriptedBoxes::TShown&) {
    askedUnderSplash = askedUnderSplash || splash.SplashScreen()->isVisible();
  };
  FForm = std::make_unique<TMainForm>(&splash);
  FForm->show();
  // The thread already knows the station's type while the splash is still shown. The refusal box
  // must still wait until the splash is gone.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return FForm->CommThread() != nullptr && !FForm->CommThread()->DeviceType().isEmpty();
      },
      kLinkWaitMs));
  EXPECT_TRUE(splash.SplashScreen()->isVisible()) << "announced too late to show anything";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !FBoxes.Shown.isEmpty(); }, kLinkWaitMs));
  EXPECT_EQ(FBoxes.Shown[0].Text, LangText("APP_InvalidDeviceLink"));
  EXPECT_FALSE(askedUnderSplash);
  FBoxes.OnShown = nullptr;
}

// Closing must succeed, drop the communication thread and stop the RS485MonTimer.
TEST_F(MainFormLinkTest, ClosingStopsSupervisionAndTheThread) {
  StartStation();
  StartWindow();
  ASSERT_NE(FForm->CommThread(), nullptr);
  EXPECT_TRUE(FForm->close());
  EXPECT_EQ(FForm->CommThread(), nullptr);
  EXPECT_FALSE(Blinking("RS485MonTimer"));
}
