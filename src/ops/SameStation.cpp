#include "ops/SameStation.h"

#include "ops/DeviceOpError.h"
#include "protocol/FieldText.h"
#include "protocol/ParamCommands.h"
#include "protocol/PayloadReader.h"

namespace {

constexpr int kMarkPos = 47;
constexpr int kMarkSize = 8;
constexpr int kCheckRounds = 3;

TCmdExecuteResult NotSent() {
  TCmdExecuteResult result;
  result.ExecuteTimeOut = true;
  return result;
}

}  // namespace

TStationIdentity TStationIdentity::Of(const TDeviceCmd_31_R& reply) {
  const TPayloadReader in(reply.CmdData());
  return {reply.ParamVer(), reply.Modal(), reply.HDVersion(), reply.SoftVersion(),
          in.BytesUpTo(kMarkPos, kMarkSize)};
}

QString TStationIdentity::Text() const {
  QStringList parts;
  for (const QString& part : {Model, HDVersion, SoftVersion, AnsiToTrimmedText(Mark)}) {
    if (!part.isEmpty()) {
      parts << part;
    }
  }
  return parts.join(QLatin1Char(' ')) +
         QStringLiteral(" (layout %1)").arg(QChar::fromLatin1(static_cast<char>(ParamVer)));
}

std::optional<TStationIdentity> TSameStationLink::ReadIdentity() {
  TDeviceCmd_31_S request;
  request.SetWantReturnData(true);
  request.DoPacking();
  const TCmdExecuteResult result = FLink.Execute(request);
  const auto* reply = dynamic_cast<const TDeviceCmd_31_R*>(result.ReturnCmd.get());
  if (!result.ExecuteSucc || reply == nullptr) {
    return std::nullopt;
  }
  return TStationIdentity::Of(*reply);
}

bool TSameStationLink::CheckStation() {
  const quint64 links = FLink.LinkCount();
  if (FIdentity && links == FCheckedLink) {
    return true;
  }
  const std::optional<TStationIdentity> now = ReadIdentity();
  if (!now) {
    return false;
  }
  if (!FIdentity) {
    FIdentity = now;
  } else if (*now != *FIdentity) {
    throw EDeviceOpError::WithSuffix(
        OpMsg::kOtherStation, EDeviceOpError::TCause::Link,
        QStringLiteral("\n%1 \u2192 %2").arg(FIdentity->Text(), now->Text()));
  }
  // Counted before the read: a return during it is looked at next time.
  FCheckedLink = links;
  return true;
}

TCmdExecuteResult TSameStationLink::Execute(const TBaseDeviceCmd& cmd) {
  if (!FIdentity && dynamic_cast<const TDeviceCmd_31_S*>(&cmd) != nullptr) {
    // An operation that begins by reading the identity tells the station it began with.
    FCheckedLink = FLink.LinkCount();
    TCmdExecuteResult result = FLink.ExecuteFor(cmd, FCheckedLink);
    if (const auto* reply = dynamic_cast<const TDeviceCmd_31_R*>(result.ReturnCmd.get())) {
      FIdentity = TStationIdentity::Of(*reply);
    }
    return result;
  }
  // A station that comes onto the link between the check and the send is checked in turn;
  // one that keeps coming and going fails the exchange.
  for (int round = 0; round < kCheckRounds; ++round) {
    if (!CheckStation()) {
      return NotSent();
    }
    TCmdExecuteResult result = FLink.ExecuteFor(cmd, FCheckedLink);
    if (!result.LinkChanged) {
      return result;
    }
  }
  return NotSent();
}
