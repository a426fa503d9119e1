#pragma once

#include <QString>

// The model an automatic card backup is named with: the station's, or the supported model
// when none has been read yet.
QString BackupModelName(const QString& model);

// A new line and the note naming the automatic backup, for a success message; empty when no
// backup was taken.
QString CardBackupNote(const QString& backup);
