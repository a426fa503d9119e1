/*
 * Encodes and decodes the bus protocol's packed decimal and digit-byte numbers, throwing
 * EEncodeError or EDecodeError for values the encodings cannot hold.
 */
#include "common/PackedDecimal.h"

#include "common/Errors.h"

QByteArray IntToPackedDec(qint64 value, int width) {
  if (width < 1 || width > 9) {
    throw EEncodeError(QStringLiteral("Packed decimal width %1 is not supported").arg(width));
  }
  const QByteArray digits = QByteArray::number(value);
  // A negative value is refused outright; digits would also carry its minus sign.
  if (value < 0 || digits.size() > 2 * width) {
    throw EEncodeError(
        QStringLiteral("Value %1 does not fit in %2 packed decimal byte(s)").arg(value).arg(width));
  }
  // With value 1234 and width 3, padded is "001234", so the bytes are 0x30, 0x42 (0x30 + 16*1 + 2)
  // and 0x64 (0x30 + 16*3 + 4).
  const QByteArray padded = digits.rightJustified(2 * width, '0');
  QByteArray result(width, '\0');
  for (int i = 0; i < width; ++i) {
    const int high = padded[2 * i] - '0';
    const int low = padded[2 * i + 1] - '0';
    result[i] = static_cast<char>(0x30 + 16 * high + low);
  }
  return result;
}

qint64 PackedDecToInt(const QByteArray& bytes) {
  if (bytes.size() > 9) {
    throw EDecodeError(QStringLiteral("Packed decimal of %1 bytes is too long").arg(bytes.size()));
  }
  qint64 value = 0;
  for (const char c : bytes) {
    // The subtraction wraps in 8 bits, so a byte below 0x30 gives a high nibble above 9 and is
    // refused; 0x2F, for example, becomes 0xFF.
    const quint8 b = static_cast<quint8>(static_cast<quint8>(c) - 0x30);
    const int high = b >> 4;
    const int low = b & 0x0F;
    if (high > 9 || low > 9) {
      throw EDecodeError(QStringLiteral("Byte 0x%1 is not a packed decimal digit pair")
                             .arg(QString::fromLatin1(QByteArray(1, c).toHex().toUpper())));
    }
    // At most 9 bytes make 18 digits, so the largest result, 999999999999999999, fits in qint64.
    value = value * 100 + high * 10 + low;
  }
  return value;
}

char IntToDigitByte(int value) {
  // 0xFF - 0x30 is 207, the largest value whose digit byte still fits in a byte.
  if (value < 0 || value > 0xFF - 0x30) {
    throw EEncodeError(QStringLiteral("Value %1 does not fit in a digit byte").arg(value));
  }
  return static_cast<char>(value + 0x30);
}
