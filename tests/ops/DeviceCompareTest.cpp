// Comparing what was meant for a station with what it holds.
#include <gtest/gtest.h>

#include "ops/DeviceCompare.h"

namespace {

// Builds a card list keyed by card number, with each item holding its number and user code, in the
// order the pairs are given.
TCardList Cards(std::initializer_list<std::pair<const char*, const char*>> cards) {
  TCardList list;
  for (const auto& [number, userCode] : cards) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(QLatin1String(number));
    card->SetUserCode(QLatin1String(userCode));
    list.Add(QLatin1String(number), std::move(card));
  }
  return list;
}

TEST(DeviceCompareTest, CardsMissingChangedAndExtra) {
  const TCardList wanted = Cards({{"10000001", "01"}, {"10000002", "02"}, {"10000003", "03"}});
  const TCardList held = Cards({{"10000001", "01"}, {"10000002", "07"}, {"10000009", "00"}});
  // A changed card gives both texts, one only wanted has no held text, and one only held has no
  // wanted text; each text is the number and the user code. The vector comparison also fixes this
  // order.
  const std::vector<TDifference> expected = {
      {"Card", 0, QStringLiteral("10000002 02"), QStringLiteral("10000002 07")},
      {"Card", 0, QStringLiteral("10000003 03"), std::nullopt},
      {"Card", 0, std::nullopt, QStringLiteral("10000009 00")},
  };
  EXPECT_EQ(CompareCardLists(wanted, held), expected);
  // A list compared with itself yields no differences.
  EXPECT_TRUE(CompareCardLists(wanted, wanted).empty());
}

// The station pads its texts; rows without an owner name are not written, so the rows are
// compared as a download numbers them.
TEST(DeviceCompareTest, RoomRowsComparedAsTheStationHoldsThem) {
  TDevice_VKD27S wanted, held;
  TNameList a, b;
  // The empty middle name is a row the station does not store, so three wanted rows must match two
  // held ones.
  for (const char* name : {"Smith", "", "Jones"}) {
    a.push_back(std::make_unique<TNameListItem>());
    a.back()->SetOwnerName(QLatin1String(name));
  }
  // The held names carry trailing spaces or NULs, as the station pads them, and the comparison
  // must see past this.
  for (const QString& name :
       {QStringLiteral("Smith     "), QStringLiteral("Jones") + QChar(0) + QChar(0)}) {
    b.push_back(std::make_unique<TNameListItem>());
    b.back()->SetOwnerName(name);
  }
  wanted.SetNameList(a);
  held.SetNameList(b);
  EXPECT_TRUE(CompareDevices(wanted, held).empty());

  // The project name differs too, but with Tags off only the MonTime parameter may be reported.
  held.SetProjectName(QStringLiteral("Other"));
  held.SetMonTime(99);
  const std::vector<TDifference> differences =
      CompareDevices(wanted, held, {.Params = true, .Advanced = false, .Tags = false});
  ASSERT_EQ(differences.size(), 1u);
  EXPECT_EQ(differences.front().Name, QStringLiteral("MonTime"));
}

}  // namespace
