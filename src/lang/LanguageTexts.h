#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The entries of one language file: "key=value" lines, keys compared without regard to
// case, the first line of a key winning. Neither key nor value is trimmed, so a key that
// ends with a space only matches a line that spells the space.
class TLanguageTexts {
 public:
  // Lines may end with CR LF, LF or CR; lines without "=" are ignored.
  static TLanguageTexts FromText(const QString& text);

  bool Contains(const QString& key) const;
  QString Value(const QString& key) const;  // empty when absent
  int Count() const { return FValues.size(); }

 private:
  QHash<QString, QString> FValues;  // case-folded key -> value
};

// A language file's bytes as text: UTF-8, UTF-16 LE or UTF-16 BE by byte-order mark,
// otherwise the 8-bit code page.
QString DecodeLanguageFile(const QByteArray& bytes);
