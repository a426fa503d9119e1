// vkd27ctl show and set on device files and card lists.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "device/DeviceFile.h"
#include "device/Device_VKD27S.h"
#include "device/XmlFileIo.h"
#include "vkd27ctl/FileCommands.h"

namespace {

class FileCommandsTest : public testing::Test {
 protected:
  // Each test gets fresh site.ddx and cards.acd in its own temporary folder. dir is declared
  // before the paths and device, so all of them exist when this body runs.
  FileCommandsTest() {
    TNameList rows;
    rows.push_back(std::make_unique<TNameListItem>());
    rows.back()->SetRoomAddr(12);
    rows.back()->SetOwnerName(QString::fromUtf8("Müller & Söhne"));
    rows.back()->SetUserCode(QStringLiteral("0012"));
    device.SetNameList(rows);
    device.SetProjectName(QStringLiteral("Park \"7\""));
    device.SetWorkVoltage(23.5);
    device.SaveToFile(deviceFile);

    TCardList cards;
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(QStringLiteral("00012345"));
    card->SetUserCode(QStringLiteral("01"));
    // The number is read before the card is moved into the list, because it is needed as the key.
    const QString number = card->CardNo();
    cards.Add(number, std::move(card));
    // The list is saved with a master card for adding and an empty one for deleting. show reports
    // them as MCard_Add and MCard_Del.
    TDevice_VKD27S::SaveCardList(cards, QStringLiteral("00000001"), QString(), cardFile);
  }

  // Clears the captured text before every run, so assertions see only this call's output. It
  // returns the command's exit status.
  int Show(const QString& file, bool json) {
    output.clear();
    errors.clear();
    return RunShowCommand(file, json, out, err);
  }
  // An empty target writes the result back into the source file, as the second Set in
  // SetChangesOnlyTheNamedAttributes relies on.
  int Set(const QString& file, const QStringList& assignments, const QString& target = {}) {
    output.clear();
    errors.clear();
    return RunSetCommand(file, assignments, target, out, err);
  }
  // Returns an empty object when the output is not a JSON object.
  QJsonObject Json() const { return QJsonDocument::fromJson(output.toUtf8()).object(); }

  QTemporaryDir dir;
  QString deviceFile = dir.filePath(QStringLiteral("site.ddx"));
  QString cardFile = dir.filePath(QStringLiteral("cards.acd"));
  TDevice_VKD27S device;
  QString output;
  QString errors;
  // The streams are declared after output and errors, so the strings they write into already exist
  // when the streams are built.
  QTextStream out{&output};
  QTextStream err{&errors};
};

TEST_F(FileCommandsTest, ShowsADeviceFile) {
  ASSERT_EQ(Show(deviceFile, true), 0) << errors.toStdString();
  const QJsonObject json = Json();
  EXPECT_EQ(json.value(QStringLiteral("DeviceType")).toString(), QStringLiteral("VKD27"));
  EXPECT_EQ(json.value(QStringLiteral("DevProjectName")).toString(), QStringLiteral("Park \"7\""));
  // isDouble() is true for any JSON number, so this checks that the value is numeric rather than
  // text. Its value in the fixture is 8.
  EXPECT_TRUE(json.value(QStringLiteral("ToneVoluem")).isDouble());
  EXPECT_EQ(json.value(QStringLiteral("ToneVoluem")).toInt(), 8);
  const QJsonArray rows = json.value(QStringLiteral("NameLists")).toArray();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].toObject().value(QStringLiteral("RoomAddr")).toInt(), 12);
  EXPECT_EQ(rows[0].toObject().value(QStringLiteral("OwnerName")).toString(),
            QString::fromUtf8("Müller & Söhne"));

  ASSERT_EQ(Show(deviceFile, false), 0);
  // The text form prints device attributes as "name = value" and rows as name="value" pairs.
  EXPECT_TRUE(output.contains(QStringLiteral("MonTime = 30")));
  EXPECT_TRUE(output.contains(QString::fromUtf8("OwnerName=\"Müller & Söhne\"")));
}

TEST_F(FileCommandsTest, ShowsACardList) {
  ASSERT_EQ(Show(cardFile, true), 0) << errors.toStdString();
  const QJsonObject json = Json();
  EXPECT_EQ(json.value(QStringLiteral("MCard_Add")).toString(), QStringLiteral("00000001"));
  EXPECT_EQ(json.value(QStringLiteral("MCard_Del")).toString(), QString());
  const QJsonArray cards = json.value(QStringLiteral("Access")).toArray();
  ASSERT_EQ(cards.size(), 1);
  EXPECT_EQ(cards[0].toObject().value(QStringLiteral("CardNo")).toString(),
            QStringLiteral("00012345"));

  // The name only says which reader to try first.
  const QString renamed = dir.filePath(QStringLiteral("cards.xml"));
  ASSERT_TRUE(QFile::copy(cardFile, renamed));
  EXPECT_EQ(Show(renamed, false), 0) << errors.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("CardNo=\"00012345\"")));
}

TEST_F(FileCommandsTest, ShowReportsFilesItCannotRead) {
  const QString wrongKind = dir.filePath(QStringLiteral("wrong.ddx"));
  ASSERT_TRUE(QFile::copy(cardFile, wrongKind));
  // A card list under a .ddx name gives status 1 and "Invalid file", with nothing printed on
  // standard output.
  EXPECT_EQ(Show(wrongKind, false), 1);
  EXPECT_TRUE(errors.contains(QStringLiteral("Invalid file")));
  EXPECT_TRUE(output.isEmpty());
  EXPECT_EQ(Show(dir.filePath(QStringLiteral("none.ddx")), true), 1);
  EXPECT_TRUE(errors.contains(QStringLiteral("No such file")));
}

TEST_F(FileCommandsTest, SetChangesOnlyTheNamedAttributes) {
  const QString copy = dir.filePath(QStringLiteral("copy.ddx"));
  // Only the first '=' splits an assignment, so DeviceName=B=2 sets the name to "B=2".
  ASSERT_EQ(
      Set(deviceFile, {QStringLiteral("MonTime=120"), QStringLiteral("DeviceName=B=2")}, copy), 0)
      << errors.toStdString();
  TDevice_VKD27S changed;
  ASSERT_TRUE(changed.LoadFromFile(copy));
  EXPECT_EQ(changed.MonTime(), 120);
  EXPECT_EQ(changed.DeviceName(), QStringLiteral("B=2"));
  EXPECT_EQ(changed.ProjectName(), QStringLiteral("Park \"7\""));
  ASSERT_EQ(changed.NameList().size(), 1u);
  EXPECT_EQ(changed.NameList()[0]->RoomAddr(), 12);
  // The informational voltage is carried over.
  QFile written(copy);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  // The file's bytes are read as UTF-16 code units, size / 2 of them, to find the attribute text
  // as it was written.
  EXPECT_TRUE(
      QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
          .contains(QStringLiteral("WorkVoltage=\"23.5\"")));
  TDevice_VKD27S original;
  ASSERT_TRUE(original.LoadFromFile(deviceFile));
  EXPECT_EQ(original.MonTime(), 30);  // -o leaves the source alone

  // With no target, the file is changed in place. A 20-character name is accepted, while 21
  // characters are refused below.
  ASSERT_EQ(Set(deviceFile, {QStringLiteral("ToneSelect=1"), QStringLiteral("MonTime=600"),
                             QStringLiteral("DeviceName=") + QString(20, QLatin1Char('B'))}),
            0)
      << errors.toStdString();
  ASSERT_TRUE(original.LoadFromFile(deviceFile));
  EXPECT_EQ(original.ToneSelect(), 1);
}

// Voltages written on a computer with a decimal comma keep their text byte for byte; a
// voltage given to set is written as it was typed.
TEST_F(FileCommandsTest, SetCopiesVoltageTextsUnchanged) {
  // Rewrites the device file with both voltages in comma form, which set must leave byte for byte.
  WriteFileSafely(deviceFile, BuildDeviceFile(device, QDateTime::currentDateTime(),
                                              {{QStringLiteral("WorkVoltage"), "18,316"},
                                               {QStringLiteral("StandbyVoltage"), "10,8664"}}));
  const auto voltages = [](const QString& file) {
    const QDomElement element = FindChildElement(
        FindChildElement(LoadXmlFile(file), QStringLiteral("Root")), QStringLiteral("Device"));
    return QStringList{element.attribute(QStringLiteral("WorkVoltage")),
                       element.attribute(QStringLiteral("StandbyVoltage"))};
  };
  const QString copy = dir.filePath(QStringLiteral("copy.ddx"));
  ASSERT_EQ(Set(deviceFile, {QStringLiteral("MonTime=120")}, copy), 0) << errors.toStdString();
  EXPECT_EQ(voltages(copy), (QStringList{"18,316", "10,8664"}));

  // Only the named voltage takes the new text, exactly as typed; the other keeps its comma form.
  ASSERT_EQ(Set(copy, {QStringLiteral("StandbyVoltage=12.75")}), 0) << errors.toStdString();
  EXPECT_EQ(voltages(copy), (QStringList{"18,316", "12.75"}));
  // A voltage that is not a number is refused with status 2.
  EXPECT_EQ(Set(copy, {QStringLiteral("WorkVoltage=high")}), 2);
}

TEST_F(FileCommandsTest, SetRefusesBadAssignmentsAndWritesNothing) {
  const QString copy = dir.filePath(QStringLiteral("copy.ddx"));
  // Each list must be refused as a whole: an unknown name, a missing value, a non-number, a fixed
  // or refused attribute, values out of the station's range, tags that are too long, and no
  // assignment at all.
  const QStringList bad[] = {
      {QStringLiteral("MonTime=5"), QStringLiteral("Volume=3")},
      {QStringLiteral("MonTime")},
      {QStringLiteral("MonTime=fast")},
      {QStringLiteral("DeviceType=VKD28")},
      {QStringLiteral("FLanguage=1")},
      // What the station does not take: its ranges and its 20-character tags.
      {QStringLiteral("MonTime=-1")},
      {QStringLiteral("UnLockTime=100")},
      {QStringLiteral("MonUnLock=4")},
      {QStringLiteral("ToneVoluem=0")},
      {QStringLiteral("DeviceName=") + QString(21, QLatin1Char('B'))},
      {QStringLiteral("DevProjectName=") + QString(200, QLatin1Char('P'))},
      {},
  };
  for (const QStringList& assignments : bad) {
    SCOPED_TRACE(assignments.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(Set(deviceFile, assignments, copy), 2);
    EXPECT_FALSE(errors.isEmpty());
    // A refusal writes nothing, so the copy never appears.
    EXPECT_FALSE(QFile::exists(copy));
  }
  // set on a card list is a file error with status 1, not a usage error with status 2.
  EXPECT_EQ(Set(cardFile, {QStringLiteral("MonTime=5")}, copy), 1);
  EXPECT_TRUE(errors.contains(QStringLiteral("Invalid file")));
}

}  // namespace
