#pragma once

#include <QByteArray>
#include <QString>

// Decimal text of value with "0" put in front up to length characters; never cut.
QString IntToZeroPadStr(qint64 value, int length);
QByteArray IntToZeroPadAnsi(qint64 value, int length);

// Each byte as two upper-case hexadecimal digits, no separators.
QByteArray BytesToHex(const QByteArray& data);

// value rounded to digits decimal places, halves away from zero, judged on the value's
// decimal expansion to 18 significant digits (so 0.125 gives 0.13 and 1.005 gives 1.0).
double RoundFloat(double value, int digits);

// The computer's network name, at most 30 characters.
QString GetPCName();
