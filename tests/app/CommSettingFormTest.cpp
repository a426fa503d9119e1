/*
 * Tests of the Com Setting dialog. It shows the stored port and stores the chosen list entry on
 * OK. It takes or refuses typed ports. Its search probes ports held by simulated stations and
 * selects the one that answers. Its facts label follows the text being typed. Each test gets its
 * own program folder and scripted boxes from TAppFolderTest.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QTest>

#include "AppFixture.h"
#include "DoorStationSim.h"
#include "app/CommSettingForm.h"
#include "lang/LanguageStr.h"

using CommSettingFormTest = TAppFolderTest;

// Stored port 3 must show as the entry whose data is 3. The first entry names /dev/ttyS0, so list
// index i stands for port i+1.
TEST_F(CommSettingFormTest, ShowsTheStoredPortAndStoresTheChosenOneOnOk) {
  SetComPortNum(3);
  TCommSettingForm form(nullptr);
  QComboBox* list = form.findChild<QComboBox*>(QStringLiteral("Edit_ComPort"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->currentData().toInt(), 3);
  EXPECT_TRUE(list->currentText().startsWith(QStringLiteral("COM3 ")));
  EXPECT_TRUE(list->itemText(0).contains(QStringLiteral("/dev/ttyS0")));
  EXPECT_EQ(form.findChild<QSpinBox*>(QStringLiteral("Edit_BaudRate"))->value(), 9615);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Com Setting"));

  // Index 11 is port 12. Picking a list entry leaves the device path empty.
  list->setCurrentIndex(11);
  QTest::mouseClick(form.Btn_OK(), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(ComPortNum(), 12);
  EXPECT_EQ(ComBaudRate(), 9615);
  EXPECT_TRUE(ComDevicePath().isEmpty());
}

// One typed-port case. Path is the device path expected afterwards. Boxes counts the boxes only
// when the dialog accepts.
struct TTypedPort {
  int StoredPort;
  const char* Typed;  // null: keep what the dialog shows
  bool Accepted;
  int Port;
  const char* Path;
  int Boxes = 0;  // an error, or the question whether to keep a device that is not there
};

void PrintTo(const TTypedPort& c, std::ostream* os) {
  *os << "stored " << c.StoredPort << ", typed " << (c.Typed ? c.Typed : "nothing");
}

class CommSettingTypedTest : public TAppFolderTest,
                             public ::testing::WithParamInterface<TTypedPort> {};

TEST_P(CommSettingTypedTest, TypedPortsAreTakenOrRefused) {
  const TTypedPort& c = GetParam();
  SetComPortNum(c.StoredPort);
  TCommSettingForm form(nullptr);
  QComboBox* list = form.findChild<QComboBox*>(QStringLiteral("Edit_ComPort"));
  if (c.Typed != nullptr) {
    list->setEditText(QLatin1String(c.Typed));
  }
  QTest::mouseClick(form.Btn_OK(), Qt::LeftButton);
  EXPECT_EQ(form.result() == QDialog::Accepted, c.Accepted);
  // A refused entry must show exactly one box, whatever Boxes says.
  EXPECT_EQ(FBoxes.Shown.size(), c.Accepted ? c.Boxes : 1);
  EXPECT_EQ(ComPortNum(), c.Port);
  EXPECT_EQ(ComDevicePath(), QLatin1String(c.Path));
}

// "com7" is taken as port 7 without a path. A missing device path is kept after one question. A
// file that is no serial port, a plain word and COM0 are refused and leave port 2. An rfc2217 URL
// is taken as a path, while a tcp URL is refused.
INSTANTIATE_TEST_SUITE_P(
    Ports, CommSettingTypedTest,
    ::testing::Values(TTypedPort{15, nullptr, true, 15, ""},  // outside the list, kept
                      TTypedPort{1, "com7", true, 7, ""},
                      TTypedPort{2, "/dev/ttyUSB7", true, 2, "/dev/ttyUSB7", 1},
                      TTypedPort{2, "/etc/passwd", false, 2, ""},
                      TTypedPort{2, "banana", false, 2, ""}, TTypedPort{2, "COM0", false, 2, ""},
                      TTypedPort{2, "rfc2217://gw.local:7000", true, 2, "rfc2217://gw.local:7000"},
                      TTypedPort{2, "tcp://gw.local", false, 2, ""}));

// Search asks the ports side by side and selects the one where a station answers.
TEST_F(CommSettingFormTest, SearchSelectsThePortWhereAStationAnswers) {
  // The first simulator is made silent below, so only the second one can answer a probe.
  std::vector<std::unique_ptr<TDoorStationSim>> sims;
  for (const char* name : {"silent", "station"}) {
    TSimOptions options;
    options.LinkPath = AppFile(QLatin1String(name));
    sims.push_back(std::make_unique<TDoorStationSim>(options));
    ASSERT_TRUE(sims.back()->Start());
  }
  sims[0]->SetAnswerProbes(false);
  TCommSettingForm form(nullptr);
  // Replacing the port enumeration limits the search to the two simulator ports, in this order.
  form.SetSearchPorts([&] { return QStringList{sims[0]->PortPath(), sims[1]->PortPath()}; });
  QTest::mouseClick(form.Btn_Search(), Qt::LeftButton);
  EXPECT_EQ(form.Edit_ComPort()->currentText(), sims[1]->PortPath());
  EXPECT_TRUE(form.Label_SearchState()->text().contains(QStringLiteral("VKD27S")));
  EXPECT_TRUE(form.Btn_Search()->isEnabled());

  // A search where nobody answers keeps the earlier selection and clears the model from the label
  // without any box.
  form.SetSearchPorts([&] { return QStringList{sims[0]->PortPath()}; });
  QTest::mouseClick(form.Btn_Search(), Qt::LeftButton);
  EXPECT_EQ(form.Edit_ComPort()->currentText(), sims[1]->PortPath()) << "nothing else chosen";
  EXPECT_FALSE(form.Label_SearchState()->text().contains(QStringLiteral("VKD27S")));
  EXPECT_TRUE(FBoxes.Shown.isEmpty());
}

// The facts follow what the user types, and say plainly when a path cannot be a serial
// port; the dialog opens with the focus in the port field.
TEST_F(CommSettingFormTest, FactsFollowTheTypedPath) {
  SetComPortNum(1);
  TCommSettingForm form(nullptr);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QLineEdit* edit = form.Edit_ComPort()->lineEdit();
  EXPECT_TRUE(edit->hasFocus());

  // A missing device, an existing file that is no serial port, and a plain word each have their
  // own text.
  const struct {
    const char* Typed;
    QString Says;
  } cases[] = {{"/dev/nosuch0", LangText("APP_PortMissing")},
               {"/etc/passwd", LangText("APP_NotASerialPort").arg("/etc/passwd")},
               {"banana", LangText("APP_NotASerialPort").arg("banana")}};
  for (const auto& c : cases) {
    // Selecting all first makes the typed text replace the previous case's text.
    edit->selectAll();
    QTest::keyClicks(edit, QLatin1String(c.Typed));
    // The label is polled for up to 3000 ms rather than read at once after typing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Label_PortFacts()->text() == c.Says; }, 3000))
        << c.Typed << ": " << form.Label_PortFacts()->text().toStdString();
  }
}
