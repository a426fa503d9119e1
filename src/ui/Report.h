#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPagedPaintDevice;

// A printed list: A4, 10 mm margins, the stamp (when, which station and project) and the
// column heads at the top of every page, the title on the first, one line per row, the page
// number centred at the foot.

struct TReportCell {
  QString Text;
  QPixmap Picture;  // drawn before the text, scaled to the line
};

struct TReport {
  QString Title;
  QString Stamp;
  QStringList Heads;
  // Share of the line width for each column, in any unit.
  std::vector<int> Widths;
  int RowCount = 0;
  // The cells of row 0 .. RowCount - 1, made when the row is painted.
  std::function<std::vector<TReportCell>(int row)> Row;
};

// The first row and the row count of every page, for a page that holds rowsPerPage lines
// and a first page that holds rowsFirstPage (the title takes room). An empty report still
// has one page.
struct TReportPageRows {
  int First;
  int Count;
};
std::vector<TReportPageRows> PaginateReport(int rowCount, int rowsFirstPage, int rowsPerPage);

// A4, 10 mm margins.
void SetReportPageLayout(QPagedPaintDevice& device);
// Paints every page of the report on the device.
void PaintReport(const TReport& report, QPagedPaintDevice& device);

// Writes the report as a PDF file, all or nothing; false with the reason on failure.
bool SaveReportPdf(const TReport& report, const QString& path, QString* error);
