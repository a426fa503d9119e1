#include "device/CsvText.h"

namespace {

// Spreadsheet programs take a cell starting with one of these for a formula and run it.
bool StartsFormula(const QString& cell, qsizetype at) {
  if (at >= cell.size()) {
    return false;
  }
  const QChar c = cell.at(at);
  return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// The apostrophes at the start of a cell, when a formula character follows them.
qsizetype FormulaMarks(const QString& cell) {
  qsizetype marks = 0;
  while (marks < cell.size() && cell.at(marks) == u'\'') {
    ++marks;
  }
  return StartsFormula(cell, marks) ? marks : -1;
}

}  // namespace

QString MarkCsvFormula(const QString& cell) {
  // Also a cell already starting with apostrophes before a formula character gets one more,
  // so that taking one off on import gives back exactly what was written.
  return FormulaMarks(cell) >= 0 ? u'\'' + cell : cell;
}

QString UnmarkCsvFormula(const QString& cell) {
  return FormulaMarks(cell) > 0 ? cell.mid(1) : cell;
}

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
  for (TCsvRecord& each : records) {
    for (QString& one : each.Cells) {
      one = UnmarkCsvFormula(one);
    }
  }
  return records;
}

QString CsvRecordLine(const QStringList& cells, QChar separator) {
  QStringList out;
  for (const QString& text : cells) {
    const QString cell = MarkCsvFormula(text);
    const bool quote = cell.contains(separator) || cell.contains(u'"') || cell.contains(u'\n') ||
                       cell.contains(u'\r') || cell.trimmed() != cell;
    out << (quote ? u'"' + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"' : cell);
  }
  return out.join(separator) + QStringLiteral("\r\n");
}
