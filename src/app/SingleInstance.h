#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running program per user: the serial port can be held by one program only, so a later
// start that names a file hands it to the running window and ends. The two meet on a local
// socket in the user's runtime folder, and the running program takes files only from a peer
// of the same user.
class TSingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit TSingleInstance(QObject* owner = nullptr);
  ~TSingleInstance() override;

  // The socket's path; empty when the user has no private runtime folder.
  static QString SocketPath();
  // Hands file (made absolute) to a running program; true when it took it.
  static bool HandOver(const QString& file, int waitMs = 3000);

  // Starts taking files from later starts; false when another program listens already or
  // there is no place for the socket.
  bool Listen();

 signals:
  void FileReceived(const QString& file);

 private:
  void Accept();
  void Read(QLocalSocket* peer);

  QLocalServer* FServer;
};

// True when the other end of the connected local socket runs as this user.
bool PeerIsThisUser(qintptr socketDescriptor);
