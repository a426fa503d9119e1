/*
 * Tests small helpers one by one: zero padding, the packed-decimal and digit-byte codecs and the
 * errors they throw, hex text, tick differences across the 32-bit wrap, rounding, the PC name,
 * code pages and an owning named list. The tests share no state except the code page: SetCodePage
 * sets the page that TextToAnsi and AnsiToText then use. The code-page tests therefore pass an
 * empty name when they finish, so later tests do not run under the last page set. The
 * packed-decimal cases are a gtest parameter table; the other tests are plain TESTs.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "common/CodePage.h"
#include "common/Errors.h"
#include "common/MyUtility.h"
#include "common/ObjectList.h"
#include "common/PackedDecimal.h"
#include "common/Tick.h"

// Width is a minimum: shorter numbers are padded with zeros, longer ones are kept whole, and width
// 0 pads nothing.
TEST(ZeroPad, PadsButNeverCuts) {
  EXPECT_EQ(IntToZeroPadStr(7, 2), "07");
  EXPECT_EQ(IntToZeroPadStr(123, 2), "123");
  EXPECT_EQ(IntToZeroPadStr(5, 0), "5");
  EXPECT_EQ(IntToZeroPadAnsi(42, 4), QByteArray("0042"));
}

struct PackedCase {
  qint64 value;
  int width;
  QByteArray bytes;
};

// Lets gtest print a case by value and width instead of a raw memory dump, since QByteArray has no
// printer of its own.
void PrintTo(const PackedCase& c, std::ostream* os) {
  *os << c.value << " width " << c.width;
}

class PackedDecimal : public ::testing::TestWithParam<PackedCase> {};

TEST_P(PackedDecimal, EncodesAndDecodes) {
  const PackedCase& c = GetParam();
  EXPECT_EQ(IntToPackedDec(c.value, c.width), c.bytes);
  // Each vector must survive the round trip both ways.
  EXPECT_EQ(PackedDecToInt(c.bytes), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, PackedDecimal,
    ::testing::Values(PackedCase{12, 2, QByteArray::fromHex("3042")},
                      PackedCase{9999, 2, QByteArray::fromHex("C9C9")},
                      PackedCase{16777215, 4, QByteArray::fromHex("46A7A245")},
                      PackedCase{0, 1, QByteArray::fromHex("30")},
                      PackedCase{1, 2, QByteArray::fromHex("3031")},
                      PackedCase{10, 1, QByteArray::fromHex("40")}));

TEST(PackedDecimal, RefusesWhatDoesNotFit) {
  // 100 does not fit in one byte, negatives are refused and width 0 holds nothing.
  EXPECT_THROW(IntToPackedDec(100, 1), EEncodeError);
  EXPECT_THROW(IntToPackedDec(-1, 2), EEncodeError);
  EXPECT_THROW(IntToPackedDec(1, 0), EEncodeError);
  EXPECT_THROW(PackedDecToInt(QByteArray::fromHex("3A")), EDecodeError);  // nibble A
  EXPECT_THROW(PackedDecToInt(QByteArray::fromHex("2F")), EDecodeError);  // wraps to FF
  // An empty byte array decodes to 0 rather than throwing.
  EXPECT_EQ(PackedDecToInt(QByteArray()), 0);
}

TEST(DigitByte, EncodesSmallValues) {
  EXPECT_EQ(IntToDigitByte(0), '0');
  // The expected bytes match the value added to the code of '0': 48 + 12 = 60, which is '<'.
  EXPECT_EQ(IntToDigitByte(12), '<');
  EXPECT_EQ(DigitByteToInt('9'), 9);
  EXPECT_THROW(IntToDigitByte(-1), EEncodeError);
  EXPECT_THROW(IntToDigitByte(256), EEncodeError);
}

TEST(Hex, UpperCaseWithoutSeparators) {
  EXPECT_EQ(BytesToHex(QByteArray::fromHex("02b1ff")), QByteArray("02B1FF"));
  EXPECT_EQ(BytesToHex(QByteArray()), QByteArray());
}

TEST(TickElapsed, SurvivesTheWrap) {
  EXPECT_EQ(TickElapsed(100, 350), 250u);
  // A start near the top of the 32-bit range and a small later value must still give a small
  // elapsed count, not a huge one.
  EXPECT_EQ(TickElapsed(4294967040u, 16), 271u);
}

TEST(RoundFloat, HalvesAwayFromZero) {
  // 0.125 is exact in binary, so this is a true half and goes away from zero in both signs.
  EXPECT_DOUBLE_EQ(RoundFloat(0.125, 2), 0.13);
  EXPECT_DOUBLE_EQ(RoundFloat(-0.125, 2), -0.13);
  EXPECT_DOUBLE_EQ(RoundFloat(2.5, 0), 3.0);
  EXPECT_DOUBLE_EQ(RoundFloat(1.005, 2), 1.0);  // binary value lies below the half
  EXPECT_DOUBLE_EQ(RoundFloat(12.3456, 3), 12.346);
  EXPECT_DOUBLE_EQ(RoundFloat(0.004, 2), 0.0);
  // 99.995 rounds up at one decimal to 100.0, carrying into a new digit.
  EXPECT_DOUBLE_EQ(RoundFloat(99.995, 1), 100.0);
}

TEST(PCName, AtMostThirtyCharacters) { EXPECT_LE(GetPCName().size(), 30); }

TEST(CodePage, FollowsTheLocaleLikeWindows) {
  const struct {
    const char* locale;
    const char* page;
  } cases[] = {{"en_US", "windows-1252"}, {"de_DE", "windows-1252"}, {"C", "windows-1252"},
               {"cs_CZ", "windows-1250"}, {"sk_SK", "windows-1250"}, {"ru_RU", "windows-1251"},
               {"tr_TR", "windows-1254"}, {"zh_CN", "GBK"},          {"zh_TW", "Big5"}};
  for (const auto& c : cases) {
    EXPECT_EQ(CodePageNameForLocale(QLocale(QString::fromLatin1(c.locale))), c.page) << c.locale;
  }
}

TEST(CodePage, ConvertsBothWays) {
  const struct {
    const char* page;
    QString text;
    QByteArray bytes;
  } cases[] = {{"windows-1252", QStringLiteral("Café"), QByteArray("Caf\xE9")},
               {"windows-1250", QStringLiteral("Žilina"), QByteArray("\x8Eilina")},
               {"windows-1251", QStringLiteral("Дом"), QByteArray("\xC4\xEE\xEC")},
               {"windows-1254", QStringLiteral("İş"), QByteArray("\xDD\xFE")},
               {"GBK", QStringLiteral("中"), QByteArray("\xD6\xD0")}};
  for (const auto& c : cases) {
    // Sets the page that both conversions use from now on.
    SetCodePage(c.page);
    EXPECT_EQ(TextToAnsi(c.text), c.bytes) << c.page;
    EXPECT_EQ(AnsiToText(c.bytes), c.text) << c.page;
  }
  // An empty name resets the page set by the loop, so later tests do not inherit it.
  SetCodePage({});
}

TEST(CodePage, MissingCharactersBecomeQuestionMarks) {
  SetCodePage("windows-1250");
  // The Romanian letter and the Chinese character are missing from windows-1250, so each becomes
  // one '?' and the order is kept.
  EXPECT_EQ(TextToAnsi(QStringLiteral("aș中b")), QByteArray("a??b"));
  SetCodePage({});
}

// Records its id in the shared log when destroyed, so the test can see when and in which order the
// list frees its items.
struct Tracked {
  explicit Tracked(std::vector<int>* log, int id) : FLog(log), FId(id) {}
  ~Tracked() { FLog->push_back(FId); }
  std::vector<int>* FLog;
  int FId;
};

TEST(ObjectList, OwnsAndDestroysFromTheLast) {
  std::vector<int> destroyed;
  {
    TMyObjectList<Tracked> list;
    list.Add("a", std::make_unique<Tracked>(&destroyed, 1));
    list.Add("b", std::make_unique<Tracked>(&destroyed, 2));
    // Added without an object; the entry still counts for IndexOf, so "d" is at 3.
    list.Add("c");
    list.Add("d", std::make_unique<Tracked>(&destroyed, 4));
    EXPECT_EQ(list.IndexOf("d"), 3);
    // Take hands ownership of "b" (id 2) to the caller, so the list no longer frees it and holds 3
    // entries.
    std::unique_ptr<Tracked> taken = list.Take(1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(destroyed.empty());
  }
  // At the end of the block, taken is declared after list and is destroyed first, logging 2. The
  // list then frees 4 and 1, and "c" logs nothing.
  EXPECT_EQ(destroyed, (std::vector<int>{2, 4, 1}));  // taken first, then last to first
}
