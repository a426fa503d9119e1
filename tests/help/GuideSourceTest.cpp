// Interface texts put into the guide's sentences.
#include <gtest/gtest.h>

#include "lang/LanguageTexts.h"
#include "make-help/GuideSource.h"

namespace {

// A caption as a language file holds it, and the text expected in a sentence.
struct TShownCase {
  const char* Caption;
  const char* Shown;
};

class ShownTextTest : public ::testing::TestWithParam<TShownCase> {};

TEST_P(ShownTextTest, ReadsAsInASentence) {
  EXPECT_EQ(ShownText(QString::fromUtf8(GetParam().Caption)), QString::fromUtf8(GetParam().Shown));
}

// The cases drop a single "&", turn "&&" into "&", and drop a trailing blank, a trailing colon and
// "...". A Japanese-style "(&F)" accelerator goes away as a whole.
INSTANTIATE_TEST_SUITE_P(
    Captions, ShownTextTest,
    ::testing::Values(TShownCase{"&Setting", "Setting"}, TShownCase{"COM-&порт", "COM-порт"},
                      TShownCase{"Online Check ", "Online Check"},
                      TShownCase{"Card No.:", "Card No."},
                      TShownCase{"Configuration &Report...", "Configuration Report"},
                      TShownCase{"Salt && Pepper", "Salt & Pepper"},
                      TShownCase{"ファイル(&F)", "ファイル"}));

// The second entry has a blank before "=" and a trailing blank in its value, yet its placeholder
// is still filled, without the blank. A key with no text stays as written and is the only one
// reported missing.
TEST(ExpandInterfaceTexts, PutsInTheTextsAndListsTheKeysMissing) {
  const TLanguageTexts texts = TLanguageTexts::FromText(
      QStringLiteral("Btn_Upload=Auslesen\nBtn_OnlineCheck =Online-Prüfung \n"));
  QStringList missing;
  const QString out = ExpandInterfaceTexts(
      QStringLiteral("Press **{{Btn_Upload}}**, then {{Btn_OnlineCheck}} and {{Btn_Nothing}}."),
      texts, &missing);
  EXPECT_EQ(out, QStringLiteral("Press **Auslesen**, then Online-Prüfung and {{Btn_Nothing}}."));
  EXPECT_EQ(missing, QStringList{QStringLiteral("Btn_Nothing")});
}

}  // namespace
