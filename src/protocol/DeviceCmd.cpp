/*
 * Implements the command class registry and the generic success reply. Instance fills the registry
 * once, inside a function-local static, and command constructors read their code back from it
 * through GetCmdClassCode.
 */
#include "protocol/DeviceCmd.h"

TDeviceCmdClass TBaseDeviceCmd::StaticClass() {
  static const TDeviceCmdClassInfo info{nullptr};  // abstract: never constructed by the parser
  return &info;
}

TDeviceCmdManager& TDeviceCmdManager::Instance() {
  static TDeviceCmdManager manager = [] {
    TDeviceCmdManager m;
    RegisterDeviceCommands(m);
    return m;
  }();
  return manager;
}

void TDeviceCmdManager::AddCmdClass(const QString& transType, quint8 code,
                                    TDeviceCmdClass cmdClass) {
  FKeys.append(transType + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper());
  FClasses.push_back(cmdClass);
}

TDeviceCmdClass TDeviceCmdManager::GetCmdClass(const QString& transType, quint8 code) const {
  // This key lacks the upper-casing that AddCmdClass applies, so the comparison must ignore case.
  const QString key = transType + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0'));
  for (int i = 0; i < FKeys.size(); ++i) {
    if (FKeys[i].compare(key, Qt::CaseInsensitive) == 0) {
      return FClasses[i];
    }
  }
  return nullptr;
}

quint8 TDeviceCmdManager::GetCmdClassCode(TDeviceCmdClass cmdClass) const {
  for (int i = 0; i < FKeys.size(); ++i) {
    if (FClasses[i] == cmdClass) {
      // Reads the last two key characters as hex, so "RC1" gives 0xC1; an unregistered class gives
      // 0.
      return static_cast<quint8>(FKeys[i].mid(FKeys[i].size() - 2).toUInt(nullptr, 16));
    }
  }
  return 0;
}

void TDeviceCmd_Ret::DoParse() {
  // With fewer than two payload bytes the success code is 0, so Succeeded is false.
  FParamVer = FCmdData.isEmpty() ? FParamVer : static_cast<quint8>(FCmdData[0]);
  FSuccCode = FCmdData.size() >= 2 ? static_cast<quint8>(FCmdData[1]) : 0;
}
