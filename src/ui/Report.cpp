/*
 * Lays out and paints a report of many pages on any paged paint device, and saves it as PDF.
 * Measure turns the body font and the page height into a line height, rows per page and column
 * edges. PaginateReport splits the rows into pages from those counts. PaintPage then draws the
 * stamp, the title on page 1, the heads, the page's rows fetched through the report's Row
 * callback, and the page number. SaveReportPdf runs the same painting into a memory buffer before
 * anything is written to the file.
 */
#include "ui/Report.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <numeric>

#include "common/WholeFile.h"

namespace {

constexpr double kMarginMm = 10.0;
constexpr int kBodyPointSize = 9;
constexpr int kTitlePointSize = 16;
constexpr int kStampPointSize = 7;
constexpr double kLineSpacing = 1.6;  // line height in body text heights
constexpr int kHeadLines = 2;         // a head may take two lines
constexpr int kFootLines = 2;
constexpr int kTitleLines = 3;

struct TGeometry {
  QRect Page;  // the paintable area, in device units
  int Line = 0;
  int RowsFirstPage = 0;
  int RowsPerPage = 0;
  std::vector<int> ColumnX;  // left edge of each column, and the right edge last
};

TGeometry Measure(const TReport& report, QPainter& painter, const QRect& page) {
  TGeometry g;
  g.Page = page;
  painter.setFont(QFont(painter.font().family(), kBodyPointSize));
  g.Line = qRound(QFontMetrics(painter.font(), painter.device()).height() * kLineSpacing);
  const int stampLines = report.Stamp.isEmpty() ? 0 : 1;
  // Whole lines left for rows: the page's lines minus the stamp, two head lines, one line for the
  // rule and its gaps, and two for the foot. E.g. 60 whole lines with a stamp leave 60-1-2-1-2 =
  // 54 rows, and 51 on the first page after the three title lines.
  const int bodyLines = page.height() / g.Line - stampLines - kHeadLines - 1 - kFootLines;
  // At least one row per page, even on a page too short for any, so that each page PaginateReport
  // makes takes at least one row.
  g.RowsPerPage = std::max(1, bodyLines);
  g.RowsFirstPage = std::max(1, bodyLines - kTitleLines);
  // Held at least 1 so that empty or all-zero widths do not divide by zero.
  const int total = std::max(1, std::accumulate(report.Widths.begin(), report.Widths.end(), 0));
  int sum = 0;
  g.ColumnX.push_back(page.left());
  for (const int w : report.Widths) {
    sum += w;
    // Each edge is the running share of the width, computed in 64 bits so the product does not
    // overflow int. E.g. widths 1 and 3 on 800 units give edges 0, 200 and 800 past the left.
    g.ColumnX.push_back(page.left() + static_cast<int>(qint64(page.width()) * sum / total));
  }
  return g;
}

void PaintCell(QPainter& painter, const QRect& box, const TReportCell& cell) {
  // Text starts an eighth of the line height in from the cell's left edge.
  QRect text = box.adjusted(box.height() / 8, 0, 0, 0);
  if (!cell.Picture.isNull()) {
    const int side = box.height() * 3 / 4;
    const QRect picture(text.left(), box.top() + (box.height() - side) / 2, side, side);
    painter.drawPixmap(picture, cell.Picture);
    // The text follows the picture after a gap of a third of the picture's side.
    text.setLeft(picture.right() + side / 3);
  }
  // The text is cut with an ellipsis to fit the room left, on one line.
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   painter.fontMetrics().elidedText(cell.Text, Qt::ElideRight, text.width()));
}

void PaintPage(const TReport& report, QPainter& painter, const TGeometry& g,
               const TReportPageRows& rows, int number) {
  const QFont body(painter.font().family(), kBodyPointSize);
  int y = g.Page.top();
  if (!report.Stamp.isEmpty()) {
    QFont small = body;
    small.setPointSize(kStampPointSize);
    painter.setFont(small);
    painter.drawText(QRect(g.Page.left(), y, g.Page.width(), g.Line), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(report.Stamp, Qt::ElideRight, g.Page.width()));
    y += g.Line;
  }
  // Only the first page carries the title, drawn in two lines' height but taking three, which
  // matches kTitleLines in Measure.
  if (number == 1) {
    QFont title = body;
    title.setPointSize(kTitlePointSize);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(g.Page.left(), y, g.Page.width(), g.Line * 2), Qt::AlignCenter,
                     report.Title);
    y += g.Line * kTitleLines;
  }
  QFont bold = body;
  bold.setBold(true);
  painter.setFont(bold);
  // A head too long for its column takes a second line.
  for (int c = 0; c < report.Heads.size() && c + 1 < int(g.ColumnX.size()); ++c) {
    const QRect box(g.ColumnX[c], y, g.ColumnX[c + 1] - g.ColumnX[c], g.Line * kHeadLines);
    painter.drawText(box.adjusted(g.Line / 8, 0, -g.Line / 8, 0),
                     Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, report.Heads.at(c));
  }
  // The rule sits a quarter line below the heads and rows start a quarter line below it: half a
  // line within the one line Measure reserves.
  y += g.Line * kHeadLines + g.Line / 4;
  painter.drawLine(g.Page.left(), y, g.Page.right(), y);
  y += g.Line / 4;
  painter.setFont(body);
  // Rows are fetched one at a time from the Row callback, so only this page's rows are built.
  for (int row = rows.First; row < rows.First + rows.Count; ++row, y += g.Line) {
    const std::vector<TReportCell> cells = report.Row(row);
    for (size_t c = 0; c < cells.size() && c + 1 < g.ColumnX.size(); ++c) {
      PaintCell(painter, QRect(g.ColumnX[c], y, g.ColumnX[c + 1] - g.ColumnX[c], g.Line), cells[c]);
    }
  }
  // The page number is drawn in the last line of the paintable area.
  painter.drawText(QRect(g.Page.left(), g.Page.bottom() - g.Line, g.Page.width(), g.Line),
                   Qt::AlignCenter, QString::number(number));
}

}  // namespace

// Runs at least once, so a report with no rows still gets the one page {0, 0}. E.g. 120 rows with
// 51 on the first page and 54 after give {0,51}, {51,54}, {105,15}.
std::vector<TReportPageRows> PaginateReport(int rowCount, int rowsFirstPage, int rowsPerPage) {
  std::vector<TReportPageRows> pages;
  int first = 0;
  int room = rowsFirstPage;
  do {
    const int count = std::min(room, rowCount - first);
    pages.push_back({first, count});
    first += count;
    room = rowsPerPage;
  } while (first < rowCount);
  return pages;
}

void SetReportPageLayout(QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                   QPageLayout::Millimeter));
}

void PaintReport(const TReport& report, QPagedPaintDevice& device) {
  QPainter painter(&device);
  // If the painter cannot begin on the device, nothing is painted and no error is reported.
  if (!painter.isActive()) {
    return;
  }
  // Paint rectangle in device pixels; Measure gets only its size, placed at the origin of the
  // painter's coordinates.
  const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
  const TGeometry g = Measure(report, painter, QRect(QPoint(0, 0), page.size()));
  const std::vector<TReportPageRows> pages =
      PaginateReport(report.RowCount, g.RowsFirstPage, g.RowsPerPage);
  for (size_t i = 0; i < pages.size(); ++i) {
    // Each page after the first is started with newPage; the first page begins when the painter
    // opens.
    if (i > 0) {
      device.newPage();
    }
    PaintPage(report, painter, g, pages[i], static_cast<int>(i + 1));
  }
}

bool SaveReportPdf(const TReport& report, const QString& path, QString* error) {
  // Painted in memory first: the file is written once, whole and checked.
  QByteArray pdf;
  {
    // The writer and the buffer end with this scope, before the bytes are written to the file.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(report.Title);
    writer.setCreator(QStringLiteral("VKD27-Config"));
    SetReportPageLayout(writer);
    PaintReport(report, writer);
  }
  QString reason;
  if (WriteWholeFile(path, pdf, reason)) {
    return true;
  }
  // The reason is handed back only when the caller passed somewhere to put it.
  if (error != nullptr) {
    *error = reason;
  }
  return false;
}
