#pragma once

// Small helpers that turn literal document text into files laid out like the program's own:
// UTF-16 little-endian with a byte-order mark and CR LF line ends.
#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringEncoder>
#include <QTemporaryDir>

inline QByteArray Utf16File(const QString& lfText) {
  QString text = lfText;
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  return encoder.encode(text);
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write fixture " + path.toStdString());
  }
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A written file's text with the two FileInfo values, which change with every save, blanked.
inline QString WithoutFileInfoValues(const QByteArray& utf16File) {
  QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16File.constData() + 2),
                                    (utf16File.size() - 2) / 2);
  static const QRegularExpression stamp(QStringLiteral(R"re((PCName|ExportTime)="[^"]*")re"));
  return text.replace(stamp, QStringLiteral(R"(\1="")"));
}

// A device file as the program writes it: every feature the reader must cope with.
inline const char* kDeviceFixture = R"(<?xml version="1.0" encoding="Unicode"?>
<Root>
  <FileInfo PCName="" ExportTime="" XMLFileVer="V1.0"/>
  <Device DeviceType="VKD27" DevProjectName="Résidence &lt;Süd&gt; &amp; &quot;Nord&quot;" DeviceName="" MonTime="45" CamSwitchTime="40" UnLockTime="7" WaitTime="35" TalkTime="120" MonSpeak="0" MonUnLock="3" UnLockRelay="1" WorkVoltage="12.5" StandbyVoltage="-1" Model="VKD27S" QX_DCC="1" DoorplateMode="1" DateMode="1" ToneVoluem="12" WorkingMode="4" ToneSelect="2" TimeMode="1">
    <NameLists>
      <NameList RoomAddr="1" RoomNo="" UserCode="0101" OwnerName="Łukasz Żółć" RouterID="0" GatewayID="0"/>
      <NameList RoomAddr="128" RoomNo="12B" UserCode="" OwnerName="" RouterID="8" GatewayID="255"/>
      <NameList RoomAddr="3" RoomNo="" UserCode="0303" OwnerName="Иванов &amp; Co" RouterID="2" GatewayID="17"/>
    </NameLists>
  </Device>
</Root>
)";
