#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "DoorStationSim.h"
#include "link/RS485CommThread.h"
#include "link/RawDeviceCmd.h"
#include "support/SimHarness.h"

// A communication thread on the slave side of a simulated station's pseudo-terminal.
class LinkTest : public ::testing::Test {
 protected:
  virtual void Adjust(TSimOptions& options) { (void)options; }

  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    TSimOptions options = SimOptions(FDir);
    Adjust(options);
    ASSERT_NO_FATAL_FAILURE(StartSim(options, FSim));
    FThread = std::make_unique<TRS485CommThread>();
    FThread->SetPortName(FSim->PortPath());
    QObject::connect(
        FThread.get(), &TRS485CommThread::NewDevice, FThread.get(),
        [this](const TModelReply& reply) {
          std::lock_guard lock(FMutex);
          FModels.push_back(reply);
        },
        Qt::DirectConnection);
    FThread->start();
  }

  void TearDown() override {
    FThread.reset();
    FSim.reset();
  }

  // Long enough for a command's whole time-out and its caller's own wait, a few times over:
  // a loaded machine slows the thread, the simulator and the test alike. Met conditions end
  // the wait at once.
  static constexpr int kWaitMs =
      4 * (TBaseDeviceCmd::kDefaultTimeOutLen + kCommTimings.CallerExtraWait);

  static bool WaitFor(const std::function<bool()>& done, int ms = kWaitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) {
        return false;
      }
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    return true;
  }

  int ModelCount() {
    std::lock_guard lock(FMutex);
    return static_cast<int>(FModels.size());
  }

  TModelReply LastModel() {
    std::lock_guard lock(FMutex);
    return FModels.empty() ? nullptr : FModels.back();
  }

  void WaitLinked() {
    ASSERT_TRUE(WaitFor([&] { return ModelCount() > 0 && FThread->DeviceLinked(); }))
        << "no station linked";
  }

  TCmdExecuteResult Execute(quint8 code, const QByteArray& payload, bool wantReturn,
                            int timeout = 1000) {
    TRawDeviceCmd cmd(code, payload, wantReturn);
    cmd.SetTimeOutLen(timeout);
    return FThread->ExecuteCommand(cmd);
  }

  // Frames the station received with the given code.
  std::vector<TSimReceived> FramesWith(quint8 code) const {
    std::vector<TSimReceived> out;
    for (const TSimReceived& r : FSim->Received()) {
      if (r.Kind == TStationInput::Frame && r.Code == code) {
        out.push_back(r);
      }
    }
    return out;
  }

  QTemporaryDir FDir;
  std::unique_ptr<TDoorStationSim> FSim;
  std::unique_ptr<TRS485CommThread> FThread;
  std::mutex FMutex;
  std::vector<TModelReply> FModels;
};
