#pragma once

#include <QString>
#include <QTextStream>

// vkd27ctl rooms export|import: the room table of a device file as a spreadsheet file and
// back. Returns 0 done, 1 a file could not be read or written or rows were refused, 2 the
// command was wrong.
int RunRoomsCommand(const QString& action, const QString& file, const QString& outFile,
                    const QString& baseFile, QTextStream& out, QTextStream& err);
