#include "CtlStation.h"

#include <QDeadlineTimer>
#include <QThread>

#include "CtlLink.h"
#include "ops/CommThreadLink.h"
#include "ops/DeviceOpError.h"

namespace {

constexpr int kPortWaitMs = 1000;
constexpr int kModelWaitMs = 3000;
constexpr int kLinkedWaitMs = 500;

}  // namespace

int Connect(TCtlLink& link, const TCtlOptions& options, const TCommThreadLink& station,
            QTextStream& err, QString* model) {
  QString reason;
  if (!link.WaitForPort(kPortWaitMs, &reason)) {
    err << "vkd27ctl: " << reason << '\n';
    return kCtlFailure;
  }
  const TModelReply reply = link.WaitForModel(kModelWaitMs);
  if (!reply) {
    err << "vkd27ctl: no station answered on " << options.Port << '\n';
    return kCtlNoStation;
  }
  const QDeadlineTimer deadline(kLinkedWaitMs);
  while (!station.Linked() && !deadline.hasExpired()) {
    QThread::msleep(2);
  }
  if (!station.Linked()) {
    err << "vkd27ctl: the station on " << options.Port << " reports the model '" << reply->Modal()
        << "', not a VKD27S\n";
    return kCtlFailure;
  }
  if (model != nullptr) {
    *model = reply->Modal();
  }
  return kCtlOk;
}

int Report(const EVkdError& error, QTextStream& err) {
  err << "vkd27ctl: " << error.Message() << '\n';
  const auto* stop = dynamic_cast<const EDeviceOpError*>(&error);
  return stop != nullptr && stop->Cause() == EDeviceOpError::TCause::Link ? kCtlNoStation
                                                                          : kCtlFailure;
}
