#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <optional>

#include "link/EchoFilter.h"

class TWakeUp;

// Why the last Open failed, for the user interface to explain.
enum class EPortError {
  None,
  NoSuchDevice,
  PermissionDenied,  // on Linux: the user is not in the dialout group
  Busy,              // another program holds the port
  NotASerialPort,
  SettingsRefused,
  Other,
};

enum class EWaitResult { Ready, TimedOut, Woken, Closed };

// The serial port to the RS485 adapter: 8N1 raw at any bit rate (the bus runs at 9615).
// Byte level only. What the adapter echoes of a send is dropped here, so every reader sees
// only what the station sent. Only the communication thread calls it; Opened() may be read
// from any thread.
class TMy485Comm {
 public:
  static constexpr quint32 kDefaultBaud = 9615;

  TMy485Comm() = default;
  ~TMy485Comm();
  TMy485Comm(const TMy485Comm&) = delete;
  TMy485Comm& operator=(const TMy485Comm&) = delete;

  // A number n (COMn) or a device path; takes effect at the next Open.
  void SetPortName(const QString& port) { FPortName = port; }
  const QString& PortName() const { return FPortName; }
  void SetComPort(int comNumber) { FPortName = QString::number(comNumber); }
  // The COM number, 0 when the port is named by a path.
  int ComPort() const;
  void SetBaud(quint32 baud) { FBaud = baud; }
  quint32 Baud() const { return FBaud; }
  bool Opened() const { return FOpened.load(); }

  // False when already open (the port stays open) or when the port cannot be opened and
  // configured; LastError then says why.
  bool Open();
  void Close();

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
  int FFd = -1;
  std::atomic<bool> FOpened{false};
  EPortError FLastError = EPortError::None;
  QString FDevice;
};
