#include "app/ConfigFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/LanguageFiles.h"
#include "app/Settings.h"
#include "gui/AppPath.h"
#include "lang/LanguageTable.h"

namespace {

const QString kConfigFileName = QStringLiteral("Config.xml");

}  // namespace

QString ConfigFilePath() {
  const QFileInfo programFolder(AppPath());
  if (programFolder.isDir() && programFolder.isWritable()) {
    return AppPath() + kConfigFileName;
  }
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u'/' +
         kConfigFileName;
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
  return WriteConfigFile(path, ConfigFileText(ComPortNum(), ComBaudRate(), code, ComDevicePath()));
}

TConfigLoad LoadConfigFile() {
  TConfigLoad result;
  const QString path = ConfigFilePath();
  if (QFileInfo::exists(path)) {
    result.Found = true;
    TConfigValues values;
    const QString error = ReadConfigFile(path, values);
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
  return WriteConfigFile(ConfigFilePath(), ConfigFileText(ComPortNum(), ComBaudRate(),
                                                          GetCurLanguageCode(), ComDevicePath()));
}
