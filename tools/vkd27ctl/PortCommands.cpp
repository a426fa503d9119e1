/*
 * The ports and find commands. ports reports, for each named serial device or all present ones,
 * whether it exists, its names and USB identity, whether this user may open it, and whether
 * another program holds it; serial server names are only parsed, never connected to. find probes
 * the free ports, or the named ones, and lists those where a station answered with a model. Both
 * print text or one indented JSON array.
 */
#include "PortCommands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "CtlOptions.h"
#include "link/SerialPortFacts.h"
#include "link/SerialPortName.h"
#include "ops/StationFinder.h"

namespace {

QJsonObject FactsJson(const TSerialPortFacts& f) {
  QJsonObject o{{QStringLiteral("device"), f.Device},
                {QStringLiteral("exists"), f.Exists},
                {QStringLiteral("stableName"), f.StableName},
                {QStringLiteral("vendorId"), f.VendorId},
                {QStringLiteral("productId"), f.ProductId},
                {QStringLiteral("maker"), f.Maker},
                {QStringLiteral("product"), f.Product},
                {QStringLiteral("serialNumber"), f.SerialNumber},
                {QStringLiteral("openable"), f.Openable},
                {QStringLiteral("held"), f.Held}};
  // fix and fixNeedsLogin appear only for a device that exists but cannot be opened, the one case
  // where a fix applies.
  if (!f.Openable && f.Exists) {
    o.insert(QStringLiteral("fix"), f.Fix);
    o.insert(QStringLiteral("fixNeedsLogin"), f.FixNeedsLogin);
  }
  return o;
}

// Adds the login step to the fix text: alone when the fix is empty, otherwise after a comma, as in
// "X, then log out and in again".
QString FixText(const TSerialPortFacts& f) {
  if (!f.FixNeedsLogin) {
    return f.Fix;
  }
  return f.Fix.isEmpty() ? QStringLiteral("log out and in again")
                         : f.Fix + QStringLiteral(", then log out and in again");
}

// A missing device gets only the "no such device" line; the stable name and USB identity lines are
// left out when they are empty.
void PrintFacts(const TSerialPortFacts& f, QTextStream& out) {
  out << f.Device << '\n';
  if (!f.Exists) {
    out << "  no such device\n";
    return;
  }
  if (!f.StableName.isEmpty()) {
    out << "  stable name: " << f.StableName << '\n';
  }
  if (const QString usb = UsbIdentityText(f); !usb.isEmpty()) {
    out << "  device:      " << usb << '\n';
  }
  out << "  access:      " << (f.Openable ? "this user may open it" : "this user may not open it")
      << '\n';
  if (!f.Openable) {
    out << "  fix:         " << FixText(f) << '\n';
  }
  out << "  in use:      " << (f.Held ? "another program holds it" : "no other program holds it")
      << '\n';
}

// A serial server is told by its name only: connecting to see whether it answers could
// push its present user off (some servers hand the port to the newest connection).
bool PrintServer(const QString& name, bool json, QJsonArray& array, QTextStream& out) {
  // An invalid address still gets an entry (exists false) or a text line, and makes the return
  // false; any kind other than RFC 2217 is shown as raw.
  const TPortAddress a = ParsePortName(name);
  const QString kind =
      a.Kind == EPortKind::Rfc2217 ? QStringLiteral("rfc2217") : QStringLiteral("raw");
  if (json) {
    QJsonObject o{{QStringLiteral("device"), name.trimmed()},
                  {QStringLiteral("exists"), a.Valid},
                  {QStringLiteral("server"), kind}};
    if (a.Valid) {
      o.insert(QStringLiteral("host"), a.Host);
      o.insert(QStringLiteral("port"), a.Port);
    }
    array.append(o);
    return a.Valid;
  }
  out << name.trimmed() << '\n';
  if (!a.Valid) {
    out << "  not a serial server address (tcp://HOST:PORT or rfc2217://HOST:PORT)\n";
    return false;
  }
  out << "  serial server: "
      << (a.Kind == EPortKind::Rfc2217 ? "line settings over Telnet (RFC 2217)" : "raw TCP") << '\n'
      << "  host:          " << a.Host << '\n'
      << "  port:          " << a.Port << '\n';
  return true;
}

}  // namespace

// Network names are printed as they are met, while local devices are collected and printed
// afterwards, so servers come first in both forms. With no names, the present ports are listed,
// and an empty list is remarked on only in text.
int RunPortsCommand(const QStringList& devices, bool json, QTextStream& out) {
  QList<TSerialPortFacts> ports;
  bool allExist = true;
  QJsonArray array;
  if (devices.isEmpty()) {
    ports = PresentSerialPorts();
  } else {
    for (const QString& device : devices) {
      if (IsNetworkPortName(device)) {
        // PrintServer stands left of && so it still runs and prints after an earlier failure.
        allExist = PrintServer(device, json, array, out) && allExist;
      } else {
        ports.append(SerialPortFactsOf(device));
      }
    }
  }
  for (const TSerialPortFacts& f : ports) {
    allExist = allExist && f.Exists;
    if (json) {
      array.append(FactsJson(f));
    } else {
      PrintFacts(f, out);
    }
  }
  if (json) {
    out << QJsonDocument(array).toJson(QJsonDocument::Indented);
  } else if (ports.isEmpty() && devices.isEmpty()) {
    out << "no serial devices found\n";
  }
  return allExist ? kCtlOk : kCtlFailure;
}

int RunFindCommand(const QStringList& devices, bool json, QTextStream& out, QTextStream& err) {
  // With no names, only ports no other program holds are probed; named ports are probed as given,
  // and their open errors are printed.
  const QStringList ports = devices.isEmpty() ? FreeSerialPorts() : devices;
  if (ports.isEmpty()) {
    err << "vkd27ctl: no serial device that no other program holds\n";
    return kCtlFailure;
  }
  QJsonArray found;
  for (const TPortProbe& probe : FindStations(ports)) {
    // A port named on the command line that cannot be opened deserves its reason.
    if (!probe.Error.isEmpty() && !devices.isEmpty()) {
      err << "vkd27ctl: " << probe.Error << '\n';  // the reason names the port
    }
    // A probe with no model means nothing answered on that port; it is skipped without a message.
    if (probe.Model.isEmpty()) {
      continue;
    }
    // The version byte is turned into its Latin-1 character, as probe shows it.
    const QString version(QChar::fromLatin1(probe.ParamVer));
    found.append(QJsonObject{{QStringLiteral("port"), probe.Port},
                             {QStringLiteral("model"), probe.Model},
                             {QStringLiteral("paramVersion"), version}});
    if (!json) {
      out << probe.Port << ": " << probe.Model << " (parameter version " << version << ")\n";
    }
  }
  if (json) {
    out << QJsonDocument(found).toJson(QJsonDocument::Indented);
  } else if (found.isEmpty()) {
    err << "vkd27ctl: no station answered on " << ports.join(QStringLiteral(", ")) << '\n';
  }
  // Success needs at least one station; in JSON an empty array is still printed, and the status is
  // kCtlFailure.
  return found.isEmpty() ? kCtlFailure : kCtlOk;
}
