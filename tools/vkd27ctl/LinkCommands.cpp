/*
 * The probe and raw commands, which talk to the station without Connect's model check. probe opens
 * the port and prints the model reply as it comes, and raw sends one request built from hex
 * arguments through the communication thread. Both open the port with a one-second wait and, with
 * --json, print one compact JSON line.
 */
#include "LinkCommands.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "CtlLink.h"
#include "CtlStation.h"
#include "common/Errors.h"
#include "link/RawDeviceCmd.h"
#include "protocol/FrameCodec.h"

namespace {

constexpr int kPortWaitMs = 1000;
constexpr int kModelWaitMs = 3000;

// An empty text matches, so an empty payload is allowed; an odd digit count or any non-hex
// character fails, so "0A1b" passes and "0A1" does not.
bool IsHex(const QString& text) {
  static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
  return hex.match(text).hasMatch();
}

void PrintCompactJson(QTextStream& out, const QJsonObject& object) {
  out << QJsonDocument(object).toJson(QJsonDocument::Compact) << '\n';
}

bool OpenPort(TCtlLink& link, QTextStream& err) {
  QString reason;
  if (!link.WaitForPort(kPortWaitMs, &reason)) {
    err << "vkd27ctl: " << reason << '\n';
    return false;
  }
  return true;
}

}  // namespace

int RunProbeCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out,
                    QTextStream& err) {
  if (!OpenPort(link, err)) {
    return kCtlFailure;
  }
  const TModelReply model = link.WaitForModel(kModelWaitMs);
  if (!model) {
    err << "vkd27ctl: no station answered on " << options.Port << '\n';
    return kCtlNoStation;
  }
  // The parameter version byte is shown as the character it codes, so the value 65 appears as A.
  const QString version = QString(QChar(model->ParamVer()));
  if (options.Json) {
    PrintCompactJson(out, {{QStringLiteral("model"), model->Modal()},
                           {QStringLiteral("paramVersion"), version}});
  } else {
    // Only the text form passes the model through PrintableText; JSON encoding escapes control
    // characters itself.
    out << "model: " << PrintableText(model->Modal()) << "\nparamVersion: " << version << '\n';
  }
  return kCtlOk;
}

bool CheckRawArguments(const TCtlOptions& options, QTextStream& err) {
  const QString code = options.Args.value(0);
  const QString payload = options.Args.value(1);
  if (code.size() != 2 || !IsHex(code)) {
    err << "vkd27ctl: CODE must be two hex digits, not '" << code << "'\n";
    return false;
  }
  if (!IsHex(payload)) {
    err << "vkd27ctl: PAYLOAD must be hex digits in pairs\n";
    return false;
  }
  return true;
}

// Relies on CheckRawArguments having passed, since the conversions here do not report bad digits.
int RunRawCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out, QTextStream& err) {
  const auto code = static_cast<quint8>(options.Args.value(0).toUInt(nullptr, 16));
  const QByteArray payload = QByteArray::fromHex(options.Args.value(1).toLatin1());
  const bool wantReply = options.Flags.contains(QStringLiteral("--reply"));
  if (!OpenPort(link, err)) {
    return kCtlFailure;
  }
  TCmdExecuteResult result;
  try {
    // An EVkdError from building or sending the request is reported with kCtlUsage.
    result = link.Thread().ExecuteCommand(TRawDeviceCmd(code, payload, wantReply));
  } catch (const EVkdError& e) {
    err << "vkd27ctl: " << e.Message() << '\n';
    return kCtlUsage;
  }
  // A failed execution counts as a time-out; whether the thread still sees a linked device picks
  // the wording, and both cases give kCtlNoStation.
  if (!result.ExecuteSucc) {
    err << "vkd27ctl: "
        << (link.Thread().DeviceLinked() ? "no answer from the station" : "no station on the link")
        << " (time-out)\n";
    return kCtlNoStation;
  }
  // The reply frame's payload as uppercase hex. JSON output always carries acknowledged, and reply
  // only with --reply; with neither --reply nor --json, success prints nothing.
  const QString reply = QString::fromLatin1(FramePayload(result.ReplyFrame).toHex().toUpper());
  if (options.Json) {
    QJsonObject object{{QStringLiteral("acknowledged"), true}};
    if (wantReply) {
      object.insert(QStringLiteral("reply"), reply);
    }
    PrintCompactJson(out, object);
  } else if (wantReply) {
    out << reply << '\n';
  }
  return kCtlOk;
}
