// Every page in every language: no grid head or cell is wider than its column, and no label
// wider than its box, with the grids holding what a session puts into them.
#include <QHeaderView>
#include <QStyle>
#include <QTabWidget>

#include "WorkFrameFixture.h"
#include "lang/LanguageTable.h"
#include "protocol/FrameCodec.h"
#include "ui/DebugPage.h"
#include "ui/TracePage.h"

namespace {

// Indexes into FFrame->WorkPage() of the debug and trace pages.
constexpr int kPageDebug = 5;
constexpr int kPageTrace = 6;

// The widest line of a text, as font metrics measure it.
int TextWidth(const QFontMetrics& metrics, const QString& text) {
  // Multi-line text is judged by its longest line: for "ab\nabcdef" only "abcdef" is measured.
  int widest = 0;
  for (const QString& line : text.split(u'\n')) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  return widest;
}

class TextFitTest : public WorkFrameTest {
 protected:
  // What does not fit on the page shown, one line each.
  QStringList Misfits(const QString& where) const {
    QStringList misfits;
    // Only the page currently shown is checked, so callers switch pages with ShowPage first.
    QWidget* page = FFrame->WorkPage()->currentWidget();
    for (QTableView* grid : page->findChildren<QTableView*>()) {
      if (grid->isVisible()) {
        misfits << GridMisfits(where, *grid);
      }
    }
    for (QLabel* label : page->findChildren<QLabel*>()) {
      // Skips labels that are hidden, wrap their words instead of overflowing, hold no text, or
      // may hold rich text, whose markup would be measured as characters.
      if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() ||
          Qt::mightBeRichText(label->text())) {
        continue;
      }
      const int text = TextWidth(label->fontMetrics(), label->text());
      // contentsRect leaves out the frame and margins, so the text is compared with the room it
      // really has.
      if (text > label->contentsRect().width()) {
        misfits << QStringLiteral("%1 %2 \"%3\": %4 > %5")
                       .arg(where, label->objectName(), label->text())
                       .arg(text)
                       .arg(label->contentsRect().width());
      }
    }
    return misfits;
  }

  static QStringList GridMisfits(const QString& where, const QTableView& grid) {
    QStringList misfits;
    const QHeaderView* header = grid.horizontalHeader();
    // Header margin counts on both sides of a section's text; cells are held to the same margin.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QAbstractItemModel* model = grid.model();
    // The column under the viewport's last pixel; when the last section stretches, this is the
    // column that takes up the spare width.
    const int lastShown = header->logicalIndexAt(header->viewport()->width() - 1);
    for (int column = 0; column < model->columnCount(); ++column) {
      // The stretched last column takes what is left; its long data scrolls by design.
      if (grid.isColumnHidden(column) || (header->stretchLastSection() && column == lastShown)) {
        continue;
      }
      const int width = grid.columnWidth(column);
      const QString head = model->headerData(column, Qt::Horizontal).toString();
      if (TextWidth(header->fontMetrics(), head) + margin > width) {
        misfits << QStringLiteral("%1 %2 head \"%3\" > %4")
                       .arg(where, grid.objectName(), head)
                       .arg(width);
      }
      // At most 20 rows per column are measured.
      for (int row = 0; row < std::min(model->rowCount(), 20); ++row) {
        const QString cell = model->index(row, column).data().toString();
        if (TextWidth(grid.fontMetrics(), cell) + margin > width) {
          misfits << QStringLiteral("%1 %2 cell \"%3\" > %4")
                         .arg(where, grid.objectName(), cell)
                         .arg(width);
        }
      }
    }
    return misfits;
  }

  void ShowPage(int index) {
    FFrame->WorkPage()->setCurrentIndex(index);
    QApplication::processEvents();
  }
};

}  // namespace

TEST_F(TextFitTest, EveryGridAndLabelFitsInEveryLanguage) {
  QStringList codes;
  for (const TLanguageRow& row : LanguageTable()) {
    if (QFile::exists(ShippedLanguageFile(row.Code))) {
      codes << row.Code;
    }
  }
  // Exactly ten language files must be shipped; any other count fails here before anything is
  // measured.
  ASSERT_EQ(codes.size(), 10);
  Ship(codes);
  ShowAtDesignedSize();
  FSim->SetTraceRate(0);
  FSim->WithStation([&](TSimStation& s) {
    s.Indoor[1] = {true, 600, 500};
    s.Indoor[2] = {false, 0, 0};
    s.RoomTable[1] = Entry(1, QStringLiteral("101"), QStringLiteral("Tenant"));
  });
  Run([&] { FFrame->Btn_UploadClick(); });
  ShowPage(kPageTrace);
  Run([&] { FFrame->TracePage()->Btn_StartTraceClick(); });
  FSim->SendFrame(Proto::kTraceRecordCode, QByteArray("00\x05\x21\xA2\x11\x22", 7));
  FSim->SendFrame(Proto::kTraceRecordCode, QByteArray("01\x06\x21\xA2\x11\x22", 7));
  // Each poll calls TraceTimerTimer itself so that the page reads in the two frames sent above,
  // until the trace query holds at least two records.
  ASSERT_TRUE(WaitFor([&] {
    FFrame->TracePage()->TraceTimerTimer();
    return FFrame->TracePage()->Query_Trace()->RecordCount() >= 2;
  }));
  // Tracing is stopped before the language loop, so the trace grid keeps the same records in every
  // language.
  Run([&] { FFrame->TracePage()->Btn_StopTraceClick(); });

  QStringList misfits;
  for (const QString& code : codes) {
    FForm->SwitchLanguage(code);
    // Diagnose is run over addresses 1 to 2 after each language switch, so the debug page's grid
    // holds results when every page is measured.
    ShowPage(kPageDebug);
    FFrame->DebugPage()->Edit_StartAddr()->setValue(1);
    FFrame->DebugPage()->Edit_EndAddr()->setValue(2);
    Run([&] { FFrame->DebugPage()->Btn_DiagnoseClick(); });
    for (int page = 0; page < FFrame->WorkPage()->count(); ++page) {
      ShowPage(page);
      misfits << Misfits(QStringLiteral("%1 page %2").arg(code).arg(page));
      // Page 3 is checked a second time with AccessPager on its second tab. The pager is then set
      // back to its first tab, so the next language starts from the same state.
      if (page == 3) {  // the card list sub-page too
        auto* pager = Find<QTabWidget>("AccessPager");
        pager->setCurrentIndex(1);
        QApplication::processEvents();
        misfits << Misfits(QStringLiteral("%1 page 3/1").arg(code));
        pager->setCurrentIndex(0);
      }
    }
  }
  // Misfits from every language and page are gathered into one failure message, one line each.
  EXPECT_TRUE(misfits.isEmpty()) << misfits.join(u'\n').toStdString();
}
