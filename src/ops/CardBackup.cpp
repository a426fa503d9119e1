#include "ops/CardBackup.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include "device/Device_VKD27S.h"
#include "device/FileErrors.h"
#include "ops/CardOps.h"

namespace {

const QString kPrefix = QStringLiteral("cards-");
const QString kSuffix = QStringLiteral(".acd");

// The model comes from the station: only letters, digits, '-' and '_' reach the file name.
QString SafeModel(const QString& model) {
  QString safe = model;
  safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
  return safe.isEmpty() ? QStringLiteral("station") : safe.left(32);
}

// A name that sorts by time and is not taken yet.
QString NewBackupName(const QDir& dir, const QString& model) {
  const QString stamp =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  QString name = kPrefix + stamp + QLatin1Char('-') + SafeModel(model) + kSuffix;
  for (int n = 2; dir.exists(name); ++n) {
    name = kPrefix + stamp + QStringLiteral("_%1-").arg(n) + SafeModel(model) + kSuffix;
  }
  return name;
}

void DeleteOldBackups(QDir& dir) {
  const QStringList names = dir.entryList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files,
                                          QDir::Name | QDir::Reversed);
  for (qsizetype i = kKeptCardBackups; i < names.size(); ++i) {
    dir.remove(names.at(i));
  }
}

}  // namespace

QString CardBackupFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         QStringLiteral("/CardBackups");
}

QString SaveCardBackup(const QString& folder, const QString& model, const TCardStore& store) {
  QDir dir(folder);
  if (!dir.mkpath(QStringLiteral("."))) {
    throw EFileError(QStringLiteral("Cannot make the folder %1").arg(folder));
  }
  const QString path = dir.absoluteFilePath(NewBackupName(dir, model));
  TDevice_VKD27S::SaveCardList(store.Cards, store.MCard_Add, store.MCard_Del, path);
  DeleteOldBackups(dir);
  return path;
}
