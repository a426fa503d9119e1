#pragma once

#include <QString>

#include "link/My485Comm.h"

// Why device could not be opened, in the current language; a user outside the dialout group
// is told how to join it. Empty for EPortError::None.
QString PortErrorText(EPortError error, const QString& device);
