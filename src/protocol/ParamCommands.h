#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "protocol/DeviceCmd.h"
#include "protocol/RequestCmd.h"

class TPayloadReader;

// Parameter and information commands, codes 0x30 to 0x40. Payload byte 1 is always the
// parameter-version byte ("0" or "1"); the layouts of 0x31 and 0x40 depend on it.

// Write the basic parameters (acknowledged, no data reply).
class TDeviceCmd_30_S : public TRequestCmdOf<TDeviceCmd_30_S> {
 public:
  int MonTime() const { return FMonTime; }
  void SetMonTime(int v) { FMonTime = v; }
  int WaitTime() const { return FWaitTime; }
  void SetWaitTime(int v) { FWaitTime = v; }
  int TalkTime() const { return FTalkTime; }
  void SetTalkTime(int v) { FTalkTime = v; }
  int UnlockTime() const { return FUnlockTime; }
  void SetUnlockTime(int v) { FUnlockTime = v; }
  int MonSpeak() const { return FMonSpeak; }
  void SetMonSpeak(int v) { FMonSpeak = v; }
  int MonUnLock() const { return FMonUnLock; }
  void SetMonUnLock(int v) { FMonUnLock = v; }
  int UnlockRelay() const { return FUnlockRelay; }
  void SetUnlockRelay(int v) { FUnlockRelay = v; }

 protected:
  QByteArray Pack() override;

 private:
  int FMonTime = 0;
  int FWaitTime = 0;
  int FTalkTime = 0;
  int FUnlockTime = 0;
  int FMonSpeak = 0;
  int FMonUnLock = 0;
  int FUnlockRelay = 0;
};

// Read the identity and the basic parameters.
class TDeviceCmd_31_S : public TVersionOnlyCmdOf<TDeviceCmd_31_S> {};

class TDeviceCmd_31_R : public TDeviceCmdOf<TDeviceCmd_31_R> {
 public:
  // Fields whose bytes are missing or malformed keep their defaults; never throws once the
  // version byte is there. Voltages are -1 unless a version "1" reply carries them.
  void DoParse() override;

  int MonTime() const { return FMonTime; }
  int WaitTime() const { return FWaitTime; }
  int TalkTime() const { return FTalkTime; }
  int UnlockTime() const { return FUnlockTime; }
  int MonSpeak() const { return FMonSpeak; }
  int MonUnLock() const { return FMonUnLock; }
  int UnlockRelay() const { return FUnlockRelay; }
  const QString& HDVersion() const { return FHDVersion; }
  const QString& SoftVersion() const { return FSoftVersion; }
  const QString& Modal() const { return FModal; }
  const QString& Serial() const { return FSerial; }
  double StandbyVoltage() const { return FStandbyVoltage; }
  double WorkVoltage() const { return FWorkVoltage; }

 private:
  void ParseFields(const TPayloadReader& in);
  void ParseVoltages(const TPayloadReader& in);

  int FMonTime = 0;
  int FWaitTime = 0;
  int FTalkTime = 0;
  int FUnlockTime = 0;
  int FMonSpeak = 0;
  int FMonUnLock = 0;
  int FUnlockRelay = 0;
  QString FHDVersion;
  QString FSoftVersion;
  QString FModal;
  QString FSerial;
  double FStandbyVoltage = -1.0;
  double FWorkVoltage = -1.0;
};

// Write the serial number: two two-digit numbers, then six characters.
class TDeviceCmd_32_S : public TRequestCmdOf<TDeviceCmd_32_S> {
 public:
  const QString& Serial() const { return FSerial; }
  void SetSerial(const QString& v) { FSerial = v; }

 protected:
  QByteArray Pack() override;

 private:
  QString FSerial;
};

// Item types of 0x33, 0x34 and 0x36.
namespace ItemType {
constexpr quint8 kProjectName = '0';
constexpr quint8 kDeviceName = '1';
constexpr quint8 kMap = '2';
constexpr quint8 kRoomTable = '3';
constexpr quint8 kToneName = '4';
constexpr quint8 kLanguageName = '5';
}  // namespace ItemType

// Write one text item. The texts are byte strings in the station's code page, sent as given.
class TDeviceCmd_33_S : public TRequestCmdOf<TDeviceCmd_33_S> {
 public:
  quint8 FrameType() const { return FFrameType; }
  void SetFrameType(quint8 v) { FFrameType = v; }
  const QByteArray& ProjectName() const { return FProjectName; }
  void SetProjectName(const QByteArray& v) { FProjectName = v; }
  const QByteArray& DeviceName() const { return FDeviceName; }
  void SetDeviceName(const QByteArray& v) { FDeviceName = v; }
  // Extended with "#" to at least 10 characters when packed.
  const QByteArray& MapType() const { return FMapType; }
  void SetMapType(const QByteArray& v) { FMapType = v; }
  const QByteArray& MapStr() const { return FMapStr; }
  void SetMapStr(const QByteArray& v) { FMapStr = v; }
  int NameListAddr() const { return FNameListAddr; }
  void SetNameListAddr(int v) { FNameListAddr = v; }
  // A room table entry as built by BuildRoomEntry.
  const QByteArray& NameStr() const { return FNameStr; }
  void SetNameStr(const QByteArray& v) { FNameStr = v; }

 protected:
  QByteArray Pack() override;

 private:
  quint8 FFrameType = ItemType::kProjectName;
  QByteArray FProjectName;
  QByteArray FDeviceName;
  QByteArray FMapType;
  QByteArray FMapStr;
  QByteArray FNameStr;
  int FNameListAddr = 0;
};

// Read the number of entries of a list (item type "3", "4" or "5").
class TDeviceCmd_34_S : public TRequestCmdOf<TDeviceCmd_34_S> {
 public:
  quint8 ReadType() const { return FReadType; }
  void SetReadType(quint8 v) { FReadType = v; }

 protected:
  QByteArray Pack() override;

 private:
  quint8 FReadType = ItemType::kRoomTable;
};

class TDeviceCmd_34_R : public TDeviceCmdOf<TDeviceCmd_34_R> {
 public:
  void DoParse() override;
  int RetCount() const { return FRetCount; }

 private:
  int FRetCount = 0;
};

// Start of a room table download.
class TDeviceCmd_35_S : public TVersionOnlyCmdOf<TDeviceCmd_35_S> {};

// Read one text item or list entry.
class TDeviceCmd_36_S : public TRequestCmdOf<TDeviceCmd_36_S> {
 public:
  quint8 FrameType() const { return FFrameType; }
  void SetFrameType(quint8 v) { FFrameType = v; }
  // Sent only for the list item types ("3" and above).
  int ReadIndex() const { return FReadIndex; }
  void SetReadIndex(int v) { FReadIndex = v; }

 protected:
  QByteArray Pack() override;

 private:
  quint8 FFrameType = ItemType::kProjectName;
  int FReadIndex = 0;
};

class TDeviceCmd_36_R : public TDeviceCmdOf<TDeviceCmd_36_R> {
 public:
  void DoParse() override;

  quint8 FrameType() const { return FFrameType; }
  // Item types "0" and "1": the name bytes, untrimmed, in the station's code page.
  const QByteArray& ProjectName() const { return FProjectName; }
  const QByteArray& DeviceName() const { return FDeviceName; }
  // Item type "3": the low 8 bits of the entry number, and the entry bytes.
  quint8 NameListAddr() const { return FNameListAddr; }
  const QByteArray& NameStr() const { return FNameStr; }
  // Item types "4" and "5": the entry number and its trimmed name.
  int Tone() const { return FTone; }
  int Language() const { return FLanguage; }
  const QString& RetStr() const { return FRetStr; }

 private:
  quint8 FFrameType = 0;
  QByteArray FProjectName;
  QByteArray FDeviceName;
  quint8 FNameListAddr = 0;
  QByteArray FNameStr;
  int FTone = 0;
  int FLanguage = 0;
  QString FRetStr;
};

// Read the model. The link thread sends the fixed model query frame instead of packing this.
class TDeviceCmd_37_S : public TVersionOnlyCmdOf<TDeviceCmd_37_S> {};

class TDeviceCmd_37_R : public TDeviceCmdOf<TDeviceCmd_37_R> {
 public:
  void DoParse() override;
  // Model text, trimmed; the supported station's begins with "VKD27S".
  const QString& Modal() const { return FModal; }

 private:
  QString FModal;
};

class TDeviceCmd_38_S : public TVersionOnlyCmdOf<TDeviceCmd_38_S> {};

// Read the advanced parameters and the counters.
class TDeviceCmd_39_S : public TVersionOnlyCmdOf<TDeviceCmd_39_S> {};

class TDeviceCmd_39_R : public TDeviceCmdOf<TDeviceCmd_39_R> {
 public:
  // Throws EDecodeError on a short reply or a counter that is not four decimal digits.
  void DoParse() override;

  int DoorplateMode() const { return FDoorplateMode; }
  int ToneSelect() const { return FToneSelect; }
  int ToneVoluem() const { return FToneVoluem; }
  int DateMode() const { return FDateMode; }
  int TimeMode() const { return FTimeMode; }
  int QX_DCC() const { return FQX_DCC; }
  int WorkingMode() const { return FWorkingMode; }
  const QString& MRAddr() const { return FMRAddr; }
  int Language() const { return FLanguage; }
  const QString& Unlockcode1() const { return FUnlockcode1; }
  const QString& InputMode() const { return FInputMode; }
  int RoomTableMode() const { return FRoomTableMode; }
  const QString& Unlockcode2() const { return FUnlockcode2; }
  int TotalCallCount() const { return FTotalCallCount; }
  int SuccCallCount() const { return FSuccCallCount; }
  int UnLockCount() const { return FUnLockCount; }

 private:
  int FDoorplateMode = 0;
  int FToneSelect = 0;
  int FToneVoluem = 0;
  int FDateMode = 0;
  int FTimeMode = 0;
  int FQX_DCC = 0;
  int FWorkingMode = 0;
  QString FMRAddr;
  int FLanguage = 0;
  QString FUnlockcode1;
  QString FInputMode;
  int FRoomTableMode = 0;
  QString FUnlockcode2;
  int FTotalCallCount = 0;
  int FSuccCallCount = 0;
  int FUnLockCount = 0;
};

// Write the advanced parameters and set the station's clock to the PC's local time.
class TDeviceCmd_40_S : public TRequestCmdOf<TDeviceCmd_40_S> {
 public:
  // As DoPacking, with the clock fields taken from now (years 2000 to 2099).
  void DoPackingAt(const QDateTime& now);

  int QX_DCC() const { return FQX_DCC; }
  void SetQX_DCC(int v) { FQX_DCC = v; }
  int DoorplateMode() const { return FDoorplateMode; }
  void SetDoorplateMode(int v) { FDoorplateMode = v; }
  int DateMode() const { return FDateMode; }
  void SetDateMode(int v) { FDateMode = v; }
  int ToneVoluem() const { return FToneVoluem; }
  void SetToneVoluem(int v) { FToneVoluem = v; }
  int WorkingMode() const { return FWorkingMode; }
  void SetWorkingMode(int v) { FWorkingMode = v; }
  int ToneSelect() const { return FToneSelect; }
  void SetToneSelect(int v) { FToneSelect = v; }
  int TimeMode() const { return FTimeMode; }
  void SetTimeMode(int v) { FTimeMode = v; }
  // Sent only with a parameter version above "0".
  int Language() const { return FLanguage; }
  void SetLanguage(int v) { FLanguage = v; }
  int RoomTableMode() const { return FRoomTableMode; }
  void SetRoomTableMode(int v) { FRoomTableMode = v; }
  // Sent unchanged: four, eight and four characters.
  const QByteArray& UnlockCode1() const { return FUnlockcode1; }
  void SetUnlockCode1(const QByteArray& v) { FUnlockcode1 = v; }
  const QByteArray& UnlockCode2() const { return FUnlockcode2; }
  void SetUnlockCode2(const QByteArray& v) { FUnlockcode2 = v; }
  const QByteArray& InputMode() const { return FInputMode; }
  void SetInputMode(const QByteArray& v) { FInputMode = v; }
  // Carried for the caller; not sent.
  const QByteArray& MRAddr() const { return FMRAddr; }
  void SetMRAddr(const QByteArray& v) { FMRAddr = v; }

 protected:
  QByteArray Pack() override;

 private:
  QByteArray PackAt(const QDateTime& now) const;

  int FQX_DCC = 0;
  int FDoorplateMode = 0;
  int FDateMode = 0;
  int FToneVoluem = 0;
  int FWorkingMode = 0;
  int FToneSelect = 0;
  int FTimeMode = 0;
  int FLanguage = 0;
  int FRoomTableMode = 0;
  QByteArray FUnlockcode1;
  QByteArray FUnlockcode2;
  QByteArray FInputMode;
  QByteArray FMRAddr;
};
