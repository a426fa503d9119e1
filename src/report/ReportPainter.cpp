/*
 * Lays a TConfigReport out on a paged paint device from top to bottom: the stamp line, the title,
 * and each section as a heading over label and value lines. The room table follows, and its head
 * is repeated on every page it continues to. TReportWalk keeps the vertical position FY and the
 * page number, and each drawing step moves FY whether or not it paints. PaintConfigReport walks
 * twice with the same geometry, first only counting pages and then painting, so each foot can show
 * "n / total". SaveConfigReportPdf paints into a memory buffer and writes the finished bytes to
 * the file in one call.
 */
#include "report/ReportPainter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <array>

#include "common/Errors.h"
#include "common/WholeFile.h"

namespace {

// Used for all four sides of the A4 layout.
constexpr double kMarginMm = 10.0;
// Shares of the page width of the room table's columns.
constexpr std::array<double, 5> kColumnShares = {0.18, 0.16, 0.36, 0.15, 0.15};

// Walks the report from top to bottom, page by page. The first walk only counts the pages;
// the second paints them, so that every foot can say how many there are.
class TReportWalk {
 public:
  // A pageCount of 0 makes a counting walk that never touches the painter or the device, and any
  // positive count makes the painting walk. Width and height are the page area inside the margins,
  // in device pixels. FMm is pixels per millimetre: at the PDF writer's 300 dpi it is 300 / 25.4,
  // about 11.8.
  TReportWalk(QPagedPaintDevice& device, QPainter& painter, int pageCount)
      : FDevice(device),
        FPainter(painter),
        FPaint(pageCount > 0),
        FPageCount(pageCount),
        FWidth(device.width()),
        FHeight(device.height()),
        FMm(device.logicalDpiY() / 25.4) {
    FTitleFont.setPointSizeF(16);
    FTitleFont.setBold(true);
    FHeadingFont.setPointSizeF(11);
    FHeadingFont.setBold(true);
    FBodyFont.setPointSizeF(10);
    FTableFont.setPointSizeF(9);
    // The table head font copies the table font, family included, and only boldness is then added.
    FTableHeadFont = FTableFont;
    FStampFont.setPointSizeF(8);
    FTableHeadFont.setBold(true);
    // Computed after the body font gets its size, since it is measured with that font; two body
    // lines at the page foot stay free for the page number.
    FBottom = FHeight - 2 * LineHeight(FBodyFont);  // the foot keeps the page number
  }

  int Walk(const TConfigReport& report) {
    FStamp = report.Stamp;
    PageHead();
    Text(report.Title, FTitleFont, Qt::AlignHCenter, 0, FWidth);
    FY += LineHeight(FBodyFont);
    for (const TReportSection& section : report.Sections) {
      Section(section);
    }
    Table(report);
    Foot();
    // In the counting walk this is the number of pages used.
    return FPage;
  }

 private:
  double LineHeight(const QFont& font) const { return QFontMetricsF(font, &FDevice).height(); }

  // Text stays on one line: anything wider than w is cut with an ellipsis rather than wrapped. FY
  // moves by the line height in both walks, which keeps their page breaks identical.
  void Text(const QString& text, const QFont& font, Qt::Alignment align, double x, double w) {
    const double h = LineHeight(font);
    if (FPaint) {
      FPainter.setFont(font);
      const QString shown = QFontMetricsF(font, &FDevice).elidedText(text, Qt::ElideRight, w);
      FPainter.drawText(QRectF(x, FY, w, h), align | Qt::AlignVCenter, shown);
    }
    FY += h;
  }

  // Starts a new page unless height still fits on this one.
  void Need(double height) {
    // Content may end exactly at FBottom.
    if (FY + height <= FBottom) {
      return;
    }
    // The foot is drawn for the page being left. The device gets a new page only while painting,
    // but FPage counts up in both walks.
    Foot();
    if (FPaint) {
      FDevice.newPage();
    }
    ++FPage;
    FY = 0;
    PageHead();
  }

  // Every page says when and of what it was printed: pages get separated.
  void PageHead() {
    if (FStamp.isEmpty()) {
      return;
    }
    Text(FStamp, FStampFont, Qt::AlignLeft, 0, FWidth);
    // Half a stamp line of space below the stamp.
    FY += LineHeight(FStampFont) / 2;
  }

  void Foot() {
    if (FPaint) {
      FPainter.setFont(FBodyFont);
      // Drawn in the last body line of the page, below FBottom; FPageCount is the total from the
      // counting walk.
      FPainter.drawText(QRectF(0, FHeight - LineHeight(FBodyFont), FWidth, LineHeight(FBodyFont)),
                        Qt::AlignCenter, QStringLiteral("%1 / %2").arg(FPage).arg(FPageCount));
    }
  }

  void Heading(const QString& text) {
    // Room for three heading lines is required, so a heading is not left alone at the bottom of a
    // page.
    Need(3 * LineHeight(FHeadingFont));
    FY += LineHeight(FBodyFont) / 2;
    Text(text, FHeadingFont, Qt::AlignLeft, 0, FWidth);
    if (FPaint) {
      // A 0.3 mm rule under the heading text, followed by a 1 mm gap.
      FPainter.setPen(QPen(Qt::black, 0.3 * FMm));
      FPainter.drawLine(QPointF(0, FY), QPointF(FWidth, FY));
    }
    FY += FMm;
  }

  void Section(const TReportSection& section) {
    Heading(section.Heading);
    // Labels take the left 45% of the width, indented 2 mm, and values start at 45%.
    const double labelWidth = FWidth * 0.45;
    for (const TReportField& field : section.Fields) {
      Need(LineHeight(FBodyFont));
      const double y = FY;
      Text(field.Label, FBodyFont, Qt::AlignLeft, 2 * FMm, labelWidth - 2 * FMm);
      // The label's Text call moved FY; resetting it puts the value on the same line, so each
      // field advances FY only once.
      FY = y;
      Text(field.Value, FBodyFont, Qt::AlignLeft, labelWidth, FWidth - labelWidth);
    }
  }

  void TableRow(const QStringList& cells, const QFont& font, bool head) {
    // Rows are 1.4 line heights tall; each cell starts half the spare height lower, so its text is
    // centred vertically.
    const double h = LineHeight(font) * 1.4;
    if (FPaint) {
      if (head) {
        FPainter.fillRect(QRectF(0, FY, FWidth, h), QColor(0xE4, 0xE4, 0xE4));
      }
      FPainter.setPen(QPen(Qt::gray, 0.2 * FMm));
      // Each row gets a gray line along its bottom edge.
      FPainter.drawLine(QPointF(0, FY + h), QPointF(FWidth, FY + h));
    }
    double x = 0;
    const double y = FY;
    // The shares sum to 1.0 (0.18 + 0.16 + 0.36 + 0.15 + 0.15), so the five columns fill the
    // width; value() gives an empty text for a cell the list lacks.
    for (size_t c = 0; c < kColumnShares.size(); ++c) {
      const double w = FWidth * kColumnShares[c];
      FY = y + (h - LineHeight(font)) / 2;
      if (FPaint) {
        FPainter.setPen(Qt::black);
      }
      // Each cell is inset 1 mm on both sides.
      Text(cells.value(static_cast<qsizetype>(c)), font, Qt::AlignLeft, x + FMm, w - 2 * FMm);
      x += w;
    }
    // FY ends one row height below where the row began, whatever the cells did to it.
    FY = y + h;
  }

  void Table(const TConfigReport& report) {
    Heading(report.TableTitle);
    const double rowHeight = LineHeight(FTableFont) * 1.4;
    const double headHeight = LineHeight(FTableHeadFont) * 1.4;
    // The head and one data row must fit together, so the head never stands alone at a page foot.
    Need(headHeight + rowHeight);
    TableRow(report.TableHeads, FTableHeadFont, true);
    for (const QStringList& row : report.TableRows) {
      if (FY + rowHeight > FBottom) {
        Need(FBottom);  // always a new page, with the head again
        TableRow(report.TableHeads, FTableHeadFont, true);
      }
      TableRow(row, FTableFont, false);
    }
  }

  QPagedPaintDevice& FDevice;
  QPainter& FPainter;
  bool FPaint;
  int FPageCount;
  double FWidth;
  double FHeight;
  double FMm;
  double FBottom = 0;
  double FY = 0;
  int FPage = 1;
  QFont FTitleFont{QStringLiteral("DejaVu Sans")};
  QFont FHeadingFont{QStringLiteral("DejaVu Sans")};
  QFont FBodyFont{QStringLiteral("DejaVu Sans")};
  QFont FTableFont{QStringLiteral("DejaVu Sans")};
  QFont FTableHeadFont;
  QFont FStampFont{QStringLiteral("DejaVu Sans")};
  QString FStamp;
};

}  // namespace

QPageLayout ReportPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                     QPageLayout::Millimeter);
}

int PaintConfigReport(const TConfigReport& report, QPagedPaintDevice& device, QPainter& painter) {
  // The counting walk draws nothing, so the device has no extra pages before the real walk.
  const int pages = TReportWalk(device, painter, 0).Walk(report);
  TReportWalk(device, painter, pages).Walk(report);
  return pages;
}

int SaveConfigReportPdf(const TConfigReport& report, const QString& file) {
  // Painted in memory first: the file is written once, whole and checked.
  QByteArray pdf;
  int pages = 0;
  {
    // Leaving this block destroys the painter and then the writer, which finishes the PDF in pdf
    // before it is written out.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(ReportPageLayout());
    // The walk measures everything in pixels at this resolution.
    writer.setResolution(300);
    writer.setTitle(report.Title);
    writer.setCreator(QStringLiteral("VKD27-Config"));
    QPainter painter(&writer);
    pages = PaintConfigReport(report, writer, painter);
  }
  QString error;
  // A failure to write throws with the message WriteWholeFile gives.
  if (!WriteWholeFile(file, pdf, error)) {
    throw EVkdError(error);
  }
  return pages;
}
