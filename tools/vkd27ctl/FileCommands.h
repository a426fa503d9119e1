#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "device/DeviceFile.h"

// vkd27ctl's offline file commands. Both return the process exit status: 0 done, 1 the file
// could not be read or written, 2 the command itself was wrong (an assignment that is not
// NAME=VALUE, a name the file does not carry, a value of the wrong form).

// Prints a device file (.ddx) or card list (.acd) as the program reads it: readable text, or
// with json a JSON object keyed by the file's attribute names.
int RunShowCommand(const QString& file, bool json, QTextStream& out, QTextStream& err);

// The voltage texts of a device file, exactly as it holds them: the reader leaves the
// voltages alone (they are information only), so a file rewritten from it keeps them byte for
// byte, whatever decimal separator wrote them. Throws EVkdError when it cannot be read.
TAttributeTexts VoltageTexts(const QString& file);

// Loads a device file, sets Device attributes by name, and saves it to outFile, or in place
// when outFile is empty. Nothing is written unless every assignment is valid.
int RunSetCommand(const QString& file, const QStringList& assignments, const QString& outFile,
                  QTextStream& out, QTextStream& err);
