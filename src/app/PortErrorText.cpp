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
  }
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
    text += u'\n' + LangText("APP_PortJoinDialout");
  }
  return text;
}
