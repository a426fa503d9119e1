/*
 * Compares two station descriptions value by value, in a fixed order. The integer and byte values
 * are listed in tables that pair a device file attribute name with a getter, and CompareInts or
 * the byte loop walks them. Texts are compared and reported after Unpadded strips padding. Room
 * tables pair only rows with a non-blank owner name, by their position among such rows. Card lists
 * are matched by card number through maps, so their order does not matter.
 */
#include "ops/DeviceCompare.h"

#include <QMap>
#include <algorithm>
#include <span>

namespace {

using D = TDevice_VKD27S;

struct TIntValue {
  const char* Name;
  // This is a pointer to a const getter of D, called on either device as (device.*Get)().
  int (D::*Get)() const;
};

// The order of each table is the order in which its differences are reported.
constexpr TIntValue kParams[] = {
    {"MonTime", &D::MonTime},         {"UnLockTime", &D::UnLockTime}, {"WaitTime", &D::WaitTime},
    {"TalkTime", &D::TalkTime},       {"MonSpeak", &D::MonSpeak},     {"MonUnLock", &D::MonUnLock},
    {"UnLockRelay", &D::UnLockRelay},
};

constexpr TIntValue kAdvanced[] = {
    {"QX_DCC", &D::QX_DCC},           {"DoorplateMode", &D::DoorplateMode},
    {"DateMode", &D::DateMode},       {"ToneVoluem", &D::ToneVoluem},
    {"WorkingMode", &D::WorkingMode}, {"ToneSelect", &D::ToneSelect},
    {"TimeMode", &D::TimeMode},
};

// This value has its own one-entry table because it is compared only when AdvancedAll is set.
constexpr TIntValue kRoomTableMode[] = {{"RoomTableMode", &D::RoomTableMode}};

// The station pads its text fields with spaces or NUL characters.
QString Unpadded(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  const auto padding = [](QChar c) { return c.isSpace() || c.isNull(); };
  while (begin < end && padding(text.at(begin))) {
    ++begin;
  }
  while (end > begin && padding(text.at(end - 1))) {
    --end;
  }
  // For example, "  Door 1" followed by NULs gives "Door 1", and a text made only of padding gives
  // an empty string.
  return text.mid(begin, end - begin);
}

void CompareInts(std::span<const TIntValue> values, const D& wanted, const D& held,
                 std::vector<TDifference>& out) {
  for (const TIntValue& v : values) {
    const int a = (wanted.*v.Get)();
    const int b = (held.*v.Get)();
    if (a != b) {
      // Row 0 marks a device value rather than a room table row.
      out.push_back({QLatin1String(v.Name), 0, QString::number(a), QString::number(b)});
    }
  }
}

struct TBytesValue {
  const char* Name;
  const QByteArray& (D::*Get)() const;
};

constexpr TBytesValue kAdvancedBytes[] = {
    {"Unlockcode1", &D::Unlockcode1},
    {"Unlockcode2", &D::Unlockcode2},
    {"InputMode", &D::InputMode},
};

void CompareText(const char* name, const QString& wanted, const QString& held,
                 std::vector<TDifference>& out) {
  if (Unpadded(wanted) != Unpadded(held)) {
    // The reported values are unpadded as well.
    out.push_back({QLatin1String(name), 0, Unpadded(wanted), Unpadded(held)});
  }
}

std::vector<const TNameListItem*> NamedRows(const TNameList& list) {
  std::vector<const TNameListItem*> rows;
  for (const auto& row : list) {
    // Blank-owner rows are dropped before pairing, so named rows at table positions 1 and 3 are
    // compared as rows 1 and 2.
    if (!Unpadded(row->OwnerName()).isEmpty()) {
      rows.push_back(row.get());
    }
  }
  return rows;
}

void CompareRow(int k, const TNameListItem& a, const TNameListItem& b,
                std::vector<TDifference>& out) {
  const auto text = [&](const char* name, const QString& x, const QString& y) {
    if (Unpadded(x) != Unpadded(y)) {
      out.push_back({QLatin1String(name), k, Unpadded(x), Unpadded(y)});
    }
  };
  const auto number = [&](const char* name, int x, int y) {
    if (x != y) {
      out.push_back({QLatin1String(name), k, QString::number(x), QString::number(y)});
    }
  };
  text("UserCode", a.UserCode(), b.UserCode());
  text("OwnerName", a.OwnerName(), b.OwnerName());
  number("RoomAddr", a.RoomAddr(), b.RoomAddr());
  number("RouterID", a.RouterID(), b.RouterID());
  number("GatewayID", a.GatewayID(), b.GatewayID());
}

void CompareRoomTables(const TNameList& wanted, const TNameList& held,
                       std::vector<TDifference>& out) {
  const std::vector<const TNameListItem*> a = NamedRows(wanted);
  const std::vector<const TNameListItem*> b = NamedRows(held);
  // Rows past the shorter side are reported as whole-row texts, with nothing on the other side.
  const size_t count = std::max(a.size(), b.size());
  for (size_t i = 0; i < count; ++i) {
    const int k = static_cast<int>(i) + 1;
    if (i < a.size() && i < b.size()) {
      CompareRow(k, *a[i], *b[i], out);
    } else if (i < a.size()) {
      out.push_back({QString(), k, RoomRowText(*a[i]), std::nullopt});
    } else {
      out.push_back({QString(), k, std::nullopt, RoomRowText(*b[i])});
    }
  }
}

}  // namespace

std::vector<TDifference> CompareCardLists(const TCardList& wanted, const TCardList& held) {
  const auto text = [](const TCardItem& card) {
    return card.CardNo() + QLatin1Char(' ') + card.UserCode();
  };
  const auto userCodes = [](const TCardList& cards) {
    QMap<QString, QString> codes;
    for (int i = 0; i < cards.Count(); ++i) {
      // insert replaces an earlier entry, so for a card number listed twice only its last user
      // code counts.
      codes.insert(cards.Object(i)->CardNo(), cards.Object(i)->UserCode());
    }
    return codes;
  };
  const QMap<QString, QString> heldCodes = userCodes(held);
  const QMap<QString, QString> wantedCodes = userCodes(wanted);
  std::vector<TDifference> out;
  for (int i = 0; i < wanted.Count(); ++i) {
    const TCardItem& card = *wanted.Object(i);
    const auto found = heldCodes.constFind(card.CardNo());
    if (found == heldCodes.constEnd()) {
      out.push_back({QStringLiteral("Card"), 0, text(card), std::nullopt});
    } else if (*found != card.UserCode()) {
      out.push_back(
          {QStringLiteral("Card"), 0, text(card), card.CardNo() + QLatin1Char(' ') + *found});
    }
  }
  for (int i = 0; i < held.Count(); ++i) {
    // Cards whose user codes differ were already reported in the first pass; this pass adds only
    // cards that wanted lacks.
    if (!wantedCodes.contains(held.Object(i)->CardNo())) {
      out.push_back({QStringLiteral("Card"), 0, std::nullopt, text(*held.Object(i))});
    }
  }
  return out;
}

QString RoomRowText(const TNameListItem& row) {
  return QStringLiteral("UserCode=%1 OwnerName=\"%2\" RoomAddr=%3 RouterID=%4 GatewayID=%5")
      .arg(Unpadded(row.UserCode()), Unpadded(row.OwnerName()))
      .arg(row.RoomAddr())
      .arg(row.RouterID())
      .arg(row.GatewayID());
}

std::vector<TDifference> CompareDevices(const TDevice_VKD27S& wanted, const TDevice_VKD27S& held,
                                        const TCompareScope& scope) {
  std::vector<TDifference> out;
  if (scope.Tags) {
    CompareText("DevProjectName", wanted.ProjectName(), held.ProjectName(), out);
    CompareText("DeviceName", wanted.DeviceName(), held.DeviceName(), out);
  }
  if (scope.Params) {
    CompareInts(kParams, wanted, held, out);
  }
  if (scope.Advanced) {
    CompareInts(kAdvanced, wanted, held, out);
  }
  // AdvancedAll has no effect unless Advanced is also set.
  if (scope.Advanced && scope.AdvancedAll) {
    CompareInts(std::span<const TIntValue>(kRoomTableMode), wanted, held, out);
    for (const TBytesValue& v : kAdvancedBytes) {
      // fromLatin1 turns each byte into one character, so the byte values are compared as text.
      CompareText(v.Name, QString::fromLatin1((wanted.*v.Get)()),
                  QString::fromLatin1((held.*v.Get)()), out);
    }
  }
  if (scope.RoomTable) {
    CompareRoomTables(wanted.NameList(), held.NameList(), out);
  }
  return out;
}
