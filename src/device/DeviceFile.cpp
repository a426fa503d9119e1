/*
 * Maps the attributes of a device file's Device element to TDevice_VKD27S through one static table
 * of getter and setter member pointers. BuildDeviceFile walks that table in order, preferring a
 * caller's kept text over the device's value, then writes the room table. Reading happens in two
 * stages: TDeviceFileContent::FromBytes parses and checks the whole file into its own fields and
 * throws on the first problem, and only then does ApplyTo push texts, integers and rows into a
 * device. The DeviceType attribute is only checked and the voltages are only written.
 */
#include "device/DeviceFile.h"

#include <QXmlStreamWriter>

#include "common/MyUtility.h"
#include "device/FileErrors.h"
#include "device/XmlFileIo.h"

namespace {
using TKind = TDeviceAttribute::TKind;
using D = TDevice_VKD27S;

// Aggregate initialisation fills TDeviceAttribute's pointer members by position, so each helper
// puts its pair in the slots its kind reads and leaves the rest null.
TDeviceAttribute Text(const char* name, const QString& (D::*get)() const,
                      void (D::*set)(const QString&)) {
  return {name, TKind::Text, get, set};
}

TDeviceAttribute Integer(const char* name, int (D::*get)() const, void (D::*set)(int)) {
  return {name, TKind::Integer, nullptr, nullptr, get, set};
}

// There is only a getter: voltages are written to files, but with no setter a load never takes
// them back.
TDeviceAttribute Voltage(const char* name, double (D::*get)() const) {
  return {name, TKind::Voltage, nullptr, nullptr, nullptr, nullptr, get};
}

// Text attributes in the order a load takes them, then the integers in theirs.
constexpr const char* kTextReadOrder[] = {"Model", "DevProjectName", "DeviceName"};

// Calls the attribute's getter through its member pointer; the Constant kind writes kDeviceType.
QString AttributeValue(const TDeviceAttribute& attribute, const TDevice_VKD27S& device) {
  switch (attribute.Kind) {
    case TKind::Constant:
      return QString::fromLatin1(kDeviceType);
    case TKind::Text:
      return (device.*attribute.GetText)();
    case TKind::Integer:
      return QString::number((device.*attribute.GetInteger)());
    case TKind::Voltage:
      return FormatGeneralFloat((device.*attribute.GetVoltage)());
  }
  // Reached only for a Kind value outside the enumerators.
  return {};
}

void WriteNameList(QXmlStreamWriter& writer, const TNameListItem& item) {
  writer.writeEmptyElement(QStringLiteral("NameList"));
  writer.writeAttribute(QStringLiteral("RoomAddr"), QString::number(item.RoomAddr()));
  writer.writeAttribute(QStringLiteral("RoomNo"), item.RoomNo());
  writer.writeAttribute(QStringLiteral("UserCode"), item.UserCode());
  writer.writeAttribute(QStringLiteral("OwnerName"), item.OwnerName());
  writer.writeAttribute(QStringLiteral("RouterID"), QString::number(item.RouterID()));
  writer.writeAttribute(QStringLiteral("GatewayID"), QString::number(item.GatewayID()));
}

// Attributes are looked up by name, so their order need not match WriteNameList's. Anything a
// Require call throws leaves FromBytes before any row reaches a device.
std::unique_ptr<TNameListItem> ReadNameList(const QDomElement& element) {
  auto item = std::make_unique<TNameListItem>();
  item->SetRoomAddr(RequireInteger(element, QStringLiteral("RoomAddr")));
  item->SetRoomNo(RequireText(element, QStringLiteral("RoomNo")));
  item->SetOwnerName(RequireText(element, QStringLiteral("OwnerName")));
  item->SetUserCode(RequireText(element, QStringLiteral("UserCode")));
  item->SetGatewayID(RequireInteger(element, QStringLiteral("GatewayID")));
  item->SetRouterID(RequireInteger(element, QStringLiteral("RouterID")));
  return item;
}
}  // namespace

// The table is built once on the first call and never changed, so pointers into it, such as those
// FindDeviceAttribute returns and TDeviceFileContent keeps, stay valid for the whole run. Its
// order is the attribute order in written files.
const std::vector<TDeviceAttribute>& DeviceAttributes() {
  static const std::vector<TDeviceAttribute> attributes = {
      {"DeviceType", TKind::Constant},
      Text("DevProjectName", &D::ProjectName, &D::SetProjectName),
      Text("DeviceName", &D::DeviceName, &D::SetDeviceName),
      Integer("MonTime", &D::MonTime, &D::SetMonTime),
      Integer("CamSwitchTime", &D::CamSwitchTime, &D::SetCamSwitchTime),
      Integer("UnLockTime", &D::UnLockTime, &D::SetUnLockTime),
      Integer("WaitTime", &D::WaitTime, &D::SetWaitTime),
      Integer("TalkTime", &D::TalkTime, &D::SetTalkTime),
      Integer("MonSpeak", &D::MonSpeak, &D::SetMonSpeak),
      Integer("MonUnLock", &D::MonUnLock, &D::SetMonUnLock),
      Integer("UnLockRelay", &D::UnLockRelay, &D::SetUnLockRelay),
      Voltage("WorkVoltage", &D::WorkVoltage),
      Voltage("StandbyVoltage", &D::StandbyVoltage),
      Text("Model", &D::Model, &D::SetModel),
      Integer("QX_DCC", &D::QX_DCC, &D::SetQX_DCC),
      Integer("DoorplateMode", &D::DoorplateMode, &D::SetDoorplateMode),
      Integer("DateMode", &D::DateMode, &D::SetDateMode),
      Integer("ToneVoluem", &D::ToneVoluem, &D::SetToneVoluem),
      Integer("WorkingMode", &D::WorkingMode, &D::SetWorkingMode),
      Integer("ToneSelect", &D::ToneSelect, &D::SetToneSelect),
      Integer("TimeMode", &D::TimeMode, &D::SetTimeMode),
  };
  return attributes;
}

// A linear, case-sensitive search; the first entry with that exact name wins.
const TDeviceAttribute* FindDeviceAttribute(const QString& name) {
  for (const TDeviceAttribute& attribute : DeviceAttributes()) {
    if (name == QLatin1String(attribute.Name)) {
      return &attribute;
    }
  }
  return nullptr;
}

QByteArray BuildDeviceFile(const TDevice_VKD27S& device, const QDateTime& exportTime,
                           const TAttributeTexts& texts) {
  QString body;
  QXmlStreamWriter writer(&body);
  writer.setAutoFormatting(true);
  writer.setAutoFormattingIndent(2);
  writer.writeStartElement(QStringLiteral("Root"));
  writer.writeEmptyElement(QStringLiteral("FileInfo"));
  writer.writeAttribute(QStringLiteral("PCName"), GetPCName());
  writer.writeAttribute(QStringLiteral("ExportTime"), FormatLocalDateTime(exportTime));
  writer.writeAttribute(QStringLiteral("XMLFileVer"), QStringLiteral("V1.0"));
  writer.writeStartElement(QStringLiteral("Device"));
  for (const TDeviceAttribute& attribute : DeviceAttributes()) {
    const QString name = QLatin1String(attribute.Name);
    // A kept text replaces the device's value verbatim. For example, texts holding WorkVoltage as
    // 12.50 writes 12.50, whatever the device's voltage would format to.
    const auto kept = texts.constFind(name);
    writer.writeAttribute(name, kept != texts.cend() ? *kept : AttributeValue(attribute, device));
  }
  // No rows gives a self-closing NameLists, so only the other branch needs an end element.
  if (device.NameList().empty()) {
    writer.writeEmptyElement(QStringLiteral("NameLists"));
  } else {
    writer.writeStartElement(QStringLiteral("NameLists"));
    for (const auto& item : device.NameList()) {
      WriteNameList(writer, *item);
    }
    writer.writeEndElement();
  }
  writer.writeEndElement();  // Device
  writer.writeEndElement();  // Root
  return EncodeXmlFile(body);
}

TDeviceFileContent TDeviceFileContent::Read(const QString& fileName) {
  return FromBytes(ReadXmlFileBytes(fileName), fileName);
}

TDeviceFileContent TDeviceFileContent::FromBytes(const QByteArray& bytes, const QString& fileName) {
  // Root, Device, NameLists, then the rows.
  const QDomDocument document =
      ParseXmlBytes(bytes, fileName, TXmlElementLimit{4, kMaxRoomTableRows, "room table rows"});
  const QDomElement root = FindChildElement(document, QStringLiteral("Root"));
  if (root.isNull() || FindChildElement(root, QStringLiteral("FileInfo")).isNull()) {
    throw EInvalidFileError();
  }
  const QDomElement device = FindChildElement(root, QStringLiteral("Device"));
  if (device.isNull()) {
    throw EInvalidFileError();
  }
  // DeviceType must match kDeviceType exactly, or the file is refused as invalid.
  if (RequireText(device, QStringLiteral("DeviceType")) != QLatin1String(kDeviceType)) {
    throw EInvalidFileError();
  }

  TDeviceFileContent content;
  // Each name here must also be in DeviceAttributes, since a miss would store a null attribute
  // that ApplyTo then dereferences.
  for (const char* name : kTextReadOrder) {
    const TDeviceAttribute* attribute = FindDeviceAttribute(QLatin1String(name));
    content.FTexts.emplace_back(attribute, RequireText(device, QLatin1String(name)));
  }
  // Integers are taken in table order, and every integer attribute is required.
  for (const TDeviceAttribute& attribute : DeviceAttributes()) {
    if (attribute.Kind == TKind::Integer) {
      content.FIntegers.emplace_back(&attribute,
                                     RequireInteger(device, QLatin1String(attribute.Name)));
    }
  }

  const QDomElement nameLists = FindChildElement(device, QStringLiteral("NameLists"));
  if (nameLists.isNull()) {
    // A missing NameLists gives an EFileError with a message, unlike the structural checks above.
    throw EFileError(QStringLiteral("Element \"NameLists\" is missing from element \"Device\""));
  }
  // Every child element is a row, whatever its name.
  for (QDomElement row = nameLists.firstChildElement(); !row.isNull();
       row = row.nextSiblingElement()) {
    content.FNameList.push_back(ReadNameList(row));
  }
  return content;
}

void TDeviceFileContent::ApplyTo(TDevice_VKD27S& device) {
  for (const auto& [attribute, value] : FTexts) {
    (device.*attribute->SetText)(value);
  }
  for (const auto& [attribute, value] : FIntegers) {
    (device.*attribute->SetInteger)(value);
  }
  // SetNameList moves the rows out and leaves FNameList empty, so a second ApplyTo would clear the
  // device's room table.
  device.SetNameList(FNameList);
}
