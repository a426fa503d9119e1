// Prints how long the file formats and the in-memory table take at their working sizes:
// saving and loading a card list of 1000 cards and a device file of 255 rows, appending
// 100000 rows to a table, and searching it with UnderFindRecord.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchCards.h"
#include "data/MySimpleADODataset.h"
#include "device/Device_VKD27S.h"

namespace {

// Owners are filled in so each card carries all three attributes, and the add and delete values
// "1" and "2" are written with them.
void BenchCardList(const QString& file) {
  const TCardList cards = MakeCards(1000, 10000000, true);
  const double save = BestMs(20, [&] {
    TDevice_VKD27S::SaveCardList(cards, QStringLiteral("1"), QStringLiteral("2"), file);
  });
  QString add;
  QString del;
  // The loaded list is destroyed inside the timed lambda, so freeing its 1000 cards counts in the
  // load time.
  const double load = BestMs(20, [&] { TDevice_VKD27S::LoadCardList(file, add, del); });
  std::printf("card list, 1000 cards:   save %7.2f ms   load %7.2f ms\n", save, load);
}

void BenchDeviceFile(const QString& file) {
  TDevice_VKD27S device;
  TNameList rows;
  // Room addresses i % 128 + 1 stay within 1 to 128 and repeat (rows 1 and 129 both get 2), while
  // user codes 1001 to 1255 are all different.
  for (int i = 1; i <= 255; ++i) {
    rows.push_back(std::make_unique<TNameListItem>());
    rows.back()->SetRoomAddr(i % 128 + 1);
    rows.back()->SetUserCode(QString::number(1000 + i));
    rows.back()->SetOwnerName(QStringLiteral("Flat %1").arg(i));
  }
  device.SetNameList(rows);
  const double save = BestMs(20, [&] { device.SaveToFile(file); });
  // A second device takes the loads, so the saved one is left as it was.
  TDevice_VKD27S loaded;
  const double load = BestMs(20, [&] { loaded.LoadFromFile(file); });
  std::printf("device file, 255 rows:   save %7.2f ms   load %7.2f ms\n", save, load);
}

void BenchTable() {
  constexpr int kRows = 100000;
  TMySimpleADODataset table;
  TField* no = table.AddField<TIntegerField>(QStringLiteral("No"));
  TField* card = table.AddField<TWideStringField>(QStringLiteral("CardNo"), 20);
  TField* code = table.AddField<TWideStringField>(QStringLiteral("UserCode"), 10);
  // Called after every field is added and before the first Append.
  table.CreateDataSet();
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kRows; ++i) {
    // Each row is Append, three field writes, then Post; building the card number string is timed
    // with it.
    table.Append();
    no->SetAsInteger(i);
    card->SetAsString(QString::number(10000000 + i));
    code->SetAsString(QStringLiteral("01"));
    table.Post();
  }
  const double appendSeconds = timer.nsecsElapsed() / 1e9;
  std::printf("table append:            %10.0f rows/s (%d rows)\n", kRows / appendSeconds, kRows);

  // The value sits in the last row, so every search walks the whole table.
  constexpr int kSearches = 20;
  // 10099999, the card number of the row appended last.
  const QString last = QString::number(10000000 + kRows - 1);
  timer.restart();
  for (int i = 0; i < kSearches; ++i) {
    table.UnderFindRecord(QStringLiteral("CardNo"), last, QStringLiteral("No"),
                          QStringLiteral("0"));
  }
  const double searchSeconds = timer.nsecsElapsed() / 1e9;
  // Twenty scans of 100000 rows count as 2,000,000 rows searched.
  std::printf("UnderFindRecord:         %10.0f rows/s (%d full scans)\n",
              double(kRows) * kSearches / searchSeconds, kSearches);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  BenchCardList(dir.filePath(QStringLiteral("cards.acd")));
  BenchDeviceFile(dir.filePath(QStringLiteral("site.ddx")));
  BenchTable();
  return 0;
}
