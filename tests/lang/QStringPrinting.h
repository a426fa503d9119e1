#pragma once

#include <QString>
#include <ostream>

// Tests print a QString as its text. The printer must be the same in every test of this
// directory, as they are linked together: each of them includes this.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << text.toStdString();
}
