/*
 * Checks the program's language table: which three-letter code and which table row a locale gives,
 * that codes are looked up without regard to case, and that setting the current row accepts only
 * rows the table has.
 */
#include <gtest/gtest.h>

#include "QStringPrinting.h"
#include "lang/LanguageTable.h"
#include "lang/LocaleLanguageCode.h"

// A locale name, the code it should give, and its row, or -1 when the table has no row for it.
struct LocaleCase {
  const char* locale;
  const char* code;
  int row;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
  *os << c.locale;
}

class LocaleLanguage : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleLanguage, GivesWindowsCodeAndTableRow) {
  const LocaleCase& c = GetParam();
  const QLocale locale(QString::fromLatin1(c.locale));
  EXPECT_EQ(GetLocaleLanguageCode(locale), QString::fromLatin1(c.code));
  EXPECT_EQ(GetDefaultLanguageIndex(locale), c.row);
}

// Regional variants keep their own codes, but only some have rows: en_GB gives ENG with no row,
// while zh_HK shares CHT and row 2 with zh_TW. An unlisted language and the "C" locale give an
// empty code.
INSTANTIATE_TEST_SUITE_P(
    Table, LocaleLanguage,
    ::testing::Values(LocaleCase{"en_US", "ENU", 0}, LocaleCase{"en_GB", "ENG", -1},
                      LocaleCase{"zh_CN", "CHS", 1}, LocaleCase{"zh_TW", "CHT", 2},
                      LocaleCase{"zh_HK", "CHT", 2}, LocaleCase{"de_DE", "DEU", 3},
                      LocaleCase{"de_AT", "DEA", -1}, LocaleCase{"es_ES", "ESP", 4},
                      LocaleCase{"es_MX", "ESM", -1}, LocaleCase{"fr_FR", "FRA", 5},
                      LocaleCase{"fr_CA", "FRC", -1}, LocaleCase{"it_IT", "ITA", 6},
                      LocaleCase{"pt_PT", "PTG", 7}, LocaleCase{"pt_BR", "PTB", -1},
                      LocaleCase{"ru_RU", "RUS", 8}, LocaleCase{"tr_TR", "TRK", 9},
                      LocaleCase{"sk_SK", "SKY", 10}, LocaleCase{"cs_CZ", "CSY", 11},
                      LocaleCase{"nl_NL", "NLD", -1}, LocaleCase{"pl_PL", "PLK", -1},
                      LocaleCase{"sw_KE", "", -1}, LocaleCase{"C", "", -1}));

// The table has 12 rows, numbered 0 to 11.
TEST(LanguageTable, CodesCompareWithoutRegardToCase) {
  EXPECT_EQ(LanguageTable().size(), 12);
  EXPECT_EQ(LanguageIndexOfCode("deu"), 3);
  EXPECT_EQ(LanguageIndexOfCode("CsY"), 11);
  EXPECT_EQ(LanguageIndexOfCode("ENG"), -1);
  EXPECT_EQ(LanguageIndexOfCode(""), -1);
}

TEST(LanguageTable, CurrentRowGivesItsCodeAndIgnoresNonRows) {
  // The current row is global, so it is saved here and restored at the end.
  const int before = CurLanguageIndex();
  SetCurLanguageIndex(10);
  EXPECT_EQ(GetCurLanguageCode(), "SKY");
  // -1 and 12 both fall outside the 12 rows, so both calls are ignored and row 10 stays current.
  SetCurLanguageIndex(-1);
  SetCurLanguageIndex(12);
  EXPECT_EQ(CurLanguageIndex(), 10);
  SetCurLanguageIndex(before);
}
