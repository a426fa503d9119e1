// The desktop program's command line and the icon its windows carry.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/CommandLineLanguage.h"
#include "app/ProgramIcon.h"
#include "app/ProgramOptions.h"
#include "lang/LanguageFolder.h"

namespace {

// One command line and what parsing must yield; OpenFile defaults to empty for cases that name no
// file.
struct TCommandLine {
  const char* Name;
  QStringList Args;
  bool Help;
  bool Version;
  const char* Screenshot;
  bool Error;
  const char* OpenFile = "";
};

// Lets gtest print a parameter by its case name instead of a byte dump.
void PrintTo(const TCommandLine& c, std::ostream* os) {
  *os << c.Name;
}

}  // namespace

class ProgramOptionsTest : public ::testing::TestWithParam<TCommandLine> {};

TEST_P(ProgramOptionsTest, ReadsTheCommandLine) {
  const TCommandLine& c = GetParam();
  // Every parsed field is compared, and the error text is printed only when the error flag does
  // not match.
  const TProgramOptions options = ParseProgramOptions(c.Args);
  EXPECT_EQ(options.Help, c.Help);
  EXPECT_EQ(options.Version, c.Version);
  EXPECT_EQ(options.ScreenshotFile, QLatin1String(c.Screenshot));
  EXPECT_EQ(options.OpenFile, QLatin1String(c.OpenFile));
  EXPECT_EQ(options.Error != TProgramOptions::EError::None, c.Error)
      << ProgramOptionError(options).toStdString();
  // A wrong command line never starts the program; help and version answer even then.
  EXPECT_EQ(AnswerProgramOptions(options).has_value(), c.Help || c.Version || c.Error);
}

// Qt's own -platform option counts as an error here, while --version is still recognised. With two
// files, the first is kept as OpenFile and the second causes the error.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProgramOptionsTest,
    ::testing::Values(
        TCommandLine{"nothing", {}, false, false, "", false},
        TCommandLine{"help", {"-h"}, true, false, "", false},
        TCommandLine{"version among Qt options",
                     {"-platform", "offscreen", "--version"},
                     false,
                     true,
                     "",
                     true},
        TCommandLine{"screenshot", {"--screenshot", "a.png"}, false, false, "a.png", false},
        TCommandLine{"screenshot with =", {"--screenshot=b.png"}, false, false, "b.png", false},
        TCommandLine{"screenshot without file", {"--screenshot"}, false, false, "", true},
        TCommandLine{"unknown", {"--frobnicate"}, false, false, "", true},
        TCommandLine{"device file", {"site.ddx"}, false, false, "", false, "site.ddx"},
        TCommandLine{
            "card list after screenshot", {"--screenshot", "a.png", "door.acd"}, false, false,
            "a.png", false, "door.acd"},
        TCommandLine{"two files", {"a.ddx", "b.ddx"}, false, false, "", true, "a.ddx"}),
    [](const auto& info) {
      // gtest names allow only letters, digits and underscores, so any other character becomes
      // '_'. For example, "screenshot with =" becomes "screenshot_with__".
      std::string name = info.param.Name;
      for (char& ch : name) {
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      }
      return name;
    });

struct TAnswerLanguage {
  const char* Name;
  QStringList Shipped;     // language files beside the program
  const char* Config;      // Config.xml's text; none when null
  const char* LocaleCode;  // the user's locale
  const char* Expected;    // the language the answers come in
};

void PrintTo(const TAnswerLanguage& c, std::ostream* os) {
  *os << c.Name;
}

class CommandLineAnswerTest : public TAppFolderTest,
                              public ::testing::WithParamInterface<TAnswerLanguage> {};

// The help and the complaints come in the language the program would start in, whole and
// within the terminal's width, and finding it writes no settings file.
TEST_P(CommandLineAnswerTest, SpeaksTheProgramsLanguage) {
  const TAnswerLanguage& c = GetParam();
  Ship(c.Shipped);
  const QString config = AppFile(QStringLiteral("Config.xml"));
  if (c.Config != nullptr) {
    WriteConfig(c.Config);
  }
  // The locale code is passed in rather than read from the process, so each case behaves the same
  // on any machine.
  const QString code = CommandLineLanguageCode(config, QLatin1String(c.LocaleCode));
  EXPECT_EQ(code, QLatin1String(c.Expected));
  // Deciding the language must not create Config.xml when the case wrote none.
  EXPECT_EQ(QFile::exists(config), c.Config != nullptr);

  ASSERT_TRUE(LoadLanguage(code));
  const QString help = ProgramUsage();
  const auto text = [&](const char* key) { return ShippedText(code, QLatin1String(key)); };
  // The first line is the translated usage word, the program name, and the --screenshot option
  // with the translated file-argument word, all in brackets.
  EXPECT_TRUE(help.startsWith(text("APP_CmdUsage") +
                              QStringLiteral(" vkd27-config [--screenshot ") +
                              text("APP_CmdFileArg") + u']'))
      << help.toStdString();
  for (const char* key : {"APP_CmdOptions", "APP_CmdHelpHelp", "APP_CmdVersionHelp"}) {
    EXPECT_TRUE(help.contains(text(key))) << key;
  }
  EXPECT_TRUE(help.contains(QStringLiteral("  -h, --help")));
  // Every line must stay within 79 characters to fit a standard 80-column terminal.
  for (const QString& line : help.split(u'\n')) {
    EXPECT_LE(line.size(), 79) << line.toStdString();
  }
  // No unfilled %1 or %2 placeholder may remain in the help.
  EXPECT_FALSE(help.contains(QStringLiteral("%1")) || help.contains(QStringLiteral("%2")));

  TProgramOptions wrong = ParseProgramOptions({QStringLiteral("--frobnicate")});
  // Both complaints are the language's templates with the offending argument filled in.
  EXPECT_EQ(ProgramOptionError(wrong), text("APP_CmdUnknownArgument").arg("--frobnicate"));
  wrong = ParseProgramOptions({QStringLiteral("--screenshot")});
  EXPECT_EQ(ProgramOptionError(wrong), text("APP_CmdNeedsFileName").arg("--screenshot"));
}

// The stored setting wins over the locale even when written in lower case as deu. Without a config
// the locale decides, and a locale with no shipped file falls back to ENU. A config that cannot be
// parsed is treated as if absent.
INSTANTIATE_TEST_SUITE_P(
    Languages, CommandLineAnswerTest,
    ::testing::Values(TAnswerLanguage{"SettingsNameGerman",
                                      {"DEU", "FRA"},
                                      "<Root><Language Language=\"deu\"/></Root>",
                                      "FRA",
                                      "DEU"},
                      TAnswerLanguage{"FirstStartInARussianLocale", {"RUS"}, nullptr, "RUS", "RUS"},
                      TAnswerLanguage{"LocaleWithoutItsFile", {}, nullptr, "ITA", "ENU"},
                      TAnswerLanguage{
                          "DamagedSettingsGoByTheLocale", {"TRK"}, "<Root", "TRK", "TRK"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ProgramIconTest, CarriesEverySizeTheIconThemeGets) {
  const QList<QSize> sizes = ProgramIcon().availableSizes();
  // Each listed square size must appear among the icon's available sizes.
  for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
  }
}
