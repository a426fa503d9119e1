// A later start hands its file to the running program over a socket only this user reaches.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <future>

#include "app/SingleInstance.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  // Points XDG_RUNTIME_DIR at a fresh temporary folder for each test and restores it in TearDown.
  // Every file the running side reports is collected in FReceived.
  void SetUp() override {
    ASSERT_TRUE(FRuntime.isValid());
    FSaved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", FRuntime.path().toLocal8Bit());
    QObject::connect(&FRunning, &TSingleInstance::FileReceived,
                     [this](const QString& file) { FReceived << file; });
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", FSaved); }

  // Runs a later start's hand-over on its own thread while this one serves.
  bool HandOver(const QString& file) {
    // The hand-over blocks, so it runs on another thread while this thread processes events every
    // 5 ms, which lets the listening side accept and read.
    auto later = std::async(std::launch::async, [file] { return TSingleInstance::HandOver(file); });
    while (later.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
      QCoreApplication::processEvents();
    }
    return later.get();
  }

  QTemporaryDir FRuntime;
  QByteArray FSaved;
  TSingleInstance FRunning;
  QStringList FReceived;
};

}  // namespace

TEST_F(SingleInstanceTest, TheRunningProgramTakesTheFileMadeAbsolute) {
  // Before Listen() nobody accepts, so the hand-over reports failure.
  EXPECT_FALSE(HandOver(QStringLiteral("/tmp/site.ddx"))) << "nobody listens yet";
  ASSERT_TRUE(FRunning.Listen());
  EXPECT_TRUE(HandOver(QStringLiteral("/tmp/site.ddx")));
  // A relative name arrives resolved against the current folder.
  EXPECT_TRUE(HandOver(QStringLiteral("door.acd")));
  EXPECT_EQ(FReceived, QStringList({QStringLiteral("/tmp/site.ddx"),
                                    QDir::current().absoluteFilePath(QStringLiteral("door.acd"))}));
  // A second program does not take the socket over.
  TSingleInstance second;
  EXPECT_FALSE(second.Listen());
}

TEST_F(SingleInstanceTest, RefusesWhatIsNoAbsolutePath) {
  ASSERT_TRUE(FRunning.Listen());
  for (const QByteArray& message :
       {QByteArray("relative.ddx\n"), QByteArray(9000, 'x'), QByteArray("/a\0b.ddx\n", 9)}) {
    QLocalSocket peer;
    peer.connectToServer(TSingleInstance::SocketPath());
    ASSERT_TRUE(peer.waitForConnected(3000));
    peer.write(message);
    peer.flush();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Each bad peer must be dropped within 5 s, without any reply and without a FileReceived
    // signal.
    while (peer.state() != QLocalSocket::UnconnectedState &&
           std::chrono::steady_clock::now() < end) {
      QCoreApplication::processEvents();
      peer.waitForDisconnected(5);
    }
    EXPECT_EQ(peer.state(), QLocalSocket::UnconnectedState);
    EXPECT_TRUE(peer.readAll().isEmpty());
  }
  EXPECT_TRUE(FReceived.isEmpty());
}
