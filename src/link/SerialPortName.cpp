#include "link/SerialPortName.h"

#include <QRegularExpression>

namespace {

constexpr QLatin1StringView kRawScheme("tcp://");
constexpr QLatin1StringView kRfc2217Scheme("rfc2217://");

TPortAddress ParseServer(EPortKind kind, const QString& rest) {
  TPortAddress address;
  address.Kind = kind;
  address.Valid = false;
  // HOST:PORT, or [IPV6]:PORT; nothing after the port.
  static const QRegularExpression form(
      QStringLiteral(R"(^(?:\[([0-9A-Fa-f:.]+)\]|([^\[\]:/\s@]+)):([0-9]{1,5})$)"));
  // Capture 1 is a bracketed IPv6 address and capture 2 is a plain host with no colon, slash,
  // bracket, space or @. Capture 3 is up to five digits. So "[::1]:23" gives host ::1, while
  // "box:99999" matches but is refused below.
  const QRegularExpressionMatch match = form.match(rest);
  if (!match.hasMatch()) {
    return address;
  }
  // Five digits reach 99999 and 0 is no port, so both ends are checked; a refused address keeps
  // Valid false and an empty Host.
  const int port = match.captured(3).toInt();
  if (port < 1 || port > 65535) {
    return address;
  }
  // Only one host group matches and the other captures empty, so this drops the brackets from an
  // IPv6 host.
  address.Host = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
  address.Port = static_cast<quint16>(port);
  address.Valid = true;
  return address;
}

}  // namespace

QString ComPortDevice(int comNumber) {
  // COM numbers count from 1 and the kernel's ports from 0, so COM1 is /dev/ttyS0.
  return QStringLiteral("/dev/ttyS%1").arg(comNumber - 1);
}

QString SerialDevicePath(const QString& port) {
  const QString trimmed = port.trimmed();
  bool isNumber = false;
  const int n = trimmed.toInt(&isNumber);
  // "3" gives /dev/ttyS2, but "0", negative numbers and text fall through unchanged as a path.
  if (isNumber && n >= 1) {
    return ComPortDevice(n);
  }
  return trimmed;
}

bool IsNetworkPortName(const QString& port) {
  const QString trimmed = port.trimmed();
  return trimmed.startsWith(kRawScheme, Qt::CaseInsensitive) ||
         trimmed.startsWith(kRfc2217Scheme, Qt::CaseInsensitive);
}

TPortAddress ParsePortName(const QString& port) {
  const QString trimmed = port.trimmed();
  if (trimmed.startsWith(kRawScheme, Qt::CaseInsensitive)) {
    return ParseServer(EPortKind::RawTcp, trimmed.mid(kRawScheme.size()));
  }
  if (trimmed.startsWith(kRfc2217Scheme, Qt::CaseInsensitive)) {
    return ParseServer(EPortKind::Rfc2217, trimmed.mid(kRfc2217Scheme.size()));
  }
  TPortAddress address;
  address.Device = SerialDevicePath(trimmed);
  return address;
}
