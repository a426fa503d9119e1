/*
 * Validates card numbers with one shared form check: length, then digits, then range. The two
 * public checks differ only in whether the master card test comes before or after the form check.
 * For example, with "123" as the adding master card, CheckCardNo("123") gives the same-card
 * message, while CheckEnteredCardNo("123") gives the length message. CutCardNo trims input text
 * down to what a card number box keeps.
 */
#include "ops/CardNoCheck.h"

#include <algorithm>

namespace {

constexpr int kCardNoLength = 8;
const QString kNoCardNo = QStringLiteral("16777215");

bool IsMasterCard(const QString& cardNo, const QString& mcardAdd, const QString& mcardDel) {
  // An empty master card never matches, so an unset master card marks no number as a master
  // card's.
  return (!mcardAdd.isEmpty() && cardNo == mcardAdd) || (!mcardDel.isEmpty() && cardNo == mcardDel);
}

// Length, digits and range, in this order.
const TOpMessage* CheckForm(const QString& cardNo) {
  if (cardNo.size() != kCardNoLength) {
    return &OpMsg::kCardNoLengthError;
  }
  if (!std::all_of(cardNo.begin(), cardNo.end(),
                   [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); })) {
    return &OpMsg::kCardNoMustBeNumber;
  }
  // Eight digits each: the texts compare as the numbers do.
  if (cardNo.compare(kNoCardNo) >= 0) {
    // For example, "16777214" passes, while "16777215" and "99999999" are refused.
    return &OpMsg::kCardNoRangeError;
  }
  return nullptr;
}

}  // namespace

const TOpMessage* CheckCardNo(const QString& cardNo, const QString& mcardAdd,
                              const QString& mcardDel) {
  if (cardNo.isEmpty()) {
    return &OpMsg::kInputCardNo;
  }
  if (IsMasterCard(cardNo, mcardAdd, mcardDel)) {
    return &OpMsg::kUserManageCardSameError;
  }
  return CheckForm(cardNo);
}

const TOpMessage* CheckEnteredCardNo(const QString& cardNo, const QString& mcardAdd,
                                     const QString& mcardDel) {
  if (cardNo.isEmpty()) {
    return &OpMsg::kInputCardNo;
  }
  if (const TOpMessage* form = CheckForm(cardNo)) {
    return form;
  }
  return IsMasterCard(cardNo, mcardAdd, mcardDel) ? &OpMsg::kUserManageCardSameError : nullptr;
}

QString CutCardNo(const QString& text) {
  const QString trimmed = text.trimmed();
  // For example, " 0012345678 " is trimmed to "0012345678", and its last eight characters give
  // "12345678".
  return trimmed.size() > kCardNoLength ? trimmed.right(kCardNoLength) : trimmed;
}
