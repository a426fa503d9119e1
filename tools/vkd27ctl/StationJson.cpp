/*
 * Builds the JSON objects that info and upload print. StationInfoJson holds identity, voltages,
 * parameter version and access facts; UploadJson starts from it and adds every text and integer
 * attribute of DeviceAttributes, the room rows, advanced parameters and counters, and the tone and
 * language names. QJsonObject::insert replaces a key already present, so where a later step writes
 * a key that an earlier one wrote, the later value wins.
 */
#include "StationJson.h"

#include <QJsonArray>

#include "common/CodePage.h"
#include "common/MyUtility.h"
#include "device/DeviceFile.h"

namespace {

// A voltage of zero or below means no reading and becomes null rather than 0.
QJsonValue Voltage(double volts) {
  return volts > 0 ? QJsonValue(RoundFloat(volts, 4)) : QJsonValue(QJsonValue::Null);
}

QJsonArray RowsJson(const TNameList& rows) {
  QJsonArray array;
  for (const auto& row : rows) {
    // One object per row, keyed with the device file's row attribute names.
    array.append(QJsonObject{{QStringLiteral("RoomAddr"), row->RoomAddr()},
                             {QStringLiteral("RoomNo"), row->RoomNo()},
                             {QStringLiteral("UserCode"), row->UserCode()},
                             {QStringLiteral("OwnerName"), row->OwnerName()},
                             {QStringLiteral("RouterID"), row->RouterID()},
                             {QStringLiteral("GatewayID"), row->GatewayID()}});
  }
  return array;
}

void InsertFileValues(const TDevice_VKD27S& device, QJsonObject& object) {
  // Each getter is a member-function pointer called on device; attributes of other kinds are
  // skipped.
  for (const TDeviceAttribute& a : DeviceAttributes()) {
    const QString name = QLatin1String(a.Name);
    if (a.Kind == TDeviceAttribute::TKind::Text) {
      object.insert(name, (device.*a.GetText)());
    } else if (a.Kind == TDeviceAttribute::TKind::Integer) {
      object.insert(name, (device.*a.GetInteger)());
    }
  }
  object.insert(QStringLiteral("NameLists"), RowsJson(device.NameList()));
}

void InsertAdvancedValues(const TDevice_VKD27S& device, QJsonObject& object) {
  object.insert(QStringLiteral("Language"), device.Language());
  object.insert(QStringLiteral("RoomTableMode"), device.RoomTableMode());
  // These byte fields are read as Latin-1, one character per byte.
  object.insert(QStringLiteral("Unlockcode1"), QString::fromLatin1(device.Unlockcode1()));
  object.insert(QStringLiteral("Unlockcode2"), QString::fromLatin1(device.Unlockcode2()));
  object.insert(QStringLiteral("InputMode"), QString::fromLatin1(device.InputMode()));
  object.insert(QStringLiteral("MRAddr"), QString::fromLatin1(device.MRAddr()));
  object.insert(QStringLiteral("TotalCallCount"), device.TotalCallCount());
  object.insert(QStringLiteral("SuccCallCount"), device.SuccCallCount());
  object.insert(QStringLiteral("UnLockCount"), device.UnLockCount());
}

}  // namespace

QJsonObject StationInfoJson(const TDevice_VKD27S& device, quint8 paramVer) {
  // ParamVersion is a one-character string, matching how info prints it as text.
  return {
      {QStringLiteral("Model"), device.Model()},
      {QStringLiteral("HDVersion"), device.HDVersion()},
      {QStringLiteral("SoftVersion"), device.SoftVersion()},
      {QStringLiteral("Serial"), device.Serial()},
      {QStringLiteral("WorkVoltage"), Voltage(device.WorkVoltage())},
      {QStringLiteral("StandbyVoltage"), Voltage(device.StandbyVoltage())},
      {QStringLiteral("ParamVersion"), QString(QChar(paramVer))},
      {QStringLiteral("HaveAccess"), device.HaveAccess()},
      {QStringLiteral("CardCount"), device.CardCount()},
      {QStringLiteral("MCard_Add"), device.MCard_Add()},
      {QStringLiteral("MCard_Del"), device.MCard_Del()},
  };
}

QJsonObject UploadJson(const TDevice_VKD27S& device, const TStationLists& lists, quint8 paramVer) {
  QJsonObject object = StationInfoJson(device, paramVer);
  InsertFileValues(device, object);
  InsertAdvancedValues(device, object);
  object.insert(QStringLiteral("ToneNames"), QJsonArray::fromStringList(lists.ToneNames));
  object.insert(QStringLiteral("LanguageNames"), QJsonArray::fromStringList(lists.LanguageNames));
  return object;
}
