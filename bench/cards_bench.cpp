// Time of a backup and of a restore of a full card store (1000 cards) against the time the
// bytes need on the wire at the bus speed plus the station's turnarounds. The restore's
// bound includes its automatic backup of the station's cards.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchBus.h"
#include "BenchCards.h"
#include "DoorStationSim.h"
#include "WireTime.h"
#include "common/Errors.h"
#include "link/RS485CommThread.h"
#include "ops/CardOps.h"
#include "ops/CommThreadLink.h"

namespace {

// The simulator and the communication thread both run at this rate, and Measure divides the wire
// bits by it, so 1000 bytes at 10 bit times each take about 1.04 s.
constexpr quint32 kBaud = 9615;
// Passed to the simulator and counted once per turnaround in the bound, so 500 turnarounds add 1 s
// to it.
constexpr int kTurnaroundMs = 2;
constexpr int kCards = 1000;

// Refills the simulated store with kCards cards numbered from 10000001 with user codes 0 to 32 in
// turn, so every run starts from the same full store whatever the previous restore wrote.
void Seed(TSimStation& s) {
  s.Cards.clear();
  for (int i = 0; i < kCards; ++i) {
    s.Cards.append(TSimCard{10000001u + static_cast<quint32>(i), i % 33});
  }
}

// One timed operation: its wall time and the least time its traffic could take on the wire; their
// ratio is what gets reported.
struct TRun {
  double Seconds = 0;
  double BoundSeconds = 0;
};

// Reseeds the station, then clears the simulator's received history and the thread's log, so the
// bound counts only this operation's bytes and turnarounds.
TRun Measure(TDoorStationSim& sim, TRS485CommThread& thread, const std::function<void()>& op) {
  sim.WithStation([](TSimStation& s) { Seed(s); });
  sim.ClearHistory();
  // Discards log lines left over from linking or the previous run; otherwise WireBytes would count
  // them too.
  thread.TakeLogLines();
  const auto start = std::chrono::steady_clock::now();
  op();
  const auto end = std::chrono::steady_clock::now();
  TRun run;
  run.Seconds = std::chrono::duration<double>(end - start).count();
  // Example: 20000 bytes and 1000 turnarounds give 20000 * 10 / 9615 ≈ 20.80 s plus 2.0 s, a bound
  // of about 22.8 s.
  run.BoundSeconds = WireBytes(thread.TakeLogLines()) * 10.0 / kBaud +
                     Turnarounds(sim.Received()) * kTurnaroundMs / 1000.0;
  return run;
}

// Exits the whole process with status 1, so a bad run prints no line and no median.
void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::exit(1);
}

// Sorts by ratio, not by seconds, and returns the middle ratio; with an even count it takes the
// upper middle run, index 2 of 4. runs must not be empty, and Bench always makes at least one.
double Median(std::vector<TRun> runs) {
  std::sort(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) {
    return a.Seconds / a.BoundSeconds < b.Seconds / b.BoundSeconds;
  });
  return runs[runs.size() / 2].Seconds / runs[runs.size() / 2].BoundSeconds;
}

// The measurements; a failed exchange ends them with its message.
int Bench(int argc, char** argv) {
  // A non-number gives 0 from atoi, which max lifts to one run.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  TSimOptions options;
  options.Baud = kBaud;
  options.TurnaroundMs = kTurnaroundMs;
  TBenchBus bus(options);
  if (!bus.Start()) {
    return 1;
  }
  TDoorStationSim& sim = bus.Sim();
  TRS485CommThread& thread = bus.Thread();
  TCommThreadLink& link = bus.Link();
  const QTemporaryDir& dir = bus.Dir();

  std::printf("Card store of %d cards, %u bit/s, %d ms turnaround\n", kCards, kBaud, kTurnaroundMs);
  const TCardList cards = MakeCards(kCards, 12000001);
  std::vector<TRun> backups;
  std::vector<TRun> restores;
  for (int i = 0; i < runs; ++i) {
    const TRun backup = Measure(sim, thread, [&] {
      TOpProgress progress;
      const auto store = UploadCardList(link, progress);
      if (!store || store->Cards.Count() != kCards) {
        Fail("the backup read an incomplete card store");
      }
    });
    const TRun restore = Measure(sim, thread, [&] {
      TOpProgress progress;
      RestoreCardList(link, cards, dir.filePath(QStringLiteral("backups")), "VKD27S", progress);
    });
    // Counted outside the timed lambda, so the check adds nothing to the restore's time.
    if (sim.WithStation([](TSimStation& s) { return s.Cards.size(); }) != kCards) {
      Fail("the restore wrote an incomplete card store");
    }
    std::printf(
        "run %d: backup %.3f s (bound %.3f s, ratio %.3f), restore with automatic backup "
        "%.3f s (bound %.3f s, ratio %.3f)\n",
        i + 1, backup.Seconds, backup.BoundSeconds, backup.Seconds / backup.BoundSeconds,
        restore.Seconds, restore.BoundSeconds, restore.Seconds / restore.BoundSeconds);
    backups.push_back(backup);
    restores.push_back(restore);
  }
  std::printf("median ratio to the wire-time bound: backup %.3f, restore %.3f (target below 1.2)\n",
              Median(backups), Median(restores));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Line-buffered, so each run's line appears before the next run starts.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  try {
    return Bench(argc, argv);
  } catch (const EVkdError& error) {
    std::fprintf(stderr, "stopped: %s\n", qPrintable(error.Message()));
    return 1;
  }
}
