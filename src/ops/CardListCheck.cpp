/*
 * Refuses a card list the station could not take whole. It walks the rows in order and throws a
 * refused EDeviceOpError at the first problem, naming the card number, the row counted from 1 and
 * the value at fault.
 */
#include "ops/CardListCheck.h"

#include <QHash>

#include "ops/ArgsError.h"
#include "ops/CardNoCheck.h"

namespace {

constexpr int kMaxUserCode = 32;

[[noreturn]] void Refuse(const TOpMessage& message, QStringList args) {
  throw EDeviceOpArgsError(message, EDeviceOpError::TCause::Refused, std::move(args));
}

}  // namespace

bool IsCardUserCode(const QString& userCode) {
  bool ok = false;
  const int value = userCode.toInt(&ok, 10);
  // Both length and range must hold: "07" and "32" pass, "33" fails the range, and "007" fails the
  // length even though its value is 7.
  return ok && userCode.size() <= 2 && value >= 0 && value <= kMaxUserCode;
}

void CheckCardListForStation(const TCardList& cards) {
  if (cards.Count() > kMaxStationCards) {
    Refuse(OpMsg::kCardListTooLong,
           {QString::number(cards.Count()), QString::number(kMaxStationCards)});
  }
  QHash<QString, int> rows;
  rows.reserve(cards.Count());
  for (int i = 0; i < cards.Count(); ++i) {
    const TCardItem* card = cards.Object(i);
    const QString row = QString::number(i + 1);
    // No master cards are passed here, so only emptiness, length, digits and range are checked for
    // each row.
    if (const TOpMessage* problem = CheckEnteredCardNo(card->CardNo())) {
      throw EDeviceOpError::WithSuffix(*problem, EDeviceOpError::TCause::Refused,
                                       QStringLiteral(" (%1)").arg(card->CardNo()));
    }
    if (!IsCardUserCode(card->UserCode())) {
      Refuse(OpMsg::kCardListUserCode, {card->CardNo(), row, card->UserCode()});
    }
    // The hash stores rows from 1, so the default 0 from value() means the number has not been
    // seen yet. For a number in rows 3 and 7, the arguments are the number, "3" and "7".
    if (const int first = rows.value(card->CardNo()); first > 0) {
      Refuse(OpMsg::kCardListTwice, {card->CardNo(), QString::number(first), row});
    }
    rows.insert(card->CardNo(), i + 1);
  }
}
