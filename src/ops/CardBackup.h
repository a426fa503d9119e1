#pragma once

#include <QString>

#include "ops/DeviceLink.h"
#include "ops/OpProgress.h"

struct TCardStore;

// Automatic backups of a station's cards, taken before its cards are erased (a restore, a
// download of a card list, clearing the cards). Each is a card list file named with the time
// and the station's model; the newest kKeptCardBackups are kept.

inline constexpr int kKeptCardBackups = 20;

// The folder in the user's data folder, the same for the desktop program and vkd27ctl:
// <data>/vkd27-config/CardBackups.
QString CardBackupFolder();

// The newest backup in folder, or the folder itself when it holds none.
QString NewestCardBackup(const QString& folder);

// Saves the store as a new backup in folder (made when missing), reads the file back and
// compares it with the store, then deletes the oldest backups beyond kKeptCardBackups;
// returns the new file's path. Throws EFileError naming why when the file cannot be written
// or does not give back the same cards (the file is then removed).
QString SaveCardBackup(const QString& folder, const QString& model, const TCardStore& store);

// Reads the station's cards and saves them with SaveCardBackup: call before anything erases
// them. Any failure is the error stop "APP_CardBackupFailed" with the reason after it, so
// nothing is erased without a backup proven whole.
QString BackUpStationCards(IDeviceLink& link, const QString& folder, const QString& model,
                           TOpProgress& progress);
