// Prints the peak memory and the time of reading files just under the 16 MiB size cap that
// hold far more than their formats allow: a card list of normal cards, one of minimal
// elements, and a device file of room table rows. Each read runs in a child process, so its
// peak is its own; every read must end in a refusal well under 200 MB.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "common/Errors.h"
#include "device/Device_VKD27S.h"
#include "device/XmlFileIo.h"

namespace {

// A file of head, then as many copies of item (numbered by "%1") as fit under the cap, then
// foot. Returns the number of items.
int WriteFilling(const QString& path, const QByteArray& head, const QByteArray& item,
                 const QByteArray& foot) {
  QByteArray bytes = head;
  int count = 0;
  for (;;) {
    const QByteArray next = QByteArray(item).replace("%1", QByteArray::number(10000000 + count));
    if (bytes.size() + next.size() + foot.size() > kMaxXmlFileSize) {
      break;
    }
    bytes += next;
    ++count;
  }
  bytes += foot;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  }
  return count;
}

// Runs read in a child process and prints its peak resident memory and time.
void Measure(const char* what, int count, const std::function<QString()>& read) {
  QElapsedTimer timer;
  timer.start();
  std::fflush(stdout);  // else the child prints what the parent has not flushed yet
  const pid_t pid = ::fork();
  if (pid == 0) {
    const QString outcome = read();
    std::printf("  %s\n", qPrintable(outcome.left(110)));
    std::fflush(stdout);
    ::_exit(0);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  std::printf("%-34s %8d items: peak %6.1f MB, %6.2f s\n", what, count, usage.ru_maxrss / 1024.0,
              timer.nsecsElapsed() / 1e9);
}

QString LoadCards(const QString& path) {
  try {
    QString add;
    QString del;
    const TCardList cards = TDevice_VKD27S::LoadCardList(path, add, del);
    return QStringLiteral("read %1 cards").arg(cards.Count());
  } catch (const EVkdError& error) {
    return error.Message();
  }
}

QString LoadDevice(const QString& path) {
  try {
    TDevice_VKD27S device;
    device.LoadFromFile(path);
    return QStringLiteral("read %1 rows").arg(device.NameList().size());
  } catch (const EVkdError& error) {
    return error.Message();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QByteArray cardHead =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Root>\r\n"
      "  <AccessControl MCard_Add=\"00000000\" MCard_Del=\"00000000\">\r\n";
  const QByteArray cardFoot = "  </AccessControl>\r\n</Root>\r\n";

  const QString cards = dir.filePath(QStringLiteral("cards.acd"));
  const int cardCount = WriteFilling(
      cards, cardHead, "    <Access CardNo=\"%1\" UserCode=\"01\" CardOwner=\"\"/>\r\n", cardFoot);
  Measure("card list, normal cards", cardCount, [&] { return LoadCards(cards); });

  const QString minimal = dir.filePath(QStringLiteral("minimal.acd"));
  const int minimalCount = WriteFilling(minimal, cardHead, "<a/>", cardFoot);
  Measure("card list, minimal elements", minimalCount, [&] { return LoadCards(minimal); });

  // A device file as the program writes it, its rows repeated to the cap.
  TDevice_VKD27S device;
  const QString model = dir.filePath(QStringLiteral("model.ddx"));
  device.SaveToFile(model);
  QFile modelFile(model);
  modelFile.open(QIODevice::ReadOnly);
  QString text = DecodeXmlBytes(modelFile.readAll(), model);
  const qsizetype at = text.indexOf(QStringLiteral("<NameLists/>"));
  const QByteArray head =
      text.left(at)
          .replace(QStringLiteral("encoding=\"Unicode\""), QStringLiteral("encoding=\"UTF-8\""))
          .toUtf8() +
      "<NameLists>\r\n";
  const QByteArray foot = "</NameLists>" + text.mid(at + 12).toUtf8();
  const QString rows = dir.filePath(QStringLiteral("rows.ddx"));
  const int rowCount =
      WriteFilling(rows, head,
                   "<NameList RoomAddr=\"1\" UserCode=\"%1\" RoomNo=\"\" OwnerName=\"Tenant\" "
                   "RouterID=\"0\" GatewayID=\"0\"/>\r\n",
                   foot);
  Measure("device file, room table rows", rowCount, [&] { return LoadDevice(rows); });
  return 0;
}
