/*
 * Implements the bounds checks of the payload reader, translating 1-based layout positions to
 * 0-based QByteArray indexes.
 */
#include "protocol/PayloadReader.h"

#include "common/Errors.h"
#include "common/PackedDecimal.h"

quint8 TPayloadReader::Byte(int pos) const {
  if (!Has(pos)) {
    throw EDecodeError(QStringLiteral("Reply of %1 byte(s) lacks byte %2").arg(Size()).arg(pos));
  }
  // Position 1 is index 0.
  return static_cast<quint8>(FData[pos - 1]);
}

QByteArray TPayloadReader::Bytes(int pos, int size) const {
  if (!Has(pos, size)) {
    throw EDecodeError(QStringLiteral("Reply of %1 byte(s) lacks bytes %2 to %3")
                           .arg(Size())
                           .arg(pos)
                           .arg(pos + size - 1));
  }
  return FData.mid(pos - 1, size);
}

QByteArray TPayloadReader::BytesUpTo(int pos, int size) const {
  // This method never throws; QByteArray::mid clips the result at the payload's end.
  if (pos < 1 || pos > Size() || size <= 0) {
    return {};
  }
  return FData.mid(pos - 1, size);
}

QByteArray TPayloadReader::Rest(int pos) const {
  return pos >= 1 && pos <= Size() ? FData.mid(pos - 1) : QByteArray();
}

// A short field throws from Bytes before any decoding is attempted.
qint64 TPayloadReader::Packed(int pos, int width) const {
  return PackedDecToInt(Bytes(pos, width));
}
