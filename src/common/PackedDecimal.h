#pragma once

#include <QByteArray>
#include <QtGlobal>

// The bus protocol's two number encodings.
//
// Packed decimal of width W: the value in 2*W decimal digits, each pair (d1, d2) stored as
// the byte 0x30 + 16*d1 + d2. Digit byte: a small value v stored as v + 0x30.

// Throws EEncodeError when value is negative or needs more than 2*width digits, or when
// width is outside 1..9.
QByteArray IntToPackedDec(qint64 value, int width);

// Throws EDecodeError when a byte (minus 0x30) has a nibble above 9, or on more than 9 bytes.
// An empty input reads as 0.
qint64 PackedDecToInt(const QByteArray& bytes);

// Throws EEncodeError for values outside 0..0xCF (the byte would leave 0..255).
char IntToDigitByte(int value);
inline int DigitByteToInt(char byte) { return static_cast<quint8>(byte) - 0x30; }
