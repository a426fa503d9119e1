/*
 * Connects to a serial server in small non-blocking steps. Begin starts a name lookup on a
 * detached thread that fills a shared TResolveJob. Each Continue then either finds the lookup
 * still running, or takes its addresses and starts connecting, or polls the pending socket. A
 * failed address moves on to the next one. Fail records the error, closes the socket and drops the
 * job. While the connector is still waiting, a Continue made kConnectTimeoutMs or more after Begin
 * ends with a failure.
 */
#include "link/TcpConnector.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "common/Tick.h"

// A copy of one getaddrinfo result, so the address outlives freeaddrinfo and can be handed from
// the lookup thread to the connector.
struct TTcpConnector::TAddress {
  sockaddr_storage Storage{};
  socklen_t Length = 0;
  int Family = AF_UNSPEC;
};

// Shared by the connector and its lookup thread, so either may go first.
struct TResolveJob {
  // Guards the three fields below. Done is set only together with them under this lock, so a
  // reader that sees Done finds Status and Addresses complete.
  std::mutex Mutex;
  bool Done = false;
  int Status = 0;  // getaddrinfo's result
  std::vector<TTcpConnector::TAddress> Addresses;
};

namespace {

// Maps a connect errno onto the port's error kinds; any errno not listed becomes Other.
EPortError ConnectErrorFromErrno(int error) {
  switch (error) {
    case ECONNREFUSED:
      return EPortError::Refused;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
    case EHOSTDOWN:
    case EADDRNOTAVAIL:
      return EPortError::Unreachable;
    case ETIMEDOUT:
      return EPortError::TimedOut;
    default:
      return EPortError::Other;
  }
}

// A lost server is noticed within seconds, also when it vanishes without a word (cable
// pulled, machine off): keep-alive probes while idle, and a limit on unacknowledged sends.
void TuneSocket(int fd) {
  // An idle connection is probed after 5 s and then every 2 s, so three unanswered probes drop it
  // after about 5 + 3×2 = 11 s. Sent data unacknowledged for 5000 ms also drops it.
  const int on = 1, idle = 5, interval = 2, count = 3;
  const unsigned userTimeoutMs = 5000;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // frames are small and waited on
  setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
  setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs);
}

void Resolve(const std::shared_ptr<TResolveJob>& job, const QByteArray& host, quint16 port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* list = nullptr;
  // The port goes to getaddrinfo as a decimal service string, e.g. 4001 as "4001".
  const int status =
      getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &list);
  std::vector<TTcpConnector::TAddress> addresses;
  for (const addrinfo* a = list; status == 0 && a != nullptr; a = a->ai_next) {
    // An address longer than sockaddr_storage would overflow the copy, so it is skipped.
    if (a->ai_addrlen > sizeof(sockaddr_storage)) {
      continue;
    }
    TTcpConnector::TAddress address;
    std::memcpy(&address.Storage, a->ai_addr, a->ai_addrlen);
    address.Length = a->ai_addrlen;
    address.Family = a->ai_family;
    addresses.push_back(address);
  }
  if (list != nullptr) {
    freeaddrinfo(list);
  }
  std::lock_guard lock(job->Mutex);
  job->Status = status;
  job->Addresses = std::move(addresses);
  job->Done = true;
}

}  // namespace

TTcpConnector::TTcpConnector(QString host, quint16 port) : FHost(std::move(host)), FPort(port) {}

TTcpConnector::~TTcpConnector() {
  CloseSocket();
}

void TTcpConnector::CloseSocket() {
  if (FFd >= 0) {
    close(FFd);
    FFd = -1;
  }
}

int TTcpConnector::TakeSocket() {
  return std::exchange(FFd, -1);
}

EOpenStep TTcpConnector::Fail(EPortError error) {
  FError = error;
  CloseSocket();
  FJob.reset();
  return EOpenStep::Failed;
}

EOpenStep TTcpConnector::Begin() {
  // The start tick bounds the whole attempt, the lookup included.
  FStartTick = GetTickCount32();
  FJob = std::make_shared<TResolveJob>();
  // The thread holds the job too: a connector that gives up simply lets it finish alone.
  std::thread(Resolve, FJob, FHost.toUtf8(), FPort).detach();
  return Continue();
}

EOpenStep TTcpConnector::Continue() {
  // Lateness is judged once per call, before any step, as the ticks elapsed since Begin.
  const bool late = TickElapsed(FStartTick) >= static_cast<quint32>(kConnectTimeoutMs);
  if (FJob) {
    std::unique_lock lock(FJob->Mutex);
    if (!FJob->Done) {
      // The lock is released before Fail, because Fail drops this connector's hold on the job that
      // owns the mutex.
      lock.unlock();
      return late ? Fail(EPortError::TimedOut) : EOpenStep::Pending;
    }
    const int status = FJob->Status;
    // Once the job is reset, later calls skip this branch and go to the socket poll below.
    FAddresses = std::move(FJob->Addresses);
    lock.unlock();
    FJob.reset();
    // EAI_AGAIN, a temporary lookup failure, is reported as a name not found. So is a lookup that
    // succeeds but leaves no usable address.
    if (status == EAI_NONAME || status == EAI_NODATA || status == EAI_AGAIN ||
        (status == 0 && FAddresses.empty())) {
      return Fail(EPortError::NameNotFound);
    }
    if (status != 0) {
      return Fail(EPortError::Other);
    }
    return TryNextAddress();
  }
  // A zero timeout makes poll only look; writable means the non-blocking connect has finished,
  // whether well or badly.
  pollfd pfd{FFd, POLLOUT, 0};
  if (poll(&pfd, 1, 0) <= 0) {
    return late ? Fail(EPortError::TimedOut) : EOpenStep::Pending;
  }
  int error = 0;
  socklen_t length = sizeof error;
  // SO_ERROR holds the outcome of the pending connect, 0 when it succeeded.
  if (getsockopt(FFd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
    error = errno;
  }
  if (error == 0) {
    TuneSocket(FFd);
    return EOpenStep::Open;
  }
  FLastAddressError = ConnectErrorFromErrno(error);
  CloseSocket();
  // Past the deadline this address's error is the verdict; otherwise the next address gets its
  // turn under the same deadline.
  return late ? Fail(FLastAddressError) : TryNextAddress();
}

EOpenStep TTcpConnector::TryNextAddress() {
  // FNext persists between calls, so when a pending connect fails, Continue resumes with the
  // address after it.
  while (FNext < FAddresses.size()) {
    const TAddress& address = FAddresses[FNext++];
    FFd = socket(address.Family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (FFd < 0) {
      FLastAddressError = EPortError::Other;
      continue;
    }
    if (connect(FFd, reinterpret_cast<const sockaddr*>(&address.Storage), address.Length) == 0) {
      TuneSocket(FFd);
      return EOpenStep::Open;
    }
    // EINPROGRESS is the normal answer of a non-blocking connect; from here Continue polls the
    // socket.
    if (errno == EINPROGRESS) {
      return EOpenStep::Pending;
    }
    FLastAddressError = ConnectErrorFromErrno(errno);
    CloseSocket();
  }
  // None is never reported as a failure; it is turned into Other.
  return Fail(FLastAddressError == EPortError::None ? EPortError::Other : FLastAddressError);
}
