#pragma once

#include <QString>

// Folder of the program's own files, with a trailing "/". The language files, the splash
// picture and the help document are looked up there, never in the working directory.
const QString& AppPath();

// Sets the folder; a missing trailing "/" is added. The program sets it once at start from
// its own file; tests point it at a folder of their own. installed: see AppInstalled.
void SetAppPath(const QString& folder, bool installed = false);

// True when the program's files lie in the shared data folder of an installed program
// rather than beside the program. The settings file then never goes beside them.
bool AppInstalled();

void InitAppPathFromProgram();
