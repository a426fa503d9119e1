// The user guide's pictures, taken from the program against the simulated station:
//   VKD_SCREENSHOT_DIR=docs/screenshots build/bin/test_ui --gtest_filter='*GuideScreenshots*'
// writes FOLDER/<language>/<picture>.png for every language, or for those listed in
// VKD_SCREENSHOT_LANGUAGES (e.g. "DEU,RUS"); without the folder the test is skipped.
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTabWidget>

#include "SmallPicture.h"
#include "WorkFrameFixture.h"
#include "app/CommSettingForm.h"
#include "device/Device_VKD27S.h"
#include "ui/AccessCardInputForm.h"
#include "ui/AccessFilePage.h"
#include "ui/CardViewForm.h"
#include "ui/ConfigReportPreview.h"
#include "ui/DebugPage.h"
#include "ui/FrameLink.h"
#include "ui/MCardSettingForm.h"
#include "ui/TracePage.h"

namespace {

// Same order as the work pager's pages, as the page-name check in FramePagesTest pins it.
enum EPage { kInfo, kParam, kAdvance, kAccess, kRoomTable, kDebug, kTrace };

// Some names have non-ASCII letters, so they are read with fromUtf8.
const char* const kTenants[] = {"Adams",   "Baker",  "Clark",  "Dvořák", "Evans",
                                "Fischer", "García", "Horvat", "Ivanov", "Jensen"};

// Fourteen cards: numbers step by 37 from 10230417 (i = 1 gives 10230454), and user codes run 01
// to 10 and then start again at 01 (i = 10 gives "01").
TCardList GuideCards() {
  TCardList cards;
  for (int i = 0; i < 14; ++i) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(QString::number(10230417 + 37 * i));
    card->SetUserCode(QStringLiteral("%1").arg(i % 10 + 1, 2, 10, QLatin1Char('0')));
    // Read before the card is moved into the list, after which it cannot be used.
    const QString number = card->CardNo();
    cards.Add(number, std::move(card));
  }
  return cards;
}

// The languages the program ships a file for.
QStringList GuideLanguages() {
  // A comma list with empty entries dropped, so "DEU,,RUS" gives two languages.
  const QString chosen = qEnvironmentVariable("VKD_SCREENSHOT_LANGUAGES");
  if (!chosen.isEmpty()) {
    return chosen.split(u',', Qt::SkipEmptyParts);
  }
  QStringList all;
  // Otherwise every Language.* file under res/lang counts; the code is the text after the first
  // dot, so "Language.DEU" gives "DEU".
  for (const QString& file : QDir(QStringLiteral(VKD_SOURCE_DIR "/res/lang"))
                                 .entryList({QStringLiteral("Language.*")}, QDir::Files)) {
    all << file.mid(file.indexOf(u'.') + 1);
  }
  return all;
}

class GuideScreenshotTest : public WorkFrameTest {
 protected:
  // A station as an installer meets it: a named project, ten flats, some indoor stations
  // missing, cards in its store.
  void FillStation() {
    // Ten room rows, the k-th with number 100 + k and the k-th tenant. Indoor station 4 is set
    // offline, three others get their own values, and the guide's cards plus both master cards go
    // into the station's store.
    FSim->WithStation([this](TSimStation& s) {
      s.ProjectName = "Parkside 12";
      s.DeviceName = "Entrance A";
      for (int k = 1; k <= 10; ++k) {
        s.RoomTable[k] =
            Entry(k, QString::number(100 + k), QString::fromUtf8(kTenants[k - 1]), k % 3, 0);
      }
      s.Indoor[4].Online = false;
      s.Indoor[7] = TSimIndoor{true, 610, 520, true};
      s.Indoor[9] = TSimIndoor{true, 600, 170};
      s.Indoor[10] = TSimIndoor{true, 590, 480};
      const TCardList cards = GuideCards();
      for (int i = 0; i < cards.Count(); ++i) {
        // The store keeps numbers, so the card strings are parsed into an unsigned number and an
        // int.
        s.Cards.push_back(
            {cards.Object(i)->CardNo().toUInt(), cards.Object(i)->UserCode().toInt()});
      }
      s.MasterAdd = 10000001;
      s.MasterDel = 10000002;
      return 0;
    });
  }

  // Pending layout and paint events are processed before the grab, so the picture shows the latest
  // state.
  void Save(QWidget& widget, const QString& name) {
    QApplication::processEvents();
    const QString file = FShotFolder + u'/' + name + QStringLiteral(".png");
    EXPECT_TRUE(SaveSmallPicture(widget.grab().toImage(), file)) << file.toStdString();
  }

  // Shows the page, and the inner tab named by pager when one is given, then grabs the whole form.
  void SavePage(int page, const QString& name, int subPage = -1, const char* pager = nullptr) {
    FFrame->WorkPage()->setCurrentIndex(page);
    if (pager != nullptr) {
      FFrame->findChild<QTabWidget*>(QLatin1String(pager))->setCurrentIndex(subPage);
    }
    Save(*FForm, name);
  }

  // Each dialog is built anew for each language, so it shows the current texts, and it is
  // destroyed when this method returns.
  void SaveDialogs() {
    TCommSettingForm com(FForm.get());
    com.Edit_ComPort()->setEditText(FSim->PortPath());
    com.SetOwnPort(FSim->PortPath());
    com.show();
    Save(com, QStringLiteral("ComSetting"));

    TFrameLink link(*FForm);
    TAccessCardInputForm input(FForm.get(), link, QString(), QString());
    input.Edit_CardNo()->setText(QStringLiteral("10230935"));
    input.show();
    Save(input, QStringLiteral("AccessCardInputForm"));
    TMCardSettingForm master(FForm.get(), link);
    master.Edit_CardAdd()->setText(QStringLiteral("10000001"));
    master.Edit_CardDel()->setText(QStringLiteral("10000002"));
    master.show();
    Save(master, QStringLiteral("MCardSettingForm"));
    TCardViewForm view(FForm.get(), link);
    view.SetCardList(GuideCards());
    view.SetMasterCards(QStringLiteral("10000001"), QStringLiteral("10000002"));
    view.show();
    Save(view, QStringLiteral("CardViewForm"));
  }

  // A fixed size and fitInView give each language's report picture the same framing.
  void SaveReport() {
    const auto preview = MakeConfigReportPreview(FForm.get(), FFrame->CurrentReport(), QString());
    preview->resize(760, 820);
    preview->show();
    auto* view = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(view, nullptr);
    view->fitInView();
    Save(*preview, QStringLiteral("ConfigReport"));
  }

  QString FShotFolder;  // of the language being taken
};

}  // namespace

// Loads all the data once (upload, card file, diagnosis, trace), so the pictures of every language
// show the same station.
TEST_F(GuideScreenshotTest, GuideScreenshots) {
  const QString root = qEnvironmentVariable("VKD_SCREENSHOT_DIR");
  if (root.isEmpty()) {
    GTEST_SKIP() << "VKD_SCREENSHOT_DIR not set";
  }
  FillStation();
  // The Upload fills the pages from the station set up just above.
  Run([&] { FFrame->Btn_UploadClick(); });
  const QString cardFile = AppFile(QStringLiteral("entrance-a.acd"));
  TDevice_VKD27S::SaveCardList(GuideCards(), QStringLiteral("10000001"), QStringLiteral("10000002"),
                               cardFile);
  FFrame->WorkPage()->setCurrentIndex(kAccess);
  FFrame->findChild<QTabWidget*>(QStringLiteral("AccessPager"))->setCurrentIndex(1);
  FBoxes.FileNames = {cardFile};
  // The scripted file name answers the open dialog, so the card file shows on the Access file
  // sub-page.
  Run([&] { FFrame->AccessFilePage()->Btn_OpenAccessFileClick(); });

  TDebugPage& debug = *FFrame->DebugPage();
  FFrame->WorkPage()->setCurrentIndex(kDebug);
  debug.Edit_EndAddr()->setValue(10);
  Run([&] { debug.Btn_DiagnoseClick(); });
  TTracePage& trace = *FFrame->TracePage();
  FFrame->WorkPage()->setCurrentIndex(kTrace);
  FSim->SetTraceRate(40);
  Run([&] { trace.Btn_StartTraceClick(); });
  // Trace records arrive at the rate set above; waiting for 24 of them keeps the trace page from
  // being sparse.
  ASSERT_TRUE(WaitFor([&] { return trace.Query_Trace()->RecordCount() >= 24; }));
  Run([&] { trace.Btn_StopTraceClick(); });

  const QStringList languages = GuideLanguages();
  // Every language is made available before the loop switches to each in turn.
  Ship(languages);
  for (const QString& code : languages) {
    FShotFolder = root + u'/' + code;
    ASSERT_TRUE(QDir().mkpath(FShotFolder));
    FForm->SwitchLanguage(code);
    SavePage(kInfo, QStringLiteral("Page_Info"));
    SavePage(kParam, QStringLiteral("Page_Param"));
    SavePage(kAdvance, QStringLiteral("Page_AdvParam"), 0, "AdvOfficePager1");
    SavePage(kRoomTable, QStringLiteral("Page_RoomTable"));
    SavePage(kAccess, QStringLiteral("AccessPager_Device"), 0, "AccessPager");
    SavePage(kAccess, QStringLiteral("AccessPager_File"), 1, "AccessPager");
    SavePage(kDebug, QStringLiteral("Page_Debug"));
    SavePage(kTrace, QStringLiteral("Page_Trace"));
    SaveDialogs();
    SaveReport();
  }
  // Leaves the form on the Info page.
  FFrame->WorkPage()->setCurrentIndex(kInfo);
}
