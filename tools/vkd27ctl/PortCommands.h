#pragma once

#include <QStringList>
#include <QTextStream>

// vkd27ctl ports: the serial devices present, or the ones given, with what this user may do
// with them. Returns 0, or 1 when a given device does not exist.
int RunPortsCommand(const QStringList& devices, bool json, QTextStream& out);
