#include "app/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <optional>

#include "app/LanguageFiles.h"
#include "app/Settings.h"
#include "gui/AppPath.h"
#include "lang/LanguageStr.h"
#include "lang/LanguageTable.h"

namespace {

const QString kConfigFileName = QStringLiteral("Config.xml");

QString Attribute(const QString& value) {
  return value.toHtmlEscaped();
}

// Writes text to path in one step. Returns why it failed, empty on success.
QString WriteFailure(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    return file.errorString();
  }
  return {};
}

QString WriteErrorText(const QString& path, const QString& reason) {
  return LangText("APP_ConfigWriteError").arg(QDir::toNativeSeparators(path), reason);
}

struct TConfigValues {
  bool HasPort = false;
  bool PortNumValid = false;
  int PortNum = 0;
  QString DevicePath;
  bool HasLanguage = false;
  QString LanguageCode;
};

// Why the file could not be read: a language key of ours, else the reader's own text.
struct TConfigProblem {
  const char* Key = nullptr;
  QString Text;

  bool IsEmpty() const { return Key == nullptr && Text.isEmpty(); }
  QString Reason() const { return Key != nullptr ? LangText(Key) : Text; }
};

// Reads the attributes of ComPort and Language among the children of Root; other elements
// are passed over. Returns no problem when the file as a whole can be read; a port number
// that cannot be used spoils only itself.
TConfigProblem ParseConfig(const QByteArray& data, TConfigValues& values) {
  QXmlStreamReader xml(data);
  if (!xml.readNextStartElement()) {
    return xml.hasError() ? TConfigProblem{nullptr, xml.errorString()}
                          : TConfigProblem{"APP_ConfigEmpty", {}};
  }
  if (xml.name() != u"Root") {
    return {"APP_ConfigNoRoot", {}};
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
  return xml.hasError() ? TConfigProblem{nullptr, xml.errorString()} : TConfigProblem{};
}

}  // namespace

QString ConfigFilePath() {
  const QFileInfo programFolder(AppPath());
  if (!AppInstalled() && programFolder.isDir() && programFolder.isWritable()) {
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
  const QString reason =
      WriteFailure(path, ConfigFileText(ComPortNum(), ComBaudRate(), code, ComDevicePath()));
  if (reason.isEmpty()) {
    return {};
  }
  // The session runs in the language the file would have named, and says so in it.
  SetCurLanguageIndex(LanguageIndexOfCode(code));
  LoadCurrentLanguage();
  return WriteErrorText(path, reason);
}

TConfigLoad LoadConfigFile() {
  TConfigLoad result;
  std::optional<TConfigProblem> failure;
  bool badPort = false;
  const QString path = ConfigFilePath();
  QFile file(path);
  if (file.exists()) {
    result.Found = true;
    TConfigValues values;
    TConfigProblem problem;
    if (!file.open(QIODevice::ReadOnly)) {
      problem.Text = file.errorString();
    } else {
      problem = ParseConfig(file.readAll(), values);
    }
    if (!problem.IsEmpty()) {
      failure = problem;
    } else {
      if (values.HasPort) {
        if (values.PortNumValid) {
          SetComPortNum(values.PortNum);
        } else {
          badPort = true;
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
  // Told in the language now loaded.
  if (failure) {
    result.Error =
        LangText("APP_ConfigReadError").arg(QDir::toNativeSeparators(path), failure->Reason());
  } else if (badPort) {
    result.Error = LangText("APP_ConfigNoUsablePort")
                       .arg(QDir::toNativeSeparators(path), QString::number(ComPortNum()));
  }
  return result;
}

QString SaveConfigFile() {
  const QString path = ConfigFilePath();
  const QString reason = WriteFailure(
      path, ConfigFileText(ComPortNum(), ComBaudRate(), GetCurLanguageCode(), ComDevicePath()));
  return reason.isEmpty() ? QString() : WriteErrorText(path, reason);
}
