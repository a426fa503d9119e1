// The parameter, tag and advanced parameter downloads read back what they wrote.
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "WorkFrameFixture.h"

namespace {

using TKind = TScriptedBoxes::TKind;

// One download under test: the station field it writes, and the caption its failure box must name.
struct NotKeptCase {
  const char* IgnoredField;  // the simulated station acknowledges it but keeps its own
  // Calls the frame's click handler for that download button.
  std::function<void(TDefDeviceWorkFrame&)> Download;
  const char* Caption;
};

class DownloadVerifyTest : public WorkFrameTest, public testing::WithParamInterface<NotKeptCase> {
 protected:
  // Changes values that each of the three downloads writes, so whichever one runs has new values
  // to read back.
  void Edit() {
    Find<QSpinBox>("Edit_MonTime")->setValue(45);
    Find<QLineEdit>("Edit_DeviceName")->setText(QStringLiteral("Gate B"));
    Find<QComboBox>("CB_DoorplateMode")->setCurrentIndex(1);
    Find<QLineEdit>("Edit_UnlockCode1")->setText(QStringLiteral("1111"));
    Find<QLineEdit>("Edit_UnlockCode2")->setText(QStringLiteral("2222"));
  }
};

TEST_P(DownloadVerifyTest, NamesTheFieldTheStationDidNotKeep) {
  Edit();
  // The station acknowledges this field but keeps its old value, so the read-back differs only
  // there.
  FSim->WithStation([](TSimStation& s) { s.IgnoredField = GetParam().IgnoredField; });
  Run([&] { GetParam().Download(*FFrame); });
  // A mismatch gives no success box, only the error naming the caption.
  EXPECT_TRUE(BoxTexts(TKind::Info).isEmpty());
  EXPECT_EQ(BoxTexts(TKind::Error),
            QStringList{QStringLiteral("The door station did not keep these values as they were "
                                       "written:\n\n- ") +
                        QLatin1String(GetParam().Caption)});
}

TEST_P(DownloadVerifyTest, KeptValuesAreASuccess) {
  Edit();
  // Without an ignored field, every value reads back as written.
  GetParam().Download(*FFrame);
  EXPECT_EQ(BoxTexts(TKind::Info), QStringList{QStringLiteral("Download success!")});
  EXPECT_TRUE(BoxTexts(TKind::Error).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, DownloadVerifyTest,
    testing::Values(NotKeptCase{"MonTime",
                                [](TDefDeviceWorkFrame& f) { f.Btn_ParameterDownloadClick(); },
                                "Monitor Timing"},
                    NotKeptCase{"DeviceName",
                                [](TDefDeviceWorkFrame& f) { f.Btn_DownloadTagsClick(); },
                                "Block Name"},
                    NotKeptCase{"DoorplateMode",
                                [](TDefDeviceWorkFrame& f) { f.Btn_AdvParameterDownloadClick(); },
                                "Doorplate Mode"}),
    [](const testing::TestParamInfo<NotKeptCase>& info) {
      // Each instance is named after its ignored field, as in DownloadVerifyTest/MonTime.
      return std::string(info.param.IgnoredField);
    });

}  // namespace
