#pragma once

#include <QByteArray>
#include <QString>
#include <QTime>

#include "common/PackedDecimal.h"
#include "protocol/DeviceCmd.h"
#include "protocol/RequestCmd.h"

// Diagnostic and bus commands, codes 0x90 to 0x97. The replies here never throw: a reply
// shorter than its layout gives the fields of the bytes present, the others keep defaults.

// Start the bus trace: the station then forwards every transfer it sees as a 0x91 record.
class TDeviceCmd_90_S : public TVersionOnlyCmdOf<TDeviceCmd_90_S> {};

// One bus transfer observed by the station while tracing.
class TDeviceCmd_91_R : public TDeviceCmdOf<TDeviceCmd_91_R> {
 public:
  void DoParse() override;

  // Time of day of the parse.
  const QTime& CmdTime() const { return FCmdTime; }
  // The raw status byte; "0" (0x30) means the transfer succeeded.
  int TransSucc() const { return FTransSucc; }
  // Upper-case hexadecimal texts.
  const QString& SrcAddr() const { return FSrcAddr; }
  const QString& DestAddr() const { return FDestAddr; }
  const QString& TransCode() const { return FTransCode; }
  const QString& TransData() const { return FTransData; }

 private:
  QTime FCmdTime;
  int FTransSucc = 0;
  QString FSrcAddr;
  QString FDestAddr;
  QString FTransCode;
  QString FTransData;
};

// Stop the bus trace.
class TDeviceCmd_92_S : public TVersionOnlyCmdOf<TDeviceCmd_92_S> {};
// These two carry an empty payload.
class TDeviceCmd_93_S : public TDeviceCmdOf<TDeviceCmd_93_S> {};
class TDeviceCmd_94_S : public TDeviceCmdOf<TDeviceCmd_94_S> {};

// A request for one indoor station; the pages send address 32 as 0.
template <class Self>
class TIndoorStationCmdOf : public TRequestCmdOf<Self> {
 public:
  int FDAddr() const { return FFDAddr; }
  void SetFDAddr(int v) { FFDAddr = v; }

 protected:
  QByteArray Pack() override { return this->VersionByte() + IntToDigitByte(FFDAddr); }

 private:
  int FFDAddr = 0;
};

// Does the indoor station answer?
class TDeviceCmd_95_S : public TIndoorStationCmdOf<TDeviceCmd_95_S> {};

class TDeviceCmd_95_R : public TDeviceCmdOf<TDeviceCmd_95_R> {
 public:
  void DoParse() override;
  int FDAddr() const { return FFDAddr; }
  bool Online() const { return FOnline; }

 private:
  int FFDAddr = 0;
  bool FOnline = false;
};

// Online states of all indoor stations.
class TDeviceCmd_96_S : public TVersionOnlyCmdOf<TDeviceCmd_96_S> {};

class TDeviceCmd_96_R : public TDeviceCmdOf<TDeviceCmd_96_R> {
 public:
  void DoParse() override;
  // Up to 32 bytes, one per indoor station.
  const QByteArray& Onlines() const { return FOnlines; }

 private:
  QByteArray FOnlines;
};

// Online state and line voltages of one indoor station.
class TDeviceCmd_97_S : public TIndoorStationCmdOf<TDeviceCmd_97_S> {};

class TDeviceCmd_97_R : public TDeviceCmdOf<TDeviceCmd_97_R> {
 public:
  // Judges the station only when all four voltage bytes are there.
  void DoParse() override;
  int FDAddr() const { return FFDAddr; }
  bool Online() const { return FOnline; }
  // Volts, two decimals; 0 while the station is offline.
  double StandByVoltage() const { return FStandByVoltage; }
  double WorkVoltage() const { return FWorkVoltage; }

 private:
  void ParseVoltages(const QByteArray& raw);

  int FFDAddr = 0;
  bool FOnline = false;
  double FStandByVoltage = 0.0;
  double FWorkVoltage = 0.0;
};
