#pragma once

#include <QByteArray>
#include <QString>

// Reads a whole file of at most maxSize bytes. Only a plain file is read: a folder, FIFO,
// device or socket is refused at once (a FIFO without a writer would never end, a device
// such as /dev/zero never stops giving). The buffer grows with what the file holds, so a
// small file costs little however large the limit. Returns false with the reason in error
// (already naming the file) when the file cannot be opened or read, is not a plain file, or
// holds more than maxSize bytes.
bool ReadBoundedFile(const QString& fileName, qint64 maxSize, QByteArray& bytes, QString& error);

// Why fileName cannot be an input: "no such file", "not a regular file" (a folder, FIFO,
// device or socket), or empty for a plain file. Symbolic links are followed.
QString InputFileProblem(const QString& fileName);
