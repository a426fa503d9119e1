#pragma once

#include <QString>

struct TCardStore;

// Automatic backups of a station's cards, taken before its cards are erased for a restore.
// Each is a card list file named with the time and the station's model; the newest
// kKeptCardBackups are kept.

inline constexpr int kKeptCardBackups = 20;

// The folder in the user's data folder.
QString CardBackupFolder();

// Saves the store as a new backup in folder (made when missing) and deletes the oldest
// backups beyond kKeptCardBackups; returns the new file's path. Throws EFileError when the
// file cannot be written.
QString SaveCardBackup(const QString& folder, const QString& model, const TCardStore& store);
