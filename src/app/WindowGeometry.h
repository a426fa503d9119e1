#pragma once

#include <QString>

class QWidget;

// The main window's size and place between runs, kept in the user's configuration folder
// (a matter of this user's screen, not of the program's settings file).
QString WindowGeometryFile();
// Puts the window where it was last closed, when that is known and fits a screen.
void RestoreWindowGeometry(QWidget& window);
void SaveWindowGeometry(const QWidget& window);
