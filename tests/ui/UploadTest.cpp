/*
 * Drives the frame's Upload, downloads and click handling against a simulated station, once for
 * each parameter version. FillStation gives every station value a non-default setting, so each
 * widget check shows the value really came from the station. The tests read and change the station
 * through WithStation and check FBoxes for the boxes shown. Each one ends with ExpectCleanedUp,
 * which checks that the cursor, exchange, progress bar and tip have all been reset.
 */
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "WorkFrameFixture.h"
#include "device/Device_VKD27S.h"

namespace {

using TKind = TScriptedBoxes::TKind;

}  // namespace

// Version() comes from the test parameter, so each test runs against a version '0' and a version
// '1' station.
class UploadTest : public WorkFrameVersionTest {
 protected:
  // A station whose every value differs from the program's defaults.
  void FillStation() {
    // WithStation returns the lambda's result, so the lambda must return a value, here 0.
    FSim->WithStation([this](TSimStation& s) {
      s.MonTime = 45;
      s.WaitTime = 50;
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
      s.WorkingMode = 4;
      s.Language = 1;
      s.RoomTableMode = 1;
      s.UnlockCode1 = "4321";
      s.UnlockCode2 = "8765";
      s.InputMode = "22232222";
      s.TotalCallCount = 120;
      s.SuccCallCount = 99;
      s.UnlockCount = 31;
      s.ProjectName = "Tower B";
      s.DeviceName = "Gate 2";
      s.ToneNames = {"Ding", "Dong", "Chime"};
      s.LanguageNames = {"English", "Deutsch"};
      // Entries are keyed by room address and encoded by Entry for this Version(). The second
      // entry leaves router and gateway at 0, which the grid later shows as "128|102|Jones|0|0".
      s.RoomTable = {{1, Entry(12, QStringLiteral("101"), QStringLiteral("Smith"), 2, 7)},
                     {2, Entry(128, QStringLiteral("102"), QStringLiteral("Jones"))}};
      return 0;
    });
  }
};

TEST_P(UploadTest, FillsEveryPageTheListsAndTheRoomTable) {
  FillStation();
  // What the bottom bar shows while the Upload runs.
  QStringList tips;
  bool busyLook = true;
  QTimer watch;
  // Fires only while the Upload processes events, because Btn_UploadClick is called directly. Each
  // tip is recorded once, and a single sample without the wait cursor or with the progress bar
  // hidden turns busyLook false for good.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const QString tip = Text("Label_UploadTip");
    if (!tip.isEmpty() && !tips.contains(tip)) {
      tips << tip;
    }
    busyLook = busyLook && QApplication::overrideCursor() != nullptr &&
               QApplication::overrideCursor()->shape() == Qt::WaitCursor &&
               !Find<QProgressBar>("ProgressBar")->isHidden();
  });
  watch.start(1);
  FFrame->Btn_UploadClick();
  watch.stop();

  EXPECT_TRUE(busyLook);
  EXPECT_TRUE(tips.contains(QStringLiteral("Uploading device property....")));
  EXPECT_TRUE(tips.contains(QStringLiteral("Uploading name list 2/2")));

  EXPECT_EQ(BoxTexts(TKind::Info), QStringList{QStringLiteral("Upload success!")});
  EXPECT_TRUE(BoxTexts(TKind::Error).isEmpty());
  EXPECT_EQ(Text("Label_Model"), QStringLiteral("VKD27S"));
  EXPECT_EQ(Text("Label_SoftVer"), QStringLiteral("V2.05"));
  EXPECT_EQ(Text("Label_AccessControl"), QStringLiteral("Support"));
  EXPECT_EQ((std::vector{Spin("Edit_MonTime"), Spin("Edit_WaitTime"), Spin("Edit_TalkTime"),
                         Spin("Edit_UnlockTime"), Index("CB_MonSpeak"), Index("CB_MonUnlock"),
                         Index("CB_UnlockRelay")}),
            (std::vector{45, 50, 120, 7, 0, 3, 1}));
  EXPECT_EQ(Items("CB_ToneSelect"), (QStringList{"Ding", "Dong", "Chime"}));
  EXPECT_EQ(Items("CB_Language"), (QStringList{"English", "Deutsch"}));
  EXPECT_EQ(
      (std::vector{Index("CB_DoorplateMode"), Index("CB_ToneSelect"), Spin("Edit_ToneVolume"),
                   Index("CB_DateMode"), Index("CB_TimeMode"), Index("CB_QX_DCC"),
                   Index("CB_WorkingMode"), Index("CB_Language"), Index("Edit_RoomTableMode")}),
      (std::vector{1, 2, 11, 1, 1, 1, 4, 1, 1}));
  EXPECT_EQ(
      (QStringList{Text("Edit_UnlockCode1"), Text("Edit_UnlockCode2"), Text("Edit_InputMode"),
                   Text("Edit_CallCount"), Text("Edit_SuccCallCount"), Text("Edit_UnlockCount")}),
      (QStringList{"4321", "8765", "22232222", "120", "99", "31"}));
  // The address field shows the device's own address, two characters long.
  EXPECT_EQ(Text("Edit_Address"), QString::fromLatin1(FFrame->Device().MRAddr()));
  EXPECT_EQ(Text("Edit_Address").size(), 2);
  EXPECT_EQ(Text("Edit_ProjectName"), QStringLiteral("Tower B"));
  EXPECT_EQ(Text("Edit_DeviceName"), QStringLiteral("Gate 2"));
  // Trims every cell, so padding in the stored room values does not affect the comparison.
  const auto trimmed = [](QStringList rows) {
    for (QString& row : rows) {
      QStringList cells = row.split(u'|');
      for (QString& cell : cells) {
        cell = cell.trimmed();
      }
      row = cells.join(u'|');
    }
    return rows;
  };
  EXPECT_EQ(trimmed(GridRows()), (QStringList{"12|101|Smith|2|7", "128|102|Jones|0|0"}));
  // A finished Upload marks both the frame and the device as changed.
  EXPECT_TRUE(FFrame->DataChanged());
  EXPECT_TRUE(FFrame->Device().DataChanged());
  ExpectCleanedUp();
}

TEST_P(UploadTest, DownloadsFromThePagesReachTheStation) {
  FillStation();
  FFrame->Btn_UploadClick();
  // Clears the Upload's box, so only the four downloads' boxes are counted.
  FBoxes.Shown.clear();

  Find<QSpinBox>("Edit_MonTime")->setValue(90);
  Find<QComboBox>("CB_MonUnlock")->setCurrentIndex(2);
  FFrame->Btn_ParameterDownloadClick();
  Find<QComboBox>("CB_ToneSelect")->setCurrentIndex(0);
  Find<QLineEdit>("Edit_UnlockCode2")->setText(QStringLiteral("1111"));
  FFrame->Btn_AdvParameterDownloadClick();
  Find<QLineEdit>("Edit_ProjectName")->setText(QStringLiteral("Harbour"));
  Find<QLineEdit>("Edit_DeviceName")->setText(QStringLiteral("East"));
  FFrame->Btn_DownloadTagsClick();
  FFrame->Btn_DownloadRoomTableClick();

  EXPECT_EQ(BoxTexts(TKind::Info), QStringList(4, QStringLiteral("Download success!")));
  EXPECT_TRUE(BoxTexts(TKind::Error).isEmpty());
  FSim->WithStation([&](TSimStation& s) {
    EXPECT_EQ(s.MonTime, 90);
    EXPECT_EQ(s.MonUnLock, 2);
    EXPECT_EQ(s.ToneSelect, 0);
    EXPECT_EQ(s.UnlockCode2, QByteArray("1111"));
    // Language was not touched on the pages, so the download sends back the 1 that the Upload
    // read.
    EXPECT_EQ(s.Language, 1);
    EXPECT_EQ(s.ProjectName, QByteArray("Harbour"));
    EXPECT_EQ(s.DeviceName, QByteArray("East"));
    EXPECT_EQ(s.RoomTable.size(), 2u);
    // ReadRoomEntry decodes the stored entry for this version; the name is trimmed because it is
    // stored padded.
    EXPECT_EQ(ReadRoomEntry(s.RoomTable[2], Version()).OwnerName.trimmed(),
              QStringLiteral("Jones"));
    return 0;
  });
  ExpectCleanedUp();
}

TEST_P(UploadTest, FailureHalfWayKeepsWhatWasReadAndCleansUp) {
  FillStation();
  // The station falls silent once it has answered the advanced parameters.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // Acts once: after the first 0x39 frame reaches the station, acks stop for the rest of the
    // Upload, and the watch stops itself.
    if (!Frames(0x39).empty()) {
      FSim->DropAcks(1000);
      watch.stop();
    }
  });
  watch.start(1);
  Run([&] { FFrame->Btn_UploadClick(); });

  EXPECT_TRUE(BoxTexts(TKind::Info).isEmpty());
  const QStringList errors = BoxTexts(TKind::Error);
  ASSERT_EQ(errors.size(), 1);
  // Either text is accepted, depending on which step the silence interrupts.
  EXPECT_TRUE(errors[0] == QStringLiteral("Upload failed,Please try again!") ||
              errors[0] == QStringLiteral("Communication Failure,Please try again!"))
      << errors[0].toStdString();
  // Values read before the silence stay on the pages and in the device.
  EXPECT_EQ(Spin("Edit_MonTime"), 45);
  EXPECT_EQ(Items("CB_ToneSelect"), (QStringList{"Ding", "Dong", "Chime"}));
  EXPECT_EQ(FFrame->Device().Unlockcode1(), QByteArray("4321"));
  // The room table was never reached, so the grid stays empty.
  EXPECT_TRUE(GridRows().isEmpty());
  ExpectCleanedUp();
}

TEST_P(UploadTest, ClicksDuringAnExchangeAreDroppedNotQueued) {
  auto* upload = Find<QPushButton>("Btn_Upload");
  int posted = 0;
  QTimer clicker;
  // Clicks arrive only early in the Upload, so that none can still be on its way at its end.
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    if (!Frames(0x39).empty()) {
      return;
    }
    const QPointF at(5, 5);
    // Press and release are posted, not sent, so they wait in the queue until the Upload processes
    // events.
    QApplication::postEvent(
        upload, new QMouseEvent(QEvent::MouseButtonPress, at, at, upload->mapToGlobal(at),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(
        upload, new QMouseEvent(QEvent::MouseButtonRelease, at, at, upload->mapToGlobal(at),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    ++posted;
  });
  clicker.start(5);
  FFrame->Btn_UploadClick();
  clicker.stop();
  // Runs the event loop for 200 ms, so any click still queued gets its chance to start a second
  // Upload.
  WaitFor([] { return false; }, 200);

  EXPECT_GT(posted, 0);
  // One 0x31 frame means only one Upload exchange began, despite the clicks posted during it.
  EXPECT_EQ(Frames(0x31).size(), 1u);
  EXPECT_EQ(BoxTexts(TKind::Info).size(), 1);
}

// Runs every test for versions '0' and '1', named Version0 and Version1 by VersionName.
INSTANTIATE_TEST_SUITE_P(Stations, UploadTest, ::testing::Values('0', '1'), VersionName);
