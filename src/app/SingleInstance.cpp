/*
 * Lets a later start pass a file to the running program over a local socket. The running program
 * calls Listen. Accept then takes each connection from a peer of the same user, and Read takes one
 * absolute path ending in a newline, answers kTaken and emits FileReceived. HandOver is the
 * sending side: it sends the absolute path and succeeds only on exactly that answer.
 */
#include "app/SingleInstance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include "gui/SafeConnect.h"

namespace {

// A path and its line end; anything longer is not from us.
constexpr qint64 kMaxMessage = 8192;
const QByteArray kTaken = QByteArrayLiteral("OK\n");

}  // namespace

bool PeerIsThisUser(qintptr socketDescriptor) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // The check fails when the query fails or fills fewer bytes than a ucred, so a peer whose
  // credentials cannot be read counts as another user.
  return getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) ==
             0 &&
         size == sizeof peer && peer.uid == getuid();
}

TSingleInstance::TSingleInstance(QObject* owner)
    : QObject(owner), FServer(new QLocalServer(this)) {
  // Restricts the socket file to its owner. PeerIsThisUser repeats the check on each connection.
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  SafeConnect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::SocketPath() {
  // Qt gives the runtime folder only when it is the user's own and private.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return folder.isEmpty() ? QString() : folder + QStringLiteral("/vkd27-config.socket");
}

bool TSingleInstance::HandOver(const QString& file, int waitMs) {
  const QString path = SocketPath();
  if (path.isEmpty()) {
    return false;
  }
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(waitMs) || !PeerIsThisUser(socket.socketDescriptor())) {
    return false;
  }
  socket.write(QFileInfo(file).absoluteFilePath().toUtf8() + '\n');
  if (!socket.waitForBytesWritten(waitMs)) {
    return false;
  }
  // Waits until the three answer bytes arrive or a wait times out. A short or different reply
  // gives false, and the caller then starts its own window.
  while (socket.bytesAvailable() < kTaken.size() && socket.waitForReadyRead(waitMs)) {
  }
  return socket.read(kTaken.size()) == kTaken;
}

bool TSingleInstance::Listen() {
  const QString path = SocketPath();
  if (path.isEmpty()) {
    return false;
  }
  if (FServer->listen(path)) {
    return true;
  }
  // A socket left by a program that crashed: nobody answers on it.
  QLocalSocket probe;
  probe.connectToServer(path);
  if (probe.waitForConnected(500)) {
    return false;
  }
  QLocalServer::removeServer(path);
  return FServer->listen(path);
}

void TSingleInstance::Accept() {
  while (QLocalSocket* peer = FServer->nextPendingConnection()) {
    // Every accepted socket, rejected or served, is freed once it disconnects.
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    if (!PeerIsThisUser(peer->socketDescriptor())) {
      peer->abort();
      continue;
    }
    SafeConnect(peer, &QLocalSocket::readyRead, this, [this, peer] { Read(peer); });
    Read(peer);  // the line may be there already
  }
}

void TSingleInstance::Read(QLocalSocket* peer) {
  if (!peer->canReadLine()) {
    // With no full line yet, more than kMaxMessage pending bytes ends the connection; otherwise
    // Read waits for the next readyRead.
    if (peer->bytesAvailable() > kMaxMessage) {
      peer->abort();
    }
    return;
  }
  const QByteArray line = peer->readLine(kMaxMessage);
  // chopped(1) drops the newline. readLine stops at kMaxMessage, so a line cut off there lacks the
  // newline and is rejected below.
  const QString file = QString::fromUtf8(line).chopped(1);
  if (!line.endsWith('\n') || !QDir::isAbsolutePath(file) || file.contains(QChar(0))) {
    peer->abort();
    return;
  }
  peer->write(kTaken);
  peer->flush();
  peer->disconnectFromServer();
  // Emitted only after the answer is sent, so the sender's HandOver can end while this program
  // opens the file.
  emit FileReceived(file);
}
