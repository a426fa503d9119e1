#pragma once

#include <QIcon>

// The program's icon (a door station panel) at every size it ships with, for its windows.
QIcon ProgramIcon();
