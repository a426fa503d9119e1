#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "ops/BusLink.h"
#include "ops/OpProgress.h"

// The online check and the diagnosis of the indoor stations on the bus, address by address
// through the door station.

enum class TIndoorCheckKind { Online, Diagnose };

// The state of one indoor station as a check found it; the numbers are stored and exported.
enum TIndoorState { kIndoorOnline = 0, kIndoorOffline = 1, kIndoorError = 2 };

struct TIndoorResult {
  int UserCode = 0;
  int State = kIndoorError;
  // Read by a diagnosis of a station that is online, volts.
  std::optional<double> WorkVoltage;
  std::optional<double> StandbyVoltage;
};

constexpr int kFirstUserCode = 1;
constexpr int kLastUserCode = 32;

// The bus address of a user code: 1 to 31 are sent as they are, 32 as 0.
int BusAddressOf(int userCode);
// The user code as the results show it: two digits, "01" to "32".
QString UserCodeText(int userCode);

// Asks one indoor station. A failed exchange, a reply of another class or one naming another
// address gives kIndoorError and never throws.
TIndoorResult CheckIndoorStation(IDeviceLink& link, TIndoorCheckKind kind, int userCode);

// Asks every user code from `from` up to `to` (none when to < from), one request at a time,
// and hands each result to onResult as soon as it is read. When an indoor station gives no
// answer and the door station itself no longer answers either, the checks end with the
// error stop "APP_CommunicationFailure" (a link failure) instead of a row. The link checks are off
// exactly while this runs, and back on however it ends. The progress starts at the count of codes
// and steps once per code.
void RunIndoorChecks(IBusLink& link, TIndoorCheckKind kind, int from, int to,
                     const std::function<void(const TIndoorResult&)>& onResult,
                     TOpProgress& progress);
