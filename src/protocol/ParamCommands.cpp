/*
 * Builds the request payloads and parses the reply payloads of the parameter commands. Each Pack
 * starts from VersionByte and appends fields in wire order. Each DoParse reads the reply through
 * TPayloadReader at 1-based positions, so a missing field throws EDecodeError. kFiller marks write
 * positions that the matching read layout skips. The 0x31 parser swallows field errors and keeps
 * what it got, while the 0x39 parser lets them propagate.
 */
#include "protocol/ParamCommands.h"

#include "common/CodePage.h"
#include "common/Errors.h"
#include "common/MyUtility.h"
#include "common/PackedDecimal.h"
#include "protocol/FieldText.h"
#include "protocol/PayloadReader.h"

namespace {

// Fills the write-layout positions that the matching read layout does not read back.
constexpr char kFiller = static_cast<char>(0xA1);

// Raw voltage reading: 3 bits of the first byte, 7 of the second; 57/2048 V per step.
double RawVoltage(const TPayloadReader& in, int pos) {
  // The first byte gives the high 3 bits and the second the low 7, so the raw value runs from 0 to
  // 1023. For example, bytes 0x02 and 0x10 give 2*128+16 = 272, and 272 * 0.02783203125 =
  // 7.5703125 V.
  return ((in.Byte(pos) & 0x07) * 128 + (in.Byte(pos + 1) & 0x7F)) * 0.02783203125;
}

// Four reply bytes are read as decimal text. When DecimalValue yields nothing, the error shows the
// bytes in hex, since they may not be printable.
int Counter(const TPayloadReader& in, int pos) {
  const QByteArray digits = in.Bytes(pos, 4);
  const std::optional<qint64> value = DecimalValue(QString::fromLatin1(digits));
  if (!value) {
    throw EDecodeError(QStringLiteral("Counter \"%1\" is not a decimal number")
                           .arg(QString::fromLatin1(BytesToHex(digits))));
  }
  return static_cast<int>(*value);
}

}  // namespace

QByteArray TDeviceCmd_30_S::Pack() {
  QByteArray out = VersionByte();
  out += IntToPackedDec(FMonTime, 2);
  // Positions 4 and 5 are filler, so the wait time lands on 6 to 7, where TDeviceCmd_31_R reads it
  // back.
  out += QByteArray(2, kFiller);
  out += IntToPackedDec(FWaitTime, 2);
  out += IntToPackedDec(FTalkTime, 2);
  out += IntToPackedDec(FUnlockTime, 1);
  out += IntToDigitByte(FMonSpeak);
  out += IntToDigitByte(FMonUnLock);
  out += IntToDigitByte(FUnlockRelay);
  // Position 14 closes the write layout; in the 0x31 reply the hardware version starts there.
  out += kFiller;
  return out;
}

// The version byte is read outside the try, so a reply without it still throws. Fields after the
// first failing one in ParseFields are not assigned and keep their earlier values. ParseVoltages
// runs afterwards and never throws, because it checks Has first.
void TDeviceCmd_31_R::DoParse() {
  const TPayloadReader in(FCmdData);
  FParamVer = in.Byte(1);
  try {
    ParseFields(in);
  } catch (const EDecodeError&) {
    // A short or garbled reply still shows what it carried; the rest keep their defaults.
  }
  // The serial is emptied on every parse; no reply byte fills it here.
  FSerial.clear();
  ParseVoltages(in);
}

void TDeviceCmd_31_R::ParseFields(const TPayloadReader& in) {
  FMonTime = static_cast<int>(in.Packed(2, 2));
  FWaitTime = static_cast<int>(in.Packed(6, 2));
  FTalkTime = static_cast<int>(in.Packed(8, 2));
  FUnlockTime = static_cast<int>(in.Packed(10, 1));
  FMonSpeak = in.Digit(11);
  FMonUnLock = in.Digit(12);
  FUnlockRelay = in.Digit(13);
  FHDVersion = AnsiToTrimmedText(in.Bytes(14, 15));
  FSoftVersion = AnsiToTrimmedText(in.Bytes(29, 8));
  FModal = AnsiToTrimmedText(in.Bytes(37, 10));
}

void TDeviceCmd_31_R::ParseVoltages(const TPayloadReader& in) {
  // A -1 in both voltages is the marker for "not reported".
  if (FParamVer != '1' || !in.Has(55, 4)) {
    FStandbyVoltage = -1.0;
    FWorkVoltage = -1.0;
    return;
  }
  // Each raw reading gets a fixed offset: 4.4 V for standby and 5.3 V for work.
  FStandbyVoltage = RawVoltage(in, 55) + 4.4;
  FWorkVoltage = RawVoltage(in, 57) + 5.3;
  // The work voltage is never reported above the standby voltage. For example, standby 7.0 and
  // work 7.2 give work 6.5.
  if (FStandbyVoltage < FWorkVoltage) {
    FWorkVoltage = FStandbyVoltage - 0.5;
  }
}

QByteArray TDeviceCmd_32_S::Pack() {
  QByteArray out = VersionByte();
  // Serial characters 0–1 and 2–3 are each turned into a number and sent as one digit byte.
  // Characters 4–9 go out as code-page text, so the payload length follows the text length.
  out += IntToDigitByte(
      static_cast<int>(DecimalValueToSend(FSerial.mid(0, 2), QStringLiteral("Serial number"))));
  out += IntToDigitByte(
      static_cast<int>(DecimalValueToSend(FSerial.mid(2, 2), QStringLiteral("Serial number"))));
  out += TextToAnsi(FSerial.mid(4, 6));
  return out;
}

QByteArray TDeviceCmd_33_S::Pack() {
  // The padding is written back into FMapType, so it stays after packing. A map type already 10 or
  // more bytes long is sent whole.
  while (FMapType.size() < 10) {
    FMapType.append('#');
  }
  QByteArray out = VersionByte();
  out += static_cast<char>(FFrameType);
  switch (FFrameType) {
    case ItemType::kProjectName:
      out += FProjectName;
      break;
    case ItemType::kDeviceName:
      out += FDeviceName;
      break;
    case ItemType::kMap:
      out += FMapType + FMapStr;
      break;
    // This branch covers the room table type "3" and every other unlisted type: a two-byte packed
    // entry number followed by the entry bytes.
    default:
      out += IntToPackedDec(FNameListAddr, 2) + FNameStr;
      break;
  }
  return out;
}

QByteArray TDeviceCmd_34_S::Pack() {
  return VersionByte() + static_cast<char>(FReadType);
}

void TDeviceCmd_34_R::DoParse() {
  const TPayloadReader in(FCmdData);
  FParamVer = in.Byte(1);
  // The count is read from positions 3–4; byte 2 is not read.
  FRetCount = static_cast<int>(in.Packed(3, 2));
}

QByteArray TDeviceCmd_36_S::Pack() {
  QByteArray out = VersionByte();
  out += static_cast<char>(FFrameType);
  // The comparison is on the ASCII codes, so '0', '1' and '2' send two filler bytes, and '3' and
  // above send the packed index.
  out += FFrameType < ItemType::kRoomTable ? QByteArray(2, kFiller) : IntToPackedDec(FReadIndex, 2);
  return out;
}

void TDeviceCmd_36_R::DoParse() {
  const TPayloadReader in(FCmdData);
  FParamVer = in.Byte(1);
  FFrameType = in.Byte(2);
  // Item type "2" and unknown types leave every field except the frame type untouched.
  switch (FFrameType) {
    case ItemType::kProjectName:
      FProjectName = in.Rest(3);
      break;
    case ItemType::kDeviceName:
      FDeviceName = in.Rest(3);
      break;
    case ItemType::kRoomTable:
      // Only the low 8 bits of the packed number survive; for example, 300 becomes 44.
      FNameListAddr = static_cast<quint8>(in.Packed(3, 2) & 0xFF);
      FNameStr = in.Rest(5);
      break;
    case ItemType::kToneName:
      FTone = static_cast<int>(in.Packed(3, 2));
      // BytesUpTo keeps a short name from throwing; at most 16 bytes are taken.
      FRetStr = AnsiToTrimmedText(in.BytesUpTo(5, 16));
      break;
    case ItemType::kLanguageName:
      FLanguage = static_cast<int>(in.Packed(3, 2));
      FRetStr = AnsiToTrimmedText(in.BytesUpTo(5, 16));
      break;
    default:
      break;
  }
}

void TDeviceCmd_37_R::DoParse() {
  const TPayloadReader in(FCmdData);
  FParamVer = in.Byte(1);
  FModal = AnsiToTrimmedText(in.BytesUpTo(2, 10));
}

void TDeviceCmd_39_R::DoParse() {
  const TPayloadReader in(FCmdData);
  FParamVer = in.Byte(1);
  // Positions 2, 4–5 and 12 are skipped, matching the filler bytes that TDeviceCmd_40_S writes at
  // the same places.
  FDoorplateMode = in.Digit(3);
  FToneSelect = in.Digit(6);
  FToneVoluem = in.Digit(7);
  FDateMode = in.Digit(8);
  FTimeMode = in.Digit(9);
  FQX_DCC = in.Digit(10);
  FWorkingMode = in.Digit(11);
  // A '4' at position 13 maps to "00". Any other byte becomes its digit value padded to two
  // places; for example, '7' gives "07".
  FMRAddr = in.Byte(13) == '4' ? QStringLiteral("00") : IntToZeroPadStr(in.Digit(13), 2);
  FLanguage = in.Digit(14);
  FUnlockcode1 = AnsiToText(in.Bytes(15, 4));
  FInputMode = AnsiToText(in.Bytes(19, 8));
  FRoomTableMode = in.Digit(27);
  FUnlockcode2 = AnsiToText(in.Bytes(28, 4));
  // Each counter takes four bytes (32–35, 36–39, 40–43). A bad counter throws after the earlier
  // fields are already set.
  FTotalCallCount = Counter(in, 32);
  FSuccCallCount = Counter(in, 36);
  FUnLockCount = Counter(in, 40);
}

// Clearing first matches DoPacking, so a throw from PackAt leaves an empty payload, not the old
// one.
void TDeviceCmd_40_S::DoPackingAt(const QDateTime& now) {
  FCmdData.clear();
  FCmdData = PackAt(now);
}

QByteArray TDeviceCmd_40_S::Pack() {
  return PackAt(QDateTime::currentDateTime());
}

QByteArray TDeviceCmd_40_S::PackAt(const QDateTime& now) const {
  const QDate date = now.date();
  const QTime time = now.time();
  QByteArray out = VersionByte();
  out += kFiller;
  out += IntToDigitByte(FDoorplateMode);
  out += QByteArray(2, kFiller);
  out += IntToDigitByte(FToneSelect);
  out += IntToDigitByte(FToneVoluem);
  out += IntToDigitByte(FDateMode);
  out += IntToDigitByte(FTimeMode);
  out += IntToDigitByte(FQX_DCC);
  out += IntToDigitByte(FWorkingMode);
  out += kFiller;
  // The year goes out as one packed byte relative to 2000; for example, 2024 is sent as 24.
  out += IntToPackedDec(date.year() - 2000, 1);
  out += IntToPackedDec(date.month(), 1);
  out += IntToPackedDec(date.day(), 1);
  out += IntToPackedDec(time.hour(), 1);
  out += IntToPackedDec(time.minute(), 1);
  // Qt numbers weekdays 1 (Monday) to 7 (Sunday), so % 7 turns Sunday into 0 and leaves Monday to
  // Saturday as 1 to 6.
  out += IntToDigitByte(date.dayOfWeek() % 7);  // the station counts Sunday as 0
  out += FUnlockcode1;
  out += FInputMode;
  out += IntToDigitByte(FRoomTableMode);
  out += FUnlockcode2;
  // A version "0" payload ends after unlock code 2; the language byte is appended only for later
  // versions.
  if (FParamVer > '0') {
    out += IntToDigitByte(FLanguage);
  }
  return out;
}
