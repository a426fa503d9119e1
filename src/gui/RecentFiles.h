#pragma once

#include <QString>
#include <QStringList>

// The device and card list files last opened or saved, newest first, kept across runs in a
// file of their own in the user's configuration folder (Config.xml's format is fixed).
QString RecentFilesPath();
QStringList RecentFiles();
void AddRecentFile(const QString& file);
void RemoveRecentFile(const QString& file);
void ClearRecentFiles();
