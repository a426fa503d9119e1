#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <memory>
#include <vector>

#include "DoorStationSim.h"
#include "link/RS485CommThread.h"
#include "ops/CommThreadLink.h"

// The device operations against a simulated station of parameter version GetParam(),
// through a real pseudo-terminal and the communication thread.
class StationTest : public ::testing::TestWithParam<char> {
 protected:
  virtual void Adjust(TSimOptions& options) { (void)options; }

  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    TSimOptions options;
    options.LinkPath = FDir.filePath(QStringLiteral("tty"));
    options.TurnaroundMs = 2;
    options.ParamVer = static_cast<quint8>(GetParam());
    Adjust(options);
    FSim = std::make_unique<TDoorStationSim>(options);
    QString error;
    ASSERT_TRUE(FSim->Start(&error)) << error.toStdString();
    FThread = std::make_unique<TRS485CommThread>();
    FThread->SetPortName(FSim->PortPath());
    FThread->start();
    FLink = std::make_unique<TCommThreadLink>(*FThread);
    // Generous: on a loaded machine the first identification can take several seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!FLink->Linked() && std::chrono::steady_clock::now() < end) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    ASSERT_TRUE(FLink->Linked()) << "no station linked";
    ASSERT_EQ(FLink->ParamVer(), static_cast<quint8>(GetParam()));
    FSim->ClearHistory();
  }

  void TearDown() override {
    FLink.reset();
    FThread.reset();
    FSim.reset();
  }

  quint8 Version() const { return static_cast<quint8>(GetParam()); }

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
