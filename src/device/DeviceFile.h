#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <vector>

#include "device/Device_VKD27S.h"

// The device configuration file: Root holding FileInfo and Device, Device holding NameLists
// with one NameList per room table row.

// One attribute of the Device element and the model field it carries.
struct TDeviceAttribute {
  enum class TKind { Constant, Text, Integer, Voltage };
  const char* Name;
  TKind Kind;
  const QString& (TDevice_VKD27S::*GetText)() const = nullptr;
  void (TDevice_VKD27S::*SetText)(const QString&) = nullptr;
  int (TDevice_VKD27S::*GetInteger)() const = nullptr;
  void (TDevice_VKD27S::*SetInteger)(int) = nullptr;
  double (TDevice_VKD27S::*GetVoltage)() const = nullptr;

  // Whether a load takes the value back into the device.
  bool ReadBack() const { return Kind == TKind::Text || Kind == TKind::Integer; }
};

// The Device attributes in the order they are written.
const std::vector<TDeviceAttribute>& DeviceAttributes();
// The attribute of this name, or null.
const TDeviceAttribute* FindDeviceAttribute(const QString& name);

// The only DeviceType a device file may carry.
inline constexpr const char* kDeviceType = "VKD27";

// The station counts its room table in four decimal digits; a file with more rows is refused
// before they are built.
inline constexpr int kMaxRoomTableRows = 9999;

// Attribute texts written as they stand in place of the device's values, by attribute name.
using TAttributeTexts = QHash<QString, QString>;

// The file's bytes for device, stamped with this computer's name and the given time.
// texts: attributes whose text is kept exactly as another file had it.
QByteArray BuildDeviceFile(const TDevice_VKD27S& device, const QDateTime& exportTime,
                           const TAttributeTexts& texts = {});

// Everything a device file carries, read completely before any of it reaches a device.
class TDeviceFileContent {
 public:
  // Throws EInvalidFileError or EFileError.
  static TDeviceFileContent Read(const QString& fileName);
  // The same from a file's bytes; fileName only names it in messages.
  static TDeviceFileContent FromBytes(const QByteArray& bytes, const QString& fileName);

  // Overwrites the fields the file carries and the room table; cannot fail.
  void ApplyTo(TDevice_VKD27S& device);

 private:
  std::vector<std::pair<const TDeviceAttribute*, QString>> FTexts;
  std::vector<std::pair<const TDeviceAttribute*, int>> FIntegers;
  TNameList FNameList;
};
