#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <functional>
#include <memory>

#include "DoorStationSim.h"
#include "app/AppFixture.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "data/MySimpleADODataset.h"
#include "gui/Abort.h"
#include "protocol/RoomTableCommands.h"
#include "support/SimHarness.h"
#include "ui/BusyState.h"
#include "ui/DefDeviceWorkFrame.h"

// The main window with its work frame, linked through a pseudo-terminal to a simulated door
// station of parameter version Version(); English texts and scripted message boxes.
class WorkFrameTest : public TAppFolderTest {
 protected:
  virtual quint8 Version() const { return '0'; }
  // Called before the window exists, for files beside the program.
  virtual void PrepareFolder() {}

  void SetUp() override {
    TAppFolderTest::SetUp();
    TSimOptions options = SimOptions(FFolder);
    options.ParamVer = Version();
    ASSERT_NO_FATAL_FAILURE(StartSim(options, FSim));
    SetComDevicePath(FSim->PortPath());
    PrepareFolder();
    StartUpSettings(QString());
    FForm = std::make_unique<TMainForm>();
    FFrame = FForm->DefDeviceWorkFrame();
    FForm->show();
    FForm->FormActivate();
    // Generous: on a loaded machine the first identification can take several seconds.
    ASSERT_TRUE(WaitFor([&] { return FForm->DeviceLinked(); }, kSetUpWaitMs))
        << "no station linked";
    // The window reads the identity of the new station on its own; let it finish.
    ASSERT_TRUE(WaitFor([&] { return !Frames(0xC0).empty() && !ExchangeRunning(); }, kSetUpWaitMs));
    FSim->ClearHistory();
    FBoxes.Shown.clear();
  }

  void TearDown() override {
    FForm.reset();
    FSim.reset();
  }

  static constexpr int kSetUpWaitMs = 15000;

  // The window's designed first size: the offscreen screen (800 x 600) bounds it below that,
  // where a desktop screen would not.
  void ShowAtDesignedSize() {
    FForm->resize(
        926, 608 + FForm->menuBar()->sizeHint().height() + FForm->statusBar()->sizeHint().height());
    QApplication::processEvents();
  }

  static bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) {
        return false;
      }
      QApplication::processEvents();
      QThread::msleep(5);
    }
    return true;
  }

  template <class W = QWidget>
  W* Find(const char* name) const {
    W* widget = FFrame->findChild<W*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  int Spin(const char* name) const { return Find<QSpinBox>(name)->value(); }
  int Index(const char* name) const { return Find<QComboBox>(name)->currentIndex(); }
  QString Text(const char* name) const {
    if (auto* edit = FFrame->findChild<QLineEdit*>(QLatin1String(name))) {
      return edit->text();
    }
    return Find<QLabel>(name)->text();
  }
  QStringList Items(const char* name) const {
    QStringList items;
    const auto* box = Find<QComboBox>(name);
    for (int i = 0; i < box->count(); ++i) {
      items << box->itemText(i);
    }
    return items;
  }
  TMySimpleADODataset* RoomTable() const {
    return FFrame->findChild<TMySimpleADODataset*>(QStringLiteral("Query_RoomTable"));
  }
  // The grid's rows as "address|code|name|router|gateway".
  QStringList GridRows() const {
    QStringList rows;
    TMySimpleADODataset* table = RoomTable();
    for (int row = 0; row < table->RowCount(); ++row) {
      QStringList cells;
      for (const char* field : {"RoomAddr", "UserCode", "UserName", "RouterID", "GatewayID"}) {
        cells << table->RowValue(row, table->FieldByName(QLatin1String(field))->Index()).toString();
      }
      rows << cells.join(u'|');
    }
    return rows;
  }

  std::vector<TSimReceived> Frames(quint8 code) const {
    std::vector<TSimReceived> out;
    for (const TSimReceived& r : FSim->Received()) {
      if (r.Kind == TStationInput::Frame && r.Code == code) {
        out.push_back(r);
      }
    }
    return out;
  }

  QByteArray Entry(int addr, const QString& code, const QString& name, int router = 0,
                   int gateway = 0) const {
    return BuildRoomEntry({addr, code, name, router, gateway}, Version(), false);
  }

  // Runs a handler of the frame the way an event would: a silent abort ends it quietly.
  static void Run(const std::function<void()>& handler) {
    try {
      handler();
    } catch (const EAbort&) {
    }
  }

  QStringList BoxTexts(TScriptedBoxes::TKind kind) const {
    QStringList texts;
    for (const auto& shown : FBoxes.Shown) {
      if (shown.Kind == kind) {
        texts << shown.Text;
      }
    }
    return texts;
  }

  // The state every long operation leaves behind, on success and after an error stop.
  void ExpectCleanedUp() const {
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(ExchangeRunning());
    EXPECT_TRUE(Find<QProgressBar>("ProgressBar")->isHidden());
    EXPECT_TRUE(Text("Label_UploadTip").isEmpty());
  }

  std::unique_ptr<TDoorStationSim> FSim;
  std::unique_ptr<TMainForm> FForm;
  TDefDeviceWorkFrame* FFrame = nullptr;
};

// The same, with the automatic card backups going to a folder of the test's own.
class CardFrameTest : public WorkFrameTest {
 public:
  // The station's cards, as eight-digit card numbers in its order.
  QStringList StationCards() const {
    return FSim->WithStation([](TSimStation& s) {
      QStringList out;
      for (const TSimCard& c : s.Cards) {
        out << QStringLiteral("%1").arg(c.CardNo, 8, 10, QLatin1Char('0'));
      }
      return out;
    });
  }

 protected:
  void SetUp() override {
    ASSERT_TRUE(FData.isValid());
    FOldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", FData.path().toLocal8Bit());
    WorkFrameTest::SetUp();
  }
  void TearDown() override {
    WorkFrameTest::TearDown();
    qputenv("XDG_DATA_HOME", FOldDataHome);
  }

  QTemporaryDir FData;

 private:
  QByteArray FOldDataHome;
};

// The same against stations of both parameter versions.
class WorkFrameVersionTest : public WorkFrameTest, public ::testing::WithParamInterface<char> {
 protected:
  quint8 Version() const override { return static_cast<quint8>(GetParam()); }
};

inline std::string VersionName(const ::testing::TestParamInfo<char>& info) {
  return std::string("Version") + info.param;
}
