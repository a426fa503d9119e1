#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "DoorStationSim.h"
#include "link/RS485CommThread.h"
#include "ops/CommThreadLink.h"
#include "support/SimHarness.h"

// The communication thread on port and the link over it, once the link has found the
// station. Generous: on a loaded machine the first identification can take several seconds.
inline void StartLinkOn(const QString& port, std::unique_ptr<TRS485CommThread>& thread,
                        std::unique_ptr<TCommThreadLink>& link) {
  thread = std::make_unique<TRS485CommThread>();
  thread->SetPortName(port);
  thread->start();
  link = std::make_unique<TCommThreadLink>(*thread);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!link->Linked() && std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  ASSERT_TRUE(link->Linked()) << "no station linked";
}

inline void StartLink(const TDoorStationSim& sim, std::unique_ptr<TRS485CommThread>& thread,
                      std::unique_ptr<TCommThreadLink>& link) {
  StartLinkOn(sim.PortPath(), thread, link);
}

// The device operations against a simulated station of parameter version GetParam(),
// through a real pseudo-terminal and the communication thread.
class StationTest : public ::testing::TestWithParam<char> {
 protected:
  virtual void Adjust(TSimOptions& options) { (void)options; }

  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    TSimOptions options = SimOptions(FDir);
    options.ParamVer = static_cast<quint8>(GetParam());
    Adjust(options);
    ASSERT_NO_FATAL_FAILURE(StartSim(options, FSim));
    ASSERT_NO_FATAL_FAILURE(StartLink(*FSim, FThread, FLink));
    ASSERT_EQ(FLink->ParamVer(), static_cast<quint8>(GetParam()));
    FSim->ClearHistory();
  }

  void TearDown() override {
    FLink.reset();
    FThread.reset();
    FSim.reset();
  }

  quint8 Version() const { return static_cast<quint8>(GetParam()); }

  // Waits for done, at most ms; whether it came.
  static bool WaitUntil(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) {
        return false;
      }
      QThread::msleep(5);
    }
    return true;
  }

  // Payloads of the frames the station received with this code, in order.
  std::vector<QByteArray> PayloadsOf(quint8 code) const {
    std::vector<QByteArray> out;
    for (const TSimReceived& r : FSim->Received()) {
      if (r.Kind == TStationInput::Frame && r.Code == code) {
        out.push_back(r.Payload);
      }
    }
    return out;
  }

  QTemporaryDir FDir;
  std::unique_ptr<TDoorStationSim> FSim;
  std::unique_ptr<TRS485CommThread> FThread;
  std::unique_ptr<TCommThreadLink> FLink;
};

inline std::string VersionName(const ::testing::TestParamInfo<char>& info) {
  return std::string("Version") + info.param;
}
