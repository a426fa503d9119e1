/*
 * Reads a small file (at most 1 MiB) into UTF-8 lines, then maps a reported text by scanning those
 * lines for the first whose part before '=' equals it, ignoring case.
 */
#include "ui/CusLabel.h"

#include <QFileInfo>
#include <QStringConverter>
#include <QTextStream>

#include "common/BoundedFile.h"

std::optional<TCusLabelList> TCusLabelList::Load(const QString& fileName) {
  // A few display names; anything larger is not such a file.
  constexpr qint64 kMaxSize = 1024 * 1024;
  QByteArray bytes;
  QString error;
  if (!QFileInfo::exists(fileName) || !ReadBoundedFile(fileName, kMaxSize, bytes, error)) {
    return std::nullopt;
  }
  QTextStream in(bytes);
  in.setEncoding(QStringConverter::Utf8);  // a byte-order mark, when present, wins
  QStringList lines;
  while (!in.atEnd()) {
    lines << in.readLine();
  }
  return TCusLabelList(std::move(lines));
}

QString TCusLabelList::Map(const QString& raw) const {
  for (const QString& line : FLines) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // A line without '=' is skipped, and the split is at its first '=', so "V1=A=B" maps "v1" to
    // "A=B".
    if (eq >= 0 && line.left(eq).compare(raw, Qt::CaseInsensitive) == 0) {
      return line.mid(eq + 1);
    }
  }
  return raw;
}
