#pragma once

#include <QByteArray>
#include <functional>

// Asks for a text file under the title of titleKey and writes the bytes made by content
// into it; a cancelled dialog writes nothing, a failed write is reported.
void AskAndExport(const char* titleKey, const std::function<QByteArray()>& content);
