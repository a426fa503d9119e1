// The room table page's spreadsheet buttons and its natural sort.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "WorkFrameFixture.h"
#include "app/CommSettingForm.h"
#include "device/Device_VKD27S.h"

namespace {

using TKind = TScriptedBoxes::TKind;

}  // namespace

// Works on the room table through its buttons and current record, and writes its files into a
// temporary folder that lives as long as the test.
class RoomTableFileTest : public WorkFrameTest {
 protected:
  void Click(const char* button) { Find<QPushButton>(button)->click(); }

  // Inserts a row and fills the new current record; the gateway is router * 30, so router 8 gives
  // 240.
  void AddRow(const char* addr, const QString& code, const QString& name, int router) {
    Click("Btn_RT_Insert");
    RoomTable()->FieldByName(QStringLiteral("RoomAddr"))->SetAsString(QLatin1String(addr));
    RoomTable()->FieldByName(QStringLiteral("UserCode"))->SetAsString(code);
    RoomTable()->FieldByName(QStringLiteral("UserName"))->SetAsString(name);
    RoomTable()->FieldByName(QStringLiteral("RouterID"))->SetAsInteger(router);
    RoomTable()->FieldByName(QStringLiteral("GatewayID"))->SetAsInteger(router * 30);
  }

  QString WriteFile(const char* name, const QByteArray& data) {
    const QString path = FDir.filePath(QLatin1String(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return path;
  }

  // A German spreadsheet's semicolon file; badAddress goes into its third line.
  QString GermanFile(const char* badAddress) {
    Ship({QStringLiteral("DEU")});
    return WriteFile("de.csv", QStringLiteral("Adresse;Benutzercode;Name\r\n"
                                              "1;A-10;Weiß\r\n"
                                              "%1;A-2;Braun\r\n")
                                   .arg(QLatin1String(badAddress))
                                   .toUtf8());
  }

  QTemporaryDir FDir;
};

// Exports two rows, sorts them, then imports the file back.
TEST_F(RoomTableFileTest, ExportedRowsComeBackAfterTheReplaceQuestion) {
  AddRow("5", QStringLiteral("A-10"), QString::fromUtf8("Müller, Hans"), 8);
  AddRow("6", QStringLiteral("A-2"), QStringLiteral("Smith"), 0);
  const QString file = FDir.filePath(QStringLiteral("rooms.csv"));
  FBoxes.FileNames = {file};
  Click("Btn_ExportNameList");
  const QStringList exported = GridRows();
  ASSERT_EQ(exported.size(), 2);

  Click("Btn_SortByRoomNo");
  // Natural order puts A-2 before A-10, while plain text order would put A-10 first.
  EXPECT_EQ(GridRows(), QStringList({exported[1], exported[0]}));  // A-2 before A-10

  FBoxes.FileNames = {file};
  // Yes to the question about replacing the table's rows.
  FBoxes.Answers = {TConfirmResult::Yes};
  Click("Btn_ImportNameList");
  EXPECT_EQ(GridRows(), exported);
  EXPECT_EQ(BoxTexts(TKind::YesNo),
            QStringList{"Replace the rows of the room table with the 2 rows of the file?"});
  EXPECT_TRUE(BoxTexts(TKind::Error).isEmpty());
}

TEST_F(RoomTableFileTest, RefusedRowsAreListedAndTheGridStaysAsItWas) {
  AddRow("9", QStringLiteral("900"), QStringLiteral("Keep"), 1);
  const QStringList before = GridRows();
  // Address 129 is refused, as the message below shows.
  FBoxes.FileNames = {GermanFile("129")};
  Click("Btn_ImportNameList");
  EXPECT_EQ(BoxTexts(TKind::Error), QStringList{"Nothing was imported. These rows are refused:\n\n"
                                                "Line 3: Field [Address] illegal range of input"});
  // One refused row stops the whole import, and the grid keeps its old rows.
  EXPECT_EQ(GridRows(), before);
}

// Pictures for a person to look at: set VKD_SCREENSHOT_DIR to a folder; skipped without it.
TEST_F(RoomTableFileTest, ScreenshotsOfPortFactsAndAnImportedTable) {
  const QString folder = qEnvironmentVariable("VKD_SCREENSHOT_DIR");
  if (folder.isEmpty()) {
    GTEST_SKIP() << "VKD_SCREENSHOT_DIR not set";
  }
  QDir().mkpath(folder);
  // Address "2" is accepted, so this import fills the table.
  FBoxes.FileNames = {GermanFile("2")};
  Click("Btn_ImportNameList");
  for (const QString& code : {QStringLiteral("ENU"), QStringLiteral("DEU")}) {
    FForm->SwitchLanguage(code);
    FFrame->WorkPage()->setCurrentIndex(4);
    QApplication::processEvents();
    EXPECT_TRUE(
        FForm->grab().save(QStringLiteral("%1/%2-RoomTableImported.png").arg(folder, code)));
    TCommSettingForm dialog(FForm.get());
    dialog.Edit_ComPort()->setEditText(FSim->PortPath());
    dialog.SetOwnPort(FSim->PortPath());
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(QStringLiteral("%1/%2-ComSetting.png").arg(folder, code)));
  }
}

// Parameterised by language code; expected texts are built from that language's shipped file.
class RefusalLanguageTest : public RoomTableFileTest,
                            public ::testing::WithParamInterface<const char*> {
 protected:
  QString Shipped(const char* key) const {
    return ShippedText(QLatin1String(GetParam()), QLatin1String(key));
  }
  // The field check's text with the address column's caption in it.
  QString AddressOutOfRange() const {
    return Shipped("APP_FieldIllegalRange")
        .replace(QStringLiteral("%s"), Shipped("Field_Query_NameListAddress"));
  }
};

// The reasons rows are refused, from a device file or a spreadsheet, come in the language
// of the texts around them.
TEST_P(RefusalLanguageTest, ReasonsSpeakTheProgramsLanguage) {
  const QString code = QLatin1String(GetParam());
  Ship({code});
  FForm->SwitchLanguage(code);

  // Two rows saved to a device file. Address 0 is refused, so only Baker, the second row, is
  // listed as "2:".
  TDevice_VKD27S source;
  TNameList rows;
  for (const auto& [addr, name] : {std::pair{5, "Adams"}, std::pair{0, "Baker"}}) {
    auto item = std::make_unique<TNameListItem>();
    item->SetRoomAddr(addr);
    item->SetOwnerName(QLatin1String(name));
    rows.push_back(std::move(item));
  }
  source.SetNameList(rows);
  const QString file = FDir.filePath(QStringLiteral("refused.ddx"));
  source.SaveToFile(file);
  FBoxes.FileNames = {file};
  // No to removing the rows that are not shown.
  FBoxes.Answers = {TConfirmResult::No};
  FFrame->LoadFromFile();
  EXPECT_EQ(BoxTexts(TKind::YesNo),
            QStringList{Shipped("APP_RoomTableRowsNotShown") + QStringLiteral("\n\n2: ") +
                        Shipped("Field_Query_NameListAddress") + QStringLiteral(" = 0, ") +
                        Shipped("Field_Query_NameListName") + QStringLiteral(" = Baker (") +
                        AddressOutOfRange() + QStringLiteral(")\n\n") +
                        Shipped("APP_RemoveRowsNotShown")});

  FBoxes.Shown.clear();
  // The same range refusal, this time from a spreadsheet; %d becomes the line number 3.
  FBoxes.FileNames = {GermanFile("129")};
  Click("Btn_ImportNameList");
  EXPECT_EQ(BoxTexts(TKind::Error),
            QStringList{Shipped("APP_CsvRowsRefused") + QStringLiteral("\n\n") +
                        Shipped("APP_CsvLine").replace(QStringLiteral("%d"), QStringLiteral("3")) +
                        QStringLiteral(": ") + AddressOutOfRange()});
}

// Each case is named after its language code.
INSTANTIATE_TEST_SUITE_P(Languages, RefusalLanguageTest, ::testing::Values("ENU", "DEU", "RUS"),
                         [](const auto& info) { return std::string(info.param); });
