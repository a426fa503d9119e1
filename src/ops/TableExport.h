#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TMySimpleADODataset;
class TField;

// The text files the result tables are exported to: a line of captions, then one line per
// row, cells joined by one TAB, CR LF after every line (the last one included), as 8-bit
// text in the code page of the user's locale.

class TTabTextWriter {
 public:
  void AddLine(const QStringList& cells);
  // Everything added, encoded.
  QByteArray Bytes();

 private:
  void Encode();

  QString FPending;
  QByteArray FBytes;
};

// One exported column: a field of the table and, where the stored value is not what the
// file shows, how its text is made.
struct TExportColumn {
  const TField* Field;
  std::function<QString(const QVariant&)> Text = {};
};

// The captions (the fields' labels) and every row of the table from the first.
QByteArray ExportTableText(const TMySimpleADODataset& table,
                           const std::vector<TExportColumn>& columns);

// Replaces the file with bytes, all or nothing; false with the reason on failure.
bool SaveExportFile(const QString& path, const QByteArray& bytes, QString* error);
