/*
 * Sort predicates for the room table that compare trimmed values and put empty ones last through
 * EmptyLast. Run splits text into alternating runs of digits and non-digits. CompareNatural
 * compares the runs pair by pair: digit runs by numeric value, other runs by a text comparison
 * passed in. That comparison ignores case for room numbers and uses locale collation for names.
 */
#include "device/RoomOrder.h"

#include <QCollator>
#include <QLocale>

namespace {

// The run of digits or of other characters starting at pos.
QStringView Run(QStringView text, qsizetype pos) {
  // pos must lie inside text; the first character decides whether the run is digits or not.
  const bool digits = text.at(pos).isDigit();
  qsizetype end = pos;
  while (end < text.size() && text.at(end).isDigit() == digits) {
    ++end;
  }
  return text.mid(pos, end - pos);
}

int CompareNumbers(QStringView a, QStringView b) {
  while (a.size() > 1 && a.front() == u'0') {
    a = a.mid(1);
  }
  while (b.size() > 1 && b.front() == u'0') {
    b = b.mid(1);
  }
  // Leading zeros are dropped down to one digit, so the longer run is the larger number: "007"
  // against "10" becomes "7" against "10", sizes 1 and 2, giving -1.
  if (a.size() != b.size()) {
    return a.size() < b.size() ? -1 : 1;
  }
  return a.compare(b);
}

// Digit runs by value, other runs by compareText.
template <class CompareText>
int CompareNatural(QStringView a, QStringView b, CompareText compareText) {
  qsizetype i = 0;
  qsizetype j = 0;
  while (i < a.size() && j < b.size()) {
    const QStringView x = Run(a, i);
    const QStringView y = Run(b, j);
    const bool numbers = x.front().isDigit() && y.front().isDigit();
    const int c = numbers ? CompareNumbers(x, y) : compareText(x, y);
    if (c != 0) {
      return c;
    }
    i += x.size();
    j += y.size();
  }
  // A text that runs out first sorts first; "A-02" and "A-2" compare equal, since both end
  // together.
  return (i < a.size()) - (j < b.size());
}

// Empty values go last.
template <class Less>
bool EmptyLast(const QString& a, const QString& b, Less less) {
  // Two empty values compare equal, which keeps the order strict.
  if (a.isEmpty() || b.isEmpty()) {
    return !a.isEmpty() && b.isEmpty();
  }
  return less(a, b);
}

}  // namespace

bool RoomNumberBefore(const QString& a, const QString& b) {
  return EmptyLast(a.trimmed(), b.trimmed(), [](const QString& x, const QString& y) {
    return CompareNatural(x, y, [](QStringView p, QStringView q) {
             return p.compare(q, Qt::CaseInsensitive);
           }) < 0;
  });
}

bool NameBefore(const QString& a, const QString& b) {
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Numbers by value ("Owner 2" before "Owner 10") whatever the collation can do itself.
  return EmptyLast(a.trimmed(), b.trimmed(), [&](const QString& x, const QString& y) {
    return CompareNatural(x, y, [&](QStringView p, QStringView q) {
             return collator.compare(p.toString().toCaseFolded(), q.toString().toCaseFolded());
           }) < 0;
  });
}
