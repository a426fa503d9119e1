/*
 * Helpers the station commands share. Connect opens the port, waits for a model reply, then waits
 * for the communication thread to take the station as linked, and returns an exit status. Report
 * turns a stopped operation into a message and a status, and LoadDeviceFile checks and loads a
 * device file. Each helper writes its failures to err with the program name in front and leaves
 * the next step to the caller.
 */
#include "CtlStation.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QThread>

#include "CtlLink.h"
#include "common/BoundedFile.h"
#include "common/Errors.h"
#include "ops/CommThreadLink.h"
#include "ops/DeviceOpError.h"

namespace {

// Limits in milliseconds for Connect's three waits, which run one after another, so reaching no
// station takes at most about 1000 + 3000 + 500 = 4500 ms.
constexpr int kPortWaitMs = 1000;
constexpr int kModelWaitMs = 3000;
constexpr int kLinkedWaitMs = 500;

}  // namespace

// Polls every 2 ms until the station is linked or the deadline passes, then reads Linked once more
// so a link set during the last sleep still counts; with ms 0 it checks only once.
bool WaitLinked(const TCommThreadLink& station, int ms) {
  const QDeadlineTimer deadline(ms);
  while (!station.Linked() && !deadline.hasExpired()) {
    QThread::msleep(2);
  }
  return station.Linked();
}

int Connect(TCtlLink& link, const TCtlOptions& options, const TCommThreadLink& station,
            QTextStream& err, QString* model) {
  QString reason;
  if (!link.WaitForPort(kPortWaitMs, &reason)) {
    err << "vkd27ctl: " << reason << '\n';
    return kCtlFailure;
  }
  // A reply that converts to false means nothing answered in time, which gets its own exit status,
  // kCtlNoStation, apart from a port failure.
  const TModelReply reply = link.WaitForModel(kModelWaitMs);
  if (!reply) {
    err << "vkd27ctl: no station answered on " << options.Port << '\n';
    return kCtlNoStation;
  }
  // Some station answered but was not taken as linked in time; its reported model is quoted to say
  // why.
  if (!WaitLinked(station, kLinkedWaitMs)) {
    err << "vkd27ctl: the station on " << options.Port << " reports the model '" << reply->Modal()
        << "', not a VKD27S\n";
    return kCtlFailure;
  }
  if (model != nullptr) {
    *model = reply->Modal();
  }
  return kCtlOk;
}

// Backslashes are doubled so an escape in the output cannot be confused with a backslash the
// station sent; C0 controls, DEL and 0x80 to 0x9F become two lowercase hex digits, so an ESC byte
// is shown as \x1b.
QString PrintableText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\') {
      out += QStringLiteral("\\\\");
    } else if (u < 0x20 || (u >= 0x7F && u < 0xA0)) {
      out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
    } else {
      out += c;
    }
  }
  return out;
}

// A link-caused stop maps to kCtlNoStation and every other error to kCtlFailure; the refusal-code
// line is added only for device-op errors that carry a code.
int Report(const EVkdError& error, QTextStream& err) {
  err << "vkd27ctl: " << error.Message() << '\n';
  const auto* stop = dynamic_cast<const EDeviceOpError*>(&error);
  if (stop != nullptr && !stop->RefusalCode().isEmpty()) {
    err << "vkd27ctl: "
        << QString::fromUtf8(OpMsg::kStationRefusedCode.Text).arg(stop->RefusalCode()) << '\n';
  }
  return stop != nullptr && stop->Cause() == EDeviceOpError::TCause::Link ? kCtlNoStation
                                                                          : kCtlFailure;
}

void PrintJson(QTextStream& out, const QJsonObject& object) {
  out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

bool LoadDeviceFile(const QString& file, TDevice_VKD27S& device, QTextStream& err) {
  // The loader takes anything but a plain file for a missing one.
  if (const QString problem = InputFileProblem(file); !problem.isEmpty()) {
    err << "vkd27ctl: " << problem << ": " << file << '\n';
    return false;
  }
  try {
    // A false return is reported as a missing file, while faults inside the file arrive as
    // EVkdError and are reported with its message.
    if (!device.LoadFromFile(file)) {
      err << "vkd27ctl: no such file: " << file << '\n';
      return false;
    }
  } catch (const EVkdError& e) {
    err << "vkd27ctl: " << file << ": " << e.Message() << '\n';
    return false;
  }
  return true;
}
