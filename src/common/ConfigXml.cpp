#include "common/ConfigXml.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include "common/BoundedFile.h"
#include "common/XmlShape.h"

QByteArray ConfigFileText(int portNum, int baudRate, const QString& languageCode,
                          const QString& devicePath) {
  QString device;
  if (!devicePath.isEmpty()) {
    device = QStringLiteral(" Device=\"%1\"").arg(devicePath.toHtmlEscaped());
  }
  const QString text = QStringLiteral(
                           "<Root>\r\n"
                           "  <ComPort PortNum=\"%1\" BaudRate=\"%2\"%3/>\r\n"
                           "  <Language Language=\"%4\"/>\r\n"
                           "</Root>\r\n")
                           .arg(portNum)
                           .arg(baudRate)
                           .arg(device, languageCode.toHtmlEscaped());
  return text.toUtf8();
}

QString ParseConfigText(const QByteArray& data, TConfigValues& values) {
  const QString problem = XmlShapeProblem(data);
  if (!problem.isEmpty()) {
    return problem;
  }
  QXmlStreamReader xml(data);
  if (!xml.readNextStartElement()) {
    return xml.hasError() ? xml.errorString() : QStringLiteral("it is empty");
  }
  if (xml.name() != u"Root") {
    return QStringLiteral("it has no Root element");
  }
  while (xml.readNextStartElement()) {
    const QXmlStreamAttributes attributes = xml.attributes();
    if (xml.name() == u"ComPort" && !values.HasPort) {
      bool ok = false;
      values.PortNum = attributes.value(QLatin1String("PortNum")).toInt(&ok);
      values.PortNumValid = ok && values.PortNum >= 1;
      values.HasPort = true;
      values.DevicePath = attributes.value(QLatin1String("Device")).toString();
    } else if (xml.name() == u"Language" && !values.HasLanguage) {
      values.HasLanguage = true;
      values.LanguageCode = attributes.value(QLatin1String("Language")).toString();
    }
    xml.skipCurrentElement();
  }
  // What follows the end of Root is never read.
  return xml.hasError() ? xml.errorString() : QString();
}

QString ReadConfigFile(const QString& path, TConfigValues& values) {
  QByteArray bytes;
  QString error;
  if (!ReadBoundedFile(path, kMaxConfigFileSize, bytes, error)) {
    return error;
  }
  return ParseConfigText(bytes, values);
}

QString WriteConfigFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    return QStringLiteral("The settings file %1 cannot be written: %2")
        .arg(QDir::toNativeSeparators(path), file.errorString());
  }
  return {};
}
