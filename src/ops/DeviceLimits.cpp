/*
 * Two constant tables hold what the station takes: an inclusive range for each integer attribute
 * and a character limit for each text attribute, each tagged with the page it belongs to and a
 * caption key. Every lookup is a linear search by attribute name, trying the value table before
 * the text table. CheckDeviceValue and CheckDeviceText turn one value into an optional problem.
 * DeviceLimitProblems and AdvParamsLimitProblems collect those problems into a list, and
 * RequireWithinLimits throws that list as an ELimitError whose message gives one line per problem.
 * An attribute in neither table is never checked.
 */
#include "ops/DeviceLimits.h"

#include "device/DeviceFile.h"

namespace {

// Decides through InScope which compare-scope flag lets DeviceLimitProblems check a limit.
enum class TPart { Params, Advanced, Tags };

// Name must equal the device file's attribute name exactly, since every lookup compares it as
// Latin-1 text.
struct TLimit {
  const char* Name;
  TPart Part;
  int Min;
  int Max;  // for a text: its most characters
  const char* CaptionKey;
};

// The station's editors' ranges; a value sent as one digit byte cannot exceed 0xFF - '0'.
constexpr int kMaxDigitByte = 0xFF - 0x30;
// Shared by both tag texts.
constexpr int kTagLength = 20;

// Min and Max are inclusive: MonTime 6 and 600 pass, 5 and 601 are problems. A name in both tables
// would always be treated as a value, because this table is searched first.
constexpr TLimit kValueLimits[] = {
    {"MonTime", TPart::Params, 6, 600, "Label_PMonitorTiming"},
    {"UnLockTime", TPart::Params, 1, 99, "Label_PUnLockTiming"},
    {"WaitTime", TPart::Params, 10, 600, "Label_PWaitTiming"},
    {"TalkTime", TPart::Params, 10, 600, "Label_PTalkTiming"},
    {"MonSpeak", TPart::Params, 0, 1, "Label_PMonSpeak"},
    {"MonUnLock", TPart::Params, 0, 3, "Label_PMonUnlock"},
    {"UnLockRelay", TPart::Params, 0, 1, "Label_PUnLockRelay"},
    {"QX_DCC", TPart::Advanced, 0, 1, "Label_PQX_DCC"},
    {"DoorplateMode", TPart::Advanced, 0, 1, "Label_PDoorplateMode"},
    {"DateMode", TPart::Advanced, 0, 1, "Label_PDateMode"},
    {"ToneVoluem", TPart::Advanced, 1, 15, "Label_PToneVolume"},
    {"WorkingMode", TPart::Advanced, 0, 4, "Label_PWorkingMode"},
    {"ToneSelect", TPart::Advanced, 0, kMaxDigitByte, "Label_PToneSelect"},
    {"TimeMode", TPart::Advanced, 0, 1, "Label_PTimeMode"},
};

// Max is compared with QString::size(), a count of UTF-16 units before any code page conversion;
// Min is not used.
constexpr TLimit kTextLimits[] = {
    {"DevProjectName", TPart::Tags, 0, kTagLength, "Label_PProjectName"},
    {"DeviceName", TPart::Tags, 0, kTagLength, "Label_PBlockName"},
};

// The first match wins; the pointer is into a static table, so it stays valid, and it is null when
// the name is absent.
template <std::size_t N>
const TLimit* FindLimit(const TLimit (&limits)[N], const QString& name) {
  for (const TLimit& limit : limits) {
    if (name == QLatin1String(limit.Name)) {
      return &limit;
    }
  }
  return nullptr;
}

bool InScope(TPart part, const TCompareScope& scope) {
  switch (part) {
    case TPart::Params:
      return scope.Params;
    case TPart::Advanced:
      return scope.Advanced;
    case TPart::Tags:
      return scope.Tags;
  }
  // Reached only for a TPart value outside the three enumerators.
  return false;
}

}  // namespace

// Text names are tried only after the value table misses; the result is null for a name in neither
// table.
const char* DeviceLimitCaptionKey(const QString& attribute) {
  const TLimit* limit = FindLimit(kValueLimits, attribute);
  if (limit == nullptr) {
    limit = FindLimit(kTextLimits, attribute);
  }
  return limit != nullptr ? limit->CaptionKey : nullptr;
}

// Only names in the value table have a range, so a text attribute gives none here.
std::optional<TValueRange> DeviceValueRange(const QString& attribute) {
  const TLimit* limit = FindLimit(kValueLimits, attribute);
  return limit != nullptr ? std::optional(TValueRange{limit->Min, limit->Max}) : std::nullopt;
}

std::optional<int> DeviceTextLimit(const QString& attribute) {
  const TLimit* limit = FindLimit(kTextLimits, attribute);
  return limit != nullptr ? std::optional(limit->Max) : std::nullopt;
}

// A name with no range is never a problem; MonTime 700 gives {Range, MonTime, 700, 6, 600}.
std::optional<TLimitProblem> CheckDeviceValue(const QString& attribute, int value) {
  const auto range = DeviceValueRange(attribute);
  if (!range || (value >= range->Min && value <= range->Max)) {
    return std::nullopt;
  }
  return TLimitProblem{TLimitProblem::TKind::Range, attribute, value, range->Min, range->Max};
}

// A DeviceName of 25 characters gives {Length, DeviceName, 25, 0, 20}; the cast narrows QString's
// size type to int.
std::optional<TLimitProblem> CheckDeviceText(const QString& attribute, const QString& text) {
  const auto most = DeviceTextLimit(attribute);
  if (!most || text.size() <= *most) {
    return std::nullopt;
  }
  return TLimitProblem{TLimitProblem::TKind::Length, attribute, static_cast<int>(text.size()), 0,
                       *most};
}

// Problems follow the order of DeviceAttributes(), not the order of the tables; attributes in
// neither table are skipped.
std::vector<TLimitProblem> DeviceLimitProblems(const TDevice_VKD27S& device,
                                               const TCompareScope& scope) {
  std::vector<TLimitProblem> problems;
  for (const TDeviceAttribute& attribute : DeviceAttributes()) {
    const QString name = QLatin1String(attribute.Name);
    std::optional<TLimitProblem> problem;
    if (const TLimit* limit = FindLimit(kValueLimits, name)) {
      if (InScope(limit->Part, scope)) {
        // Calls the attribute's integer getter through its member pointer, only for names the
        // value table knows.
        problem = CheckDeviceValue(name, (device.*attribute.GetInteger)());
      }
    } else if (const TLimit* text = FindLimit(kTextLimits, name)) {
      if (InScope(text->Part, scope)) {
        // The text getter is used only for names in the text table.
        problem = CheckDeviceText(name, (device.*attribute.GetText)());
      }
    }
    if (problem) {
      problems.push_back(*problem);
    }
  }
  return problems;
}

// Checks every advanced field regardless of any scope; a name here that is missing from
// kValueLimits would pass unchecked.
std::vector<TLimitProblem> AdvParamsLimitProblems(const TAdvParams& params) {
  const std::pair<const char*, int> values[] = {
      {"QX_DCC", params.QX_DCC},           {"DoorplateMode", params.DoorplateMode},
      {"DateMode", params.DateMode},       {"ToneVoluem", params.ToneVoluem},
      {"WorkingMode", params.WorkingMode}, {"ToneSelect", params.ToneSelect},
      {"TimeMode", params.TimeMode}};
  std::vector<TLimitProblem> problems;
  for (const auto& [name, value] : values) {
    if (auto problem = CheckDeviceValue(QLatin1String(name), value)) {
      problems.push_back(*problem);
    }
  }
  return problems;
}

namespace {

// Gives the English header followed by lines such as "MonTime -1 is outside 6 to 600", each on a
// line of its own.
QString ProblemsText(const std::vector<TLimitProblem>& problems) {
  QString text = QString::fromUtf8(OpMsg::kValuesOutsideLimits.Text);
  for (const TLimitProblem& problem : problems) {
    text += QStringLiteral("\n") + DescribeLimitProblem(problem);
  }
  return text;
}

}  // namespace

// The base is built before FProblems, so ProblemsText reads the vector before it is moved away.
ELimitError::ELimitError(std::vector<TLimitProblem> problems)
    : EDeviceOpError(OpMsg::kValuesOutsideLimits, TCause::Refused, ProblemsText(problems)),
      FProblems(std::move(problems)) {}

// An empty list returns normally; the list is taken by value so that it can be moved into the
// exception.
void RequireWithinLimits(std::vector<TLimitProblem> problems) {
  if (!problems.empty()) {
    throw ELimitError(std::move(problems));
  }
}

// A length problem reports only Max, because its Min is always 0.
QString DescribeLimitProblem(const TLimitProblem& problem) {
  if (problem.Kind == TLimitProblem::TKind::Length) {
    return QStringLiteral("%1 has %2 characters, at most %3")
        .arg(problem.Name)
        .arg(problem.Value)
        .arg(problem.Max);
  }
  return QStringLiteral("%1 %2 is outside %3 to %4")
      .arg(problem.Name)
      .arg(problem.Value)
      .arg(problem.Min)
      .arg(problem.Max);
}
