#pragma once

#include <QString>

// The orders the room table is sorted in. Both put empty values last.

// Room numbers in natural order: digit runs compare as numbers, so A-2 comes before A-10.
bool RoomNumberBefore(const QString& a, const QString& b);
// Names in the collation of the current locale (QLocale's default), numbers in them by value.
bool NameBefore(const QString& a, const QString& b);
