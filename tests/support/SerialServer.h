#pragma once

// A real serial server (ser2net) serving a simulated station's pseudo-terminal on a free
// loopback port, and a relay that delays every byte as a slow network does. Header only, so
// tests and benchmarks share it. Everything stays on 127.0.0.1.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

// A loopback port nothing listens on right now.
inline quint16 FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  quint16 port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0) {
    port = ntohs(a.sin_port);
  }
  close(fd);
  return port;
}

// Something listens on the loopback port (without connecting, which a serial server would
// answer by opening its device).
inline bool LoopbackListening(quint16 port) {
  QFile f(QStringLiteral("/proc/net/tcp"));
  if (!f.open(QIODevice::ReadOnly)) {
    return false;
  }
  const QByteArray needle =
      QByteArray("0100007F:") + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() > 3 && fields[1] == needle && fields[3] == "0A") {
      return true;
    }
  }
  return false;
}

class TSer2Net {
 public:
  enum class EMode { Raw, Rfc2217 };

  ~TSer2Net() { Stop(); }

  static bool Available() {
    return !QStandardPaths::findExecutable(QStringLiteral("ser2net")).isEmpty();
  }

  // Serves device on a free loopback port, with a configuration file of its own; false with
  // the reason when ser2net is missing or does not listen within a few seconds.
  bool Start(const QString& device, EMode mode, QString* error) {
    FMode = mode;
    FDevice = device;
    FPort = FreeLoopbackPort();
    return Launch(error);
  }
  // Starts again on the same port, as a server that comes back.
  bool Restart(QString* error) { return Launch(error); }

  // Killed without a word, as a crashed or unplugged server.
  void Kill() {
    if (FProcess.state() != QProcess::NotRunning) {
      FProcess.kill();
      FProcess.waitForFinished(5000);
    }
  }
  void Stop() { Kill(); }

  quint16 Port() const { return FPort; }
  qint64 Pid() const { return FProcess.processId(); }
  QString PortName() const {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(FMode == EMode::Raw ? QStringLiteral("tcp") : QStringLiteral("rfc2217"))
        .arg(FPort);
  }

 private:
  bool Launch(QString* error) {
    const QString config = FDir.filePath(QStringLiteral("ser2net.yaml"));
    QFile f(config);
    if (!FDir.isValid() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      *error = QStringLiteral("cannot write the ser2net configuration");
      return false;
    }
    const QString accepter = FMode == EMode::Raw
                                 ? QStringLiteral("tcp,127.0.0.1,%1")
                                 : QStringLiteral("telnet(rfc2217),tcp,127.0.0.1,%1");
    f.write(QStringLiteral("%YAML 1.1\n---\n"
                           "connection: &station\n"
                           "  accepter: %1\n"
                           "  connector: serialdev,%2,9615n81,local\n"
                           // Forwards each byte as it comes rather than gathering them
                           // for up to 20 ms, which would add to every exchange.
                           "  options:\n"
                           "    chardelay: false\n")
                .arg(accepter.arg(FPort), FDevice)
                .toUtf8());
    f.close();
    // Its chatter goes to a file of ours, shown only when it fails.
    FProcess.setStandardOutputFile(QProcess::nullDevice());
    FProcess.setStandardErrorFile(FDir.filePath(QStringLiteral("ser2net.log")));
    // In the foreground, without lock files, its pid file kept in our folder.
    FProcess.start(QStringLiteral("ser2net"),
                   {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-P"),
                    FDir.filePath(QStringLiteral("ser2net.pid")), QStringLiteral("-c"), config});
    if (!FProcess.waitForStarted(5000)) {
      *error = QStringLiteral("ser2net did not start: ") + FProcess.errorString();
      return false;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!LoopbackListening(FPort)) {
      if (std::chrono::steady_clock::now() > end || FProcess.state() == QProcess::NotRunning) {
        Kill();
        QFile log(FDir.filePath(QStringLiteral("ser2net.log")));
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("ser2net does not listen on port %1: %2")
                     .arg(FPort)
                     .arg(QString::fromLocal8Bit(log.readAll()));
        return false;
      }
      QThread::msleep(10);
    }
    return true;
  }

  QTemporaryDir FDir;
  QProcess FProcess;
  EMode FMode = EMode::Raw;
  QString FDevice;
  quint16 FPort = 0;
};

// Passes one connection at a time from its own loopback port on to a target port, every
// chunk held for oneWayMs in each direction: a network with twice that round-trip time.
class TDelayRelay {
 public:
  TDelayRelay(quint16 target, int oneWayMs) : FTarget(target), FDelay(oneWayMs) {
    FListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(FListen, 1) == 0 &&
        getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &length) == 0) {
      FPort = ntohs(a.sin_port);
    }
    FThread = std::thread([this] { Run(); });
  }
  ~TDelayRelay() {
    FStop = true;
    FThread.join();
    close(FListen);
  }
  quint16 Port() const { return FPort; }

 private:
  using Clock = std::chrono::steady_clock;
  struct TChunk {
    Clock::time_point Due;
    QByteArray Bytes;
  };

  static int ConnectLoopback(quint16 port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd);
      return -1;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
  }

  void Run() {
    while (!FStop) {
      pollfd p{FListen, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) {
        continue;
      }
      const int client = accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) {
        continue;
      }
      const int on = 1;
      setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      const int server = ConnectLoopback(FTarget);
      if (server >= 0) {
        Relay(client, server);
        close(server);
      }
      close(client);
    }
  }

  // Both directions until either side closes.
  void Relay(int client, int server) {
    std::deque<TChunk> toServer, toClient;
    while (!FStop) {
      const auto now = Clock::now();
      if (!Forward(toServer, server, now) || !Forward(toClient, client, now)) {
        return;
      }
      pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
      if (poll(p, 2, 1) < 0) {
        return;
      }
      if (!Take(p[0], toServer) || !Take(p[1], toClient)) {
        return;
      }
    }
  }

  bool Take(const pollfd& p, std::deque<TChunk>& queue) {
    if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
      return true;
    }
    char buffer[4096];
    const ssize_t n = recv(p.fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
      return false;
    }
    queue.push_back({Clock::now() + std::chrono::milliseconds(FDelay), QByteArray(buffer, n)});
    return true;
  }

  static bool Forward(std::deque<TChunk>& queue, int fd, Clock::time_point now) {
    while (!queue.empty() && queue.front().Due <= now) {
      if (send(fd, queue.front().Bytes.constData(), queue.front().Bytes.size(), MSG_NOSIGNAL) < 0) {
        return false;
      }
      queue.pop_front();
    }
    return true;
  }

  quint16 FTarget;
  int FDelay;
  int FListen = -1;
  quint16 FPort = 0;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};
