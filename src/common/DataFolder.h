#pragma once

#include <QString>

// The folder of the programs' own files (language files, splash picture) for a program that
// lies in programFolder: programFolder itself when the language files lie there (a build
// tree), else the installed data folder (bin/../share/vkd27-config). installed tells which.
// The desktop program, vkd27ctl and the simulator all find their files through it.
QString ProgramDataFolder(const QString& programFolder, bool* installed = nullptr);

// The same for the running program (needs a QCoreApplication).
QString ProgramDataFolder(bool* installed = nullptr);
