/*
 * Writes and reads the program's settings file. ConfigFileText fills a fixed template with escaped
 * values. ParseConfigText first checks the data with XmlShapeProblem, then walks the children of
 * Root with a stream reader. It takes the first ComPort and the first Language and skips
 * everything else. ReadConfigFile and WriteConfigFile add a bounded read and a whole-file write.
 */
#include "common/ConfigXml.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "common/BoundedFile.h"
#include "common/WholeFile.h"
#include "common/XmlShape.h"

QByteArray ConfigFileText(int portNum, int baudRate, const QString& languageCode,
                          const QString& devicePath) {
  QString device;
  if (!devicePath.isEmpty()) {
    // The Device attribute appears only when a device was chosen. toHtmlEscaped turns &, <, > and
    // " into entities, so a path cannot break the attribute.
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
  // The two-argument arg fills %3 and %4 in one pass, so a "%4" inside a device path is not taken
  // as a placeholder.
  return text.toUtf8();
}

QString ParseConfigText(const QByteArray& data, TConfigValues& values) {
  const QString problem = XmlShapeProblem(data);
  if (!problem.isEmpty()) {
    return problem;
  }
  QXmlStreamReader xml(data);
  if (!xml.readNextStartElement()) {
    // With no start element at all, the reason is the reader's error, or the empty-file reason
    // when the text simply held nothing.
    return xml.hasError() ? xml.errorString() : QString::fromLatin1(kConfigEmptyReason);
  }
  if (xml.name() != u"Root") {
    return QString::fromLatin1(kConfigNoRootReason);
  }
  while (xml.readNextStartElement()) {
    const QXmlStreamAttributes attributes = xml.attributes();
    // Only the first ComPort counts. A PortNum that is missing, not a number or below 1 still sets
    // HasPort and reads Device, but leaves PortNumValid false.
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
    // Skipping the rest of the element, its children included, leaves the reader before the next
    // child of Root.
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
  // The folder is created before the write; an existing folder is left as it is.
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Written on its own, never handed a FIFO or device that would hold the program.
  if (const QFileInfo info(path); info.exists() && !info.isFile()) {
    return QStringLiteral("not a regular file");
  }
  QString error;
  WriteWholeFile(path, text, error);
  return error;
}
