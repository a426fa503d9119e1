#pragma once

#include <QByteArray>
#include <QString>

#include "device/Device_VKD27S.h"

// The card list file: Root holding AccessControl (the two master cards) with one Access
// element per card.

// A station keeps at most 1000 cards. A file may hold one more, so the card list page can
// tell a list that is too long; a file with more is refused before its cards are built.
inline constexpr int kMaxCardListFileCards = 1001;

// The file's bytes for a card list and its master cards.
QByteArray BuildCardListFile(const TCardList& cardList, const QString& managerCardAdd,
                             const QString& managerCardDel);

// Reads a card list file; the master cards are set only when the whole file was read.
// Throws EInvalidFileError or EFileError.
TCardList ReadCardListFile(const QString& fileName, QString& managerCardAdd,
                           QString& managerCardDel);
// The same from a file's bytes; fileName only names it in messages.
TCardList ParseCardListFile(const QByteArray& bytes, const QString& fileName,
                            QString& managerCardAdd, QString& managerCardDel);
