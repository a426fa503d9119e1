// The room table's spreadsheet files and sort orders.
#include <gtest/gtest.h>

#include "device/RoomOrder.h"
#include "device/RoomTableCsv.h"
#include "lang/QStringPrinting.h"
#include "ops/RoomCsvCaptions.h"

namespace {

TNameList Rows(const std::vector<std::tuple<int, QString, QString, int, int>>& values) {
  TNameList rows;
  for (const auto& [addr, code, name, router, gateway] : values) {
    auto item = std::make_unique<TNameListItem>();
    item->SetRoomAddr(addr);
    item->SetUserCode(code);
    item->SetOwnerName(name);
    item->SetRouterID(router);
    item->SetGatewayID(gateway);
    rows.push_back(std::move(item));
  }
  return rows;
}

QStringList Describe(const TNameList& rows) {
  QStringList out;
  for (const auto& r : rows) {
    // The two-string arg fills %2 and %3 at once. RoomNo goes last, so an unset room number leaves
    // a trailing empty field, as in "1|101|Schmidt|0|0|".
    out << QStringLiteral("%1|%2|%3|%4|%5|%6")
               .arg(r->RoomAddr())
               .arg(r->UserCode(), r->OwnerName())
               .arg(r->RouterID())
               .arg(r->GatewayID())
               .arg(r->RoomNo());
  }
  return out;
}

TRoomCsvImport Read(const QByteArray& data) {
  // The known captions let head lines in other languages be recognised, while refusal messages
  // name fields by the English captions, as the German test's "[Address]" shows.
  return ReadRoomTableCsv(data, KnownRoomCsvCaptions(), EnglishRoomCsvCaptions());
}

// Texts a spreadsheet must quote, ones it must not change, and ones it would run as formulas
// (marked with an apostrophe, which the import takes off again); the room number has its own
// column.
TEST(RoomTableCsv, ExportedFileReadsBackAsTheSameRows) {
  // Address 128, an eight-character code and a name of exactly 20 characters sit at limits that
  // are accepted here; the NameTooLong case shows that 21 characters are refused.
  const TNameList rows = Rows({{1, "101", QString::fromUtf8("Müller, Hans"), 0, 0},
                               {2, "A-10", "O\"Neil; Jr", 8, 255},
                               {3, "", QString::fromUtf8("Двор\nБ"), 1, 0},
                               {128, "12345678", "Exactly twenty chars", 0, 12},
                               {4, "+SUM(1)", "=cmd|' /C calc'!A0", 0, 0},
                               {5, "-1", "@SUM(1)", 0, 0},
                               {6, "'=x", "''+y", 0, 0}});
  rows[1]->SetRoomNo(QStringLiteral("A-7"));
  rows[4]->SetRoomNo(QStringLiteral("=1+2"));
  // Both separators are tried, so quoting must hold even when the separator appears inside a text.
  for (const QChar separator : {u',', u';'}) {
    const QByteArray file = WriteRoomTableCsv(rows, EnglishRoomCsvCaptions(), separator);
    // The file starts with the UTF-8 byte order mark, followed directly by the first caption.
    EXPECT_TRUE(
        file.startsWith("\xEF\xBB\xBF"
                        "Address"));
    EXPECT_TRUE(file.contains("\"O\"\"Neil; Jr\"")) << "RFC 4180 quoting";
    EXPECT_TRUE(file.contains("Room No.")) << file.toStdString();
    // No cell may begin with a formula sign, bare or just inside an opening quote, after a
    // separator or a line break. Texts such as "'=x" and "''+y" check that an apostrophe already
    // in the text survives the round trip.
    for (const char* start : {"=", "+", "-", "@", "\"=", "\"+", "\"-", "\"@"}) {
      for (const char* before : {",", ";", "\n"}) {
        EXPECT_FALSE(file.contains(QByteArray(before) + start)) << "a formula cell: " << start;
      }
    }
    const TRoomCsvImport read = Read(file);
    ASSERT_TRUE(read.Ok()) << read.Refused.join(u'\n').toStdString() << read.Error.toStdString();
    EXPECT_EQ(Describe(read.Rows), Describe(rows));
  }
}

TEST(RoomTableCsv, GermanSemicolonFileWithABadRowIsRefusedWithItsLine) {
  // Columns in another order than the grid's, found by their German captions.
  const QByteArray file = QString::fromUtf8(
                              "Name;Adresse;Benutzercode;Router-ID;Gateway-ID\r\n"
                              "Schmidt;1;101;;\r\n"
                              "\r\n"
                              "Weiß;200;102;;\r\n"
                              "Meier;3;103;9;\r\n")
                              .toUtf8();
  const TRoomCsvImport read = Read(file);
  EXPECT_TRUE(read.Error.isEmpty());
  EXPECT_TRUE(read.Rows.empty()) << "nothing is taken when a row is refused";
  // Address 200 and Router ID 9 are out of range. Replaced below by 2 and 8 they pass, and the
  // empty Router and Gateway cells read as 0.
  EXPECT_EQ(read.Refused, QStringList({"Line 4: Field [Address] illegal range of input",
                                       "Line 5: Field [Router ID] illegal range of input"}));

  const TRoomCsvImport good = Read(QByteArray(file).replace("200", "2").replace(";9;", ";8;"));
  ASSERT_TRUE(good.Ok());
  EXPECT_EQ(Describe(good.Rows),
            QStringList(
                {"1|101|Schmidt|0|0|", QString::fromUtf8("2|102|Weiß|0|0|"), "3|103|Meier|8|0|"}));
}

struct TBadFile {
  const char* Name;
  QByteArray Data;
  QString Expected;  // the file's error or the first refusal
};

// gtest prints each case by its Name instead of dumping the raw bytes.
void PrintTo(const TBadFile& c, std::ostream* os) {
  *os << c.Name;
}

class RoomTableCsvBadFileTest : public ::testing::TestWithParam<TBadFile> {};

TEST_P(RoomTableCsvBadFileTest, IsRefusedWithAClearReason) {
  const TRoomCsvImport read = Read(GetParam().Data);
  EXPECT_TRUE(read.Rows.empty());
  // A file-level Error takes precedence; otherwise the first refusal is compared.
  EXPECT_EQ(read.Error.isEmpty() ? read.Refused.value(0) : read.Error, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RoomTableCsvBadFileTest,
    ::testing::Values(TBadFile{"NotUtf8", "1,101,M\xFCller\r\n", "The file is not UTF-8 text."},
                      TBadFile{"OpenQuote", "1,101,Smith\r\n2,102,\"Jones\r\n",
                               "Line 2: a quoted field is not closed."},
                      TBadFile{"NameTooLong", "1,101,Twenty-one characters\r\n",
                               "Line 1: Field [Name] is longer than 20 characters"},
                      TBadFile{"AddressNotANumber", "x,101,Smith\r\n",
                               "Line 1: Wrong format digits!"},
                      TBadFile{"ColumnNamedTwice", "Name,Address,User Name\r\nSmith,1,Jones\r\n",
                               "The head line names the column \"User Name\" twice."},
                      // A column that cannot be placed would be dropped with its values.
                      TBadFile{"UnknownColumn", "Address;Floor;Name;Lift\r\n1;3;Smith;B\r\n",
                               "The head line names a column the room table does not have: "
                               "Floor, Lift"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RoomOrder, RoomNumbersSortNaturallyWithEmptyLast) {
  QStringList numbers{"A-10", "", "B-1", "a-2", "A-02b", "10", "9", "A-2"};
  // Digit runs compare as numbers, so "9" comes before "10" and "A-2" before "A-02b" before
  // "A-10". The empty number goes last, and stable_sort keeps any ties in their input order.
  std::stable_sort(numbers.begin(), numbers.end(), RoomNumberBefore);
  EXPECT_EQ(numbers, QStringList({"9", "10", "a-2", "A-2", "A-02b", "A-10", "B-1", ""}));
}

}  // namespace
