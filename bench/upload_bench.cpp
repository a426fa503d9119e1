// Time of a whole Upload from a version "1" station with a full-sized configuration, against
// the time the bytes need on the wire at the bus speed plus the station's turnarounds: over
// the local port, then through a real serial server (ser2net, when installed) on loopback,
// raw and over Telnet, and raw behind 50 ms of round trip.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchBus.h"
#include "DoorStationSim.h"
#include "WireTime.h"
#include "link/RS485CommThread.h"
#include "ops/CommThreadLink.h"
#include "ops/Upload.h"
#include "protocol/RoomTableCommands.h"
#include "support/SerialServer.h"

namespace {

// kBaud and kTurnaroundMs serve both the simulated station and the wire-time bound, so the ratio
// compares like with like.
constexpr quint32 kBaud = 9615;
constexpr int kTurnaroundMs = 2;
constexpr int kRoomEntries = 64;
constexpr int kTones = 12;
constexpr int kLanguages = 13;

// Fills the station with kTones tone names, kLanguages language names and kRoomEntries room
// entries encoded for its ParamVer. RunOnce later demands exactly these counts back. Entry k = 10,
// for example, is built from 10, "110", "Owner 10", 1 and 10.
void Seed(TSimStation& s) {
  s.ToneNames.clear();
  for (int i = 1; i <= kTones; ++i) {
    s.ToneNames.append("Tone " + QByteArray::number(i));
  }
  s.LanguageNames.clear();
  for (int i = 1; i <= kLanguages; ++i) {
    s.LanguageNames.append("Language " + QByteArray::number(i));
  }
  s.RoomTable.clear();
  for (int k = 1; k <= kRoomEntries; ++k) {
    const TRoomTableEntry entry{k, QString::number(100 + k), QStringLiteral("Owner %1").arg(k),
                                k % 9, k % 256};
    s.RoomTable[k] = BuildRoomEntry(entry, s.ParamVer, false);
  }
}

// One upload's wall-clock time, its wire-time bound, and the byte and turnaround counts the bound
// is derived from.
struct TRun {
  double Seconds = 0;
  double BoundSeconds = 0;
  qint64 Bytes = 0;
  int Turnarounds = 0;
};

// History and log lines are cleared first, so Bytes and Turnarounds count only this upload.
TRun RunOnce(TDoorStationSim& sim, TRS485CommThread& thread, IDeviceLink& link) {
  sim.ClearHistory();
  thread.TakeLogLines();
  TDevice_VKD27S device;
  TStationLists lists;
  TOpProgress progress;
  const auto start = std::chrono::steady_clock::now();
  UploadAll(link, device, lists, progress);
  const auto end = std::chrono::steady_clock::now();
  TRun run;
  run.Seconds = std::chrono::duration<double>(end - start).count();
  run.Bytes = WireBytes(thread.TakeLogLines());
  run.Turnarounds = Turnarounds(sim.Received());
  // Ten bits per byte at kBaud, plus kTurnaroundMs for each turnaround. For example, 9615 bytes
  // and 500 turnarounds give 10 s + 1 s = 11 s.
  run.BoundSeconds = run.Bytes * 10.0 / kBaud + run.Turnarounds * kTurnaroundMs / 1000.0;
  // An incomplete read ends the program with status 1, so no ratio is ever printed for a partial
  // upload.
  if (device.NameList().size() != kRoomEntries || lists.ToneNames.size() != kTones ||
      lists.LanguageNames.size() != kLanguages) {
    std::fprintf(stderr, "the upload read an incomplete configuration\n");
    std::exit(1);
  }
  return run;
}

// The median of runs Upload runs, printed under title.
void Measure(const char* title, int runs, TDoorStationSim& sim, TRS485CommThread& thread,
             IDeviceLink& link) {
  std::printf("%s\n", title);
  std::vector<TRun> results;
  for (int i = 0; i < runs; ++i) {
    const TRun run = RunOnce(sim, thread, link);
    std::printf(
        "run %d: %.3f s, %lld bytes on the wire, %d turnarounds, bound %.3f s, ratio %.3f\n", i + 1,
        run.Seconds, static_cast<long long>(run.Bytes), run.Turnarounds, run.BoundSeconds,
        run.Seconds / run.BoundSeconds);
    results.push_back(run);
  }
  // Sorted by ratio rather than by time, and the element at size/2 is taken. With four runs that
  // is the third smallest, the upper of the two middle ones.
  std::sort(results.begin(), results.end(), [](const TRun& a, const TRun& b) {
    return a.Seconds / a.BoundSeconds < b.Seconds / b.BoundSeconds;
  });
  const TRun& median = results[results.size() / 2];
  std::printf("median: %.3f s against a wire-time bound of %.3f s: ratio %.3f\n", median.Seconds,
              median.BoundSeconds, median.Seconds / median.BoundSeconds);
}

// The same through a serial server at port; false when the link does not come up.
bool MeasureOver(const QString& port, const char* title, int runs, TDoorStationSim& sim) {
  TRS485CommThread thread;
  thread.SetPortName(port);
  thread.SetBaud(kBaud);
  thread.start();
  TCommThreadLink link(thread);
  // Waits at most 1000 × 10 ms, ten seconds, for the link to come up.
  for (int i = 0; i < 1000 && !link.Linked(); ++i) {
    QThread::msleep(10);
  }
  if (!link.Linked()) {
    std::fprintf(stderr, "%s: no station linked\n", qPrintable(port));
    return false;
  }
  Measure(title, runs, sim, thread, link);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The run count comes from the first argument and is at least 1, since a non-number reads as 0.
  // It is 3 when no argument is given.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  TSimOptions options;
  options.Baud = kBaud;
  options.TurnaroundMs = kTurnaroundMs;
  options.ParamVer = '1';
  TBenchBus bus(options);
  // Seed runs through the bus's start callback, so the station holds the full configuration before
  // any upload.
  if (!bus.Start([](TSimStation& s) { Seed(s); })) {
    return 1;
  }
  TDoorStationSim& sim = bus.Sim();
  TRS485CommThread& thread = bus.Thread();

  std::printf(
      "Upload of a version \"1\" station: %d room table entries, %d tones, %d languages,\n"
      "%u bit/s, %d ms turnaround\n",
      kRoomEntries, kTones, kLanguages, kBaud, kTurnaroundMs);
  Measure("local port", runs, sim, thread, bus.Link());

  if (!TSer2Net::Available()) {
    std::printf("ser2net is not installed: no serial server figures\n");
    return 0;
  }
  // The serial server opens the station's terminal itself: the local link lets go first.
  thread.requestInterruption();
  // Blocks until the local thread has actually finished, so the terminal is free before a server
  // opens it.
  thread.wait();
  const struct {
    TSer2Net::EMode Mode;
    const char* Title;
  } servers[] = {{TSer2Net::EMode::Raw, "serial server, raw TCP on loopback"},
                 {TSer2Net::EMode::Rfc2217, "serial server, RFC 2217 on loopback"}};
  bool ok = true;
  for (const auto& s : servers) {
    TSer2Net server;
    QString error;
    // Each server mode starts a fresh server on the simulator's terminal path. A server that fails
    // to start ends the program with status 1.
    if (!server.Start(sim.PortPath(), s.Mode, &error)) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return 1;
    }
    // MeasureOver is called before the && ok, so every measurement runs even after an earlier one
    // failed to link.
    ok = MeasureOver(server.PortName(), s.Title, runs, sim) && ok;
    if (s.Mode == TSer2Net::EMode::Raw) {
      // The relay listens on its own port and leads to the raw server's port. A single run is made
      // through it.
      TDelayRelay relay(server.Port(), 25);
      ok = MeasureOver(QStringLiteral("tcp://127.0.0.1:%1").arg(relay.Port()),
                       "serial server, raw TCP behind 50 ms of round trip", 1, sim) &&
           ok;
    }
  }
  // Exit status 1 when any serial-server measurement could not link a station.
  return ok ? 0 : 1;
}
