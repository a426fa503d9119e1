/*
 * Encodes and decodes the access card commands. Card numbers go out through DecimalValueToSend and
 * IntToPackedDec and come back through BytesToCardNo, while user codes pass through RoomNoToBytes
 * and BytesToRoomNo. AddCard only enforces the per-request limit, so a bad card or user code text
 * raises EEncodeError when Pack runs. Replies read fixed payload positions through TPayloadReader,
 * with position 1 being the version byte.
 */
#include "protocol/CardCommands.h"

#include "common/Errors.h"
#include "common/MyUtility.h"
#include "common/PackedDecimal.h"
#include "protocol/FieldText.h"
#include "protocol/PayloadReader.h"

namespace {

// One card list entry: four bytes of card number, then two bytes of user code.
constexpr int kCardEntrySize = 6;

// Room numbers 32 and 0 swap places with 0 and 153 on the wire.
constexpr qint64 kWireRoom32 = 0;
constexpr qint64 kWireRoom0 = 153;

void RequireRoomFor(int count) {
  // Called with the count before the push, so once 21 cards are held the next add throws.
  if (count >= kMaxCardsPerCmd) {
    throw EEncodeError(QStringLiteral("A request carries at most %1 cards").arg(kMaxCardsPerCmd));
  }
}

// The empty-entry marks of a card list block, as received.
bool IsEmptyEntry(const QByteArray& roomBytes) {
  return roomBytes == QByteArray::fromHex("FFFF") || roomBytes == QByteArray::fromHex("FFFE");
}

QString MasterCardNo(const QByteArray& bytes) {
  const QString cardNo = BytesToCardNo(bytes);
  return cardNo == kNoCardNo ? QStringLiteral("00000000") : cardNo;
}

}  // namespace

QByteArray CardNoToBytes(const QString& cardNo) {
  return IntToPackedDec(DecimalValueToSend(cardNo, QStringLiteral("Card number")), 4);
}

QString BytesToCardNo(const QByteArray& bytes) {
  QByteArray shifted = bytes;
  // Each byte is lowered by 0x30 and shown as two hex digits, so 0x42 reads "12".
  for (char& b : shifted) {
    b = static_cast<char>(static_cast<quint8>(b) - 0x30);
  }
  return QString::fromLatin1(BytesToHex(shifted));
}

QByteArray RoomNoToBytes(const QString& roomNo) {
  qint64 v = DecimalValueToSend(roomNo, QStringLiteral("User code"));
  if (v > 0xFFFF) {
    throw EEncodeError(QStringLiteral("User code %1 does not fit in two bytes").arg(roomNo));
  }
  if (v == 32) {
    v = kWireRoom32;
  } else if (v == 0) {
    v = kWireRoom0;
  }
  QByteArray out;
  // Each byte adds 0x30 and wraps at 256, and the quint8 cast in BytesToRoomNo undoes the wrap.
  // For example, "101" gives 0x30 0x95, and "0", sent as 153, gives 0x30 0xC9.
  out += static_cast<char>(((v >> 8) + 0x30) & 0xFF);
  out += static_cast<char>(((v & 0xFF) + 0x30) & 0xFF);
  return out;
}

QString BytesToRoomNo(const QByteArray& bytes) {
  const TPayloadReader in(bytes);
  int v = static_cast<quint8>(in.Byte(1) - 0x30) * 256 + static_cast<quint8>(in.Byte(2) - 0x30);
  if (v == kWireRoom32) {
    v = 32;
  } else if (v == kWireRoom0) {
    v = 0;
  }
  return IntToZeroPadStr(v, 2);
}

void TDeviceCmd_C0_R::DoParse() {
  const TPayloadReader in(FCmdData);
  FParamVer = in.Byte(1);
  FHavAccess = in.Byte(2) == '1';
  FCardCount = static_cast<int>(in.Packed(3, 2));
  FMCard_Add = MasterCardNo(in.Bytes(5, 4));
  FMCard_Del = MasterCardNo(in.Bytes(9, 4));
}

QByteArray TDeviceCmd_C1_S::Pack() {
  return VersionByte() + IntToDigitByte(FFrameNo);
}

void TDeviceCmd_C1_R::DoParse() {
  const TPayloadReader in(FCmdData);
  FCardNos.clear();
  FRoomNos.clear();
  FParamVer = in.Byte(1);
  FFrameNo = in.Digit(3);
  // Entries start at position 4, after the version, one byte not read here and the frame digit; a
  // 129-byte payload gives (129 - 3) / 6 = 21 entries.
  int entries = (in.Size() - 3) / kCardEntrySize;
  // The last block is cut to kLastFrameEntries even when the payload holds more.
  if (FFrameNo == kLastFrameNo) {
    entries = qMin(entries, kLastFrameEntries);
  }
  for (int k = 0; k < entries; ++k) {
    const int pos = 4 + kCardEntrySize * k;
    const QByteArray roomBytes = in.Bytes(pos + 4, 2);
    if (IsEmptyEntry(roomBytes)) {
      continue;
    }
    const QString cardNo = BytesToCardNo(in.Bytes(pos, 4));
    // Both vectors grow together, so CardNos(i) and RoomNos(i) describe one entry.
    if (cardNo != kNoCardNo) {
      FCardNos.push_back(cardNo);
      FRoomNos.push_back(BytesToRoomNo(roomBytes));
    }
  }
}

void TDeviceCmd_C3_S::AddCard(const QString& cardNo) {
  RequireRoomFor(CardCount());
  FCardNos.push_back(cardNo);
}

QByteArray TDeviceCmd_C3_S::Pack() {
  QByteArray out = VersionByte() + IntToDigitByte(CardCount());
  for (const QString& cardNo : FCardNos) {
    out += CardNoToBytes(cardNo);
  }
  return out;
}

template <class Self>
void TCardEntriesCmdOf<Self>::AddCard(const QString& cardNo, const QString& roomNo) {
  RequireRoomFor(CardCount());
  FCardNos.push_back(cardNo);
  FRoomNos.push_back(roomNo);
}

template <class Self>
QByteArray TCardEntriesCmdOf<Self>::Pack() {
  QByteArray out = this->VersionByte() + IntToDigitByte(CardCount());
  for (int i = 0; i < CardCount(); ++i) {
    out += CardNoToBytes(FCardNos[i]) + RoomNoToBytes(FRoomNos[i]);
  }
  return out;
}

// The template members are defined only in this file, so both card entry requests need these
// instantiations to link.
template class TCardEntriesCmdOf<TDeviceCmd_C4_S>;
template class TCardEntriesCmdOf<TDeviceCmd_C7_S>;

QByteArray TDeviceCmd_C5_S::Pack() {
  return VersionByte() + CardNoToBytes(FMCard_Add);
}

QByteArray TDeviceCmd_C6_S::Pack() {
  return VersionByte() + CardNoToBytes(FMCard_Del);
}

void TDeviceCmd_C8_R::DoParse() {
  const TPayloadReader in(FCmdData);
  FParamVer = in.Byte(1);
  const QString cardNo = BytesToCardNo(in.Bytes(2, 4));
  FCardNo = cardNo == kNoCardNo ? QString() : cardNo;
}
