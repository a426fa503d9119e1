#pragma once

#include <QString>
#include <QStringList>

class TVkdApplication;

// Start-up before any window: the default Config.xml when there is none (in the language of
// localeCode when that language is shipped), then the settings and the language texts, then
// the application title. Returns what went wrong with the settings file, for error boxes.
QStringList StartUpSettings(const QString& localeCode);

// The program's name and version, which also place its settings file; set before anything
// else, with any application object.
void NameProgram();

// The whole program: start-up, splash, main window, message loop.
int RunProgram(TVkdApplication& app);
