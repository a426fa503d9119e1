#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Comma separated text as spreadsheets write it: fields in double quotes may hold the
// separator, quotes (doubled) and line ends.
struct TCsvRecord {
  int Line = 0;  // where the record starts, from 1
  QStringList Cells;
};

// The separator of a file: a semicolon when the first line holds more semicolons than
// commas outside quotes (as spreadsheets of decimal-comma locales write), else a comma.
QChar GuessCsvSeparator(const QString& text);
// A cell a spreadsheet program would run as a formula (starting with = + - @ TAB or CR) gets
// a leading apostrophe, which makes it text; Unmark takes it off again. Cells that already
// start with apostrophes before such a character get one more, so the two are exact inverses.
QString MarkCsvFormula(const QString& cell);
QString UnmarkCsvFormula(const QString& cell);

// The records, blank lines left out, formula marks taken off; none when a quoted field is
// not closed, with the line it started on in *openQuoteLine.
std::optional<std::vector<TCsvRecord>> ParseCsv(const QString& text, QChar separator,
                                                int* openQuoteLine);
// One record with its CRLF, formulas marked; a cell is quoted when it holds the separator, a
// quote, a line end or blanks at either end.
QString CsvRecordLine(const QStringList& cells, QChar separator);
