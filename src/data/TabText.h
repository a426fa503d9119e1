#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Cells as spreadsheets put them on the clipboard: one line a row, a TAB between cells. A
// cell holding a TAB, a line break or a quote is quoted, its quotes doubled.

QString TabTextOf(const QList<QStringList>& rows);
// The rows of text; a final line break ends the last row, not an empty one. A TAB or line
// break inside a quoted cell stays in the cell.
QList<QStringList> ParseTabText(const QString& text);
