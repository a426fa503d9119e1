#pragma once

#include <QString>

// The application's title: the program name and the device file in use. The main window
// shows it as its caption.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// "ApplicationTitle" + " - " + name, in the current language.
QString MakeApplicationTitle(const QString& name);
// The title for a device that has no file yet ("UnNamed").
QString UnnamedApplicationTitle();
