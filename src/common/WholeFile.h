#pragma once

#include <QByteArray>
#include <QString>

// The one way the programs write a file. A write counts only when all its bytes are on the
// disk: every write and the sync are checked and the written size is compared with what was
// meant, so a full disk or a file-size limit is an error, never a short file.
//
// A plain file (or a new one) is written beside the target and renamed over it only then, so
// a failed write leaves the previous file as it was; a symbolic link is followed to its
// target. An existing character device or FIFO is written to directly, as a shell redirection
// does ("/dev/stdout" works, "/dev/null" stays a device). A directory, socket or other kind
// of file is refused. Returns false with the reason in error (naming the file).
bool WriteWholeFile(const QString& fileName, const QByteArray& bytes, QString& error);

// True when both names lead to the same existing file (same device and inode).
bool IsSameFile(const QString& first, const QString& second);
