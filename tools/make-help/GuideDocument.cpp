#include "GuideDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <cmath>
#include <vector>

namespace {

const QString kSans = QStringLiteral("DejaVu Sans");
const QString kMono = QStringLiteral("DejaVu Sans Mono");
const QString kContentsMark = QStringLiteral("[[contents]]");
constexpr qreal kScreenDpi = 96.0;        // the pictures' pixels are screen pixels
constexpr qreal kPictureMaxHeight = 0.4;  // of the text height, so text stays beside them
constexpr qreal kMarginSideMm = 20, kMarginTopMm = 18, kMarginBottomMm = 22;

// The layout takes lengths of formats (margins, tabs, picture sizes) in screen pixels and the
// page size in the device's units.
qreal Px(qreal mm) {
  return mm * kScreenDpi / 25.4;
}
qreal Mm(const QPaintDevice& device, qreal mm) {
  return mm * device.logicalDpiY() / 25.4;
}
qreal ToPx(const QTextDocument& document, qreal units) {
  return units * kScreenDpi / document.documentLayout()->paintDevice()->logicalDpiY();
}

// Registers the faces by file, so the machine's own fonts never stand in for them.
bool LoadFonts(const QString& folder, QStringList* errors) {
  bool ok = true;
  for (const char* file :
       {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"}) {
    const QString path = QDir(folder).filePath(QLatin1String(file));
    if (QFontDatabase::addApplicationFont(path) < 0) {
      errors->append(QStringLiteral("cannot load font %1").arg(path));
      ok = false;
    }
  }
  return ok;
}

// Each char format of the document passed through change; the changed ones are set after
// the walk, since setting a format merges and splits the fragments walked.
template <class F>
void ForEachFragment(QTextDocument& document, F change) {
  struct TChange {
    int Start, End;
    QTextCharFormat Format;
  };
  std::vector<TChange> changes;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      QTextCharFormat format = fragment.charFormat();
      if (change(block, format)) {
        changes.push_back({fragment.position(), fragment.position() + fragment.length(), format});
      }
    }
  }
  for (const TChange& c : changes) {
    QTextCursor cursor(&document);
    cursor.setPosition(c.Start);
    cursor.setPosition(c.End, QTextCursor::KeepAnchor);
    cursor.setCharFormat(c.Format);
  }
}

// Code comes in the system's fixed font from the Markdown reader; set it in ours.
void UseOwnMonoFont(QTextDocument& document) {
  const QString systemMono = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  ForEachFragment(document, [&](const QTextBlock&, QTextCharFormat& format) {
    const QFont font = format.font();
    if (!format.fontFixedPitch() && !font.families().contains(systemMono) &&
        font.family() != systemMono) {
      return false;
    }
    format.setFontFamilies({kMono});
    format.setFontPointSize(8.5);
    return true;
  });
}

// textWidth and textHeight in screen pixels.
bool PlacePictures(QTextDocument& document, const QString& folder, qreal textWidth,
                   qreal textHeight, QStringList* errors) {
  ForEachFragment(document, [&](const QTextBlock& block, QTextCharFormat& format) {
    if (!format.isImageFormat()) {
      return false;
    }
    QTextImageFormat picture = format.toImageFormat();
    const QString path = QDir(folder).filePath(picture.name());
    const QImage image(path);
    if (image.isNull()) {
      errors->append(QStringLiteral("cannot read picture %1").arg(path));
      return false;
    }
    document.addResource(QTextDocument::ImageResource, QUrl(picture.name()), image);
    const qreal scale =
        std::min({1.0, textWidth / image.width(), kPictureMaxHeight * textHeight / image.height()});
    picture.setWidth(std::floor(image.width() * scale));
    picture.setHeight(std::floor(image.height() * scale));
    format = picture;
    QTextBlockFormat centred = block.blockFormat();
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(4);
    centred.setBottomMargin(8);
    QTextCursor(block).setBlockFormat(centred);
    return true;
  });
  return errors->isEmpty();
}

// Tables across the text width, without the reader's boxes around every cell.
void RuleTables(QTextDocument& document) {
  for (QTextFrame* frame : document.rootFrame()->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
      QTextTableFormat format = table->format();
      format.setBorder(0);
      format.setCellSpacing(0);
      format.setCellPadding(3);
      format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
      format.setTopMargin(4);
      format.setBottomMargin(8);
      table->setFormat(format);
    }
  }
}

// Room above headings, a grey ground under code.
void SpaceBlocks(QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    if (format.nonBreakableLines()) {
      format.setBackground(QColor(0xf0, 0xf0, 0xf0));
    } else if (format.headingLevel() > 0) {
      format.setTopMargin(format.headingLevel() == 3 ? 10 : 16);
      format.setBottomMargin(4);
    } else {
      continue;
    }
    QTextCursor(block).setBlockFormat(format);
  }
}

// In screen pixels.
qreal TextWidth(const QTextDocument& document) {
  const QTextFrameFormat root = document.rootFrame()->frameFormat();
  return ToPx(document, document.pageSize().width()) - root.leftMargin() - root.rightMargin();
}

// The layout works lazily and leaves blocks changed after a first pass without lines; this
// lays out everything again, so positions and painting see every line.
void LayOutWhole(QTextDocument& document) {
  document.markContentsDirty(0, document.characterCount());
  document.documentLayout()->blockBoundingRect(document.lastBlock());
}

// The page a block's first line lies on, from 0.
int PageOf(const QTextDocument& document, const QTextBlock& block) {
  const QTextLayout* layout = block.layout();
  qreal y = layout->position().y();
  if (layout->lineCount() > 0) {
    y += layout->lineAt(0).y();
  }
  // A table cell's block lies in the table's coordinates: its page is the table's.
  QTextFrame* frame = QTextCursor(block).currentFrame();
  if (frame != document.rootFrame()) {
    y = document.documentLayout()->frameBoundingRect(frame).top();
  }
  return static_cast<int>(std::floor((y + 0.5) / document.pageSize().height()));
}

struct TContentsEntry {
  int Heading;  // block number of the heading
  int Entry;    // block number of its line in the list
};

// Puts one line per heading where the mark stands, with a right tab for the page number.
std::vector<TContentsEntry> InsertContents(QTextDocument& document) {
  std::vector<TContentsEntry> entries;
  const QTextBlock mark = document.find(kContentsMark).block();
  if (!mark.isValid()) {
    return entries;
  }
  std::vector<QTextBlock> headings;
  for (QTextBlock block = mark.next(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    if (level == 2 || level == 3) {
      headings.push_back(block);
    }
  }
  QTextCursor cursor(mark);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  QTextBlockFormat line;
  line.setTopMargin(1);
  line.setBottomMargin(1);
  const int first = mark.blockNumber();
  for (std::size_t i = 0; i < headings.size(); ++i) {
    if (i > 0) {
      cursor.insertBlock();
    }
    const int level = headings[i].blockFormat().headingLevel();
    QTextBlockFormat format = line;
    // The tab is a hair inside the line, where the layout still keeps it on the line.
    format.setTabPositions({QTextOption::Tab(TextWidth(document) - 1, QTextOption::RightTab)});
    format.setTopMargin(level == 2 ? 5 : 1);
    cursor.setBlockFormat(format);
    QTextCharFormat text;
    text.setFontWeight(level == 2 ? QFont::Bold : QFont::Normal);
    // Sections are set in by spaces: a margin would move the tab off the line.
    const QString inset = level == 3 ? QStringLiteral("\u2003\u2003") : QString();
    cursor.insertText(inset + headings[i].text() + QStringLiteral("\t0"), text);
  }
  // The chapters begin after the contents, on a page of their own.
  if (!headings.empty()) {
    QTextBlockFormat first = headings.front().blockFormat();
    first.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(headings.front()).setBlockFormat(first);
  }
  // The handles follow their blocks, which the lines just added moved down.
  for (std::size_t i = 0; i < headings.size(); ++i) {
    entries.push_back({headings[i].blockNumber(), first + static_cast<int>(i)});
  }
  return entries;
}

// Writes each heading's page into its line; true when one changed.
bool NumberContents(QTextDocument& document, const std::vector<TContentsEntry>& entries) {
  bool changed = false;
  for (const TContentsEntry& e : entries) {
    const QString page =
        QString::number(PageOf(document, document.findBlockByNumber(e.Heading)) + 1);
    const QTextBlock entry = document.findBlockByNumber(e.Entry);
    const QString text = entry.text();
    const int tab = text.lastIndexOf(u'\t');
    if (text.mid(tab + 1) == page) {
      continue;
    }
    QTextCursor cursor(&document);
    cursor.setPosition(entry.position() + tab + 1);
    cursor.setPosition(entry.position() + text.size(), QTextCursor::KeepAnchor);
    cursor.insertText(page);
    changed = true;
  }
  return changed;
}

// A heading left alone at a page's foot starts the next page instead; true when one moved.
bool KeepHeadingsWithText(QTextDocument& document) {
  bool moved = false;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    if (format.headingLevel() == 0 || !block.next().isValid() ||
        format.pageBreakPolicy() == QTextFormat::PageBreak_AlwaysBefore) {
      continue;
    }
    if (PageOf(document, block) != PageOf(document, block.next())) {
      format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      QTextCursor(block).setBlockFormat(format);
      moved = true;
    }
  }
  return moved;
}

}  // namespace

bool BuildGuideDocument(QTextDocument& document, const QString& markdown, const TGuideStyle& style,
                        QPagedPaintDevice& device, QStringList* errors) {
  if (!LoadFonts(style.FontFolder, errors)) {
    return false;
  }
  document.documentLayout()->setPaintDevice(&device);
  QFont body(kSans);
  body.setPointSizeF(10);
  document.setDefaultFont(body);
  document.setMarkdown(markdown);
  UseOwnMonoFont(document);
  SpaceBlocks(document);
  RuleTables(document);

  const QSizeF page(Mm(device, 210), Mm(device, 297));
  document.setPageSize(page);
  QTextFrameFormat root = document.rootFrame()->frameFormat();
  root.setLeftMargin(Px(kMarginSideMm));
  root.setRightMargin(Px(kMarginSideMm));
  root.setTopMargin(Px(kMarginTopMm));
  root.setBottomMargin(Px(kMarginBottomMm));
  document.rootFrame()->setFrameFormat(root);
  const qreal textHeight = ToPx(document, page.height()) - root.topMargin() - root.bottomMargin();
  return PlacePictures(document, style.PictureFolder, TextWidth(document), textHeight, errors);
}

int PrintGuide(QTextDocument& document, QPagedPaintDevice& device, const QString& footer) {
  const std::vector<TContentsEntry> entries = InsertContents(document);
  // Page numbers and moved headings shift each other; a few rounds settle them.
  for (int round = 0; round < 6; ++round) {
    LayOutWhole(document);
    const bool moved = KeepHeadingsWithText(document);
    LayOutWhole(document);
    if (!NumberContents(document, entries) && !moved) {
      break;
    }
  }
  LayOutWhole(document);
  const QSizeF page = document.pageSize();
  const int pages = document.pageCount();
  QPainter painter(&device);
  // Pictures of windows are sharp edges and flat areas: JPEG would blur them and be bigger.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  QFont small(kSans);
  small.setPointSizeF(8);
  for (int p = 0; p < pages; ++p) {
    if (p > 0) {
      device.newPage();
    }
    painter.save();
    painter.translate(0, -p * page.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, p * page.height(), page.width(), page.height());
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();

    const QRectF foot(Mm(device, kMarginSideMm), page.height() - Mm(device, 14),
                      page.width() - 2 * Mm(device, kMarginSideMm), Mm(device, 6));
    painter.setFont(small);
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawLine(foot.topLeft(), foot.topRight());
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, footer);
    painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom, QString::number(p + 1));
  }
  return pages;
}
