// Serial servers as ports: names, failures, the Telnet layer against a scripted server, and
// a server that never answers. Loopback only.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "LinkFixture.h"
#include "link/My485Comm.h"
#include "link/SerialPortName.h"
#include "link/TcpConnector.h"
#include "support/SerialServer.h"

namespace {

// A loopback listener of the test's own: the scripted far end of a connection.
class TLoopbackListener {
 public:
  explicit TLoopbackListener(int backlog = 4) {
    FFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (bind(FFd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(FFd, backlog) == 0 &&
        getsockname(FFd, reinterpret_cast<sockaddr*>(&a), &length) == 0) {
      FPort = ntohs(a.sin_port);
    }
  }
  ~TLoopbackListener() {
    if (FPeer >= 0) {
      close(FPeer);
    }
    close(FFd);
  }
  quint16 Port() const { return FPort; }
  bool Accept() {
    pollfd p{FFd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) {
      return false;
    }
    FPeer = accept4(FFd, nullptr, nullptr, SOCK_CLOEXEC);
    return FPeer >= 0;
  }
  void Send(const QByteArray& bytes) const {
    ASSERT_EQ(send(FPeer, bytes.constData(), bytes.size(), MSG_NOSIGNAL), bytes.size());
  }
  // What came in until it holds expected, or up to five seconds.
  QByteArray ReceiveUntil(const QByteArray& expected) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!FReceived.contains(expected) && std::chrono::steady_clock::now() < end) {
      pollfd p{FPeer, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        char buffer[512];
        const ssize_t n = recv(FPeer, buffer, sizeof buffer, 0);
        if (n <= 0) {
          break;
        }
        FReceived.append(buffer, n);
      }
    }
    return FReceived;
  }

 private:
  int FFd = -1;
  int FPeer = -1;
  quint16 FPort = 0;
  QByteArray FReceived;
};

QByteArray Iac(std::initializer_list<int> bytes) {
  QByteArray out;
  for (const int b : bytes) {
    out.append(static_cast<char>(b));
  }
  return out;
}

}  // namespace

TEST(SerialServerName, SchemesHostsAndPorts) {
  const struct {
    const char* Given;
    EPortKind Kind;
    bool Valid;
    const char* Host;
    quint16 Port;
  } cases[] = {
      {"tcp://192.168.1.50:4001", EPortKind::RawTcp, true, "192.168.1.50", 4001},
      {" RFC2217://door-gw.local:2217 ", EPortKind::Rfc2217, true, "door-gw.local", 2217},
      {"tcp://[::1]:7000", EPortKind::RawTcp, true, "::1", 7000},
      {"tcp://host", EPortKind::RawTcp, false, "", 0},
      {"tcp://:4001", EPortKind::RawTcp, false, "", 0},
      {"tcp://host:0", EPortKind::RawTcp, false, "", 0},
      {"tcp://host:65536", EPortKind::RawTcp, false, "", 0},
      {"rfc2217://host:4001/path", EPortKind::Rfc2217, false, "", 0},
      {"tcp://user@host:4001", EPortKind::RawTcp, false, "", 0},
      {"/dev/ttyUSB0", EPortKind::Device, true, "", 0},
  };
  for (const auto& c : cases) {
    const TPortAddress a = ParsePortName(QString::fromLatin1(c.Given));
    EXPECT_EQ(a.Kind, c.Kind) << c.Given;
    EXPECT_EQ(a.Valid, c.Valid) << c.Given;
    EXPECT_EQ(a.Host, QString::fromLatin1(c.Host)) << c.Given;
    EXPECT_EQ(a.Port, c.Port) << c.Given;
  }
}

TEST(SerialServerPort, FailuresSayWhy) {
  const struct {
    QString Port;
    EPortError Error;
    const char* Text;
  } cases[] = {
      {QStringLiteral("tcp://127.0.0.1"), EPortError::BadAddress, "not a serial server address"},
      {QStringLiteral("rfc2217://127.0.0.1:%1").arg(FreeLoopbackPort()), EPortError::Refused,
       "refused"},
  };
  for (const auto& c : cases) {
    TMy485Comm port;
    port.SetPortName(c.Port);
    EXPECT_FALSE(port.Open(5000)) << c.Port.toStdString();
    EXPECT_FALSE(port.Opened());
    EXPECT_FALSE(port.Connecting());
    EXPECT_EQ(port.LastError(), c.Error) << c.Port.toStdString();
    EXPECT_TRUE(port.LastErrorText().startsWith(c.Port)) << port.LastErrorText().toStdString();
    EXPECT_TRUE(port.LastErrorText().contains(QLatin1String(c.Text)));
  }
}

// The line settings go out once the server takes the option; 0xFF is doubled on the way
// out and undoubled on the way in, and no Telnet byte reaches the reader.
TEST(SerialServerPort, TelnetLayerSetsTheLineAndEscapesOnlyTheData) {
  TLoopbackListener server;
  TMy485Comm port;
  port.SetPortName(QStringLiteral("rfc2217://127.0.0.1:%1").arg(server.Port()));
  ASSERT_TRUE(port.Open(5000));
  ASSERT_TRUE(server.Accept());
  EXPECT_TRUE(server.ReceiveUntil(Iac({255, 251, 44})).contains(Iac({255, 251, 44})));

  // The server agrees, with data between its commands.
  server.Send(Iac(
      {255, 253, 44, 0x0B, 255, 255, 0x02, 255, 250, 44, 101, 0, 0, 0x25, 0x8F, 255, 240, 0x03}));
  const QByteArray settings = Iac({255, 250, 44, 1,  0, 0,   0x25, 0x8F, 255, 240,  // 9615 bit/s
                                   255, 250, 44, 2,  8, 255, 240,                   // 8 data bits
                                   255, 250, 44, 3,  1, 255, 240,                   // no parity
                                   255, 250, 44, 4,  1, 255, 240,                   // 1 stop bit
                                   255, 250, 44, 12, 3, 255, 240});                 // purge both
  QByteArray received;
  for (int i = 0; i < 100 && received.size() < 4; ++i) {
    port.WaitForByte(50);
    received += port.ReadString();
  }
  EXPECT_EQ(received, Iac({0x0B, 255, 0x02, 0x03}));
  EXPECT_TRUE(server.ReceiveUntil(settings).contains(settings));

  port.PutString(Iac({0x02, 255, 0x03}));
  EXPECT_TRUE(
      server.ReceiveUntil(Iac({0x02, 255, 255, 0x03})).contains(Iac({0x02, 255, 255, 0x03})));
}

// A server that takes the connection and never says a word, and one whose connection never
// completes: commands end by their own time-outs, and the link stops at once.
TEST(SerialServerPort, SilentServersCostNoMoreThanTheUsualWaits) {
  TLoopbackListener silent;
  TLoopbackListener full(0);
  const int filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(full.Port());
  ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);  // fills the queue

  const struct {
    quint16 Port;
    bool Connected;
  } cases[] = {{silent.Port(), true}, {full.Port(), false}};
  for (const auto& [port, connected] : cases) {
    const auto start = std::chrono::steady_clock::now();
    auto thread = std::make_unique<TRS485CommThread>();
    thread->SetPortName(QStringLiteral("tcp://127.0.0.1:%1").arg(port));
    thread->start();
    TRawDeviceCmd cmd(0x39, QByteArray(), true);
    cmd.SetTimeOutLen(300);
    const TCmdExecuteResult result = thread->ExecuteCommand(cmd);
    EXPECT_TRUE(result.ExecuteTimeOut);
    EXPECT_FALSE(thread->DeviceLinked());
    EXPECT_EQ(thread->Connected(), connected) << port;
    thread.reset();
    // Well before the connection attempt's own limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(TTcpConnector::kConnectTimeoutMs))
        << port;
  }
  close(filler);
}
