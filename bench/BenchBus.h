#pragma once

// A simulated station on a pseudo-terminal and the program's serial thread linked to it: the
// setup of the benchmarks that time whole exchanges on the bus.
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>

#include "DoorStationSim.h"
#include "link/RS485CommThread.h"
#include "ops/CommThreadLink.h"

class TBenchBus {
 public:
  // The station's pseudo-terminal goes into a temporary folder, which Dir() offers for files.
  explicit TBenchBus(TSimOptions options)
      : FBaud(options.Baud), FSim(InDir(std::move(options), FDir)), FLink(FThread) {}

  // Starts the station, fills it with seed, then links; false, with the reason on stderr,
  // when it does not link.
  bool Start(const std::function<void(TSimStation&)>& seed = {}) {
    QString error;
    if (!FSim.Start(&error)) {
      std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
      return false;
    }
    if (seed) {
      FSim.WithStation(seed);
    }
    FThread.SetPortName(FSim.PortPath());
    FThread.SetBaud(FBaud);
    FThread.start();
    for (int i = 0; i < 500 && !FLink.Linked(); ++i) {
      QThread::msleep(10);
    }
    if (!FLink.Linked()) {
      std::fprintf(stderr, "no station linked\n");
      return false;
    }
    return true;
  }

  const QTemporaryDir& Dir() const { return FDir; }
  TDoorStationSim& Sim() { return FSim; }
  TRS485CommThread& Thread() { return FThread; }
  TCommThreadLink& Link() { return FLink; }

 private:
  static TSimOptions InDir(TSimOptions options, const QTemporaryDir& dir) {
    options.LinkPath = dir.filePath(QStringLiteral("tty"));
    return options;
  }

  QTemporaryDir FDir;
  quint32 FBaud;
  TDoorStationSim FSim;
  TRS485CommThread FThread;
  TCommThreadLink FLink;
};
