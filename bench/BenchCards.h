#pragma once

// Card lists and timing shared by the benchmarks of the card files and pages.
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>

#include "device/Device_VKD27S.h"

// Milliseconds per run, the best of several runs; prepare runs untimed before each.
inline double BestMs(int runs, const std::function<void()>& prepare,
                     const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    prepare();
    QElapsedTimer timer;
    timer.start();
    work();
    best = std::min(best, timer.nsecsElapsed() / 1e6);
  }
  return best;
}

inline double BestMs(int runs, const std::function<void()>& work) {
  return BestMs(
      runs, [] {}, work);
}

// count cards numbered on from firstCardNo, with the user codes "00" to "32" in turn.
inline TCardList MakeCards(int count, int firstCardNo, bool withOwners = false) {
  TCardList cards;
  for (int i = 0; i < count; ++i) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(QString::number(firstCardNo + i));
    card->SetUserCode(QStringLiteral("%1").arg(i % 33, 2, 10, QLatin1Char('0')));
    if (withOwners) {
      card->SetCardOwner(QStringLiteral("Owner %1").arg(i));
    }
    const QString name = card->CardNo();
    cards.Add(name, std::move(card));
  }
  return cards;
}
