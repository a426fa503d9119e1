#pragma once

#include <QString>

// Folder of the program file, with a trailing "/". The language files, the splash picture
// and the help document are looked up there, never in the working directory.
const QString& AppPath();

// Sets the folder; a missing trailing "/" is added. The program sets it once at start from
// its own file; tests point it at a folder of their own.
void SetAppPath(const QString& folder);
void InitAppPathFromProgram();
