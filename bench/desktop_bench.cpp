// The desktop program after a working session: its main window, offscreen, against the
// simulator in a process of its own; every page visited, an Upload, a card backup and a 30 s
// trace; then resident memory and the CPU it takes over 60 s of doing nothing.
//   bench_desktop_bench [trace seconds] [idle seconds]
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <functional>

#include "app/MainForm.h"
#include "app/Program.h"
#include "app/Settings.h"
#include "data/MySimpleADODataset.h"
#include "gui/AppPath.h"
#include "gui/MessageBoxes.h"
#include "gui/VkdApplication.h"
#include "lang/LanguageStr.h"
#include "ui/DefDeviceWorkFrame.h"
#include "ui/TracePage.h"

namespace {

// Every box is answered as a user who goes along would; files go to one folder.
class TGoAlongBoxes final : public IMessageBoxes {
 public:
  // Every saved file goes into folder; OpenFileName returns no name at all.
  explicit TGoAlongBoxes(QString folder) : FFolder(std::move(folder)) {}
  void Error(const QString&, const QString& text) override {
    std::fprintf(stderr, "desktop_bench: error box: %s\n", qPrintable(text));
  }
  void Info(const QString&) override {}
  // Every yes/no question is answered yes, while a yes/no/cancel question gets No.
  bool YesNo(const QString&, const QString&) override { return true; }
  TConfirmResult YesNoCancel(const QString&, const QString&) override {
    return TConfirmResult::No;
  }
  QString OpenFileName(const TFileDialogOptions&) override { return {}; }
  // The name is built from the dialog's default suffix, so two saves with the same suffix write
  // the same file.
  QString SaveFileName(const TFileDialogOptions& options) override {
    return FFolder + QStringLiteral("/saved.") + options.DefaultSuffix;
  }

 private:
  QString FFolder;
};

// Reads the second field of /proc/self/statm, the resident page count, and scales it by the page
// size: 10240 pages of 4096 bytes are 40 MiB. If the file cannot be read, resident stays 0.
double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// User plus system CPU time of the whole process, all threads included; the two microsecond fields
// are summed before dividing, so no carry handling is needed.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A nested event loop for ms milliseconds, so timers, serial traffic and painting go on while main
// waits.
void RunEvents(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Polls done every 20 ms while events run, then asks once more, so a condition met right at the
// deadline still counts.
bool RunUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) {
    RunEvents(20);
  }
  return done();
}

// Runs a handler as the event loop would: an abandoned operation ends here.
void Click(const std::function<void()>& handler) {
  // Catches every exception type, so the walk goes on to the next step; the printed time of a
  // failed step ends at its failure.
  try {
    handler();
  } catch (...) {
    std::fprintf(stderr, "desktop_bench: an operation was abandoned\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Set before the application object exists, because the platform is chosen when it is built.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir folder;
  // Settings and data land in the temporary folder, so the run neither reads nor changes the
  // user's own.
  qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toLocal8Bit());
  TVkdApplication app(argc, argv);
  const int traceSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  const int idleSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
  TVkdApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  // The program's files beside a program of its own, so its settings land in the folder.
  const QString bin = QCoreApplication::applicationDirPath();
  // Copied before SetAppPath points the program at the folder and before StartUpSettings asks for
  // ENU.
  QFile::copy(bin + QStringLiteral("/Language.ENU"), folder.filePath(QStringLiteral("Language.ENU")));
  SetAppPath(folder.path());

  QProcess sim;
  sim.start(bin + QStringLiteral("/vkd27-sim"), {});
  // The simulator's first output line is its port path, so this waits up to 10 s for the port to
  // exist.
  if (!sim.waitForReadyRead(10000)) {
    std::fprintf(stderr, "desktop_bench: vkd27-sim did not start\n");
    return 1;
  }
  const QString port = QString::fromUtf8(sim.readLine()).trimmed();
  TGoAlongBoxes boxes(folder.path());
  SetMessageBoxes(&boxes);
  StartUpSettings(QStringLiteral("ENU"));
  SetComDevicePath(port);

  // Taken before the window exists, as the baseline for the two later figures.
  const double startMiB = ResidentMiB();
  {
    // Scoped so the window is destroyed before the message boxes are unset and the simulator is
    // stopped.
    TMainForm window;
    window.show();
    window.FormActivate();
    if (!RunUntil([&] { return window.DeviceLinked(); }, 20000)) {
      std::fprintf(stderr, "desktop_bench: no station linked on %s\n", qPrintable(port));
      return 1;
    }
    RunEvents(1000);  // the window reads the new station's identity
    TDefDeviceWorkFrame* frame = window.DefDeviceWorkFrame();
    QTabWidget* pages = frame->WorkPage();
    // Each tab gets 200 ms of events while current, so whatever it does on being shown counts in
    // the memory figure.
    for (int page = 0; page < pages->count(); ++page) {
      pages->setCurrentIndex(page);
      RunEvents(200);
    }
    pages->setCurrentIndex(0);
    QElapsedTimer step;
    step.start();
    // Click returns only when the handler does, so the time covers the whole Upload.
    Click([&] { frame->Btn_UploadClick(); });
    std::printf("upload:            %7.1f s\n", step.elapsed() / 1000.0);
    pages->setCurrentIndex(3);
    step.restart();
    Click([&] { frame->Btn_BackupAccessClick(); });
    std::printf("card backup:       %7.1f s\n", step.elapsed() / 1000.0);
    pages->setCurrentIndex(6);
    Click([&] { frame->TracePage()->Btn_StartTraceClick(); });
    // Trace rows arrive only while events are processed, so the trace lasts traceSeconds of event
    // loop.
    RunEvents(traceSeconds * 1000);
    Click([&] { frame->TracePage()->Btn_StopTraceClick(); });
    std::printf("trace rows:        %7d in %d s\n", frame->TracePage()->Query_Trace()->RecordCount(),
                traceSeconds);
    const double afterWalkMiB = ResidentMiB();

    const double cpuBefore = CpuSeconds();
    QElapsedTimer idle;
    idle.start();
    RunEvents(idleSeconds * 1000);
    // CPU seconds over wall seconds as a percentage of one core: 0.06 s of CPU in 60 s gives 0.1
    // %.
    const double cpuShare = (CpuSeconds() - cpuBefore) / (idle.elapsed() / 1000.0) * 100.0;
    std::printf("resident at start: %7.1f MiB\n", startMiB);
    std::printf("resident after:    %7.1f MiB (goal under 60)\n", afterWalkMiB);
    std::printf("resident at rest:  %7.1f MiB\n", ResidentMiB());
    std::printf("idle CPU:          %7.2f %% of a core over %d s (goal under 0.5)\n", cpuShare,
                idleSeconds);
  }
  SetMessageBoxes(nullptr);
  // Stops the simulator and waits up to 5 s for it to end.
  sim.terminate();
  sim.waitForFinished(5000);
  return 0;
}
