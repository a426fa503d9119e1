#pragma once

#include <QString>

#include "device/Device_VKD27S.h"

// Whether the station can take a card list whole. A restore erases the station's cards
// before it writes the list, so a list it would refuse or keep only in part must be refused
// before the erase.

// The most cards the station keeps.
inline constexpr int kMaxStationCards = 1000;

// Whether a user code is one the station takes: a whole number 00 to 32.
bool IsCardUserCode(const QString& userCode);

// Throws EDeviceOpError (refused, nothing sent) for the first of: more than 1000 cards, a
// card number that is not eight digits below 16777215, a user code outside 00 to 32, a card
// number in the list twice. Rows are counted from 1.
void CheckCardListForStation(const TCardList& cards);
