#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "DoorStationSim.h"

// Options of a simulated station on a pseudo-terminal linked as "tty" in folder, answering
// after a short turnaround; tests add their own options.
inline TSimOptions SimOptions(const QTemporaryDir& folder) {
  TSimOptions options;
  options.LinkPath = folder.filePath(QStringLiteral("tty"));
  options.TurnaroundMs = 2;
  return options;
}

// Starts a simulated station with options; a fatal failure when it cannot.
inline void StartSim(const TSimOptions& options, std::unique_ptr<TDoorStationSim>& sim) {
  sim = std::make_unique<TDoorStationSim>(options);
  QString error;
  ASSERT_TRUE(sim->Start(&error)) << error.toStdString();
}
