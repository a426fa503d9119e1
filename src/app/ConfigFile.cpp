#include "app/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include "app/LanguageFiles.h"
#include "app/Settings.h"
#include "gui/AppPath.h"
#include "lang/LanguageTable.h"

namespace {

const QString kConfigFileName = QStringLiteral("Config.xml");

QString Attribute(const QString& value) {
  return value.toHtmlEscaped();
}

QString WriteFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    return QStringLiteral("The settings file %1 cannot be written: %2")
        .arg(QDir::toNativeSeparators(path), file.errorString());
  }
  return {};
}

struct TConfigValues {
  bool HasPort = false;
  bool PortNumValid = false;
  int PortNum = 0;
  QString DevicePath;
  bool HasLanguage = false;
  QString LanguageCode;
};

// Reads the attributes of ComPort and Language among the children of Root; other elements
// are passed over. Returns an error text when the file as a whole cannot be read, else
// empty; a port number that cannot be used spoils only itself.
QString ParseConfig(const QByteArray& data, TConfigValues& values) {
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

}  // namespace

QString ConfigFilePath() {
  const QFileInfo programFolder(AppPath());
  if (programFolder.isDir() && programFolder.isWritable()) {
    return AppPath() + kConfigFileName;
  }
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u'/' +
         kConfigFileName;
}

QByteArray ConfigFileText(int portNum, int baudRate, const QString& languageCode,
                          const QString& devicePath) {
  QString device;
  if (!devicePath.isEmpty()) {
    device = QStringLiteral(" Device=\"%1\"").arg(Attribute(devicePath));
  }
  const QString text = QStringLiteral(
                           "<Root>\r\n"
                           "  <ComPort PortNum=\"%1\" BaudRate=\"%2\"%3/>\r\n"
                           "  <Language Language=\"%4\"/>\r\n"
                           "</Root>\r\n")
                           .arg(portNum)
                           .arg(baudRate)
                           .arg(device, Attribute(languageCode));
  return text.toUtf8();
}

QString EnsureConfigFile(const QString& localeCode) {
  const QString path = ConfigFilePath();
  if (QFileInfo::exists(path)) {
    return {};
  }
  QString code = QStringLiteral("ENU");
  if (LanguageIndexOfCode(localeCode) >= 0 && !LanguageFilePath(localeCode).isEmpty()) {
    code = localeCode.toUpper();
  }
  return WriteFile(path, ConfigFileText(ComPortNum(), ComBaudRate(), code, ComDevicePath()));
}

TConfigLoad LoadConfigFile() {
  TConfigLoad result;
  const QString path = ConfigFilePath();
  QFile file(path);
  if (file.exists()) {
    result.Found = true;
    TConfigValues values;
    QString error;
    if (!file.open(QIODevice::ReadOnly)) {
      error = file.errorString();
    } else {
      error = ParseConfig(file.readAll(), values);
    }
    if (!error.isEmpty()) {
      result.Error = QStringLiteral(
                         "The settings file %1 cannot be read (%2). The program "
                         "goes on with the initial settings.")
                         .arg(QDir::toNativeSeparators(path), error);
    } else {
      if (values.HasPort) {
        if (values.PortNumValid) {
          SetComPortNum(values.PortNum);
        } else {
          result.Error = QStringLiteral(
                             "The settings file %1 holds no usable port number. The program "
                             "goes on with port %2 and keeps the other settings.")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(ComPortNum());
        }
        SetComBaudRate(kDefaultComBaudRate);  // the stored bit rate is never read back
        SetComDevicePath(values.DevicePath);
      }
      if (values.HasLanguage) {
        result.LanguageIndex = LanguageIndexOfCode(values.LanguageCode);
        if (result.LanguageIndex >= 0) {
          SetCurLanguageIndex(result.LanguageIndex);
        }
      }
    }
  }
  LoadCurrentLanguage();
  return result;
}

QString SaveConfigFile() {
  return WriteFile(ConfigFilePath(), ConfigFileText(ComPortNum(), ComBaudRate(),
                                                    GetCurLanguageCode(), ComDevicePath()));
}
