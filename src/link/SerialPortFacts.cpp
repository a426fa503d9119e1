/*
 * Gathers what a Linux system can tell about a serial device, so that a user interface can explain
 * a port: whether it exists, a stable by-id name, the USB identity found in sysfs, whether the
 * current user may open it, whether another process holds it, and a shell command that would grant
 * access. SerialPortFactsOf does this for one device path. PresentSerialPorts takes the ttys under
 * /sys/class/tty that have hardware behind them, sorts them naturally and runs SerialPortFactsOf
 * on each one with a /dev node. UsbIdentityText joins the USB fields into one line.
 */
#include "link/SerialPortFacts.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>

namespace {

const QString kByIdDir = QStringLiteral("/dev/serial/by-id");
const QString kSysTtyDir = QStringLiteral("/sys/class/tty");

QString ReadAttribute(const QDir& dir, const QString& name) {
  QFile file(dir.filePath(name));
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  // A missing or unreadable attribute yields an empty string, which callers treat as absent.
  return QString::fromUtf8(file.readAll()).trimmed();
}

// A by-id link survives re-plugging and a changed plug order; ttyUSB numbers do not.
QString StableNameOf(const QString& canonical) {
  // System is included because the links lead to device nodes, which Files alone leaves out. The
  // first link in name order that resolves to the device wins; none gives an empty name.
  const QFileInfoList links =
      QDir(kByIdDir).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& link : links) {
    if (link.canonicalFilePath() == canonical) {
      return link.absoluteFilePath();
    }
  }
  return {};
}

// The USB device is the nearest folder above the tty's device that carries idVendor.
void ReadUsbIdentity(const QString& ttyName, TSerialPortFacts& facts) {
  // The device link resolves to a folder under /sys/devices; each step up drops one folder, and
  // the walk ends once it leaves that tree. A tty that is not on USB, or has no device link,
  // leaves all five fields empty.
  QString dir =
      QFileInfo(kSysTtyDir + u'/' + ttyName + QStringLiteral("/device")).canonicalFilePath();
  while (dir.startsWith(QStringLiteral("/sys/devices/"))) {
    const QDir usb(dir);
    if (usb.exists(QStringLiteral("idVendor"))) {
      facts.VendorId = ReadAttribute(usb, QStringLiteral("idVendor"));
      facts.ProductId = ReadAttribute(usb, QStringLiteral("idProduct"));
      facts.Maker = ReadAttribute(usb, QStringLiteral("manufacturer"));
      facts.Product = ReadAttribute(usb, QStringLiteral("product"));
      facts.SerialNumber = ReadAttribute(usb, QStringLiteral("serial"));
      return;
    }
    dir = QFileInfo(dir).path();
  }
}

// A lock file of the old UUCP kind, naming a process that still runs.
bool LockFileHeld(const QString& ttyName) {
  for (const QString& dir : {QStringLiteral("/run/lock"), QStringLiteral("/var/lock")}) {
    QFile file(dir + QStringLiteral("/LCK..") + ttyName);
    if (!file.open(QIODevice::ReadOnly)) {
      continue;
    }
    bool ok = false;
    // The lock names the process as text; content that does not parse as a number is ignored.
    const pid_t pid = QString::fromLatin1(file.read(64)).trimmed().toInt(&ok);
    // Signal 0 only tests for the process; EPERM means it exists under another user, so it still
    // counts. A lock naming this process is not a hold by another.
    if (ok && pid > 0 && pid != getpid() && (kill(pid, 0) == 0 || errno == EPERM)) {
      return true;
    }
  }
  return false;
}

// Open without waiting and give the lock straight back: a holder in exclusive mode refuses
// the open, one that took the advisory lock refuses the lock; neither notices the test.
bool HeldByAnother(const QString& device) {
  const int fd =
      ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // An open refused for any other reason is not reported as held.
    return errno == EBUSY;
  }
  // Closing the descriptor releases the lock this test may have taken.
  const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return locked;
}

QString UserName() {
  const passwd* pw = getpwuid(geteuid());
  return pw != nullptr ? QString::fromLocal8Bit(pw->pw_name) : QString::number(geteuid());
}

bool ListedInGroup(const group* g, const QString& user) {
  // gr_mem lists supplementary members only; a user whose primary group is g is not found here.
  for (char** member = g->gr_mem; member != nullptr && *member != nullptr; ++member) {
    if (QString::fromLocal8Bit(*member) == user) {
      return true;
    }
  }
  return false;
}

void SetFix(const QString& device, TSerialPortFacts& facts) {
  struct stat st {};
  if (stat(QFile::encodeName(device).constData(), &st) != 0) {
    return;
  }
  // The owner needs only its own permission bits.
  if (st.st_uid == geteuid()) {
    facts.Fix = QStringLiteral("chmod u+rw %1").arg(device);
    return;
  }
  const QString user = UserName();
  const group* g = getgrgid(st.st_gid);
  const QString groupName =
      g != nullptr ? QString::fromLocal8Bit(g->gr_name) : QString::number(st.st_gid);
  const bool groupMayUse = (st.st_mode & S_IRGRP) != 0 && (st.st_mode & S_IWGRP) != 0;
  // Already a member, so logging in again is the fix and no command is given.
  if (groupMayUse && g != nullptr && ListedInGroup(g, user)) {
    facts.FixNeedsLogin = true;  // added to the group after this session began
    return;
  }
  // For a device of group dialout with mode 0660 this gives sudo usermod -aG dialout USER; with
  // mode 0600 the group is first given read and write.
  facts.Fix = groupMayUse ? QStringLiteral("sudo usermod -aG %1 %2").arg(groupName, user)
                          : QStringLiteral("sudo chmod g+rw %1 && sudo usermod -aG %2 %3")
                                .arg(device, groupName, user);
  facts.FixNeedsLogin = true;
}

// Built-in ports without hardware behind them still have a tty; the kernel marks them
// with port type 0.
bool IsPresentPort(const QString& ttyName) {
  const QDir tty(kSysTtyDir + u'/' + ttyName);
  if (!tty.exists(QStringLiteral("device"))) {
    return false;
  }
  const QString type = ReadAttribute(tty, QStringLiteral("type"));
  // A tty without a type attribute counts as present; only the value 0 leaves it out.
  return type.isEmpty() || type != QLatin1String("0");
}

}  // namespace

TSerialPortFacts SerialPortFactsOf(const QString& device) {
  TSerialPortFacts facts;
  facts.Device = device;
  const QString canonical = QFileInfo(device).canonicalFilePath();
  facts.Exists = !canonical.isEmpty();
  if (!facts.Exists) {
    return facts;
  }
  const QString ttyName = QFileInfo(canonical).fileName();
  facts.StableName = StableNameOf(canonical);
  ReadUsbIdentity(ttyName, facts);
  facts.Openable = access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0;
  // The open test runs only when access allowed read and write, since a refused open would say
  // nothing about other holders.
  facts.Held = LockFileHeld(ttyName) || (facts.Openable && HeldByAnother(device));
  if (!facts.Openable) {
    SetFix(device, facts);
  }
  return facts;
}

QList<TSerialPortFacts> PresentSerialPorts() {
  QStringList names =
      QDir(kSysTtyDir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const QString& name) { return !IsPresentPort(name); }),
              names.end());
  QCollator natural;
  natural.setNumericMode(true);
  // Numeric mode puts ttyS2 before ttyS10, which plain string order would reverse.
  std::sort(names.begin(), names.end(), natural);
  QList<TSerialPortFacts> ports;
  for (const QString& name : names) {
    const QString device = QStringLiteral("/dev/") + name;
    // A sysfs entry without a /dev node is left out, not listed as missing.
    if (QFileInfo::exists(device)) {
      ports.append(SerialPortFactsOf(device));
    }
  }
  return ports;
}

QString UsbIdentityText(const TSerialPortFacts& facts) {
  QStringList parts;
  // Trimming removes the space left when maker or product is empty; full facts give "MAKER
  // PRODUCT, USB 1234:abcd, serial X1".
  const QString name = QStringList{facts.Maker, facts.Product}.join(u' ').trimmed();
  if (!name.isEmpty()) {
    parts << name;
  }
  if (!facts.VendorId.isEmpty()) {
    parts << QStringLiteral("USB %1:%2").arg(facts.VendorId, facts.ProductId);
  }
  if (!facts.SerialNumber.isEmpty()) {
    parts << QStringLiteral("serial %1").arg(facts.SerialNumber);
  }
  return parts.join(QStringLiteral(", "));
}
