/*
 * Writes tab-separated lines into TTabTextWriter, which converts pending text into the locale's
 * 8-bit encoding whenever 65536 characters have gathered, and once more when the bytes are taken.
 * The result is then written to a file in one piece.
 */
#include "ops/TableExport.h"

#include "common/CodePage.h"
#include "common/WholeFile.h"
#include "data/Field.h"
#include "data/MySimpleADODataset.h"

namespace {

// Text is encoded in pieces of about this many characters: a long trace never has to be held
// twice in full.
constexpr qsizetype kEncodeChunk = 1 << 16;

}  // namespace

void TTabTextWriter::AddLine(const QStringList& cells) {
  FPending += cells.join(QLatin1Char('\t'));
  FPending += QLatin1String("\r\n");
  // Converting here bounds the pending text to this size plus one line.
  if (FPending.size() >= kEncodeChunk) {
    Encode();
  }
}

QByteArray TTabTextWriter::Bytes() {
  // Converts the rest. A second call with nothing added returns the same bytes.
  Encode();
  return FBytes;
}

void TTabTextWriter::Encode() {
  FBytes += TextToAnsi(FPending);
  FPending.clear();
}

QByteArray ExportTableText(const TMySimpleADODataset& table,
                           const std::vector<TExportColumn>& columns) {
  TTabTextWriter writer;
  QStringList cells;
  for (const TExportColumn& column : columns) {
    cells << column.Field->DisplayName();
  }
  writer.AddLine(cells);
  for (int row = 0; row < table.RecordCount(); ++row) {
    cells.clear();
    for (const TExportColumn& column : columns) {
      const QVariant value = table.RowValue(row, column.Field->Index());
      cells << (column.Text ? column.Text(value) : column.Field->DisplayTextOf(value));
    }
    writer.AddLine(cells);
  }
  return writer.Bytes();
}

bool SaveExportFile(const QString& path, const QByteArray& bytes, QString* error) {
  QString reason;
  if (WriteWholeFile(path, bytes, reason)) {
    return true;
  }
  // error may be null; the reason is then dropped.
  if (error != nullptr) {
    *error = reason;
  }
  return false;
}
