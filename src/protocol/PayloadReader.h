#pragma once

#include <QByteArray>
#include <QString>

// Bounds-checked reading of a reply payload. Positions count from 1, as in the reply layouts,
// so a parser reads like its layout table. A field that must be present and is not throws
// EDecodeError; nothing ever reads outside the payload.
class TPayloadReader {
 public:
  explicit TPayloadReader(const QByteArray& payload) : FData(payload) {}

  int Size() const { return static_cast<int>(FData.size()); }
  bool Has(int pos, int size = 1) const {
    return pos >= 1 && size >= 0 && pos + size - 1 <= Size();
  }

  quint8 Byte(int pos) const;
  // Byte minus 0x30.
  int Digit(int pos) const { return Byte(pos) - 0x30; }
  // Exactly size bytes from pos.
  QByteArray Bytes(int pos, int size) const;
  // Up to size bytes from pos: fewer, or none, when the payload ends earlier.
  QByteArray BytesUpTo(int pos, int size) const;
  // Everything from pos to the end (empty when pos is past it).
  QByteArray Rest(int pos) const;
  qint64 Packed(int pos, int width) const;

 private:
  QByteArray FData;  // implicitly shared: no copy of the bytes
};
