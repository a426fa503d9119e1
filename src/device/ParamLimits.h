#pragma once

#include <QByteArray>

// The values the door station takes for its parameters, in one place for every check.

struct TValueRange {
  int Min;
  int Max;
  bool Holds(int value) const { return value >= Min && value <= Max; }
};

inline constexpr TValueRange kMonTimeRange{6, 600};
inline constexpr TValueRange kWaitTimeRange{10, 600};
inline constexpr TValueRange kTalkTimeRange{10, 600};
inline constexpr TValueRange kUnlockTimeRange{1, 99};
inline constexpr TValueRange kToneVolumeRange{1, 15};

// The unlock codes and the input mode are fixed-width strings of digits keyed at the door.
inline constexpr int kUnlockCodeDigits = 4;
inline constexpr int kInputModeDigits = 8;

// True when text is exactly width decimal digits.
inline bool IsDigitCode(const QByteArray& text, int width) {
  if (text.size() != width) {
    return false;
  }
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}
