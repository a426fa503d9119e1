#pragma once

#include <QString>

#include "ops/OpMessages.h"

// Checks of a user or master card number: exactly eight decimal digits, below "16777215"
// (the station's mark for no card). Each gives the message of the first check the number
// fails, or null when it passes.

// The work frame's order: empty, a master card's number, length, digits, range. The master
// card message is an error stop for the caller; the others are error boxes.
const TOpMessage* CheckCardNo(const QString& cardNo, const QString& mcardAdd,
                              const QString& mcardDel);

// The card dialogs' order: empty, length, digits, range, then (for a user card, when the
// master cards are given) a master card's number.
const TOpMessage* CheckEnteredCardNo(const QString& cardNo, const QString& mcardAdd = {},
                                     const QString& mcardDel = {});

// What a card number box keeps of its text: no blanks around it, at most its last 8
// characters.
QString CutCardNo(const QString& text);
