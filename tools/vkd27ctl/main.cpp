// vkd27ctl: the door station tool for the command line, on the same core as the desktop
// program.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <csignal>
#include <functional>
#include <memory>

#include "BusCommands.h"
#include "CardCommands.h"
#include "CtlCompletion.h"
#include "CtlLink.h"
#include "CtlOptions.h"
#include "FileCommands.h"
#include "LinkCommands.h"
#include "PortCommands.h"
#include "ProvisionCommand.h"
#include "ReportCommand.h"
#include "RoomCommands.h"
#include "StationCommands.h"
#include "common/WholeFile.h"

namespace {

using TLinkHandler = std::function<int(TCtlLink&, const TCtlOptions&, QTextStream&, QTextStream&)>;

// Commands that talk to the station, by name.
const QMap<QString, TLinkHandler>& LinkHandlers() {
  static const QMap<QString, TLinkHandler> handlers{
      {QStringLiteral("probe"), RunProbeCommand},
      {QStringLiteral("raw"), RunRawCommand},
      {QStringLiteral("info"), RunInfoCommand},
      {QStringLiteral("upload"), RunUploadCommand},
      {QStringLiteral("download"), RunDownloadCommand},
      {QStringLiteral("diff"), RunDiffCommand},
      {QStringLiteral("provision"), RunProvisionCommand},
      {QStringLiteral("cards"), RunCardsCommand},
      {QStringLiteral("check"), RunCheckCommand},
      {QStringLiteral("trace"), RunTraceCommand},
  };
  return handlers;
}

// Commands on files, which need no station.
int RunFileCommand(const TCtlOptions& options, QTextStream& out, QTextStream& err) {
  int status = kCtlFailure;
  if (options.Command == QLatin1String("show")) {
    status = RunShowCommand(options.Args.at(0), options.Json, out, err);
  } else if (options.Command == QLatin1String("report")) {
    status = RunReportCommand(
        options.Args.at(0), options.Values.value(QStringLiteral("-o")),
        options.Values.value(QStringLiteral("--language"), QStringLiteral("ENU")), out, err);
  } else if (options.Command == QLatin1String("ports")) {
    status = RunPortsCommand(options.Args, options.Json, out);
  } else if (options.Command == QLatin1String("find")) {
    status = RunFindCommand(options.Args, options.Json, out, err);
  } else if (options.Command == QLatin1String("rooms")) {
    status = RunRoomsCommand(options.Args.at(0), options.Args.at(1),
                             options.Values.value(QStringLiteral("-o")),
                             options.Values.value(QStringLiteral("--into")), out, err);
  } else if (options.Command == QLatin1String("set")) {
    status = RunSetCommand(options.Args.at(0), options.Args.mid(1),
                           options.Values.value(QStringLiteral("-o")), out, err);
  } else {
    err << "vkd27ctl: command '" << options.Command << "' is not available\n";
    return kCtlFailure;
  }
  // Nothing went over the link: the log is empty.
  if (!options.LogFile.isEmpty() && !WriteLogFile(options.LogFile, {}, 0, err) &&
      status == kCtlOk) {
    status = kCtlFailure;
  }
  return status;
}

// An output that is one of the command's input files would replace it with another kind of
// file (a spreadsheet or PDF over a device file). set writes its own file back by default,
// so there -o may name it.
bool CheckOutputsAreNotInputs(const TCtlOptions& options, QTextStream& err) {
  const QString output = options.Values.value(QStringLiteral("-o"));
  const bool setInPlace = options.Command == QLatin1String("set");
  for (const QString& input : options.Args) {
    if (!output.isEmpty() && !setInPlace && IsSameFile(output, input)) {
      err << "vkd27ctl: the output " << output << " is the input " << input
          << "; write to another file\n";
      return false;
    }
    if (!options.LogFile.isEmpty() && IsSameFile(options.LogFile, input)) {
      err << "vkd27ctl: the log " << options.LogFile << " is the input " << input
          << "; write it to another file\n";
      return false;
    }
  }
  return true;
}

// Checks a command's arguments before the port is touched.
bool CheckArguments(const TCtlOptions& options, QTextStream& err) {
  if (!CheckOutputsAreNotInputs(options, err)) {
    return false;
  }
  if (options.Command == QLatin1String("raw")) {
    return CheckRawArguments(options, err);
  }
  if (options.Command == QLatin1String("upload")) {
    return CheckUploadArguments(options, err);
  }
  if (options.Command == QLatin1String("report") &&
      options.Values.value(QStringLiteral("-o")).isEmpty()) {
    err << "vkd27ctl: report needs the PDF file to write: -o FILE.pdf\n";
    return false;
  }
  if (options.Command == QLatin1String("cards")) {
    return CheckCardsArguments(options, err);
  }
  return CheckBusArguments(options, err);
}

int RunLinkCommand(const TLinkHandler& handler, const TCtlOptions& options, QTextStream& out,
                   QTextStream& err) {
  TCtlLink link(options.Port);
  int status = handler(link, options, out, err);
  if (!options.LogFile.isEmpty() && !link.WriteLog(options.LogFile, err) && status == kCtlOk) {
    status = kCtlFailure;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Over a file-size limit a write then fails with its message, instead of the signal ending
  // the tool half way.
  std::signal(SIGXFSZ, SIG_IGN);
  QStringList arguments;
  for (int i = 1; i < argc; ++i) {
    arguments << QString::fromLocal8Bit(argv[i]);
  }
  QString error;
  const std::optional<TCtlOptions> options = ParseCtlArguments(arguments, &error);
  // The report is painted with fonts, which need the GUI application, but never shown.
  const bool painting = options && options->Command == QLatin1String("report");
  if (painting) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const std::unique_ptr<QCoreApplication> app =
      painting ? std::make_unique<QGuiApplication>(argc, argv)
               : std::make_unique<QCoreApplication>(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);

  if (!options) {
    err << "vkd27ctl: " << error << " (see vkd27ctl --help)\n";
    return kCtlUsage;
  }
  if (options->Help) {
    out << CtlUsage();
    return kCtlOk;
  }
  if (options->Version) {
    out << "vkd27ctl " << VKD_VERSION << '\n';
    return kCtlOk;
  }
  if (options->BashCompletion) {
    out << BashCompletionScript();
    return kCtlOk;
  }
  if (!CheckArguments(*options, err)) {
    return kCtlUsage;
  }
  const auto link = LinkHandlers().constFind(options->Command);
  if (link != LinkHandlers().constEnd()) {
    return RunLinkCommand(*link, *options, out, err);
  }
  return RunFileCommand(*options, out, err);
}
