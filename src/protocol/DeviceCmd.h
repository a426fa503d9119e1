#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TBaseDeviceCmd;

// A class reference: what the registry stores and the reply parser constructs through.
struct TDeviceCmdClassInfo {
  std::unique_ptr<TBaseDeviceCmd> (*Create)();
};
using TDeviceCmdClass = const TDeviceCmdClassInfo*;

// Base of every request and reply. A request turns its fields into the payload (DoPacking);
// a reply turns the payload into fields (DoParse). The payload excludes frame, length and
// escaping; its first byte is the parameter-layout version.
class TBaseDeviceCmd {
 public:
  static constexpr int kDefaultTimeOutLen = 2000;

  virtual ~TBaseDeviceCmd() = default;
  TBaseDeviceCmd(const TBaseDeviceCmd&) = delete;
  TBaseDeviceCmd& operator=(const TBaseDeviceCmd&) = delete;

  static TDeviceCmdClass StaticClass();
  virtual TDeviceCmdClass ClassType() const { return StaticClass(); }

  // Payload to fields; throws EDecodeError (or another EVkdError) on a malformed payload.
  virtual void DoParse() {}
  // Fields to payload; throws EEncodeError when a field cannot be encoded.
  virtual void DoPacking() {}

  const QByteArray& CmdData() const { return FCmdData; }
  void SetCmdData(const QByteArray& data) { FCmdData = data; }
  quint8 CmdCode() const { return FCmdCode; }
  void SetCmdCode(quint8 code) { FCmdCode = code; }
  int TimeOutLen() const { return FTimeOutLen; }
  void SetTimeOutLen(int ms) { FTimeOutLen = ms; }
  bool WantReturnData() const { return FWantReturnData; }
  void SetWantReturnData(bool want) { FWantReturnData = want; }
  quint8 ParamVer() const { return FParamVer; }
  void SetParamVer(quint8 ver) { FParamVer = ver; }

 protected:
  TBaseDeviceCmd() = default;

  QByteArray FCmdData;
  quint8 FCmdCode = 0;
  int FTimeOutLen = kDefaultTimeOutLen;
  bool FWantReturnData = false;
  quint8 FParamVer = '0';
};

// Registry of command classes: key = transfer type ("S" request, "R" reply) followed by the
// code in two upper-case hex digits. Keys compare case-insensitively; the first match wins.
class TDeviceCmdManager {
 public:
  // The process-wide registry, filled with every command class on first use.
  static TDeviceCmdManager& Instance();

  void AddCmdClass(const QString& transType, quint8 code, TDeviceCmdClass cmdClass);
  TDeviceCmdClass GetCmdClass(const QString& transType, quint8 code) const;
  quint8 GetCmdClassCode(TDeviceCmdClass cmdClass) const;

  int Count() const { return FKeys.size(); }
  const QString& Key(int index) const { return FKeys.at(index); }
  TDeviceCmdClass ClassAt(int index) const { return FClasses.at(index); }

 private:
  QStringList FKeys;
  std::vector<TDeviceCmdClass> FClasses;
};

// Fills a manager with all registrations, in protocol order (defined with the command classes).
void RegisterDeviceCommands(TDeviceCmdManager& manager);

// Gives a concrete command class its class reference and its registered code on construction.
template <class Self, class Base = TBaseDeviceCmd>
class TDeviceCmdOf : public Base {
 public:
  static TDeviceCmdClass StaticClass() {
    static const TDeviceCmdClassInfo info{
        []() -> std::unique_ptr<TBaseDeviceCmd> { return std::make_unique<Self>(); }};
    return &info;
  }
  TDeviceCmdClass ClassType() const override { return StaticClass(); }

 protected:
  TDeviceCmdOf() { this->FCmdCode = TDeviceCmdManager::Instance().GetCmdClassCode(StaticClass()); }
};

// A reply that carries a success code after the version byte; "1" means done.
class TDeviceCmd_Ret : public TDeviceCmdOf<TDeviceCmd_Ret> {
 public:
  TDeviceCmd_Ret() = default;
  void DoParse() override;
  quint8 SuccCode() const { return FSuccCode; }
  bool Succeeded() const { return FSuccCode == '1'; }

 protected:
  quint8 FSuccCode = 0;
};
