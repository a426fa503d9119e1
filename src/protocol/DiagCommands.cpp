/*
 * Parses the diagnostic replies: the trace record, the single and all-station online checks and
 * the line voltage report. Each reply reads only the positions its payload holds, so a short
 * payload leaves the remaining fields at their defaults.
 */
#include "protocol/DiagCommands.h"

#include "common/MyUtility.h"
#include "protocol/PayloadReader.h"

namespace {

constexpr double kVoltsPerStep = 0.02783203125;  // 57/2048
constexpr char kOfflineMark = static_cast<char>(0x80);

QString HexByte(quint8 byte) {
  return QString::fromLatin1(BytesToHex(QByteArray(1, char(byte))));
}

double RawVolts(const QByteArray& raw, int index) {
  // Forms a ten-bit step count from the three low bits of the first byte and the seven low bits of
  // the second; 0x01 0x00 gives 128 steps, which is 3.5625 V.
  const int high = static_cast<quint8>(raw[index]) & 0x07;
  const int low = static_cast<quint8>(raw[index + 1]) & 0x7F;
  return (high * 128 + low) * kVoltsPerStep;
}

}  // namespace

void TDeviceCmd_91_R::DoParse() {
  // Stamped before the length check, so even a short record carries its time.
  FCmdTime = QTime::currentTime();
  const TPayloadReader in(FCmdData);
  if (!in.Has(1, 5)) {
    return;
  }
  FTransSucc = in.Byte(2);
  FSrcAddr = HexByte(in.Byte(3));
  FDestAddr = HexByte(in.Byte(4));
  FTransCode = HexByte(in.Byte(5));
  FTransData = QString::fromLatin1(BytesToHex(in.Rest(6)));
}

void TDeviceCmd_95_R::DoParse() {
  const TPayloadReader in(FCmdData);
  if (in.Has(1)) {
    FParamVer = in.Byte(1);
  }
  if (in.Has(2)) {
    FFDAddr = in.Digit(2);
  }
  if (in.Has(3)) {
    FOnline = in.Byte(3) == '0';
  }
}

void TDeviceCmd_96_R::DoParse() {
  const TPayloadReader in(FCmdData);
  if (in.Has(1)) {
    FParamVer = in.Byte(1);
  }
  FOnlines = in.BytesUpTo(2, 32);
}

void TDeviceCmd_97_R::DoParse() {
  const TPayloadReader in(FCmdData);
  if (in.Has(1)) {
    FParamVer = in.Byte(1);
  }
  if (in.Has(2)) {
    FFDAddr = in.Digit(2);
  }
  if (in.Has(3, 4)) {
    ParseVoltages(in.Bytes(3, 4));
  }
}

void TDeviceCmd_97_R::ParseVoltages(const QByteArray& raw) {
  if (raw == QByteArray(4, kOfflineMark)) {
    return;
  }
  FOnline = true;
  double s = RawVolts(raw, 0);
  double w = RawVolts(raw, 2);
  if (s != 0) {
    // Calibrates the raw reading; a 20 V standby reading becomes 20 + 0.36 + 1.8 = 22.16.
    s = RoundFloat((s - 18.2) / 5 + s + 1.8, 2);
  }
  if (w != 0) {
    w = RoundFloat((w - 17.5) / 5 + w + 1.7, 2);
  }
  // A work voltage that reads above standby is set to standby minus 0.5.
  if (s < w) {
    w = s - 0.5;
  }
  FStandByVoltage = s;
  FWorkVoltage = w;
}
