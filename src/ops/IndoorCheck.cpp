#include "ops/IndoorCheck.h"

#include <QScopeGuard>

#include "ops/DeviceOpError.h"
#include "protocol/CardCommands.h"
#include "protocol/DiagCommands.h"

namespace {

constexpr int kCheckTimeOutMs = 3000;

template <class Request>
TCmdExecuteResult Ask(IDeviceLink& link, int userCode) {
  Request request;
  request.SetFDAddr(BusAddressOf(userCode));
  request.SetTimeOutLen(kCheckTimeOutMs);
  request.SetWantReturnData(true);
  request.DoPacking();
  return link.Execute(request);
}

// The reply to this request, not a late one to the address asked before it: each check goes
// on after a time-out, so the previous address's answer can arrive while this one waits.
template <class Reply>
const Reply* ReplyFor(const TCmdExecuteResult& outcome, int userCode) {
  const auto* reply = dynamic_cast<const Reply*>(outcome.ReturnCmd.get());
  if (!outcome.ExecuteSucc || reply == nullptr || reply->FDAddr() != BusAddressOf(userCode)) {
    return nullptr;
  }
  return reply;
}

void ReadOnline(IDeviceLink& link, TIndoorResult& result) {
  const TCmdExecuteResult outcome = Ask<TDeviceCmd_95_S>(link, result.UserCode);
  if (const auto* reply = ReplyFor<TDeviceCmd_95_R>(outcome, result.UserCode)) {
    result.State = reply->Online() ? kIndoorOnline : kIndoorOffline;
  }
}

void ReadDiagnosis(IDeviceLink& link, TIndoorResult& result) {
  const TCmdExecuteResult outcome = Ask<TDeviceCmd_97_S>(link, result.UserCode);
  const auto* reply = ReplyFor<TDeviceCmd_97_R>(outcome, result.UserCode);
  if (reply == nullptr) {
    return;
  }
  result.State = reply->Online() ? kIndoorOnline : kIndoorOffline;
  if (reply->Online()) {
    result.WorkVoltage = reply->WorkVoltage();
    result.StandbyVoltage = reply->StandByVoltage();
  }
}

// Whether the door station itself still answers (its access summary): an indoor station that
// does not answer is a result, a door station that does not is a broken link.
bool DoorStationAnswers(IDeviceLink& link) {
  TDeviceCmd_C0_S request;
  request.SetWantReturnData(true);
  request.DoPacking();
  const TCmdExecuteResult outcome = link.Execute(request);
  return outcome.ExecuteSucc && dynamic_cast<const TDeviceCmd_C0_R*>(outcome.ReturnCmd.get());
}

}  // namespace

int BusAddressOf(int userCode) {
  return userCode == kLastUserCode ? 0 : userCode;
}

QString UserCodeText(int userCode) {
  return QStringLiteral("%1").arg(userCode, 2, 10, QLatin1Char('0'));
}

TIndoorResult CheckIndoorStation(IDeviceLink& link, TIndoorCheckKind kind, int userCode) {
  TIndoorResult result;
  result.UserCode = userCode;
  if (kind == TIndoorCheckKind::Online) {
    ReadOnline(link, result);
  } else {
    ReadDiagnosis(link, result);
  }
  return result;
}

void RunIndoorChecks(IBusLink& link, TIndoorCheckKind kind, int from, int to,
                     const std::function<void(const TIndoorResult&)>& onResult,
                     TOpProgress& progress) {
  // A link probe between two requests would take the station's answer slot.
  link.SetDetectDev(false);
  const auto restore = qScopeGuard([&link] { link.SetDetectDev(true); });
  progress.Start(qMax(0, to - from + 1));
  for (int userCode = from; userCode <= to; ++userCode) {
    const TIndoorResult result = CheckIndoorStation(link, kind, userCode);
    if (result.State == kIndoorError && !DoorStationAnswers(link)) {
      throw EDeviceOpError(OpMsg::kCommunicationFailure, EDeviceOpError::TCause::Link);
    }
    onResult(result);
    progress.Step();
  }
}
