/*
 * Keeps rotating backups of a station's cards on disk. SaveCardBackup picks an unused name from
 * the current time and the model, writes the store with TDevice_VKD27S::SaveCardList, loads the
 * file again and compares it card by card and by master cards. If the check fails, it removes the
 * file and rethrows; only a proven file leads to pruning of the oldest backups. BackUpStationCards
 * first reads the station through UploadCardList and turns every save failure into one
 * backup-failed stop. The fixed prefix and suffix let name order stand for time order when finding
 * the newest and oldest files.
 */
#include "ops/CardBackup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include "device/Device_VKD27S.h"
#include "device/FileErrors.h"
#include "ops/ArgsError.h"
#include "ops/CardOps.h"
#include "ops/DeviceOpError.h"

namespace {

// The pattern "cards-*.acd" built from these two is the only filter used to list backups, so other
// files in the folder are never listed or deleted.
const QString kPrefix = QStringLiteral("cards-");
const QString kSuffix = QStringLiteral(".acd");

// The model comes from the station: only letters, digits, '-' and '_' reach the file name.
QString SafeModel(const QString& model) {
  QString safe = model;
  // Each character outside the set is replaced one for one, so "VKD27S/2" becomes "VKD27S_2". An
  // empty model gives "station"; a longer result is cut to 32 characters.
  safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
  return safe.isEmpty() ? QStringLiteral("station") : safe.left(32);
}

// A name that sorts by time and is not taken yet.
QString NewBackupName(const QDir& dir, const QString& model) {
  // The fixed-width stamp with milliseconds comes right after the shared prefix, so sorting names
  // also sorts backups by time.
  const QString stamp =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  QString name = kPrefix + stamp + QLatin1Char('-') + SafeModel(model) + kSuffix;
  // A name already taken in the same millisecond gets "_2", then "_3" and so on before the model.
  // Because '_' sorts after '-', "_2" sorts after the plain name.
  for (int n = 2; dir.exists(name); ++n) {
    name = kPrefix + stamp + QStringLiteral("_%1-").arg(n) + SafeModel(model) + kSuffix;
  }
  return name;
}

// How the file read back differs from the cards it was written from; empty when it does not.
QString BackupDifference(const QString& path, const TCardStore& store) {
  QString add;
  QString del;
  // LoadCardList also fills add and del with the master cards stored in the file.
  const TCardList read = TDevice_VKD27S::LoadCardList(path, add, del);
  // The counts are checked first, so the loop below never indexes past the end of either list.
  if (read.Count() != store.Cards.Count()) {
    return QStringLiteral("%1 cards instead of %2").arg(read.Count()).arg(store.Cards.Count());
  }
  for (int i = 0; i < read.Count(); ++i) {
    const TCardItem* got = read.Object(i);
    const TCardItem* meant = store.Cards.Object(i);
    // Cards are matched by position, so the file has to keep the order of the store's list.
    if (got->CardNo() != meant->CardNo() || got->UserCode() != meant->UserCode()) {
      return QStringLiteral("card %1 is %2 (%3) instead of %4 (%5)")
          .arg(i + 1)
          .arg(got->CardNo(), got->UserCode(), meant->CardNo(), meant->UserCode());
    }
  }
  if (add != store.MCard_Add || del != store.MCard_Del) {
    return QStringLiteral("other master cards");
  }
  return {};
}

void DeleteOldBackups(QDir& dir) {
  // Reversed name order puts the newest first. With 23 backups, indices 20 to 22 are the three
  // oldest, and they are removed.
  const QStringList names = dir.entryList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files,
                                          QDir::Name | QDir::Reversed);
  for (qsizetype i = kKeptCardBackups; i < names.size(); ++i) {
    dir.remove(names.at(i));
  }
}

}  // namespace

QString CardBackupFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/vkd27-config/CardBackups");
}

QString NewestCardBackup(const QString& folder) {
  const QDir dir(folder);
  const QStringList names = dir.entryList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files,
                                          QDir::Name | QDir::Reversed);
  return names.isEmpty() ? folder : dir.absoluteFilePath(names.first());
}

QString SaveCardBackup(const QString& folder, const QString& model, const TCardStore& store) {
  QDir dir(folder);
  // mkpath(".") creates the folder and any missing parents, and also succeeds when the folder
  // already exists.
  if (!dir.mkpath(QStringLiteral("."))) {
    throw EFileError(QStringLiteral("Cannot make the folder %1").arg(folder));
  }
  const QString path = dir.absoluteFilePath(NewBackupName(dir, model));
  TDevice_VKD27S::SaveCardList(store.Cards, store.MCard_Add, store.MCard_Del, path);
  try {
    const QString difference = BackupDifference(path, store);
    if (!difference.isEmpty()) {
      throw EFileError(QStringLiteral("The backup \"%1\" does not hold the cards read: %2")
                           .arg(QDir::toNativeSeparators(path), difference));
    }
  } catch (const EVkdError&) {
    QFile::remove(path);
    throw;
  }
  // Pruning runs only after the new file has been proven, so a failed save leaves the older
  // backups in place.
  DeleteOldBackups(dir);
  return path;
}

QString BackUpStationCards(IDeviceLink& link, const QString& folder, const QString& model,
                           TOpProgress& progress) {
  // No value means the station reported no access control.
  const std::optional<TCardStore> old = UploadCardList(link, progress);
  if (!old) {
    throw EDeviceOpError(OpMsg::kNotSupportAccess, EDeviceOpError::TCause::Refused);
  }
  // Cards the backup lacks would be lost by the erase.
  if (old->Partial()) {
    // The arguments are the count the station reported and the number of cards actually read.
    throw EDeviceOpArgsError(OpMsg::kCardsReadShort, EDeviceOpError::TCause::Reply,
                             {QString::number(old->Reported), QString::number(old->Cards.Count())});
  }
  try {
    return SaveCardBackup(folder, model, *old);
  } catch (const EVkdError& error) {
    // The stop keeps the save error's own message on a new line after the backup-failed text.
    throw EDeviceOpError::WithSuffix(OpMsg::kCardBackupFailed, EDeviceOpError::TCause::Refused,
                                     QLatin1Char('\n') + error.Message());
  }
}
