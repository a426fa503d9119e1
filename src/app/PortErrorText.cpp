/*
 * Turns a failure to open a port into a message for the user. ReasonKey maps each EPortError to a
 * language key. PortErrorText looks up that key's text and puts the device name into its %1. For a
 * permission failure it adds a second line, read from the dialout key.
 */
#include "app/PortErrorText.h"

#include "lang/LanguageStr.h"

namespace {

const char* ReasonKey(EPortError error) {
  switch (error) {
    case EPortError::None:
      return nullptr;
    case EPortError::NoSuchDevice:
      return "APP_PortNoSuchDevice";
    case EPortError::PermissionDenied:
      return "APP_PortPermissionDenied";
    case EPortError::Busy:
      return "APP_PortBusy";
    case EPortError::NotASerialPort:
      return "APP_PortNotSerial";
    case EPortError::SettingsRefused:
      return "APP_PortSettingsRefused";
    case EPortError::Other:
      return "APP_PortCannotOpen";
    case EPortError::BadAddress:
      return "APP_PortBadAddress";
    case EPortError::NameNotFound:
      return "APP_PortNameNotFound";
    case EPortError::Refused:
      return "APP_PortRefused";
    case EPortError::Unreachable:
      return "APP_PortUnreachable";
    case EPortError::TimedOut:
      return "APP_PortTimedOut";
  }
  // A value outside the listed enumerators falls back to the generic cannot-open key, so the
  // result is never empty for an error.
  return "APP_PortCannotOpen";
}

}  // namespace

QString PortErrorText(EPortError error, const QString& device) {
  const char* key = ReasonKey(error);
  if (key == nullptr) {
    return {};
  }
  QString text = LangText(key).arg(device);
  if (error == EPortError::PermissionDenied) {
    // Only a permission failure gets this extra line on joining the dialout group, after a line
    // break.
    text += u'\n' + LangText("APP_PortJoinDialout");
  }
  return text;
}
