#pragma once

#include <QByteArray>
#include <optional>

// The station's side of the frame format. The station sums its payload as sent on the
// wire (escape bytes included), while the PC sums it before escaping; so the station both
// builds and reads frames its own way.

// A frame as the station sends it.
QByteArray BuildStationFrame(quint8 code, const QByteArray& payload);

// The station's acknowledgement frame (code 0xB0, payload "0").
QByteArray StationAckFrame();

// What the station makes of the bytes the PC sends.
struct TStationInput {
  enum EKind { Probe, Frame, BadFrame };
  EKind Kind = Probe;
  quint8 Code = 0;
  QByteArray Payload;  // unescaped
};

// Reads the PC's byte stream: single probe bytes and frames, checked against the PC's
// checksum rule. Bytes outside frames are ignored.
class TStationReader {
 public:
  // Feeds one byte; gives what it completes.
  std::optional<TStationInput> Feed(quint8 byte);
  // Drops a half-read frame (the line went quiet).
  void Reset();
  bool InFrame() const { return FState != EState::Idle; }

 private:
  enum class EState { Idle, Header, Payload, Checksum, End };

  std::optional<TStationInput> Fail();

  EState FState = EState::Idle;
  QByteArray FHeader;
  QByteArray FPayload;
  int FLength = 0;
  bool FPendingMarker = false;
  quint8 FChecksum = 0;
};
