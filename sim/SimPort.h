#pragma once

#include <QString>

// The station's end of the serial line: the master side of a new pseudo-terminal (the PC
// opens its slave), or an existing serial device. For a pseudo-terminal an optional link
// path is kept pointing at the current slave, so the PC can reopen the same name after
// the station vanished and came back on a new terminal.
class TSimPort {
 public:
  TSimPort() = default;
  ~TSimPort();
  TSimPort(const TSimPort&) = delete;
  TSimPort& operator=(const TSimPort&) = delete;

  // devicePath empty: a new pseudo-terminal. False with a reason on failure.
  bool Open(const QString& devicePath, const QString& linkPath, quint32 baud, QString* error);
  void Close();
  bool IsOpen() const { return FFd >= 0; }
  int Fd() const { return FFd; }
  // What the PC opens: the link path when one is kept, else the slave or device path.
  QString PeerPath() const;

 private:
  bool OpenPty(QString* error);
  bool OpenDevice(const QString& path, quint32 baud, QString* error);

  int FFd = -1;
  int FSlaveFd = -1;  // held open so the master never sees a hang-up between PC sessions
  QString FSlavePath;
  QString FLinkPath;
};
