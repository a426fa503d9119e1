// The desktop program's command line and the icon its windows carry.
#include <gtest/gtest.h>

#include "app/ProgramIcon.h"
#include "app/ProgramOptions.h"

namespace {

struct TCommandLine {
  const char* Name;
  QStringList Args;
  bool Help;
  bool Version;
  const char* Screenshot;
  bool Error;
};

void PrintTo(const TCommandLine& c, std::ostream* os) {
  *os << c.Name;
}

}  // namespace

class ProgramOptionsTest : public ::testing::TestWithParam<TCommandLine> {};

TEST_P(ProgramOptionsTest, ReadsTheCommandLine) {
  const TCommandLine& c = GetParam();
  const TProgramOptions options = ParseProgramOptions(c.Args);
  EXPECT_EQ(options.Help, c.Help);
  EXPECT_EQ(options.Version, c.Version);
  EXPECT_EQ(options.ScreenshotFile, QLatin1String(c.Screenshot));
  EXPECT_EQ(!options.Error.isEmpty(), c.Error) << options.Error.toStdString();
  // A wrong command line never starts the program; help and version answer even then.
  EXPECT_EQ(AnswerProgramOptions(options).has_value(), c.Help || c.Version || c.Error);
}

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
        TCommandLine{"unknown", {"--frobnicate"}, false, false, "", true}),
    [](const auto& info) {
      std::string name = info.param.Name;
      for (char& ch : name) {
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      }
      return name;
    });

TEST(ProgramIconTest, CarriesEverySizeTheIconThemeGets) {
  const QList<QSize> sizes = ProgramIcon().availableSizes();
  for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
  }
}
