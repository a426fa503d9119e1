#pragma once

#include <QString>

// The folder of the file last chosen in an open or save dialog during this run, where the next
// dialog starts; empty until one was chosen (the dialog then starts in the working folder).
QString RecentFolder();
void RememberFolderOf(const QString& file);
