// The Trace page against a simulated station: the drain, the buttons, the stop and export.
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include "ReportCapture.h"
#include "WorkFrameFixture.h"
#include "protocol/FrameCodec.h"
#include "ui/TracePage.h"
#include "ui/TraceTimeField.h"

namespace {

// The tab index of the Trace page in the frame's tab widget. The leave test selects this tab and
// expects to be held on it, so it must match the page's real position.
constexpr int kPageTrace = 6;

// Starts from WorkFrameTest's linked window and simulator. Its helpers start a trace, feed records
// from the simulator, tick the page's timer by hand and read the trace table back as text rows.
class TracePageTest : public WorkFrameTest {
 protected:
  void SetUp() override {
    // Must run first: FSim and FFrame exist only once the base SetUp has linked a station.
    WorkFrameTest::SetUp();
    FSim->SetTraceRate(0);  // records come only when a test sends them
  }

  // Returns a reference, so every helper here assumes the frame has already built its trace page.
  TTracePage& Page() const { return *FFrame->TracePage(); }

  void Start() {
    // Run lets an EAbort from the click handler end quietly, the way a real click would.
    Run([&] { Page().Btn_StartTraceClick(); });
    ASSERT_TRUE(FForm->CommThread()->Tracing());
    // The tests tick by hand, so that they decide what falls between two ticks.
    Page().TraceTimer()->stop();
  }

  // Sends records with these status bytes and sources, and gives the PC ample time to take
  // them in, even on a busy machine.
  void Send(std::initializer_list<std::pair<char, quint8>> records) {
    // Each record's payload is "0", the status byte, the source byte, then four fixed bytes. The
    // rows show those fixed bytes as destination 21, code A2 and data 1122, so {'1', 0x06} becomes
    // "Test|06|21|A2|1122".
    for (const auto& [status, source] : records) {
      FSim->SendFrame(Proto::kTraceRecordCode,
                      QByteArray("0") + status + char(source) + "\x21\xA2\x11\x22");
    }
    // The wait grows with the batch: three records give 500 + 300 = 800 ms. processEvents then
    // delivers whatever the communication thread queued.
    QThread::msleep(500 + 100 * static_cast<int>(records.size()));
    QApplication::processEvents();
  }

  // Rows as "no|status|source|destination|code|data".
  QStringList Rows() const {
    QStringList rows;
    const TMySimpleADODataset* table = Page().Query_Trace();
    // Cells are looked up by field name, so the table's column order does not matter here.
    for (int row = 0; row < table->RecordCount(); ++row) {
      QStringList cells;
      for (const char* field :
           {"No", "TransSucc", "SrcAddr", "DestAddr", "TransCode", "TransData"}) {
        cells << table->RowValue(row, table->FieldByName(QLatin1String(field))->Index()).toString();
      }
      rows << cells.join(u'|');
    }
    return rows;
  }

  // Ticks until the table holds rows rows.
  bool TickUntil(int rows) {
    // The timer was stopped in Start, so each poll calls the tick handler itself. WaitFor gives up
    // after its default 5000 ms and returns false.
    return WaitFor([&] {
      Page().TraceTimerTimer();
      // Uses >=, so surplus rows pass here; callers compare the exact rows afterwards.
      return Rows().size() >= rows;
    });
  }

  // Find also records a failure if no button of that name exists.
  bool StartEnabled() const { return Find<QPushButton>("Btn_StartTrace")->isEnabled(); }
  bool StopEnabled() const { return Find<QPushButton>("Btn_StopTrace")->isEnabled(); }
};

}  // namespace

TEST_F(TracePageTest, RecordsBetweenTwoTicksBecomeRowsInOrder) {
  Start();
  // While tracing, only Stop is enabled.
  EXPECT_FALSE(StartEnabled());
  EXPECT_TRUE(StopEnabled());
  Send({{'0', 0x05}, {'1', 0x06}, {'0', 0x07}});
  ASSERT_TRUE(TickUntil(3));
  // Rows are numbered from 1 in arrival order. Status '0' reads "Success" and '1' reads "Test",
  // and the source byte is shown as two hex digits.
  EXPECT_EQ(Rows(), QStringList({"1|Success|05|21|A2|1122", "2|Test|06|21|A2|1122",
                                 "3|Success|07|21|A2|1122"}));

  // Clear during the trace: the next record is number 1 again.
  Run([&] { Page().Btn_ClearTraceClick(); });
  // The table empties at once, without a tick.
  EXPECT_TRUE(Rows().isEmpty());
  Send({{'0', 0x08}});
  ASSERT_TRUE(TickUntil(1));
  EXPECT_EQ(Rows(), QStringList({"1|Success|08|21|A2|1122"}));
  Run([&] { Page().Btn_StopTraceClick(); });
  EXPECT_TRUE(StartEnabled());
  EXPECT_FALSE(StopEnabled());
}

TEST_F(TracePageTest, RecordsAfterTheLastTickAreShownAndNoneOfThemInTheNextTrace) {
  Start();
  Send({{'0', 0x01}});
  ASSERT_TRUE(TickUntil(1));
  Send({{'0', 0x02}, {'0', 0x03}});  // no tick before the stop
  Run([&] { Page().Btn_StopTraceClick(); });
  EXPECT_FALSE(Page().TraceTimer()->isActive());
  EXPECT_FALSE(FForm->CommThread()->Tracing());
  // Three rows: one from the tick, plus two that the stop itself drained with no tick.
  EXPECT_EQ(Rows().size(), 3);
  EXPECT_TRUE(Rows().last().startsWith(QStringLiteral("3|Success|03")));

  Send({{'0', 0x04}});  // after the stop: not part of any trace
  Start();
  Send({{'0', 0x05}});
  // Four rows: the three kept from the first trace plus 0x05. The record 0x04, sent between
  // traces, is never added, and numbering goes on at 4 because the rows were not cleared.
  ASSERT_TRUE(TickUntil(4));
  ASSERT_EQ(Rows().size(), 4);  // the rows stay across traces
  EXPECT_TRUE(Rows().last().startsWith(QStringLiteral("4|Success|05")));
  Run([&] { Page().Btn_StopTraceClick(); });
}

TEST_F(TracePageTest, UnansweredStopKeepsStopEnabledUntilAStopSucceeds) {
  Start();
  // Acks are withheld, so the station never confirms the stop.
  FSim->DropAcks(10);
  Run([&] { Page().Btn_StopTraceClick(); });
  EXPECT_EQ(BoxTexts(TScriptedBoxes::TKind::Info),
            QStringList({"Stop trace failed,Please try again!"}));
  EXPECT_FALSE(StartEnabled());
  EXPECT_TRUE(StopEnabled());
  // After a failed stop the PC side has stopped anyway (no tracing, no timer), but Stop stays
  // enabled so the user can try again.
  EXPECT_FALSE(FForm->CommThread()->Tracing());
  EXPECT_FALSE(Page().TraceTimer()->isActive());

  FSim->DropAcks(0);
  Run([&] { Page().Btn_StopTraceClick(); });
  EXPECT_TRUE(StartEnabled());
  EXPECT_FALSE(StopEnabled());
  // WithStation returns the lambda's value, here the simulated station's own trace flag.
  EXPECT_FALSE(FSim->WithStation([](TSimStation& s) { return s.Tracing; }));
}

TEST_F(TracePageTest, LeavingThePageStopsTheTraceOrStaysWhenTheStopFails) {
  QTabWidget* pages = FFrame->WorkPage();
  // The trace is started with its own tab current, so switching to tab 0 counts as leaving the
  // page.
  pages->setCurrentIndex(kPageTrace);
  Start();
  FSim->DropAcks(10);
  pages->setCurrentIndex(0);
  // With the stop unanswered, the switch is undone and the Trace tab stays current.
  EXPECT_EQ(pages->currentIndex(), kPageTrace);
  EXPECT_TRUE(StopEnabled());

  FSim->DropAcks(0);
  pages->setCurrentIndex(0);
  EXPECT_EQ(pages->currentIndex(), 0);
  EXPECT_TRUE(StartEnabled());
  EXPECT_FALSE(FSim->WithStation([](TSimStation& s) { return s.Tracing; }));
}

TEST_F(TracePageTest, ClosingTheProgramEndsARunningTrace) {
  Start();
  // close() returning true means the window accepted closing while a trace ran.
  EXPECT_TRUE(FForm->close());
  EXPECT_FALSE(FSim->WithStation([](TSimStation& s) { return s.Tracing; }));
  // Ending the trace on close shows no box at all.
  EXPECT_TRUE(FBoxes.Shown.empty());
}

TEST_F(TracePageTest, ExportWritesTheCaptionsAndOneLinePerRow) {
  Start();
  // No tick here: the stop drains both records into the table.
  Send({{'0', 0x05}, {'1', 0x06}});
  Run([&] { Page().Btn_StopTraceClick(); });
  const QString path = AppFile(QStringLiteral("trace.TXT"));
  // Scripts the save dialog's answer to this path.
  FBoxes.FileNames = {path};
  Run([&] { Page().Btn_ExportTraceClick(); });
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  // Splitting three CR LF-ended lines on '\n' gives four pieces: the captions, two rows and an
  // empty tail.
  ASSERT_EQ(lines.size(), 4);  // three lines, each ended by CR LF
  EXPECT_EQ(lines[0],
            "No.\tTime\tTransfer Statu\tSource Address\tDestination Address\t"
            "Command Code\tCommand Data\r");
  // lines[2] is the second record; its seven cells are number, time, status, source, destination,
  // code and data.
  const QList<QByteArray> cells = lines[2].split('\t');
  ASSERT_EQ(cells.size(), 7);
  EXPECT_EQ(cells[0], "2");
  // Two records within a second: the time of day with milliseconds, and no zone.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))
                  .match(QString::fromLatin1(cells[1]))
                  .hasMatch())
      << cells[1].toStdString();
  // The last cell keeps its '\r', because only '\n' was split on.
  EXPECT_EQ(cells.mid(2), QList<QByteArray>({"Test", "06", "21", "A2", "1122\r"}));
  EXPECT_TRUE(lines[3].isEmpty());
}

TEST_F(TracePageTest, ReportListsTheRowsUnderTheHeads) {
  Start();
  Send({{'0', 0x05}, {'1', 0x06}});
  Run([&] { Page().Btn_StopTraceClick(); });
  CapturedReport captured;
  Run([&] { Page().Btn_PrintTraceClick(); });
  ASSERT_EQ(captured.Count, 1);
  const QStringList lines =
      PdfText(captured.Report, AppFile(QStringLiteral("t.pdf"))).split(u'\n', Qt::SkipEmptyParts);
  // Six lines: stamp, title, column heads, two rows and a closing line.
  ASSERT_EQ(lines.size(), 6);
  // The stamp: when, and of which station.
  EXPECT_TRUE(lines[0].contains(QStringLiteral("Printed: ") +
                                QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
  EXPECT_TRUE(lines[0].contains(QStringLiteral("Model: VKD27S")));
  EXPECT_TRUE(lines[0].contains(QStringLiteral("Software Version: V2.05")));
  EXPECT_EQ(lines[1].simplified(), QStringLiteral("Trace"));
  EXPECT_EQ(lines[2].simplified(),
            QStringLiteral("Number Time Statu Source Destination Code Command Data"));
  EXPECT_TRUE(lines[3].simplified().startsWith(QStringLiteral("1 ")));
  EXPECT_TRUE(lines[3].simplified().endsWith(QStringLiteral("Success 05 21 A2 1122")));
  EXPECT_TRUE(lines[4].simplified().endsWith(QStringLiteral("Test 06 21 A2 1122")));
  EXPECT_EQ(lines[5].simplified(), QStringLiteral("1"));
}

TEST_F(TracePageTest, RowsShownFollowALanguageSwitch) {
  Ship({QStringLiteral("RUS"), QStringLiteral("ENU")});
  Start();
  Send({{'0', 0x05}, {'1', 0x06}});
  ASSERT_TRUE(TickUntil(2));
  // The switch falls between the second and third records.
  FForm->SwitchLanguage(QStringLiteral("RUS"));
  Send({{'0', 0x07}});
  ASSERT_TRUE(TickUntil(3));
  const QString success = ShippedText(QStringLiteral("RUS"), QStringLiteral("APP_Succ"));
  const QString test = ShippedText(QStringLiteral("RUS"), QStringLiteral("APP_Test"));
  // Rows made before the switch show the new language too, so the status cell follows the language
  // in effect rather than keeping the text it was made with.
  EXPECT_EQ(Rows(), QStringList({"1|" + success + "|05|21|A2|1122", "2|" + test + "|06|21|A2|1122",
                                 "3|" + success + "|07|21|A2|1122"}));
  FForm->SwitchLanguage(QStringLiteral("ENU"));
  // Switching back retranslates the rows at once, with no tick.
  EXPECT_EQ(Rows(), QStringList({"1|Success|05|21|A2|1122", "2|Test|06|21|A2|1122",
                                 "3|Success|07|21|A2|1122"}));
  Run([&] { Page().Btn_StopTraceClick(); });
}

// A station that goes away mid-trace ends the trace: one box, the rows kept, Start usable.
TEST_F(TracePageTest, StationLostDuringATraceEndsItOnceAndKeepsTheRows) {
  Start();
  Send({{'0', 0x05}, {'1', 0x06}});
  ASSERT_TRUE(TickUntil(2));
  FSim->Vanish();
  ASSERT_TRUE(WaitFor([&] { return !FForm->DeviceLinked(); }));
  // Three ticks after the loss still give only one box.
  for (int tick = 0; tick < 3; ++tick) {
    Run([&] { Page().TraceTimerTimer(); });
  }
  EXPECT_EQ(BoxTexts(TScriptedBoxes::TKind::Error),
            QStringList({ShippedText(QStringLiteral("ENU"), QStringLiteral("APP_TraceStationLost"))}));
  // Counts boxes of every kind, so no info or warning box appears alongside the error.
  EXPECT_EQ(FBoxes.Shown.size(), 1u);
  EXPECT_EQ(Rows().size(), 2);
  EXPECT_TRUE(StartEnabled());
  EXPECT_FALSE(StopEnabled());
  EXPECT_FALSE(FForm->CommThread()->Tracing());
  EXPECT_FALSE(Page().TraceTimer()->isActive());
}

TEST(TraceTime, TheLocalesTimeOfDayWithoutAZoneAndWithMillisecondsWhenAsked) {
  struct TCase {
    const char* Locale;
    const char* Whole;
    const char* Millis;
  };
  const TCase cases[] = {
      {"en_US", "2:03:05 PM", "2:03:05.250 PM"},
      {"de_DE", "14:03:05", "14:03:05,250"},
      {"C", "14:03:05", "14:03:05.250"},
  };
  // One time, 14:03:05.250, is formatted under each locale, both whole and with milliseconds.
  const QTime at(14, 3, 5, 250);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Locale);
    const QLocale locale(QLatin1String(c.Locale));
    for (const bool millis : {false, true}) {
      // Newer locale data puts a narrow space before the day half.
      const QString text =
          locale.toString(at, TraceTimeFormat(locale, millis)).replace(QChar(0x202F), u' ');
      EXPECT_EQ(text, QLatin1String(millis ? c.Millis : c.Whole));
    }
  }
}
