#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "common/ObjectList.h"
#include "device/DeviceItems.h"

using TNameList = std::vector<std::unique_ptr<TNameListItem>>;
// Cards keyed by card number, in file or reading order; the list owns its cards.
using TCardList = TMyObjectList<TCardItem>;

// The in-memory image of one VKD27S door station: identity, parameters, advanced
// parameters, room table and access-control facts. Filled from the door station or a device
// file, shown and edited by the pages, written back by the commands.
class TDevice_VKD27S : public TBaseDeviceItem {
 public:
  // Starts empty, with no cards and no access control, then Init.
  TDevice_VKD27S();
  ~TDevice_VKD27S() override;
  TDevice_VKD27S(const TDevice_VKD27S&) = delete;
  TDevice_VKD27S& operator=(const TDevice_VKD27S&) = delete;

  // Back to the defaults of a new device; the model text, the card facts and the master
  // cards (what the door station last reported) are kept.
  void Init();

  // Reads a device file (see DeviceFile.h). Returns false, changing nothing, when there is
  // no such file; throws EVkdError when the file cannot be read, leaving the object as it
  // was.
  bool LoadFromFile(const QString& FileName);
  // Writes a device file, replacing it only once the new one is complete; FDeviceFile names
  // it afterwards. Throws EVkdError when it cannot be written.
  void SaveToFile(const QString& FileName);

  // Takes over the rows of aList (which is empty afterwards) in place of the room table.
  void SetNameList(TNameList& aList);
  const TNameList& NameList() const { return FNameList; }

  // Card list files (see CardListFile.h); they do not touch the device object.
  static TCardList LoadCardList(const QString& FileName, QString& ManagerCard_Add,
                                QString& ManagerCard_Del);
  static void SaveCardList(const TCardList& CardList, const QString& ManagerCard_Add,
                           const QString& ManagerCard_Del, const QString& FileName);

  int MonTime() const { return FMonTime; }
  void SetMonTime(int value) { FMonTime = value; }
  int CamSwitchTime() const { return FCamSwitchTime; }
  void SetCamSwitchTime(int value) { FCamSwitchTime = value; }
  const QString& ProjectName() const { return FProjectName; }
  void SetProjectName(const QString& value) { FProjectName = value; }
  const QString& DeviceName() const { return FDeviceName; }
  void SetDeviceName(const QString& value) { FDeviceName = value; }
  int UnLockTime() const { return FUnLockTime; }
  void SetUnLockTime(int value) { FUnLockTime = value; }
  int WaitTime() const { return FWaitTime; }
  void SetWaitTime(int value) { FWaitTime = value; }
  int TalkTime() const { return FTalkTime; }
  void SetTalkTime(int value) { FTalkTime = value; }
  int MonSpeak() const { return FMonSpeak; }
  void SetMonSpeak(int value) { FMonSpeak = value; }
  int MonUnLock() const { return FMonUnLock; }
  void SetMonUnLock(int value) { FMonUnLock = value; }
  const QString& SoftVersion() const { return FSoftVersion; }
  void SetSoftVersion(const QString& value) { FSoftVersion = value; }
  const QString& Model() const { return FModel; }
  void SetModel(const QString& value) { FModel = value; }
  const QString& Serial() const { return FSerial; }
  void SetSerial(const QString& value) { FSerial = value; }
  const QString& HDVersion() const { return FHDVersion; }
  void SetHDVersion(const QString& value) { FHDVersion = value; }
  // The device file this object was last loaded from or saved to; empty when none.
  const QString& DeviceFile() const { return FDeviceFile; }
  int UnLockRelay() const { return FUnLockRelay; }
  void SetUnLockRelay(int value) { FUnLockRelay = value; }
  int CardCount() const { return FCardCount; }
  void SetCardCount(int value) { FCardCount = value; }
  bool HaveAccess() const { return FHaveAccess; }
  void SetHaveAccess(bool value) { FHaveAccess = value; }
  const QString& MCard_Del() const { return FMCard_Del; }
  void SetMCard_Del(const QString& value) { FMCard_Del = value; }
  const QString& MCard_Add() const { return FMCard_Add; }
  void SetMCard_Add(const QString& value) { FMCard_Add = value; }
  // 0 or less: no reading held.
  double StandbyVoltage() const { return FStandbyVoltage; }
  void SetStandbyVoltage(double value) { FStandbyVoltage = value; }
  double WorkVoltage() const { return FWorkVoltage; }
  void SetWorkVoltage(double value) { FWorkVoltage = value; }
  int QX_DCC() const { return FQX_DCC; }
  void SetQX_DCC(int value) { FQX_DCC = value; }
  int DoorplateMode() const { return FDoorplateMode; }
  void SetDoorplateMode(int value) { FDoorplateMode = value; }
  int DateMode() const { return FDateMode; }
  void SetDateMode(int value) { FDateMode = value; }
  int ToneVoluem() const { return FToneVoluem; }
  void SetToneVoluem(int value) { FToneVoluem = value; }
  int WorkingMode() const { return FWorkingMode; }
  void SetWorkingMode(int value) { FWorkingMode = value; }
  int ToneSelect() const { return FToneSelect; }
  void SetToneSelect(int value) { FToneSelect = value; }
  int TimeMode() const { return FTimeMode; }
  void SetTimeMode(int value) { FTimeMode = value; }
  int Language() const { return FLanguage; }
  void SetLanguage(int value) { FLanguage = value; }
  int RoomTableMode() const { return FRoomTableMode; }
  void SetRoomTableMode(int value) { FRoomTableMode = value; }
  int SuccCallCount() const { return FSuccCallCount; }
  void SetSuccCallCount(int value) { FSuccCallCount = value; }
  const QByteArray& Unlockcode2() const { return FUnlockcode2; }
  void SetUnlockcode2(const QByteArray& value) { FUnlockcode2 = value; }
  int TotalCallCount() const { return FTotalCallCount; }
  void SetTotalCallCount(int value) { FTotalCallCount = value; }
  const QByteArray& Unlockcode1() const { return FUnlockcode1; }
  void SetUnlockcode1(const QByteArray& value) { FUnlockcode1 = value; }
  const QByteArray& MRAddr() const { return FMRAddr; }
  void SetMRAddr(const QByteArray& value) { FMRAddr = value; }
  int UnLockCount() const { return FUnLockCount; }
  void SetUnLockCount(int value) { FUnLockCount = value; }
  const QByteArray& InputMode() const { return FInputMode; }
  void SetInputMode(const QByteArray& value) { FInputMode = value; }

 private:
  int FMonTime = 0;
  int FCamSwitchTime = 0;
  QString FProjectName;
  QString FDeviceName;
  int FUnLockTime = 0;
  int FWaitTime = 0;
  int FTalkTime = 0;
  int FMonSpeak = 0;
  int FMonUnLock = 0;
  QString FSoftVersion;
  QString FModel;
  QString FSerial;
  QString FHDVersion;
  QString FDeviceFile;
  TNameList FNameList;
  int FUnLockRelay = 0;
  int FCardCount = 0;
  bool FHaveAccess = false;
  QString FMCard_Del;
  QString FMCard_Add;
  double FStandbyVoltage = -1;
  double FWorkVoltage = -1;
  int FQX_DCC = 0;
  int FDoorplateMode = 0;
  int FDateMode = 0;
  int FToneVoluem = 0;
  int FWorkingMode = 0;
  int FToneSelect = 0;
  int FTimeMode = 0;
  int FLanguage = 0;
  int FRoomTableMode = 0;
  int FSuccCallCount = 0;
  QByteArray FUnlockcode2;
  int FTotalCallCount = 0;
  QByteArray FUnlockcode1;
  QByteArray FMRAddr;
  int FUnLockCount = 0;
  QByteArray FInputMode;
};
