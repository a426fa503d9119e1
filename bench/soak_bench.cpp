// 10,000 commands through a pseudo-terminal against the simulator in this process, with
// faults mixed in at random (fixed seed): resident memory at the start and the end, how
// often each outcome came, and the longest single call against its bound. The line runs at
// 115200 bit/s and the commands carry a short time-out, so the soak takes minutes, not hours.
//   bench_soak_bench [commands] [time-out in ms] [seed]
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "DoorStationSim.h"
#include "link/RS485CommThread.h"
#include "protocol/ParamCommands.h"

namespace {

constexpr quint32 kBaud = 115200;
constexpr int kDefaultTimeOutMs = 400;
constexpr double kFaultRate = 0.03;

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The faults, each with the outcome it must give.
struct TSoakFault {
  const char* Name;
  const char* Outcome;
  void (*Arm)(TDoorStationSim&);
};

// Trace records the station sends between two commands; they are on the line before the
// next command starts (one colliding with a command may cost it all three attempts, as on
// the real bus).
void TraceBurst(TDoorStationSim& s) {
  for (int i = 0; i < 5; ++i) {
    s.SendFrame(0x91, QByteArray::fromHex("3030052" + QByteArray::number(i) + "A2"));
  }
  QThread::msleep(30);
}

const TSoakFault kFaults[] = {
    {"no acknowledgement once", "ok", [](TDoorStationSim& s) { s.DropAcks(1); }},
    {"wrong checksum", "ok", [](TDoorStationSim& s) { s.CorruptChecksums(1); }},
    {"garbage before a frame", "ok", [](TDoorStationSim& s) { s.SendGarbageBefore(1); }},
    {"reply with another code", "ok", [](TDoorStationSim& s) { s.ReplyWithOtherCode(1); }},
    {"truncated reply", "time-out",
     [](TDoorStationSim& s) { s.SpoilReplies(1, TReplyFault::Truncated); }},
    {"length not packed decimal", "time-out",
     [](TDoorStationSim& s) { s.SpoilReplies(1, TReplyFault::LengthNotPacked); }},
    {"escape byte at the end", "time-out",
     [](TDoorStationSim& s) { s.SpoilReplies(1, TReplyFault::EscapeAtEnd); }},
    {"unsolicited trace records", "ok", TraceBurst},
};

std::string OutcomeOf(const TCmdExecuteResult& r) {
  if (r.ExecuteTimeOut) {
    return "time-out";
  }
  if (!r.ExecuteSucc) {
    return "failed without time-out";
  }
  return r.ReturnCmd && dynamic_cast<TDeviceCmd_37_R*>(r.ReturnCmd.get()) ? "ok" : "bad reply";
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int commands = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const int timeOutMs = argc > 2 ? std::max(50, std::atoi(argv[2])) : kDefaultTimeOutMs;
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 14;

  QTemporaryDir dir;
  TSimOptions options;
  options.LinkPath = dir.filePath(QStringLiteral("tty"));
  options.Baud = kBaud;
  options.TurnaroundMs = 1;
  TDoorStationSim sim(options);
  QString error;
  if (!sim.Start(&error)) {
    std::fprintf(stderr, "soak_bench: the simulator did not start: %s\n", qPrintable(error));
    return 1;
  }
  TRS485CommThread thread;
  thread.SetPortName(sim.PortPath());
  thread.SetBaud(kBaud);
  thread.SetWriteLog(true);
  thread.start();
  for (int i = 0; i < 500 && thread.DeviceType().isEmpty(); ++i) {
    QThread::msleep(10);
  }
  if (thread.DeviceType().isEmpty()) {
    std::fprintf(stderr, "soak_bench: no station linked\n");
    return 1;
  }

  TDeviceCmd_37_S query;
  query.SetWantReturnData(true);
  query.SetTimeOutLen(timeOutMs);
  query.DoPacking();
  const double boundMs = timeOutMs + kCommTimings.CallerExtraWait;

  std::mt19937 random(seed);
  std::uniform_real_distribution<double> chance(0, 1);
  std::uniform_int_distribution<int> pick(0, std::size(kFaults) - 1);
  std::map<std::string, int> outcomes;
  int faults = 0;
  const char* previousFault = "none";
  QStringList previousLog;
  int unexpected = 0;
  double longestMs = 0;
  const double startMiB = ResidentMiB();
  const auto soakStart = std::chrono::steady_clock::now();
  for (int i = 0; i < commands; ++i) {
    const TSoakFault* fault = nullptr;
    if (chance(random) < kFaultRate) {
      fault = &kFaults[pick(random)];
      fault->Arm(sim);
      ++faults;
    }
    const auto start = std::chrono::steady_clock::now();
    const TCmdExecuteResult result = thread.ExecuteCommand(query);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    longestMs = std::max(longestMs, ms);
    const std::string outcome = OutcomeOf(result);
    ++outcomes[outcome];
    QStringList log = thread.TakeLogLines();  // as the log window does
    if (ms > 2 * timeOutMs) {
      // What the line carried during this call and the one before shows where the time went.
      std::printf("command %d: %s in %.0f ms after fault \"%s\"\n", i, outcome.c_str(), ms,
                  fault ? fault->Name : "none");
      for (const QString& line : previousLog + QStringList{QStringLiteral("--")} + log) {
        std::printf("    %s\n", qPrintable(line));
      }
    }
    previousLog = std::move(log);
    if (outcome != (fault ? fault->Outcome : "ok")) {
      ++unexpected;
      std::printf("command %d: %s after fault \"%s\" (the command before: \"%s\")\n", i,
                  outcome.c_str(), fault ? fault->Name : "none", previousFault);
    }
    previousFault = fault ? fault->Name : "none";
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - soakStart).count();
  const double endMiB = ResidentMiB();

  std::printf(
      "%d commands (0x37 model query, time-out %d ms) at %u bit/s in %.1f s, "
      "%d with a fault armed\n",
      commands, timeOutMs, kBaud, seconds, faults);
  for (const auto& [outcome, count] : outcomes) {
    std::printf("  %-24s %6d\n", outcome.c_str(), count);
  }
  std::printf("outcomes other than the fault's own: %d (target 0)\n", unexpected);
  std::printf(
      "resident memory: %.1f MiB at the start, %.1f MiB at the end, growth %.2f MiB "
      "(target < 5)\n",
      startMiB, endMiB, endMiB - startMiB);
  std::printf("longest call: %.0f ms (bound %.0f ms)\n", longestMs, boundMs);

  thread.requestInterruption();
  const bool met = unexpected == 0 && endMiB - startMiB < 5 && longestMs <= boundMs;
  return met ? 0 : 1;
}
