/*
 * Holds one door station's settings and room table. Init sets the defaults, and loading and saving
 * are handed to the device file and card list file code.
 */
#include "device/Device_VKD27S.h"

#include <QDateTime>
#include <QFileInfo>

#include "device/CardListFile.h"
#include "device/DeviceFile.h"
#include "device/XmlFileIo.h"

// Init overwrites the in-class defaults, so a new object starts with its values, for example
// ToneVoluem 8 rather than 0.
TDevice_VKD27S::TDevice_VKD27S() {
  Init();
}

TDevice_VKD27S::~TDevice_VKD27S() = default;

void TDevice_VKD27S::Init() {
  FMonTime = 30;
  FCamSwitchTime = 40;
  FProjectName.clear();
  FDeviceName.clear();
  FUnLockTime = 5;
  FWaitTime = 30;
  FTalkTime = 90;
  FMonSpeak = 1;
  FMonUnLock = 1;
  FSoftVersion.clear();
  FSerial.clear();
  FHDVersion.clear();
  FDeviceFile.clear();
  FNameList.clear();
  FUnLockRelay = 0;
  // -1 marks that no voltage reading is held.
  FStandbyVoltage = -1;
  FWorkVoltage = -1;
  FQX_DCC = 0;
  FDoorplateMode = 0;
  FDateMode = 0;
  FToneVoluem = 8;
  FWorkingMode = 0;
  FToneSelect = 3;
  FTimeMode = 0;
  FLanguage = 0;
  FRoomTableMode = 0;
  FSuccCallCount = 0;
  FUnlockcode2.clear();
  FTotalCallCount = 0;
  FUnlockcode1.clear();
  FMRAddr = "00";
  FUnLockCount = 0;
  FInputMode = "22232222";
}

bool TDevice_VKD27S::LoadFromFile(const QString& FileName) {
  if (!QFileInfo(FileName).isFile()) {
    return false;
  }
  // Read everything first: a file that fails anywhere leaves the object untouched.
  TDeviceFileContent content = TDeviceFileContent::Read(FileName);
  content.ApplyTo(*this);
  FDeviceFile = FileName;
  return true;
}

void TDevice_VKD27S::SaveToFile(const QString& FileName) {
  WriteFileSafely(FileName, BuildDeviceFile(*this, QDateTime::currentDateTime()));
  // Set only after the write returns, so a failed save keeps the previous file name.
  FDeviceFile = FileName;
}

void TDevice_VKD27S::SetNameList(TNameList& aList) {
  FNameList = std::move(aList);
  // A moved-from vector is valid but not necessarily empty; clear guarantees the empty list the
  // header promises.
  aList.clear();
}

TCardList TDevice_VKD27S::LoadCardList(const QString& FileName, QString& ManagerCard_Add,
                                       QString& ManagerCard_Del) {
  if (!QFileInfo(FileName).isFile()) {
    // No file gives an empty list and leaves both master-card strings untouched.
    return {};
  }
  return ReadCardListFile(FileName, ManagerCard_Add, ManagerCard_Del);
}

void TDevice_VKD27S::SaveCardList(const TCardList& CardList, const QString& ManagerCard_Add,
                                  const QString& ManagerCard_Del, const QString& FileName) {
  WriteFileSafely(FileName, BuildCardListFile(CardList, ManagerCard_Add, ManagerCard_Del));
}
