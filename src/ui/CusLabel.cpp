#include "ui/CusLabel.h"

#include <QFile>
#include <QStringConverter>
#include <QTextStream>

std::optional<TCusLabelList> TCusLabelList::Load(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    return std::nullopt;
  }
  QTextStream in(&file);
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
    if (eq >= 0 && line.left(eq).compare(raw, Qt::CaseInsensitive) == 0) {
      return line.mid(eq + 1);
    }
  }
  return raw;
}
