#pragma once

#include <QStringList>
#include <QTextStream>

// vkd27ctl ports: the serial devices present, or the ones given, with what this user may do
// with them. Returns 0, or 1 when a given device does not exist.
int RunPortsCommand(const QStringList& devices, bool json, QTextStream& out);

// vkd27ctl find: the ports where a station answers, of the ones given or of every free one.
// Returns 0, or 1 when no station answered.
int RunFindCommand(const QStringList& devices, bool json, QTextStream& out, QTextStream& err);
