/*
 * Answers the call-table and diagnosis requests. Call-table items are written, listed in groups
 * and counted from the CallTable map. Diagnosis reads the Indoor array by bus address or switches
 * tracing. Indoor stations marked Fails get no reply payload.
 */
#include "SimStation.h"

#include "common/PackedDecimal.h"

namespace {

constexpr int kCallItemSize = 11;
constexpr int kCallItemsPerRead = 8;

// Bus addresses travel as digit bytes; address 32 is sent as 0.
int AddressFrom(const QByteArray& p) {
  // A missing address byte and a 0 byte both mean address 32.
  const int addr = p.size() >= 2 ? DigitByteToInt(p.at(1)) : 0;
  return addr == 0 ? TSimStation::kIndoorCount : addr;
}

}  // namespace

std::optional<QByteArray> TSimStation::HandleCallTable(quint8 code, const QByteArray& p) {
  const QByteArray ver(1, static_cast<char>(ParamVer));
  switch (code) {
    case 0x82: {
      const int start = static_cast<int>(PackedDecToInt(p.mid(1, 2)));
      const int count = p.size() >= 4 ? DigitByteToInt(p.at(3)) : 0;
      // Items are 11 bytes each from offset 4, and a truncated item ends the loop, so count 2
      // needs a payload of at least 26 bytes.
      for (int k = 0; k < count && 4 + (k + 1) * kCallItemSize <= p.size(); ++k) {
        CallTable[start + k] = p.mid(4 + k * kCallItemSize, kCallItemSize);
      }
      return std::nullopt;
    }
    case 0x83: {
      const int start = static_cast<int>(PackedDecToInt(p.mid(1, 2)));
      QByteArray items;
      int count = 0;
      // Starts at the first stored position at or after start, skipping gaps, and lists at most
      // eight; the reply echoes the requested start.
      for (auto it = CallTable.lower_bound(start);
           it != CallTable.end() && count < kCallItemsPerRead; ++it, ++count) {
        items += it->second;
      }
      return ver + IntToPackedDec(start, 2) + QByteArray(1, IntToDigitByte(count)) + items;
    }
    case 0x84:
      return ver + IntToPackedDec(static_cast<qint64>(CallTable.size()), 2);
    default:
      return std::nullopt;
  }
}

std::optional<QByteArray> TSimStation::HandleDiag(quint8 code, const QByteArray& p) {
  const QByteArray ver(1, static_cast<char>(ParamVer));
  switch (code) {
    case 0x90:
      Tracing = true;
      return std::nullopt;
    case 0x92:
      Tracing = false;
      return std::nullopt;
    case 0x95: {
      const int addr = AddressFrom(p);
      if (Indoor[addr].Fails) {
        return std::nullopt;
      }
      // addr % 32 sends address 32 back as digit 0, the inverse of AddressFrom.
      return ver + QByteArray(1, IntToDigitByte(addr % kIndoorCount)) +
             QByteArray(1, Indoor[addr].Online ? '0' : '1');
    }
    case 0x96: {
      QByteArray states;
      for (int addr = 1; addr <= kIndoorCount; ++addr) {
        // Gives one byte per address 1 to 32: '0' for online, '1' for offline.
        states.append(Indoor[addr].Online ? '0' : '1');
      }
      return ver + states;
    }
    case 0x97: {
      const int addr = AddressFrom(p);
      const TSimIndoor& indoor = Indoor[addr];
      if (indoor.Fails) {
        return std::nullopt;
      }
      const QByteArray volts =
          indoor.Online ? EncodeVoltage(indoor.StandbyRaw) + EncodeVoltage(indoor.WorkRaw)
                        : QByteArray(4, '\x80');
      return ver + QByteArray(1, IntToDigitByte(addr % kIndoorCount)) + volts;
    }
    default:
      return std::nullopt;
  }
}
