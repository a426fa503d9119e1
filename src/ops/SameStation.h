#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "ops/DeviceLink.h"
#include "ops/OpMessages.h"

class TDeviceCmd_31_R;

// What tells one door station from another: everything its identity reply carries that does
// not change while it runs (the reply's unnamed bytes after the model hold the serial number
// on the stations that have one).
struct TStationIdentity {
  quint8 ParamVer = 0;
  QString Model, HDVersion, SoftVersion;
  QByteArray Mark;

  static TStationIdentity Of(const TDeviceCmd_31_R& reply);
  bool operator==(const TStationIdentity&) const = default;
  // For messages: "VKD27S VKD27S-HW1.2 V2.05 24010000 (layout 0)".
  QString Text() const;
};

namespace OpMsg {
// Followed by the station the operation began with and the one that answers now.
inline constexpr TOpMessage kOtherStation{
    "APP_OtherStationAnswered",
    "Another door station answered after the link dropped; the operation stopped and wrote "
    "nothing more to it."};
}  // namespace OpMsg

// The link for an operation of several exchanges: when the station comes back after the link
// dropped, it must be the one the operation began with, or the operation ends (the error stop
// kOtherStation) before its next exchange, so nothing meant for one station reaches another.
// Its identity is read before the first exchange (unless that exchange reads it) and again
// after each return; an exchange goes only to the station last checked.
class TSameStationLink final : public IDeviceLink {
 public:
  explicit TSameStationLink(IDeviceLink& link) : FLink(link) {}

  TCmdExecuteResult Execute(const TBaseDeviceCmd& cmd) override;
  bool Linked() const override { return FLink.Linked(); }
  quint8 ParamVer() const override { return FLink.ParamVer(); }
  quint64 LinkCount() const override { return FLink.LinkCount(); }
  // The station the operation began with, once read.
  const std::optional<TStationIdentity>& Identity() const { return FIdentity; }

 private:
  // False when the identity could not be read; throws on another station.
  bool CheckStation();
  std::optional<TStationIdentity> ReadIdentity();

  IDeviceLink& FLink;
  std::optional<TStationIdentity> FIdentity;
  quint64 FCheckedLink = 0;  // the link count when the identity was last confirmed
};
