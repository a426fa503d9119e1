/*
 * Keeps the access card list and answers the card commands. Reads come in 67 blocks built by
 * CardBlock. Writes go through StoreCard, which updates a known card's user code or appends a new
 * card up to kMaxCards. Read-only commands are answered first; only after them does refuse turn
 * every changing command into a failure reply.
 */
#include "SimStation.h"

#include <algorithm>

#include "common/Errors.h"
#include "common/PackedDecimal.h"

namespace {

constexpr int kCardEntrySize = 6;
constexpr int kLastBlock = 66;
constexpr int kLastBlockCards = 10;

QByteArray CardBytes(quint32 cardNo) {
  return IntToPackedDec(cardNo, 4);
}

quint32 CardAt(const QByteArray& p, int offset) {
  if (p.size() < offset + 4) {
    throw EDecodeError(QStringLiteral("card number missing"));
  }
  return static_cast<quint32>(PackedDecToInt(p.mid(offset, 4)));
}

}  // namespace

QByteArray TSimStation::EncodeUserCode(int userCode) {
  // 32 and 0 travel as other values, and DecodeUserCode maps them back; code 5 becomes bytes 0x30
  // 0x35, and code 32 becomes 0x30 0x30.
  int v = userCode == 32 ? 0 : userCode == 0 ? 153 : userCode;
  QByteArray out;
  out.append(static_cast<char>(0x30 + ((v >> 8) & 0xFF)));
  out.append(static_cast<char>(0x30 + (v & 0xFF)));
  return out;
}

int TSimStation::DecodeUserCode(const QByteArray& twoBytes) {
  const int v =
      static_cast<quint8>(twoBytes.at(0) - 0x30) * 256 + static_cast<quint8>(twoBytes.at(1) - 0x30);
  return v == 0 ? 32 : v == 153 ? 0 : v;
}

QByteArray TSimStation::CardBlock(int block) const {
  // 66 full blocks of 15 plus 10 in the last give exactly 1000 slots, which is kMaxCards.
  const int slotCount = block == kLastBlock ? kLastBlockCards : kCardsPerBlock;
  QByteArray out(1, static_cast<char>(ParamVer));
  out.append('0');
  out.append(IntToDigitByte(block));
  for (int k = 0; k < slotCount; ++k) {
    // Block 2 slot 0 is card index 30; slots past the end of the list are sent empty.
    const int index = block * kCardsPerBlock + k;
    if (index < Cards.size()) {
      out += CardBytes(Cards.at(index).CardNo) + EncodeUserCode(Cards.at(index).UserCode);
    } else {
      out += CardBytes(kNoCard) + QByteArray(2, '\xFF');  // an empty slot
    }
  }
  return out;
}

bool TSimStation::StoreCard(quint32 cardNo, int userCode) {
  // kNoCard marks an empty slot, so it and any larger number are refused.
  if (cardNo >= kNoCard) {
    return false;
  }
  const auto it = std::find_if(Cards.begin(), Cards.end(),
                               [&](const TSimCard& c) { return c.CardNo == cardNo; });
  // A known card only changes its user code and never counts against the limit.
  if (it != Cards.end()) {
    it->UserCode = userCode;
    return true;
  }
  if (Cards.size() >= kMaxCards) {
    return false;
  }
  Cards.append(TSimCard{cardNo, userCode});
  return true;
}

std::optional<QByteArray> TSimStation::HandleCards(quint8 code, const QByteArray& p, bool refuse) {
  const QByteArray ver(1, static_cast<char>(ParamVer));
  switch (code) {
    case 0xC0:
      return ver + QByteArray(1, '1') + IntToPackedDec(Cards.size() + PhantomCards, 2) +
             CardBytes(MasterAdd) + CardBytes(MasterDel);
    case 0xC1: {
      const int block = p.size() >= 2 ? DigitByteToInt(p.at(1)) : 0;
      return CardBlock(qBound(0, block, kLastBlock));
    }
    case 0xC8:
      return ver + CardBytes(ReaderCard);
    default:
      break;
  }
  if (refuse) {
    return Ret(false);
  }
  switch (code) {
    case 0xC2:
      Cards.clear();
      MasterAdd = MasterDel = kNoCard;
      return Ret(true);
    case 0xC3: {
      const int count = p.size() >= 2 ? DigitByteToInt(p.at(1)) : 0;
      QList<quint32> numbers;
      for (int k = 0; k < count; ++k) {
        // CardAt throws when the payload is shorter than the count says, before removeIf runs, so
        // nothing is deleted and Handle answers Ret(false).
        numbers.append(CardAt(p, 2 + 4 * k));
      }
      Cards.removeIf([&](const TSimCard& c) { return numbers.contains(c.CardNo); });
      return Ret(true);
    }
    case 0xC4:
      // Counts only 0xC4 frames: with a count of 2, the first frame is stored and the second
      // refused, after which the count stays 0.
      if (RefuseCardWriteNo > 0 && --RefuseCardWriteNo == 0) {
        return Ret(false);
      }
      [[fallthrough]];
    case 0xC7: {
      const int count = p.size() >= 2 ? DigitByteToInt(p.at(1)) : 0;
      if (p.size() < 2 + count * kCardEntrySize) {
        return Ret(false);
      }
      bool ok = true;
      for (int k = 0; k < count; ++k) {
        const int offset = 2 + kCardEntrySize * k;
        // StoreCard comes first, so every card is tried even after one fails; the reply is '0' if
        // any card failed.
        ok = StoreCard(CardAt(p, offset), DecodeUserCode(p.mid(offset + 4, 2))) && ok;
      }
      return Ret(ok);
    }
    case 0xC5:
      MasterAdd = CardAt(p, 1);
      return Ret(true);
    case 0xC6:
      MasterDel = CardAt(p, 1);
      return Ret(true);
    case 0xC9:
      ReaderCard = kNoCard;
      return Ret(true);
    default:
      return std::nullopt;
  }
}
