#pragma once

#include <QByteArray>
#include <QString>

// Reads a whole file of at most maxSize bytes. The buffer grows with what the file holds, so
// a small file costs little however large the limit. Returns false with the reason in error
// (already naming the file) when the file cannot be opened or read, or holds more than
// maxSize bytes.
bool ReadBoundedFile(const QString& fileName, qint64 maxSize, QByteArray& bytes, QString& error);
