#include "common/MyUtility.h"

#include <QSysInfo>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

QString IntToZeroPadStr(qint64 value, int length) {
  return QString::number(value).rightJustified(length, QLatin1Char('0'));
}

QByteArray IntToZeroPadAnsi(qint64 value, int length) {
  return QByteArray::number(value).rightJustified(length, '0');
}

QByteArray BytesToHex(const QByteArray& data) { return data.toHex().toUpper(); }

double RoundFloat(double value, int digits) {
  if (!std::isfinite(value) || digits < 0 || digits > 18) {
    return value;
  }
  // 18 significant digits: one before the point and 17 after it in scientific notation.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));
  const std::string text(buf);
  const auto ePos = text.find('e');
  std::string mantissa = text.substr(0, 1) + text.substr(2, ePos - 2);  // 18 digits
  const int exponent = std::atoi(text.c_str() + ePos + 1);
  // Digits kept: those at or above 10^-digits, i.e. exponent + 1 + digits of the mantissa.
  const int keep = exponent + 1 + digits;
  if (keep < 0) {
    return std::copysign(0.0, value);
  }
  if (keep >= static_cast<int>(mantissa.size())) {
    return value;
  }
  std::string kept = mantissa.substr(0, keep);
  const bool roundUp = mantissa[keep] >= '5';
  long double result = kept.empty() ? 0.0L : std::stold(kept);
  if (roundUp) {
    result += 1.0L;
  }
  // Scale by a power of ten built as text to avoid binary drift in the divisor.
  const int scale = keep - exponent - 1;  // == digits
  const std::string asText = std::to_string(static_cast<long long>(result)) + "e" +
                             std::to_string(-scale);
  const double rounded = std::strtod(asText.c_str(), nullptr);
  return value < 0 ? -rounded : rounded;
}

QString GetPCName() { return QSysInfo::machineHostName().left(30); }
