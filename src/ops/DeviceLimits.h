#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "device/Device_VKD27S.h"
#include "ops/AdvParams.h"
#include "ops/DeviceCompare.h"
#include "ops/DeviceOpError.h"

// What the door station takes of a device's values and texts. A value outside its range, or
// a text longer than the station's field, is refused before anything is written: the station
// would keep something else than was meant, or not acknowledge a frame that long in time.

struct TValueRange {
  int Min;
  int Max;
};

// The range of a device file's integer attribute that reaches the station; none when the
// station is not sent it.
std::optional<TValueRange> DeviceValueRange(const QString& attribute);
// The most characters of a device file's text attribute that reaches the station; none when
// the station is not sent it.
std::optional<int> DeviceTextLimit(const QString& attribute);

// A value or text outside what the station takes. Name is the device file's attribute name;
// a text gives its length in Value and its limit in Max (Min is 0).
struct TLimitProblem {
  enum class TKind { Range, Length };
  TKind Kind;
  QString Name;
  int Value;
  int Min;
  int Max;

  bool operator==(const TLimitProblem&) const = default;
};

// The problem of one attribute's value, or none.
std::optional<TLimitProblem> CheckDeviceValue(const QString& attribute, int value);
std::optional<TLimitProblem> CheckDeviceText(const QString& attribute, const QString& text);

// Every value and text in scope that the station would not take, in the device file's
// attribute order (the room table has checks of its own).
std::vector<TLimitProblem> DeviceLimitProblems(const TDevice_VKD27S& device,
                                               const TCompareScope& scope = {});

// The language key of the caption under which the pages show an attribute; null when none.
const char* DeviceLimitCaptionKey(const QString& attribute);

// The same for the advanced values a device file carries, as they are about to be written.
std::vector<TLimitProblem> AdvParamsLimitProblems(const TAdvParams& params);

// The refusal of values the station does not take, before anything is sent.
class ELimitError : public EDeviceOpError {
 public:
  explicit ELimitError(std::vector<TLimitProblem> problems);
  const std::vector<TLimitProblem>& Problems() const { return FProblems; }

 private:
  std::vector<TLimitProblem> FProblems;
};

// Throws ELimitError when there are problems.
void RequireWithinLimits(std::vector<TLimitProblem> problems);

// "MonTime -1 is outside 6 to 600", "DeviceName has 200 characters, at most 20".
QString DescribeLimitProblem(const TLimitProblem& problem);
