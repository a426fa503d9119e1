// The Trace page holding a long trace: the page's drain is fed directly, 1000 records at a
// time, up to a million rows. Prints the time of one drain at the end of the table (with the
// repaint it causes), the resident memory, and the time of the export.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

#include "data/MySimpleADODataset.h"
#include "ops/BusLink.h"
#include "ops/TableExport.h"
#include "protocol/DiagCommands.h"
#include "ui/TracePage.h"

namespace {

// The fill loop stops one batch short of kRows, so 999 drains add 999,000 rows and the separately
// timed last drain brings the grid to exactly 1,000,000.
constexpr int kRows = 1000000;
constexpr int kBatch = 1000;

// No station: the page is only fed records.
class TNoStation : public IBusLink {
 public:
  // Every member is inert: Execute returns a default result, Linked is false and no trace items
  // are ever handed over, so the page only holds what AppendRecords gives it.
  TCmdExecuteResult Execute(const TBaseDeviceCmd&) override { return {}; }
  bool Linked() const override { return false; }
  quint8 ParamVer() const override { return '0'; }
  void SetDetectDev(bool) override {}
  void SetTracing(bool) override {}
  TTraceItems TakeTraceItems() override { return {}; }
  void ClearTraceItems() override {}
};

// Builds kBatch parsed records numbered first to first+kBatch-1, each payload varying with i. For
// example, i = 1234 gives '0', '1' (1234 % 5 == 4), 0x03, 0x23, 0xA2, 0xD2 (low byte) and 0x04
// (high byte).
TTraceItems Batch(int first) {
  TTraceItems items;
  for (int i = first; i < first + kBatch; ++i) {
    auto record = std::make_unique<TDeviceCmd_91_R>();
    QByteArray payload("0");
    payload.append(i % 5 == 4 ? '1' : '0');
    payload.append(char(0x01 + i % 8));
    payload.append(char(0x21 + i % 4));
    payload.append(char(0xA2));
    payload.append(char(i & 0xFF));
    payload.append(char((i >> 8) & 0xFF));
    record->SetCmdData(payload);
    record->DoParse();
    items.push_back(std::move(record));
  }
  return items;
}

// Takes the kB figure from the VmRSS line, so "VmRSS:   123456 kB" yields 123456. Returns -1 when
// the file cannot be opened or has no such line.
long ResidentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) {
    return -1;
  }
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) {
      return line.mid(6).trimmed().split(' ').first().toLong();
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TNoStation station;
  QWidget page;
  TTracePage trace(&page, station);
  page.resize(1100, 700);
  page.show();
  // Lets the page lay itself out and paint once before anything is timed.
  QApplication::processEvents();

  QElapsedTimer fill;
  fill.start();
  for (int first = 0; first < kRows - kBatch; first += kBatch) {
    trace.AppendRecords(Batch(first));
    // Runs the events each drain queues, so they do not pile up and land inside the timed drain.
    QApplication::processEvents();
  }
  const qint64 fillMs = fill.elapsed();

  // The last batch is built and parsed before the timer starts, so only the drain and its paint
  // are measured.
  const TTraceItems last = Batch(kRows - kBatch);
  QElapsedTimer drain;
  drain.start();
  trace.AppendRecords(last);
  // Forces the paint to happen synchronously, inside the timed interval.
  page.repaint();
  const double drainMs = static_cast<double>(drain.nsecsElapsed()) / 1e6;

  // Read before the export, so the figure covers the filled grid alone.
  const long gridKb = ResidentKb();

  QTemporaryDir dir;
  QElapsedTimer exportTimer;
  exportTimer.start();
  // The export time covers both building the bytes and writing them to the temporary directory.
  QByteArray bytes = trace.TraceExport();
  QString error;
  const bool saved = SaveExportFile(dir.filePath(QStringLiteral("trace.TXT")), bytes, &error);
  const qint64 exportMs = exportTimer.elapsed();
  const qsizetype exportBytes = bytes.size();
  // Releases the export buffer before the second resident-memory reading in the printout.
  bytes = QByteArray();

  std::printf("rows in the grid:                 %d\n", trace.Query_Trace()->RecordCount());
  std::printf("filling them, 1000 per drain:     %lld ms\n", static_cast<long long>(fillMs));
  std::printf("one drain of 1000 at the end:     %.1f ms (target below 20 ms)\n", drainMs);
  std::printf("resident memory with the grid:     %.1f MB (target below 300 MB)\n",
              gridKb / 1024.0);
  std::printf("resident memory after the export: %.1f MB\n", ResidentKb() / 1024.0);
  std::printf("export of every row:              %lld ms, %.1f MB%s (target below 5000 ms)\n",
              static_cast<long long>(exportMs), exportBytes / 1048576.0, saved ? "" : " NOT SAVED");
  return 0;
}
