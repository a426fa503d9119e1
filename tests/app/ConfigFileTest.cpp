/*
 * Tests of the settings file Config.xml. First start writes exact default bytes, in the locale's
 * language only when that language is shipped and known. An existing file is read and left
 * unchanged. Damaged files and unusable port numbers are reported and repaired on save. A
 * read-only or installed program folder moves the file to the user config folder, and a FIFO in
 * its place is reported rather than opened.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <QFileInfo>
#include <QStandardPaths>

#include "AppFixture.h"
#include "common/DataFolder.h"
#include "app/Program.h"
#include "lang/LanguageStr.h"

namespace {

// The exact default bytes, CRLF included. Other tests derive their expectations from these by
// replacing "ENU" or the port number.
const QByteArray kDefaultEnglish =
    "<Root>\r\n"
    "  <ComPort PortNum=\"1\" BaudRate=\"9615\"/>\r\n"
    "  <Language Language=\"ENU\"/>\r\n"
    "</Root>\r\n";

}  // namespace

using ConfigFileTest = TAppFolderTest;

TEST_F(ConfigFileTest, FirstStartWritesTheDefaultFileByteForByte) {
  const QStringList errors = StartUpSettings(QString());
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  EXPECT_EQ(ReadConfig(), kDefaultEnglish);
}

// One first-start case. An empty Locale passes no locale, and an empty ShippedAs keeps the usual
// file name.
struct TFirstStart {
  const char* Locale;
  QStringList Shipped;    // besides English
  const char* ShippedAs;  // file name of the one shipped file, when not the usual one
  const char* StoredCode;
};

void PrintTo(const TFirstStart& c, std::ostream* os) {
  *os << "locale " << (*c.Locale ? c.Locale : "none") << ", shipped "
      << (c.Shipped.isEmpty() ? "nothing" : c.Shipped.join(u'+').toStdString())
      << (*c.ShippedAs ? " as " : "") << c.ShippedAs << ", stores " << c.StoredCode;
}

class FirstStartLanguageTest : public TAppFolderTest,
                               public ::testing::WithParamInterface<TFirstStart> {};

TEST_P(FirstStartLanguageTest, StoresTheLocaleLanguageOnlyWhenItIsShippedAndKnown) {
  const TFirstStart& c = GetParam();
  for (const QString& code : c.Shipped) {
    // With ShippedAs empty, Ship names the file "Language.<code>".
    Ship({code}, QLatin1String(c.ShippedAs));
  }
  StartUpSettings(QLatin1String(c.Locale));
  const QByteArray expected = QByteArray(kDefaultEnglish).replace("ENU", c.StoredCode);
  EXPECT_EQ(ReadConfig(), expected);
  EXPECT_EQ(GetCurLanguageCode(), QLatin1String(c.StoredCode));
  EXPECT_EQ(LangText("Label_MM_File"),
            ShippedText(QLatin1String(c.StoredCode), QStringLiteral("Label_MM_File")));
}

// DEU shipped stores DEU, and DEU not shipped falls back to ENU. A lower-case file name is still
// found. No locale stores ENU.
INSTANTIATE_TEST_SUITE_P(
    Locales, FirstStartLanguageTest,
    ::testing::Values(TFirstStart{"DEU", {"DEU"}, "", "DEU"}, TFirstStart{"DEU", {}, "", "ENU"},
                      TFirstStart{"DEU", {"DEU"}, "language.deu", "DEU"},
                      // Dutch is no language of the table, even with a file of that name.
                      TFirstStart{"NLD", {"DEU"}, "Language.NLD", "ENU"},
                      TFirstStart{"", {"DEU"}, "", "ENU"}));

// The stored code "sky" is in lower case and still selects language index 10. The file keeps its
// bytes, and its bit rate 19200 is ignored.
TEST_F(ConfigFileTest, AnExistingFileIsKeptAndRead) {
  Ship({QStringLiteral("SKY")});
  WriteConfig(
      "<Root>\r\n  <ComPort PortNum=\"3\" BaudRate=\"19200\"/>\r\n"
      "  <Language Language=\"sky\"/>\r\n</Root>\r\n");
  const QByteArray before = ReadConfig();
  EXPECT_TRUE(StartUpSettings(QStringLiteral("DEU")).isEmpty());
  EXPECT_EQ(ReadConfig(), before);
  EXPECT_EQ(ComPortNum(), 3);
  EXPECT_EQ(ComBaudRate(), 9615);  // the stored bit rate is never taken
  EXPECT_EQ(CurLanguageIndex(), 10);
  EXPECT_EQ(LangText("Label_MM_File"), ShippedText("SKY", "Label_MM_File"));
}

// A file without ComPort and with an unknown language is no error. The load reports index -1, and
// the port and language set before stay as they were.
TEST_F(ConfigFileTest, MissingElementsAndUnknownLanguageKeepTheirValues) {
  SetComPortNum(4);
  SetCurLanguageIndex(3);
  WriteConfig("<Root><Language Language=\"XYZ\"/></Root>");
  const TConfigLoad loaded = LoadConfigFile();
  EXPECT_TRUE(loaded.Error.isEmpty());
  EXPECT_EQ(loaded.LanguageIndex, -1);
  EXPECT_EQ(ComPortNum(), 4);
  EXPECT_EQ(CurLanguageIndex(), 3);
}

// The & and quotes in the path are written escaped and read back plain. Clearing the path drops
// the Device attribute, so the file equals the default with port 2.
TEST_F(ConfigFileTest, DevicePathIsWrittenOnlyWhenChosenAndReadBack) {
  SetComPortNum(2);
  SetComDevicePath(QStringLiteral("/dev/serial/by-id/usb-A&B_\"x\"-if00"));
  ASSERT_TRUE(SaveConfigFile().isEmpty());
  EXPECT_TRUE(ReadConfig().contains("Device=\"/dev/serial/by-id/usb-A&amp;B_&quot;x&quot;-if00\""));

  ResetComSettings();
  LoadConfigFile();
  EXPECT_EQ(ComPortNum(), 2);
  EXPECT_EQ(ComDevicePath(), QStringLiteral("/dev/serial/by-id/usb-A&B_\"x\"-if00"));

  SetComDevicePath(QString());
  ASSERT_TRUE(SaveConfigFile().isEmpty());
  EXPECT_EQ(ReadConfig(), QByteArray(kDefaultEnglish).replace("\"1\"", "\"2\""));
}

class DamagedConfigTest : public TAppFolderTest,
                          public ::testing::WithParamInterface<const char*> {};

// Each damaged file gives exactly one error naming the file. Start continues with port 1 and
// English, and the next save writes the default bytes.
TEST_P(DamagedConfigTest, StartsWithInitialValuesNamesTheFileAndIsRepairedOnSave) {
  WriteConfig(GetParam());
  const QStringList errors = StartUpSettings(QString());
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(AppFile("Config.xml"))) << errors[0].toStdString();
  EXPECT_EQ(ComPortNum(), 1);
  EXPECT_EQ(CurLanguageIndex(), 0);
  EXPECT_EQ(LangText("Label_MM_File"), ShippedText("ENU", "Label_MM_File"));

  ASSERT_TRUE(SaveConfigFile().isEmpty());
  EXPECT_EQ(ReadConfig(), kDefaultEnglish);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedConfigTest,
    ::testing::Values("<Root><ComPort PortNum=\"3\"", "not xml at all", "<Other/>",
                      "<Root><ComPort PortNum=\"three\" BaudRate=\"9615\"/></Root>"));

// A port number that cannot be used spoils only the port: the language and the device path
// of the same file are kept, and the file is still named at start.
class UnusablePortNumberTest : public TAppFolderTest,
                               public ::testing::WithParamInterface<const char*> {};

// The parameters are port 0, a negative port, a non-number and no PortNum at all.
TEST_P(UnusablePortNumberTest, KeepsTheOtherSettings) {
  Ship({QStringLiteral("DEU")});
  WriteConfig(QByteArray("<Root><ComPort ") + GetParam() +
              " BaudRate=\"9615\" Device=\"/dev/ttyUSB3\"/><Language Language=\"DEU\"/></Root>");
  const QStringList errors = StartUpSettings(QString());
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(AppFile("Config.xml"))) << errors[0].toStdString();
  EXPECT_EQ(ComPortNum(), 1);
  EXPECT_EQ(ComDevicePath(), QStringLiteral("/dev/ttyUSB3"));
  EXPECT_EQ(GetCurLanguageCode(), QStringLiteral("DEU"));
  EXPECT_EQ(LangText("Label_MM_File"), ShippedText("DEU", "Label_MM_File"));
}

// The parameters hold quotes and '=', which are not allowed in test names, so names are numbered
// instead.
INSTANTIATE_TEST_SUITE_P(Files, UnusablePortNumberTest,
                         ::testing::Values("PortNum=\"0\"", "PortNum=\"-2\"", "PortNum=\"x\"", ""),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ConfigFileTest, ReadOnlyProgramFolderKeepsTheFileInTheUserConfigFolder) {
  // Root ignores the missing write permission, so the folder would not be read-only for it.
  if (geteuid() == 0) {
    GTEST_SKIP() << "root writes into any folder";
  }
  // Only the owner's write permission is removed. It is restored at the end, and the EXPECTs in
  // between do not return early, so the temporary folder can still be deleted.
  QFile::setPermissions(FFolder.path(), QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_TRUE(StartUpSettings(QString()).isEmpty());
  const QString userFile =
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/Config.xml";
  EXPECT_EQ(ConfigFilePath(), userFile);
  EXPECT_TRUE(QFileInfo::exists(userFile));
  EXPECT_FALSE(QFileInfo::exists(AppFile("Config.xml")));
  QFile::remove(userFile);
  QFile::setPermissions(FFolder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ConfigFileTest, InstalledProgramReadsItsFilesFromShareAndKeepsSettingsInTheUserFolder) {
  // installed starts true so that the call must set it false.
  bool installed = true;
  // A build tree: the language files lie beside the program.
  EXPECT_EQ(ProgramDataFolder(FFolder.path(), &installed), QDir(FFolder.path()).absolutePath());
  EXPECT_FALSE(installed);

  // Installed: bin/ holds the programs only, the files lie in share/vkd27-config.
  const QDir root(FFolder.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("usr/bin")));
  ASSERT_TRUE(root.mkpath(QStringLiteral("usr/share/vkd27-config")));
  const QString share = root.absoluteFilePath(QStringLiteral("usr/share/vkd27-config"));
  // A program folder named bin beside share/vkd27-config counts as installed, and the data folder
  // is the share one.
  EXPECT_EQ(ProgramDataFolder(root.filePath(QStringLiteral("usr/bin")), &installed), share);
  EXPECT_TRUE(installed);

  // Even a data folder the user may write to (a home prefix) gets no settings file.
  SetAppPath(share, true);
  EXPECT_EQ(ConfigFilePath(),
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/Config.xml");
  SetAppPath(FFolder.path());
  EXPECT_EQ(ConfigFilePath(), AppFile(QStringLiteral("Config.xml")));
}

// A FIFO in the settings file's place would hold the program at start.
TEST_F(ConfigFileTest, SettingsFileThatIsNoPlainFileIsReportedNotWaitedFor) {
  // Opening a FIFO for reading would block until a writer came. Start must report the file, with
  // native separators, instead of waiting.
  ASSERT_EQ(::mkfifo(QFile::encodeName(AppFile("Config.xml")).constData(), 0600), 0);
  const QStringList errors = StartUpSettings(QString());
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(AppFile("Config.xml"))))
      << errors[0].toStdString();
  // Saving must fail too, and must leave the FIFO in place.
  EXPECT_FALSE(SaveConfigFile().isEmpty()) << "not replaced by a plain file either";
  EXPECT_FALSE(QFileInfo(AppFile("Config.xml")).isFile());
}
