#pragma once

#include <QTextStream>

#include "CtlOptions.h"

class TCtlLink;

// provision FILE: writes one device file to station after station on the same port, each
// verified, until --count stations or Ctrl-C. 0 when every station was written, 1 when one
// failed (and the loop went on), 2 for a wrong count.
int RunProvisionCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out,
                        QTextStream& err);
