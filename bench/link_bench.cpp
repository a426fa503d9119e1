// Command round trips through a pseudo-terminal against the door station simulator at
// 9615 bit/s with a 2 ms turnaround, against the bound the wire itself sets, and the CPU
// time of linked idle; then the same through an adapter that echoes every byte sent. The simulator
// runs as its own process (vkd27-sim beside this program), so the CPU figure is the communication
// thread's alone.
#include <time.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "StationFrame.h"
#include "link/RS485CommThread.h"
#include "protocol/FrameCodec.h"
#include "protocol/ParamCommands.h"

namespace {

constexpr double kBaud = 9615;
constexpr int kTurnaroundMs = 2;
constexpr int kRounds = 40;
constexpr int kIdleSeconds = 10;

double WireMs(qsizetype bytes, int turnarounds) {
  return bytes * 10 * 1000.0 / kBaud + turnarounds * kTurnaroundMs;
}

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

double MedianMs(TRS485CommThread& thread, const TBaseDeviceCmd& cmd, bool* allOk) {
  std::vector<double> times;
  for (int i = 0; i < kRounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const TCmdExecuteResult r = thread.ExecuteCommand(cmd);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    *allOk = *allOk && r.ExecuteSucc;
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void Report(const char* name, double median, double bound) {
  std::printf("%-28s median %7.2f ms  wire bound %7.2f ms  ratio %.3f (target < 1.15)\n", name,
              median, bound, median / bound);
}

struct TRatios {
  double Write = 0;
  double Read = 0;
};

// Starts the simulator (with extraArgs), links, and measures both commands; the idle CPU
// figure is taken on the plain line only.
std::optional<TRatios> Measure(const QStringList& extraArgs, const char* label, bool idle,
                               bool* allOk) {
  QProcess sim;
  sim.start(
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vkd27-sim")),
      QStringList{QStringLiteral("--turnaround"), QString::number(kTurnaroundMs)} + extraArgs);
  if (!sim.waitForStarted() || !sim.waitForReadyRead(5000)) {
    std::fprintf(stderr, "link_bench: vkd27-sim did not start beside this program\n");
    return std::nullopt;
  }
  const QString port = QString::fromLocal8Bit(sim.readLine()).trimmed();

  TRS485CommThread thread;
  thread.SetPortName(port);
  thread.start();
  for (int i = 0; i < 500 && thread.DeviceType().isEmpty(); ++i) {
    QThread::msleep(10);
  }
  if (thread.DeviceType().isEmpty()) {
    std::fprintf(stderr, "link_bench: no station on %s\n", qPrintable(port));
    return std::nullopt;
  }

  TDeviceCmd_30_S write;
  write.SetMonTime(30);
  write.SetWaitTime(60);
  write.SetTalkTime(120);
  write.SetUnlockTime(5);
  write.DoPacking();
  TDeviceCmd_31_S read;
  read.SetWantReturnData(true);
  read.DoPacking();

  const double writeMs = MedianMs(thread, write, allOk);
  const double readMs = MedianMs(thread, read, allOk);
  const TCmdExecuteResult sample = thread.ExecuteCommand(read);
  const qsizetype ack = StationAckFrame().size();
  const qsizetype reply =
      BuildStationFrame(0x31, FramePayload(sample.ReplyFrame)).size();  // as the station sends it
  // Probe and answer, the frame, the acknowledgement (and the reply with the PC's
  // acknowledgement); the station turns the line around before the answer and before the
  // acknowledgement. An echo travels beside the send and adds no wire time.
  const double writeBound = WireMs(2 + BuildFrame(write).size() + ack, 2);
  const double readBound =
      WireMs(2 + BuildFrame(read).size() + ack + reply + Proto::kPcAckFrame.size(), 2);
  std::printf("%s: %d rounds each at %.0f bit/s, %d ms turnaround%s\n", label, kRounds, kBaud,
              kTurnaroundMs, *allOk ? "" : " (SOME COMMANDS FAILED)");
  Report("0x30 write basic parameters", writeMs, writeBound);
  Report("0x31 read information", readMs, readBound);

  if (idle) {
    const double cpuStart = CpuSeconds();
    QThread::sleep(kIdleSeconds);
    const double cpu = CpuSeconds() - cpuStart;
    std::printf("linked idle: %.1f ms CPU in %d s = %.3f %% of a core (target < 1 %%)%s\n",
                cpu * 1000, kIdleSeconds, cpu * 100 / kIdleSeconds,
                thread.DeviceLinked() ? "" : " (LINK LOST)");
  }

  thread.requestInterruption();
  sim.terminate();
  sim.waitForFinished(2000);
  return TRatios{writeMs / writeBound, readMs / readBound};
}

void CompareEcho(const char* name, double plain, double echo) {
  std::printf("%-28s ratio with echo / without %.3f (target within 5 %%)\n", name, echo / plain);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool allOk = true;
  const std::optional<TRatios> plain = Measure({}, "plain adapter", true, &allOk);
  const std::optional<TRatios> echo =
      Measure({QStringLiteral("--echo")}, "echoing adapter", false, &allOk);
  if (!plain || !echo) {
    return 1;
  }
  CompareEcho("0x30 write basic parameters", plain->Write, echo->Write);
  CompareEcho("0x31 read information", plain->Read, echo->Read);
  return allOk ? 0 : 1;
}
