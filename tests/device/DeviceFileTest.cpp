// Device configuration files: layout, reading the original files, failures and what they
// leave behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include "device/DeviceFile.h"
#include "device/Device_VKD27S.h"
#include "device/FileErrors.h"
#include "device/FileFixtures.h"
#include "device/XmlFileIo.h"

namespace {

// Same layout as the card tests: a temporary directory per test, and fixtures written as UTF-16LE
// with a mark and CR LF line ends.
class DeviceFileTest : public testing::Test {
 protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  QString Fixture(const QString& name, const QString& text) const {
    WriteBytes(Path(name), Utf16File(text));
    return Path(name);
  }
  QTemporaryDir dir;
};

// Checks every value that kDeviceFixture should produce. It is shared by the round-trip test.
void ExpectFixtureValues(const TDevice_VKD27S& device) {
  EXPECT_EQ(device.ProjectName(), QString::fromUtf8("Résidence <Süd> & \"Nord\""));
  EXPECT_EQ(device.DeviceName(), QString());
  EXPECT_EQ(device.Model(), QStringLiteral("VKD27S"));
  // The expected values follow the order of actual below, and a failure names its index. For
  // example, index 4 is TalkTime, which should be 120.
  const int expected[] = {45, 40, 7, 35, 120, 0, 3, 1, 1, 1, 1, 12, 4, 2, 1};
  const int actual[] = {device.MonTime(),       device.CamSwitchTime(), device.UnLockTime(),
                        device.WaitTime(),      device.TalkTime(),      device.MonSpeak(),
                        device.MonUnLock(),     device.UnLockRelay(),   device.QX_DCC(),
                        device.DoorplateMode(), device.DateMode(),      device.ToneVoluem(),
                        device.WorkingMode(),   device.ToneSelect(),    device.TimeMode()};
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "integer attribute " << i;
  }
  ASSERT_EQ(device.NameList().size(), 3u);
  // NameList holds its rows by pointer, so they are dereferenced here.
  const TNameListItem& first = *device.NameList()[0];
  EXPECT_EQ(first.OwnerName(), QString::fromUtf8("Łukasz Żółć"));
  EXPECT_EQ(first.UserCode(), QStringLiteral("0101"));
  const TNameListItem& second = *device.NameList()[1];
  // The second row has the larger values 128 and 255, plus an empty OwnerName and an empty
  // UserCode.
  EXPECT_EQ(second.RoomAddr(), 128);
  EXPECT_EQ(second.RoomNo(), QStringLiteral("12B"));
  EXPECT_EQ(second.RouterID(), 8);
  EXPECT_EQ(second.GatewayID(), 255);
  EXPECT_TRUE(second.OwnerName().isEmpty());
  EXPECT_EQ(device.NameList()[2]->OwnerName(), QString::fromUtf8("Иванов & Co"));
}

TEST_F(DeviceFileTest, ReadsTheOriginalLayoutAndWritesItBackByteForByte) {
  const QString file = Fixture(QStringLiteral("a.ddx"), QString::fromUtf8(kDeviceFixture));
  TDevice_VKD27S device;
  // The voltage is set before loading and is still 11.25 afterwards, even though the fixture
  // carries WorkVoltage="12.5".
  device.SetWorkVoltage(11.25);
  ASSERT_TRUE(device.LoadFromFile(file));
  ExpectFixtureValues(device);
  // A successful load stores its path in DeviceFile, and a later save switches it to the saved
  // path.
  EXPECT_EQ(device.DeviceFile(), file);
  // Voltages are written for information only, never read back.
  EXPECT_EQ(device.WorkVoltage(), 11.25);
  EXPECT_EQ(device.StandbyVoltage(), -1);

  // The written WorkVoltage must equal the fixture's 12.5, because the comparison below blanks
  // only PCName and ExportTime.
  device.SetWorkVoltage(12.5);
  const QString copy = Path(QStringLiteral("b.ddx"));
  device.SaveToFile(copy);
  EXPECT_EQ(device.DeviceFile(), copy);
  const QByteArray written = ReadBytes(copy);
  // The output starts with the FF FE mark, then "<?xml" in UTF-16LE, where each ASCII character is
  // followed by a zero byte.
  ASSERT_TRUE(written.startsWith("\xFF\xFE<\0?\0x\0m\0l\0"));
  // WithoutFileInfoValues skips the mark and blanks the two FileInfo values. The fixture, with CR
  // LF line ends, must then match character for character.
  EXPECT_EQ(WithoutFileInfoValues(written),
            QString::fromUtf8(kDeviceFixture).replace(QLatin1Char('\n'), QLatin1String("\r\n")));
}

// Three rows whose owner names need escaping are saved by a fresh device. They are loaded into a
// device whose MonTime is 1 and ToneSelect is 0, so seeing 30 and 3 shows the written defaults
// were read back.
TEST_F(DeviceFileTest, FreshDeviceRoundTrips) {
  TDevice_VKD27S device;
  TNameList rows;
  for (int i = 1; i <= 3; ++i) {
    rows.push_back(std::make_unique<TNameListItem>());
    rows.back()->SetRoomAddr(i);
    rows.back()->SetOwnerName(QStringLiteral("<Flat> %1 ' \"").arg(i));
  }
  // SetNameList empties rows, so the comparisons below read device.NameList instead.
  device.SetNameList(rows);
  const QString file = Path(QStringLiteral("fresh.ddx"));
  device.SaveToFile(file);

  TDevice_VKD27S loaded;
  loaded.SetMonTime(1);
  loaded.SetToneSelect(0);
  ASSERT_TRUE(loaded.LoadFromFile(file));
  EXPECT_EQ(loaded.MonTime(), 30);
  EXPECT_EQ(loaded.ToneSelect(), 3);
  ASSERT_EQ(loaded.NameList().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded.NameList()[i]->RoomAddr(), i + 1);
    EXPECT_EQ(loaded.NameList()[i]->OwnerName(), device.NameList()[i]->OwnerName());
  }
}

TEST_F(DeviceFileTest, AcceptsOtherEncodingsAndOddRows) {
  // Any element under NameLists is a row; FileInfo needs no attributes; no BOM, UTF-8.
  const QString text = QString::fromUtf8(R"(<?xml version="1.0" encoding="UTF-8"?>
<Root><FileInfo/>
<Device DeviceType="VKD27" DevProjectName="Zürich" DeviceName="B" MonTime="6" CamSwitchTime="0" UnLockTime="1" WaitTime="10" TalkTime="10" MonSpeak="1" MonUnLock="0" UnLockRelay="0" Model="" QX_DCC="0" DoorplateMode="0" DateMode="0" ToneVoluem="1" WorkingMode="0" ToneSelect="0" TimeMode="0">
<NameLists><Row RoomAddr="9" RoomNo="" UserCode="9" OwnerName="Ö" RouterID="0" GatewayID="0"/></NameLists>
</Device></Root>)");
  // Only the big-endian encoder writes a mark. The declaration names UTF-8 in all four files, so
  // the loader must cope when the bytes disagree with it.
  QStringEncoder utf16be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
  QStringEncoder utf16le(QStringConverter::Utf16LE);
  const QByteArray encodings[] = {text.toUtf8(), "\xEF\xBB\xBF" + text.toUtf8(), utf16le(text),
                                  utf16be(text)};
  for (const QByteArray& bytes : encodings) {
    // The first four bytes in hex show which encoding failed.
    SCOPED_TRACE(bytes.left(4).toHex().toStdString());
    WriteBytes(Path(QStringLiteral("enc.ddx")), bytes);
    TDevice_VKD27S device;
    ASSERT_TRUE(device.LoadFromFile(Path(QStringLiteral("enc.ddx"))));
    EXPECT_EQ(device.ProjectName(), QString::fromUtf8("Zürich"));
    ASSERT_EQ(device.NameList().size(), 1u);
    EXPECT_EQ(device.NameList()[0]->OwnerName(), QString::fromUtf8("Ö"));
  }
}

// A second load must replace the rows, not add to them, so an empty NameLists leaves no rows.
TEST_F(DeviceFileTest, LoadingReplacesTheRoomTable) {
  TDevice_VKD27S device;
  ASSERT_TRUE(
      device.LoadFromFile(Fixture(QStringLiteral("a.ddx"), QString::fromUtf8(kDeviceFixture))));
  QString empty = QString::fromUtf8(kDeviceFixture);
  // DotMatchesEverythingOption lets the greedy .* span the newlines between rows, from the opening
  // tag to the closing tag.
  empty.replace(QRegularExpression(QStringLiteral("<NameLists>.*</NameLists>"),
                                   QRegularExpression::DotMatchesEverythingOption),
                QStringLiteral("<NameLists/>"));
  ASSERT_TRUE(device.LoadFromFile(Fixture(QStringLiteral("empty.ddx"), empty)));
  EXPECT_TRUE(device.NameList().empty());
}

// A missing file and a directory both return false instead of throwing, and leave the values and
// DeviceFile unchanged.
TEST_F(DeviceFileTest, MissingFileChangesNothing) {
  TDevice_VKD27S device;
  device.SetMonTime(77);
  EXPECT_FALSE(device.LoadFromFile(Path(QStringLiteral("none.ddx"))));
  EXPECT_FALSE(device.LoadFromFile(dir.path()));
  EXPECT_EQ(device.MonTime(), 77);
  EXPECT_TRUE(device.DeviceFile().isEmpty());
}

// One broken-file case: the From regex is matched against the fixture and replaced by To, which
// may use back-references such as \1.
struct TBrokenCase {
  const char* Name;
  QString From;  // pattern replaced in the fixture
  QString To;
  QString Message;  // "Invalid file", or words the message must contain
};

// Before each load the device gets recognisable state: a project name, TimeMode 0, one row and a
// DeviceFile set by saving. All of it must be unchanged after the exception, and Model must stay
// empty even though the fixture names VKD27S, so no partial load may show.
TEST_F(DeviceFileTest, BrokenFilesLeaveTheDeviceExactlyAsItWas) {
  const QString invalid = QStringLiteral("Invalid file");
  const TBrokenCase cases[] = {
      {"other root", "Root>", "Rooot>", invalid},
      {"no FileInfo", "<FileInfo", "<FileInf0", invalid},
      {"no Device", "(</?)Device([ >])", "\\1Devices\\2", invalid},
      {"lower-case type", "\"VKD27\"", "\"vkd27\"", invalid},
      {"no DeviceType", "DeviceType=\"VKD27\"", "",
       "\"DeviceType\" is missing from element \"Device\""},
      {"bad integer", "TimeMode=\"1\"", "TimeMode=\"1x\"",
       "\"TimeMode\" of element \"Device\": '1x' is not a valid integer"},
      {"missing text", "Model=\"VKD27S\"", "", "\"Model\" is missing from element \"Device\""},
      {"bad row", "RouterID=\"2\"", "RouterID=\"\"", "\"RouterID\" of element \"NameList\""},
      {"missing row text", "RoomNo=\"12B\" ", "",
       "\"RoomNo\" is missing from element \"NameList\""},
      {"no NameLists", "NameLists>", "NameListz>", "\"NameLists\" is missing"},
      {"not well-formed", "</Root>", "</Roots>", "not a well-formed XML file"},
  };
  for (const TBrokenCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QString text = QString::fromUtf8(kDeviceFixture);
    const QRegularExpression pattern(c.From);
    // This fails the case if the pattern no longer matches the fixture; otherwise an unchanged,
    // valid file would be loaded.
    ASSERT_TRUE(text.contains(pattern));
    const QString file = Fixture(QStringLiteral("broken.ddx"), text.replace(pattern, c.To));

    TDevice_VKD27S device;
    device.SetProjectName(QStringLiteral("kept"));
    device.SetTimeMode(0);
    TNameList rows(1);
    rows[0] = std::make_unique<TNameListItem>();
    device.SetNameList(rows);
    device.SaveToFile(Path(QStringLiteral("previous.ddx")));

    try {
      device.LoadFromFile(file);
      ADD_FAILURE() << "loaded";
    } catch (const EVkdError& error) {
      // Layout errors must give exactly "Invalid file" with the key APP_InvalidFile, while the
      // other errors only need to contain the expected words.
      if (c.Message == invalid) {
        EXPECT_EQ(error.Message(), invalid);
        EXPECT_EQ(error.Key(), QStringLiteral("APP_InvalidFile"));
      } else {
        EXPECT_TRUE(error.Message().contains(c.Message)) << error.Message().toStdString();
      }
    }
    EXPECT_EQ(device.ProjectName(), QStringLiteral("kept"));
    EXPECT_EQ(device.Model(), QString());
    EXPECT_EQ(device.TimeMode(), 0);
    EXPECT_EQ(device.NameList().size(), 1u);
    EXPECT_EQ(device.DeviceFile(), Path(QStringLiteral("previous.ddx")));
  }
}

// Three inputs are refused with EFileError: a file one byte over kMaxXmlFileSize, a DTD of nested
// entities, and bytes that are invalid in the detected encoding.
TEST_F(DeviceFileTest, UntrustedFilesAreRefusedSafely) {
  TDevice_VKD27S device;
  const QString big = Path(QStringLiteral("big.ddx"));
  {
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Resizing the empty file fills it with zero bytes. The expected message names the 16 MiB
    // limit, not a parse error.
    ASSERT_TRUE(file.resize(kMaxXmlFileSize + 1));
  }
  try {
    device.LoadFromFile(big);
    ADD_FAILURE() << "loaded";
  } catch (const EFileError& error) {
    EXPECT_TRUE(error.Message().contains(QStringLiteral("16 MiB")));
  }

  // Nested entities that would expand to gigabytes: no document of ours has a DTD.
  QString bomb =
      QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE Root [\n<!ENTITY a \"aaaaaaaaaa\">\n");
  // Entities b through j each repeat the one before ten times. Since a holds 10 characters, j
  // would expand to 10^10 characters.
  for (char c = 'b'; c <= 'j'; ++c) {
    const QString prev(QChar::fromLatin1(c - 1));
    bomb += QStringLiteral("<!ENTITY %1 \"%2\">\n")
                .arg(QChar::fromLatin1(c))
                .arg(QStringLiteral("&%1;").arg(prev).repeated(10));
  }
  // section drops the fixture's first line, its XML declaration, because the bomb already begins
  // with one before the DOCTYPE.
  bomb += QStringLiteral("]>\n") +
          QString::fromUtf8(kDeviceFixture)
              .section(QLatin1Char('\n'), 1)
              .replace(QStringLiteral("DeviceName=\"\""), QStringLiteral("DeviceName=\"&j;\""));
  try {
    device.LoadFromFile(Fixture(QStringLiteral("bomb.ddx"), bomb));
    ADD_FAILURE() << "loaded";
  } catch (const EFileError& error) {
    EXPECT_TRUE(error.Message().contains(QStringLiteral("document type declaration")));
  }
  // DeviceName is still empty, so no entity text reached the device.
  EXPECT_TRUE(device.DeviceName().isEmpty());

  // Bytes that are not valid in the detected encoding.
  WriteBytes(Path(QStringLiteral("bad.ddx")), QByteArray("<?xml version=\"1.0\"?><Root \xFF/>"));
  EXPECT_THROW(device.LoadFromFile(Path(QStringLiteral("bad.ddx"))), EFileError);
}

// Saving to a path inside a missing folder, or to a directory, throws EFileError. DeviceFile keeps
// the last successful path, and the directory is still a directory.
TEST_F(DeviceFileTest, FailedSaveKeepsTheDeviceFileName) {
  TDevice_VKD27S device;
  const QString good = Path(QStringLiteral("good.ddx"));
  device.SaveToFile(good);
  EXPECT_THROW(device.SaveToFile(Path(QStringLiteral("no/such/folder/x.ddx"))), EFileError);
  EXPECT_THROW(device.SaveToFile(dir.path()), EFileError);
  EXPECT_EQ(device.DeviceFile(), good);
  EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

// Whole numbers are written without a decimal point, and 1/3 comes out with 15 significant digits.
TEST(DeviceFileFormatTest, NumbersAndVoltages) {
  EXPECT_EQ(FormatGeneralFloat(-1), QStringLiteral("-1"));
  EXPECT_EQ(FormatGeneralFloat(12.5), QStringLiteral("12.5"));
  EXPECT_EQ(FormatGeneralFloat(1.0 / 3.0), QStringLiteral("0.333333333333333"));
  EXPECT_EQ(FormatGeneralFloat(24), QStringLiteral("24"));
}

}  // namespace
