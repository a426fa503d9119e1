/*
 * Converts between rows of cells and tab-separated clipboard text. TabTextOf quotes each cell only
 * where needed and ends every row with a line break. ParseTabText walks the text once, character
 * by character, and undoes that quoting.
 */
#include "data/TabText.h"

namespace {

// Returns the cell unchanged unless it holds a TAB, CR, LF or quote. For example, a"b becomes
// "a""b".
QString QuotedCell(const QString& cell) {
  if (!cell.contains(u'\t') && !cell.contains(u'\n') && !cell.contains(u'\r') &&
      !cell.contains(u'"')) {
    return cell;
  }
  QString quoted = cell;
  quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

}  // namespace

QString TabTextOf(const QList<QStringList>& rows) {
  QString text;
  for (const QStringList& row : rows) {
    QStringList cells;
    for (const QString& cell : row) {
      cells << QuotedCell(cell);
    }
    text += cells.join(u'\t') + u'\n';
  }
  return text;
}

// A quote opens a quoted cell only at the start of a cell. An empty row written by TabTextOf is a
// bare line break, which comes back here as a row with one empty cell.
QList<QStringList> ParseTabText(const QString& text) {
  QList<QStringList> rows;
  QStringList row;
  QString cell;
  bool quoted = false;   // inside a quoted cell
  bool started = false;  // the current row has begun
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == u'"' && i + 1 < size && text.at(i + 1) == u'"') {
        cell += c;
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        cell += c;
      }
      continue;
    }
    if (c == u'"' && cell.isEmpty()) {
      quoted = true;
      started = true;
    } else if (c == u'\t') {
      row << cell;
      cell.clear();
      started = true;
    } else if (c == u'\n' || c == u'\r') {
      if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n') {
        ++i;
      }
      row << cell;
      rows << row;
      row.clear();
      cell.clear();
      started = false;
    } else {
      cell += c;
      started = true;
    }
  }
  if (started) {
    row << cell;
    rows << row;
  }
  return rows;
}
