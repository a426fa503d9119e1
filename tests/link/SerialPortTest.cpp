/*
 * Tests how port names map to device paths and how TMy485Comm behaves on the simulated station's
 * pseudo-terminal. The fixture starts the simulator and sets the port name, and each test opens
 * the port itself. The tests cover the line speed, exclusive holding of the port, what happens
 * when the station end disappears, and the error each failed open reports.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "DoorStationSim.h"
#include "link/My485Comm.h"
#include "link/SerialPortName.h"
#include "link/SerialTermios.h"

TEST(SerialPortName, NumbersAreComPortsAndPathsStayAsGiven) {
  // A bare number n maps to /dev/ttyS followed by n minus one, once surrounding spaces are
  // trimmed; anything else is kept as given.
  const struct {
    const char* Given;
    const char* Device;
  } cases[] = {
      {"1", "/dev/ttyS0"},
      {"3", "/dev/ttyS2"},
      {"12", "/dev/ttyS11"},
      {" 4 ", "/dev/ttyS3"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"/dev/serial/by-id/usb-FTDI-if00", "/dev/serial/by-id/usb-FTDI-if00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SerialDevicePath(QString::fromLatin1(c.Given)), QString::fromLatin1(c.Device))
        << c.Given;
  }
}

class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    ASSERT_TRUE(FSim.Start(&error)) << error.toStdString();
    FPort.SetPortName(FSim.PortPath());
  }

  TDoorStationSim FSim;
  TMy485Comm FPort;
};

TEST_F(SerialPortTest, OpensRawAt9615AndRefusesASecondOpen) {
  // Opened before ours: a later open is refused while we hold the port.
  const int probe = ::open(FSim.PortPath().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY);
  ASSERT_GE(probe, 0);
  ASSERT_TRUE(FPort.Open());
  EXPECT_EQ(ReadPortBaud(probe), 9615u);
  ::close(probe);

  EXPECT_FALSE(FPort.Open());
  EXPECT_TRUE(FPort.Opened());
  EXPECT_TRUE(FPort.ReadString().isEmpty());  // nothing waiting: returns at once

  FPort.PutString(QByteArray(1, '\x0A'));
  ASSERT_EQ(FPort.WaitForByte(1000), EWaitResult::Ready);
  // The simulated station answers the byte 0A with 0B.
  EXPECT_EQ(FPort.ReadChar(0), std::optional<quint8>(0x0B));
}

TEST_F(SerialPortTest, SecondHolderIsToldThePortIsBusy) {
  ASSERT_TRUE(FPort.Open());
  TMy485Comm other;
  other.SetPortName(FSim.PortPath());
  EXPECT_FALSE(other.Open());
  // The second object's failed open is reported as Busy, with a text that says so.
  EXPECT_EQ(other.LastError(), EPortError::Busy);
  EXPECT_TRUE(other.LastErrorText().contains(QStringLiteral("busy")));
}

// Programs that take no lock are kept out too; once we close, the port is free again.
TEST_F(SerialPortTest, HeldPortIsRefusedToEveryOtherOpen) {
  const QByteArray path = FSim.PortPath().toLocal8Bit();
  const auto exclusive = [](int fd) {
    // TIOCGEXCL reports whether the terminal is in exclusive mode; a failed call counts as not
    // exclusive.
    int on = -1;
    return ioctl(fd, TIOCGEXCL, &on) == 0 && on != 0;
  };
  ASSERT_TRUE(FPort.Open());
  const int other = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  // Exclusive mode refuses other openers with EBUSY. The superuser still gets through, so in that
  // case the mode itself is checked.
  if (other < 0) {
    EXPECT_EQ(errno, EBUSY);
  } else {
    EXPECT_TRUE(exclusive(other)) << "the superuser passes the mode, but it must be set";
    ::close(other);
  }

  FPort.Close();
  // Once the port is closed, it opens again and exclusive mode is cleared.
  const int after = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(after, 0);
  EXPECT_FALSE(exclusive(after));
  ::close(after);
}

TEST_F(SerialPortTest, VanishedPeerClosesThePort) {
  ASSERT_TRUE(FPort.Open());
  FSim.Vanish();
  // Once the peer is gone, the port reports no input and no longer counts as open.
  EXPECT_FALSE(FPort.CharReady());
  EXPECT_FALSE(FPort.Opened());
  EXPECT_TRUE(FPort.PutString("\x0A"));  // closed: nothing sent, still true
  EXPECT_FALSE(FPort.ReadChar(10).has_value());
}

TEST(SerialPortOpen, FailuresSayWhy) {
  QTemporaryDir dir;
  // An existing plain file gives NotASerialPort and a missing path gives NoSuchDevice; in both
  // cases the error text starts with the path.
  const QString plainFile = dir.filePath(QStringLiteral("file"));
  QFile f(plainFile);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  const struct {
    QString Port;
    EPortError Error;
  } cases[] = {
      {dir.filePath(QStringLiteral("missing")), EPortError::NoSuchDevice},
      {plainFile, EPortError::NotASerialPort},
  };
  for (const auto& c : cases) {
    TMy485Comm port;
    port.SetPortName(c.Port);
    EXPECT_FALSE(port.Open()) << c.Port.toStdString();
    EXPECT_FALSE(port.Opened());
    EXPECT_EQ(port.LastError(), c.Error) << c.Port.toStdString();
    EXPECT_TRUE(port.LastErrorText().startsWith(c.Port));
  }
}
