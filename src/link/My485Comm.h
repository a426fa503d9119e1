#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

#include "link/EchoFilter.h"
#include "link/LinkTransport.h"
#include "link/PortError.h"

class TWakeUp;

enum class EWaitResult { Ready, TimedOut, Woken, Closed };

// The serial port to the RS485 adapter: 8N1 raw at any bit rate (the bus runs at 9615), a
// local device or a serial server on the network. Byte level only. What the adapter echoes of a
// send is dropped here, so every reader sees only what the station sent. Only the communication
// thread calls it; Opened() may be read from any thread.
class TMy485Comm {
 public:
  static constexpr quint32 kDefaultBaud = 9615;

  TMy485Comm() = default;
  ~TMy485Comm();
  TMy485Comm(const TMy485Comm&) = delete;
  TMy485Comm& operator=(const TMy485Comm&) = delete;

  // A number n (COMn), a device path or a serial server (tcp://HOST:PORT,
  // rfc2217://HOST:PORT); takes effect at the next Open.
  void SetPortName(const QString& port) { FPortName = port; }
  const QString& PortName() const { return FPortName; }
  void SetComPort(int comNumber) { FPortName = QString::number(comNumber); }
  // The COM number, 0 when the port is named by a path.
  int ComPort() const;
  void SetBaud(quint32 baud) { FBaud = baud; }
  quint32 Baud() const { return FBaud; }
  bool Opened() const { return FOpened.load(); }

  // False when already open (the port stays open) or when the port cannot be opened and
  // configured; LastError then says why. A serial server's connection takes a while:
  // Open waits up to waitMs for it (a raised wake-up ends the wait early) and returns false
  // while it is still Connecting; the next Open goes on with it.
  bool Open(int waitMs = 0, const TWakeUp* wake = nullptr);
  void Close();
  bool Connecting() const { return FTransport != nullptr && !FOpened; }
  // What a serial server's network adds to each wait for an answer; 0 for a local device.
  int DelaySlackMs() const { return FTransport ? FTransport->DelaySlackMs() : 0; }

  // A received byte is waiting. A vanished device closes the port and gives false.
  bool CharReady();
  // One byte, waiting at most waitMs for it; none on time-out or when the device vanished.
  std::optional<quint8> ReadChar(int waitMs);
  // Every byte waiting now, without blocking.
  QByteArray ReadString();
  // Writes all bytes; always true, as callers never act on a failed write. A vanished
  // device closes the port.
  bool PutString(const QByteArray& bytes);

  // Waits up to timeoutMs for a received byte; a raised wake-up ends the wait early.
  EWaitResult WaitForByte(int timeoutMs, const TWakeUp* wake = nullptr);

  EPortError LastError() const { return FLastError; }
  // The reason as display text, naming the device.
  QString LastErrorText() const;

 private:
  bool Fail(EPortError error);
  EOpenStep AwaitOpen(int waitMs, const TWakeUp* wake);
  bool CheckAlive(short revents);
  // Moves what the device holds now through the echo filter into FReceived.
  void TakeWaiting();
  // Releases a partial echo once it is overdue.
  void ExpireEcho();
  int EchoWaitLeft() const;

  TEchoFilter FEcho;
  QByteArray FReceived;  // received bytes not yet read, the echo taken out
  quint32 FEchoSentTick = 0;
  int FEchoWaitMs = 0;

  QString FPortName = QStringLiteral("1");
  quint32 FBaud = kDefaultBaud;
  std::unique_ptr<TLinkTransport> FTransport;  // while open or opening
  quint32 FFailTick = 0;                       // of the last failed open of a serial server
  bool FServerFailed = false;
  std::atomic<bool> FOpened{false};
  EPortError FLastError = EPortError::None;
  QString FDevice;
};
