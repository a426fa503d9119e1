/*
 * Encodes and decodes room table entries and call table items, plus the request and reply payloads
 * of commands 0x82 to 0x84. Entries use one of two layouts chosen by the parameter-version byte.
 * Version "0" is 32 bytes of code-page text, digit bytes and packed decimal. Version "1" is 74
 * bytes of UTF-16LE text with three-digit numbers. Each builder writes its fields at the same byte
 * positions its reader reads. Call table items are fixed 11-byte records, packed one after another
 * into 0x82 and split from 0x83 replies at 11-byte steps.
 */
#include "protocol/RoomTableCommands.h"

#include <algorithm>
#include <cctype>

#include "common/CodePage.h"
#include "common/Errors.h"
#include "common/MyUtility.h"
#include "common/PackedDecimal.h"
#include "protocol/FieldText.h"
#include "protocol/PayloadReader.h"

namespace {

constexpr int kUserCodeLength = 8;
constexpr int kOwnerNameLength = 20;

// Text in the station's code page, cut at a whole character to fit size bytes, then padded
// with spaces: a multi-byte character is never split.
QByteArray AnsiField(const QString& text, int size) {
  // The loop starts from at most size characters and drops trailing characters one by one until
  // the encoding fits. For example, twelve two-byte characters give 24 bytes and are cut to ten
  // characters, or 20 bytes.
  QString fitted = text.left(size);
  QByteArray bytes = TextToAnsi(fitted);
  while (bytes.size() > size) {
    fitted.chop(1);
    bytes = TextToAnsi(fitted);
  }
  return bytes.leftJustified(size, ' ');
}

// Each UTF-16 code unit is written low byte first; for example, 'A' becomes 41 00.
QByteArray Utf16Le(const QString& text) {
  QByteArray out;
  out.reserve(text.size() * 2);
  for (const QChar c : text) {
    out += static_cast<char>(c.unicode() & 0xFF);
    out += static_cast<char>(c.unicode() >> 8);
  }
  return out;
}

QString FromUtf16Le(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size() / 2);
  // A trailing odd byte is ignored.
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
    text += QChar(static_cast<char16_t>(static_cast<quint8>(bytes[i]) |
                                        static_cast<quint8>(bytes[i + 1]) << 8));
  }
  return text;
}

QString FixedText(const QString& text, int length) {
  return text.left(length).leftJustified(length, u' ');
}

// The value is sent as three zero-padded digits in UTF-16LE, 6 bytes in all; for example, 7
// becomes "007", or 30 00 30 00 37 00.
QByteArray ThreeDigits(int value, const char* field) {
  if (value < 0 || value > 999) {
    throw ERoomFieldError(
        field, value,
        QStringLiteral("%1 %2 does not fit in three digits").arg(QLatin1String(field)).arg(value));
  }
  return Utf16Le(IntToZeroPadStr(value, 3));
}

// A number field of a version "0" entry, naming the field when the value does not fit.
template <class Encode>
QByteArray NumberField(const char* field, int value, Encode encode) {
  // An EEncodeError from the encoder is rethrown as ERoomFieldError, carrying the field name and
  // value so the caller can tell which number failed.
  try {
    return encode(value);
  } catch (const EEncodeError& error) {
    throw ERoomFieldError(field, value,
                          QStringLiteral("%1: %2").arg(QLatin1String(field), error.Message()));
  }
}

QByteArray DigitByte(int value) {
  return QByteArray(1, IntToDigitByte(value));
}

QByteArray PackedWord(int value) {
  return IntToPackedDec(value, 2);
}

int ReadThreeDigits(const TPayloadReader& in, int pos, const char* what) {
  // Six bytes are three UTF-16LE digits.
  const QString text = FromUtf16Le(in.Bytes(pos, 6));
  const std::optional<qint64> value = DecimalValue(text);
  if (!value) {
    throw EDecodeError(
        QStringLiteral("%1 \"%2\" is not a decimal number").arg(QLatin1String(what), text));
  }
  return static_cast<int>(*value);
}

// The twenty two-byte characters in reverse order, each keeping its own byte order.
QByteArray ReverseCharacters(const QByteArray& utf16) {
  QByteArray out;
  out.reserve(utf16.size());
  // The loop walks the two-byte units from last to first, copying each pair in order. Forty name
  // bytes therefore come out as characters 20 down to 1.
  for (qsizetype i = utf16.size() - 2; i >= 0; i -= 2) {
    out += utf16.mid(i, 2);
  }
  return out;
}

void RequireSize(const QByteArray& bytes, int size) {
  if (bytes.size() < size) {
    throw EDecodeError(QStringLiteral("Room table entry of %1 bytes is shorter than %2")
                           .arg(bytes.size())
                           .arg(size));
  }
}

bool IsHexText(const QByteArray& text) {
  // The text must be 1 to 8 hexadecimal digits.
  return !text.isEmpty() && text.size() <= 8 && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
  });
}

}  // namespace

QByteArray BuildRoomEntryV0(const TRoomTableEntry& entry) {
  QByteArray out;
  // The positions are room address 1, user code 2–9, owner name 10–29, router 30 and gateway
  // 31–32, for 32 bytes. ReadRoomEntryV0 reads the same positions.
  out += NumberField("RoomAddr", entry.RoomAddr, DigitByte);
  out += AnsiField(entry.UserCode, kUserCodeLength);
  out += AnsiField(entry.OwnerName, kOwnerNameLength);
  out += NumberField("RouterID", entry.RouterID, DigitByte);
  out += NumberField("GatewayID", entry.GatewayID, PackedWord);
  return out;
}

TRoomTableEntry ReadRoomEntryV0(const QByteArray& bytes) {
  // Longer input passes this check; bytes past 32 are ignored.
  RequireSize(bytes, kRoomEntrySizeV0);
  const TPayloadReader in(bytes);
  TRoomTableEntry entry;
  entry.RoomAddr = in.Digit(1);
  entry.UserCode = AnsiToTrimmedText(in.Bytes(2, kUserCodeLength));
  entry.OwnerName = AnsiToTrimmedText(in.Bytes(10, kOwnerNameLength));
  entry.RouterID = in.Digit(30);
  entry.GatewayID = static_cast<int>(in.Packed(31, 2));
  return entry;
}

QByteArray BuildRoomEntryV1(const TRoomTableEntry& entry, bool rightAlignCode) {
  // The name is padded to twenty characters before reversal, so that after reversal the padding
  // comes first.
  QByteArray name = Utf16Le(FixedText(entry.OwnerName, kOwnerNameLength));
  if (rightAlignCode) {
    name = ReverseCharacters(name);
  }
  QByteArray out;
  // The positions are room address 1–6, user code 7–22, owner name 23–62, router 63–68 and gateway
  // 69–74, for 74 bytes.
  out += ThreeDigits(entry.RoomAddr, "RoomAddr");
  out += Utf16Le(FixedText(entry.UserCode, kUserCodeLength));
  out += name;
  out += ThreeDigits(entry.RouterID, "RouterID");
  out += ThreeDigits(entry.GatewayID, "GatewayID");
  return out;
}

TRoomTableEntry ReadRoomEntryV1(const QByteArray& bytes) {
  RequireSize(bytes, kRoomEntrySizeV1);
  const TPayloadReader in(bytes);
  TRoomTableEntry entry;
  entry.RoomAddr = ReadThreeDigits(in, 1, "Room address");
  entry.UserCode = FromUtf16Le(in.Bytes(7, 2 * kUserCodeLength));
  entry.OwnerName = FromUtf16Le(in.Bytes(23, 2 * kOwnerNameLength));
  entry.RouterID = ReadThreeDigits(in, 63, "Router id");
  entry.GatewayID = ReadThreeDigits(in, 69, "Gateway id");
  return entry;
}

QByteArray BuildRoomEntry(const TRoomTableEntry& entry, quint8 paramVer, bool rightAlignCode) {
  return paramVer == '0' ? BuildRoomEntryV0(entry) : BuildRoomEntryV1(entry, rightAlignCode);
}

TRoomTableEntry ReadRoomEntry(const QByteArray& bytes, quint8 paramVer) {
  return paramVer == '0' ? ReadRoomEntryV0(bytes) : ReadRoomEntryV1(bytes);
}

QByteArray TCallTableItem::GetPack() const {
  // The length limit counts bytes, since a longer code would shift every following 11-byte item.
  if (FUserCode.size() > kUserCodeLength) {
    throw EEncodeError(QStringLiteral("User code \"%1\" is longer than %2 characters")
                           .arg(QString::fromLatin1(FUserCode))
                           .arg(kUserCodeLength));
  }
  if (!IsHexText(FRoomAddr)) {
    throw EEncodeError(QStringLiteral("Room address \"%1\" is not a hexadecimal number")
                           .arg(QString::fromLatin1(FRoomAddr)));
  }
  // The layout is user code right-aligned with leading spaces (1–8), '0' (9), room address digit
  // byte (10) and 0xFF (11), for kPackSize bytes.
  QByteArray out = FUserCode.rightJustified(kUserCodeLength, ' ');
  out += '0';
  out += IntToDigitByte(static_cast<int>(FRoomAddr.toLongLong(nullptr, 16)));
  out += static_cast<char>(0xFF);
  return out;
}

void TCallTableItem::SetPack(const QByteArray& packStr) {
  const TPayloadReader in(packStr);
  // Byte 10 is read first, so a short record throws before either field changes. For example, 0x4A
  // gives 0x1A, which is stored as "1A".
  const quint8 addr = static_cast<quint8>(in.Byte(10) - 0x30);
  FUserCode = TrimBytes(in.Bytes(1, kUserCodeLength));
  FRoomAddr = QByteArray::number(addr, 16).rightJustified(2, '0').toUpper();
}

std::unique_ptr<TCallTableItem> TCallTableItem::Clone() const {
  return std::make_unique<TCallTableItem>(*this);
}

void TDeviceCmd_82_S::AddItem(const QByteArray& userCode, const QByteArray& roomAddr) {
  FList.push_back(std::make_unique<TCallTableItem>(userCode, roomAddr));
}

QByteArray TDeviceCmd_82_S::Pack() {
  QByteArray out = VersionByte();
  // The payload is version, start position as two packed bytes, item count as one digit byte, then
  // the items. If any item throws, DoPacking leaves the payload empty.
  out += IntToPackedDec(FStartPos, 2);
  out += IntToDigitByte(ItemCount());
  for (const auto& item : FList) {
    out += item->GetPack();
  }
  return out;
}

QByteArray TDeviceCmd_83_S::Pack() {
  return VersionByte() + IntToPackedDec(FStartPos, 2);
}

void TDeviceCmd_83_R::DoParse() {
  const TPayloadReader in(FCmdData);
  FParamVer = in.Byte(1);
  FStartPos = static_cast<int>(in.Packed(2, 2));
  FList.clear();
  // Item k sits at 5 + 11k; for example, k = 2 covers bytes 27–37. A short reply throws with the
  // earlier items already in FList.
  const int count = in.Digit(4);
  for (int k = 0; k < count; ++k) {
    auto item = std::make_unique<TCallTableItem>();
    item->SetPack(in.Bytes(5 + TCallTableItem::kPackSize * k, TCallTableItem::kPackSize));
    FList.push_back(std::move(item));
  }
}

void TDeviceCmd_84_R::DoParse() {
  const TPayloadReader in(FCmdData);
  FParamVer = in.Byte(1);
  // The table size is read from packed positions 2–3.
  FTableCount = static_cast<int>(in.Packed(2, 2));
}
