/*
 * Maps each key's exact spelling to its position, using a hash built once on the first call.
 */
#include "lang/LanguageKeys.h"

#include <QHash>

int LanguageKeyIndex(const QString& key) {
  static const QHash<QString, int> index = [] {
    QHash<QString, int> result;
    result.reserve(kLanguageKeyCount);
    for (int i = 0; i < kLanguageKeyCount; ++i) {
      result.insert(QString::fromLatin1(kLanguageKeys[i]), i);
    }
    return result;
  }();
  return index.value(key, -1);
}
