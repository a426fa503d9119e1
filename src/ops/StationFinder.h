#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Finding the port the station's adapter got: every port is opened at the station's rate and
// asked for a station, all side by side, so a silent port costs no more than one wait.

struct TPortProbe {
  QString Port;
  QString Model;  // the model the station reported; empty when none answered
  char ParamVer = '0';
  QString Error;  // why the port could not be opened; empty when it could
};

// Waits this long for a station on each port: a link check and the model query's wait.
inline constexpr int kFindStationWaitMs = 2500;

// Probes the ports, in the order given. progress, when given, is called on the caller's
// thread with the number of ports finished so far, at least once per change.
std::vector<TPortProbe> FindStations(const QStringList& ports,
                                     const std::function<void(int done, int total)>& progress = {},
                                     int waitMs = kFindStationWaitMs);

// The ports to try when none are named: every serial device present that this user may
// open and no other program holds.
QStringList FreeSerialPorts();
