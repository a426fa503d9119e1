/*
 * Finds, creates, reads and writes the settings file, moving values between it and the port and
 * language settings. LoadConfigFile applies the stored values, then loads the language, then
 * phrases any error in that language. Errors come back as text, empty on success.
 */
#include "app/ConfigFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>

#include "app/LanguageFiles.h"
#include "app/Settings.h"
#include "gui/AppPath.h"
#include "lang/LanguageStr.h"
#include "lang/LanguageTable.h"

namespace {

const QString kConfigFileName = QStringLiteral("Config.xml");

QString WriteErrorText(const QString& path, const QString& reason) {
  return LangText("APP_ConfigWriteError").arg(QDir::toNativeSeparators(path), reason);
}

// The reader's own reasons in the language now loaded; the XML reader's stay as it gives them.
QString ReadReasonText(const QString& reason) {
  if (reason == QLatin1String(kConfigEmptyReason)) {
    return LangText("APP_ConfigEmpty");
  }
  if (reason == QLatin1String(kConfigNoRootReason)) {
    return LangText("APP_ConfigNoRoot");
  }
  return reason;
}

}  // namespace

// A copy that is not installed and whose program folder is writable keeps the file beside the
// program; otherwise the per-user config location is used.
QString ConfigFilePath() {
  const QFileInfo programFolder(AppPath());
  if (!AppInstalled() && programFolder.isDir() && programFolder.isWritable()) {
    return AppPath() + kConfigFileName;
  }
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u'/' +
         kConfigFileName;
}

// An existing file is never rewritten, and both an existing file and a successful write return
// empty. The new file names the locale's language only when that code is known and its file is
// present; otherwise it names ENU.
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
      WriteConfigFile(path, ConfigFileText(ComPortNum(), ComBaudRate(), code, ComDevicePath()));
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
  std::optional<QString> failure;
  bool badPort = false;
  const QString path = ConfigFilePath();
  if (QFileInfo::exists(path)) {
    result.Found = true;
    TConfigValues values;
    const QString error = ReadConfigFile(path, values);
    if (!error.isEmpty()) {
      failure = error;
    } else {
      // An unusable port number keeps the current number but still takes the stored device path.
      // The error text later names the number kept.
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
        // An unknown code leaves the current language unchanged, and LanguageIndex stays negative.
        result.LanguageIndex = LanguageIndexOfCode(values.LanguageCode);
        if (result.LanguageIndex >= 0) {
          SetCurLanguageIndex(result.LanguageIndex);
        }
      }
    }
  }
  // Runs even when no file exists or the read failed.
  result.LanguageError = LoadCurrentLanguage();
  // Told in the language now loaded.
  if (failure) {
    // Values are applied only after a clean read, so a read failure and a bad port never occur
    // together.
    result.Error = LangText("APP_ConfigReadError")
                       .arg(QDir::toNativeSeparators(path), ReadReasonText(*failure));
  } else if (badPort) {
    result.Error = LangText("APP_ConfigNoUsablePort")
                       .arg(QDir::toNativeSeparators(path), QString::number(ComPortNum()));
  }
  return result;
}

// Overwrites the file with the current settings; the language code comes from the language now in
// use.
QString SaveConfigFile() {
  const QString path = ConfigFilePath();
  const QString reason = WriteConfigFile(
      path, ConfigFileText(ComPortNum(), ComBaudRate(), GetCurLanguageCode(), ComDevicePath()));
  return reason.isEmpty() ? QString() : WriteErrorText(path, reason);
}
