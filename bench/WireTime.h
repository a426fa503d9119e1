#pragma once

// The time an exchange needs at least: its bytes on the wire plus the station's turnarounds.
#include <QStringList>
#include <algorithm>
#include <vector>

#include "DoorStationSim.h"
#include "protocol/FrameCodec.h"

// Bytes of the log lines "tick:   HEX", both directions.
inline qint64 WireBytes(const QStringList& lines) {
  qint64 bytes = 0;
  for (const QString& line : lines) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    bytes += line.mid(colon + 1).trimmed().size() / 2;
  }
  return bytes;
}

// Every probe and every frame but the PC's acknowledgement waits for the station once.
inline int Turnarounds(const std::vector<TSimReceived>& received) {
  return static_cast<int>(std::count_if(received.begin(), received.end(), [](const auto& r) {
    return r.Kind == TStationInput::Probe ||
           (r.Kind == TStationInput::Frame && r.Code != Proto::kPcAckCode);
  }));
}
