/*
 * Answers the PC's requests from the station's memory. Handle picks a handler by code range. Each
 * handler either writes fields from the request and wants only the acknowledgement, or builds a
 * reply that starts with the parameter version byte. Positions given to DigitAt and PackedAt count
 * from 1, while QByteArray::mid counts from 0. Most named writes go through Keep, so the field
 * named in IgnoredField is acknowledged but left unchanged.
 */
#include "SimStation.h"

#include "common/Errors.h"
#include "common/MyUtility.h"
#include "common/PackedDecimal.h"

namespace {

// The result is always exactly width bytes: longer text is cut and shorter text is padded with
// spaces, so "VKD27S" at width 10 gains four spaces.
QByteArray Pad(const QByteArray& text, int width) {
  return text.left(width).leftJustified(width, ' ');
}

QByteArray Packed(qint64 value, int width) {
  return IntToPackedDec(value, width);
}
QByteArray Digit(int value) {
  return QByteArray(1, IntToDigitByte(value));
}
int DigitAt(const QByteArray& p, int pos) {
  return DigitByteToInt(p.at(pos - 1));
}
qint64 PackedAt(const QByteArray& p, int pos, int width) {
  // Throws instead of reading past the end; PackedAt(p, 2, 2) reads p[1] and p[2] and needs at
  // least three bytes.
  if (p.size() < pos - 1 + width) {
    throw EDecodeError(QStringLiteral("request too short"));
  }
  return PackedDecToInt(p.mid(pos - 1, width));
}

// Counters travel as four ASCII digits.
QByteArray Counter(int value) {
  // Only the last four digits survive, so 12345 is sent as 2345.
  return IntToZeroPadAnsi(value % 10000, 4);
}

}  // namespace

TSimStation::TSimStation() : Clock(QDateTime::currentDateTime()) {
  // Index 0 stays unused; address 1 gets readings 596 and 496, and address 32 gets 472 and 372.
  for (int addr = 1; addr <= kIndoorCount; ++addr) {
    // A small installation: the first eight flats have indoor stations.
    Indoor[addr] = TSimIndoor{addr <= 8, 600 - 4 * addr, 500 - 4 * addr};
  }
}

QByteArray TSimStation::EncodeVoltage(int raw) {
  // The PC keeps 3 + 7 bits; the spare high bits keep the bytes clear of the markers and of
  // the 0x80 "offline" mark.
  QByteArray out;
  // For raw 500 the first byte is 0x33 (500 >> 7 is 3) and the second is 0xF4 (500 & 0x7F is
  // 0x74).
  out.append(static_cast<char>(0x30 | ((raw >> 7) & 0x07)));
  out.append(static_cast<char>(0x80 | (raw & 0x7F)));
  return out;
}

QByteArray TSimStation::Ret(bool ok) const {
  QByteArray out(1, static_cast<char>(ParamVer));
  out.append(ok ? '1' : '0');
  return out;
}

std::optional<QByteArray> TSimStation::Handle(quint8 code, const QByteArray& payload, bool refuse) {
  try {
    // Codes 0x33 to 0x36 lie inside the parameter range but go to the text handler; codes in no
    // range fall through to an empty result.
    if (code >= 0x30 && code <= 0x40 && code != 0x33 && code != 0x34 && code != 0x35 &&
        code != 0x36) {
      return HandleParams(code, payload);
    }
    if (code >= 0x33 && code <= 0x36) {
      return HandleTexts(code, payload);
    }
    if (code >= 0x82 && code <= 0x85) {
      return HandleCallTable(code, payload);
    }
    if (code >= 0x90 && code <= 0x97) {
      return HandleDiag(code, payload);
    }
    if (code >= 0xC0 && code <= 0xC9) {
      return HandleCards(code, payload, refuse);
    }
  } catch (const EVkdError&) {
    // A malformed request: the station answers what it can without changing anything.
    if (code >= 0xC0 && code <= 0xC9) {
      // Only card commands answer a failed decode; every other code gets no reply payload.
      return Ret(false);
    }
  }
  return std::nullopt;
}

std::optional<QByteArray> TSimStation::HandleParams(quint8 code, const QByteArray& p) {
  switch (code) {
    case 0x30:
      Write30(p);
      return std::nullopt;
    case 0x31:
      return Reply31();
    case 0x32:
      // Shorter payloads leave Serial unchanged; bytes 2 and 3 become two-character numbers, and
      // 0-based bytes 3 to 8 follow as they stand.
      if (p.size() >= 9) {
        Serial =
            IntToZeroPadAnsi(DigitAt(p, 2), 2) + IntToZeroPadAnsi(DigitAt(p, 3), 2) + p.mid(3, 6);
      }
      return std::nullopt;
    case 0x37:
      return QByteArray(1, static_cast<char>(ParamVer)) + Pad(Model, 10);
    case 0x39:
      return Reply39();
    case 0x40:
      Write40(p);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

void TSimStation::Write30(const QByteArray& p) {
  // Too-short payloads change nothing. Positions 4 and 5 are skipped, matching the two filler
  // bytes Reply31 puts there.
  if (p.size() < 13) {
    return;
  }
  const int monTime = static_cast<int>(PackedAt(p, 2, 2));
  const int waitTime = static_cast<int>(PackedAt(p, 6, 2));
  const int talkTime = static_cast<int>(PackedAt(p, 8, 2));
  const int unlockTime = static_cast<int>(PackedAt(p, 10, 1));
  Keep("MonTime", MonTime, monTime);
  Keep("WaitTime", WaitTime, waitTime);
  Keep("TalkTime", TalkTime, talkTime);
  Keep("UnLockTime", UnlockTime, unlockTime);
  Keep("MonSpeak", MonSpeak, DigitAt(p, 11));
  Keep("MonUnLock", MonUnLock, DigitAt(p, 12));
  Keep("UnLockRelay", UnlockRelay, DigitAt(p, 13));
}

void TSimStation::Keep(const char* name, int& field, int value) const {
  // Compares content against the attribute name, so the match is exact and case-sensitive.
  if (IgnoredField != name) {
    field = value;
  }
}

void TSimStation::Keep(const char* name, QByteArray& field, const QByteArray& value) const {
  if (IgnoredField != name) {
    field = value;
  }
}

QByteArray TSimStation::Reply31() const {
  QByteArray out(1, static_cast<char>(ParamVer));
  out += Packed(MonTime, 2) + QByteArray(2, '\xA1') + Packed(WaitTime, 2) + Packed(TalkTime, 2) +
         Packed(UnlockTime, 1) + Digit(MonSpeak) + Digit(MonUnLock) + Digit(UnlockRelay);
  out +=
      Pad(HardwareVersion, 15) + Pad(SoftwareVersion, 8) + Pad(Model, 10) + Pad(Serial.left(8), 8);
  // The two voltage readings are sent only under parameter version '1'.
  if (ParamVer == '1') {
    out += EncodeVoltage(StandbyRaw) + EncodeVoltage(WorkRaw);
  }
  return out;
}

QByteArray TSimStation::Reply39() const {
  QByteArray out(1, static_cast<char>(ParamVer));
  out += QByteArray(1, '\xA1') + Digit(DoorplateMode) + QByteArray(2, '\xA1') + Digit(ToneSelect) +
         Digit(ToneVolume) + Digit(DateMode) + Digit(TimeMode) + Digit(QxDcc) + Digit(WorkingMode) +
         QByteArray(1, '\xA1') + QByteArray(1, static_cast<char>(MRAddr)) + Digit(Language);
  out += Pad(UnlockCode1, 4) + Pad(InputMode, 8) + Digit(RoomTableMode) + Pad(UnlockCode2, 4);
  out += Counter(TotalCallCount) + Counter(SuccCallCount) + Counter(UnlockCount);
  return out;
}

void TSimStation::Write40(const QByteArray& p) {
  if (p.size() < 35) {
    return;
  }
  // The clock is replaced only when date and time are both valid; for example, month 13 keeps the
  // old clock while the other fields are still written.
  const int year = 2000 + static_cast<int>(PackedAt(p, 13, 1));
  const QDate date(year, static_cast<int>(PackedAt(p, 14, 1)),
                   static_cast<int>(PackedAt(p, 15, 1)));
  const QTime time(static_cast<int>(PackedAt(p, 16, 1)), static_cast<int>(PackedAt(p, 17, 1)));
  Keep("DoorplateMode", DoorplateMode, DigitAt(p, 3));
  Keep("ToneSelect", ToneSelect, DigitAt(p, 6));
  Keep("ToneVoluem", ToneVolume, DigitAt(p, 7));
  Keep("DateMode", DateMode, DigitAt(p, 8));
  Keep("TimeMode", TimeMode, DigitAt(p, 9));
  Keep("QX_DCC", QxDcc, DigitAt(p, 10));
  Keep("WorkingMode", WorkingMode, DigitAt(p, 11));
  // Because mid counts from 0, these are positions 19 to 22, 23 to 30 and 32 to 35, with
  // RoomTableMode at position 31; none of them go through Keep.
  UnlockCode1 = p.mid(18, 4);
  InputMode = p.mid(22, 8);
  RoomTableMode = DigitAt(p, 31);
  UnlockCode2 = p.mid(31, 4);
  // Language is read only when the first byte is above '0' and the payload reaches position 36.
  if (static_cast<quint8>(p.at(0)) > '0' && p.size() >= 36) {
    Language = DigitAt(p, 36);
  }
  if (date.isValid() && time.isValid()) {
    Clock = QDateTime(date, time);
  }
}

std::optional<QByteArray> TSimStation::HandleTexts(quint8 code, const QByteArray& p) {
  const QByteArray ver(1, static_cast<char>(ParamVer));
  const char type = p.size() >= 2 ? p.at(1) : '\0';
  switch (code) {
    case 0x33:
      if (type == '0') {
        Keep("DevProjectName", ProjectName, p.mid(2));
      } else if (type == '1') {
        Keep("DeviceName", DeviceName, p.mid(2));
      } else if (type == '2') {
        MapType = p.mid(2, 10);
        MapStr = p.mid(12);
      } else if (p.size() >= 4) {
        // Any other type stores a room entry: positions 3 and 4 hold the entry number, and the
        // bytes after them are the entry.
        RoomTable[static_cast<int>(PackedAt(p, 3, 2))] = p.mid(4);
      }
      return std::nullopt;
    case 0x34: {
      qint64 count = 0;
      if (type == '3') {
        count = static_cast<qint64>(RoomTable.size());
      } else if (type == '4') {
        count = ToneNames.size();
      } else if (type == '5') {
        count = LanguageNames.size();
      }
      return ver + QByteArray(1, type) + Packed(count, 2);
    }
    case 0x35:
      RoomTable.clear();
      return std::nullopt;
    case 0x36: {
      const QByteArray head = ver + QByteArray(1, type);
      if (type == '0') {
        return head + ProjectName;
      }
      if (type == '1') {
        return head + DeviceName;
      }
      // Types other than '0' and '1' need an index at positions 3 and 4; a shorter payload throws,
      // and Handle then answers nothing.
      const int index = static_cast<int>(PackedAt(p, 3, 2));
      if (type == '3') {
        const auto it = RoomTable.find(index);
        return head + Packed(index % 10000, 2) +
               (it != RoomTable.end() ? it->second : QByteArray());
      }
      const QList<QByteArray>& names = type == '4' ? ToneNames : LanguageNames;
      if (type == '4' || type == '5') {
        // An index outside the list gives a blank name padded to 16 spaces.
        const QByteArray name = index >= 0 && index < names.size() ? names.at(index) : "";
        return head + Packed(index, 2) + Pad(name, 16);
      }
      return head;
    }
    default:
      return std::nullopt;
  }
}
