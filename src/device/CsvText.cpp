#include "device/CsvText.h"

QChar GuessCsvSeparator(const QString& text) {
  int commas = 0;
  int semicolons = 0;
  bool quoted = false;
  for (const QChar c : text) {
    if (c == u'"') {
      quoted = !quoted;
    } else if (!quoted && (c == u'\n' || c == u'\r')) {
      break;
    } else if (!quoted && c == u',') {
      ++commas;
    } else if (!quoted && c == u';') {
      ++semicolons;
    }
  }
  return semicolons > commas ? u';' : u',';
}

std::optional<std::vector<TCsvRecord>> ParseCsv(const QString& text, QChar separator,
                                                int* openQuoteLine) {
  std::vector<TCsvRecord> records;
  TCsvRecord record{1, {}};
  QString cell;
  bool quoted = false;
  bool cellStarted = false;  // the record has content, even an empty quoted cell
  int line = 1;
  int quoteLine = 0;
  const auto endRecord = [&] {
    if (cellStarted || !record.Cells.isEmpty() || !cell.isEmpty()) {
      record.Cells << cell;
      records.push_back(record);
    }
    cell.clear();
    cellStarted = false;
    record = TCsvRecord{line, {}};
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
        cell += u'"';
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        if (c == u'\n') {
          ++line;
        }
        cell += c;
      }
    } else if (c == u'"') {
      quoted = true;
      cellStarted = true;
      quoteLine = line;
    } else if (c == separator) {
      record.Cells << cell;
      cell.clear();
      cellStarted = true;
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
        ++i;
      }
      ++line;
      endRecord();
    } else {
      cell += c;
    }
  }
  if (quoted) {
    if (openQuoteLine != nullptr) {
      *openQuoteLine = quoteLine;
    }
    return std::nullopt;
  }
  endRecord();
  return records;
}

QString CsvRecordLine(const QStringList& cells, QChar separator) {
  QStringList out;
  for (const QString& cell : cells) {
    const bool quote = cell.contains(separator) || cell.contains(u'"') || cell.contains(u'\n') ||
                       cell.contains(u'\r') || cell.trimmed() != cell;
    out << (quote ? u'"' + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"' : cell);
  }
  return out.join(separator) + QStringLiteral("\r\n");
}
