/*
 * Implements the cards subcommands. CheckCardsArguments is meant to run before any connection: it
 * matches the subcommand against kSubs for its argument count and checks the option values, which
 * lets the handlers index Args and dereference UserCodeOf without tests. RunCardsCommand then
 * checks the restore file, asks for confirmation before the erasing commands, connects while
 * storing the model in TCardsRun, and dispatches through Handlers(). The handlers share the
 * station, options, streams and model through that struct. An EVkdError thrown by a handler
 * becomes the exit status through Report.
 */
#include "CardCommands.h"

#include <unistd.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <cstdio>
#include <functional>

#include "CtlLink.h"
#include "CtlProgress.h"
#include "CtlStation.h"
#include "Differences.h"
#include "common/BoundedFile.h"
#include "device/Device_VKD27S.h"
#include "ops/AccessOps.h"
#include "ops/ArgsError.h"
#include "ops/CardBackup.h"
#include "ops/CardNoCheck.h"
#include "ops/CardOps.h"
#include "ops/CommThreadLink.h"
#include "ops/DeviceCompare.h"
#include "ops/DeviceOpError.h"
#include "ops/SameStation.h"

namespace {

const QString kYes = QStringLiteral("--yes");
const QString kNoBackup = QStringLiteral("--no-backup");
const QString kVerify = QStringLiteral("--verify");
const QString kOutput = QStringLiteral("-o");
const QString kUserCode = QStringLiteral("--user-code");
const QString kAdd = QStringLiteral("--add");
const QString kDel = QStringLiteral("--del");
const QString kCount = QStringLiteral("--count");

// Pause between polls of the card reader while no card is waiting.
constexpr int kPollGapMs = 200;
constexpr int kMaxUserCode = 32;

// Counts only the arguments after the subcommand's name; MaxArgs -1 lets delete take any number of
// cards.
struct TSub {
  const char* Name;
  int MinArgs;
  int MaxArgs;  // -1: no limit
};
// Every name here needs an entry in Handlers(), because RunCardsCommand calls whatever
// Handlers().value returns for a name FindSub accepted.
constexpr TSub kSubs[] = {{"list", 0, 0},    {"backup", 0, 0}, {"restore", 1, 1}, {"add", 1, 1},
                          {"delete", 1, -1}, {"clear", 0, 0},  {"master", 0, 0},  {"scan", 0, 0}};

const TSub* FindSub(const QString& name) {
  for (const TSub& s : kSubs) {
    if (name == QLatin1String(s.Name)) {
      return &s;
    }
  }
  return nullptr;
}

// "00" to "32", two digits.
std::optional<QString> UserCodeOf(const QString& text) {
  // "7" gives "07". "-1", "33" and "007" are refused, the last by its length even though its value
  // is in range.
  bool ok = false;
  const int v = text.toInt(&ok);
  if (!ok || v < 0 || v > kMaxUserCode || text.size() > 2) {
    return std::nullopt;
  }
  return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// A card number's problem for the command line, or empty.
QString CardNoProblem(const QString& cardNo) {
  // Only the number itself is checked here, since the master cards are unknown before connecting;
  // Add repeats the check against them.
  const TOpMessage* problem = CheckEnteredCardNo(cardNo);
  return problem ? QStringLiteral("%1: %2").arg(cardNo, QString::fromUtf8(problem->Text))
                 : QString();
}

// kCtlOk after a yes from the user on a terminal or with --yes; without a terminal --yes
// must be given.
int Confirm(const TCtlOptions& options, const QString& question, QTextStream& err) {
  // --yes skips the question even on a terminal.
  if (options.Flags.contains(kYes)) {
    return kCtlOk;
  }
  // Without a terminal nobody can answer, so the command ends with the usage status and nothing
  // erased.
  if (isatty(fileno(stdin)) == 0) {
    err << "vkd27ctl: this erases the station's cards; give --yes to do it without a terminal\n";
    return kCtlUsage;
  }
  err << question << " [y/N] ";
  err.flush();
  QTextStream in(stdin);
  // Any answer other than "y" or "yes", including an empty line or end of input, counts as no. For
  // example, " Y " is accepted after trimming and lowering.
  const QString answer = in.readLine().trimmed().toLower();
  if (answer == QLatin1String("y") || answer == QLatin1String("yes")) {
    return kCtlOk;
  }
  err << "vkd27ctl: nothing was changed\n";
  return kCtlFailure;
}

// Model is empty until Connect fills it in RunCardsCommand; the handlers pass it to the backups.
struct TCardsRun {
  TCommThreadLink& Station;
  const TCtlOptions& Options;
  QTextStream& Out;
  QTextStream& Err;
  QString Model;
};

TCardStore ReadStore(TCardsRun& run, const char* command) {
  TCtlProgress progress(run.Err, QString::fromLatin1(command));
  std::optional<TCardStore> store = UploadCardList(run.Station, progress.Progress());
  // A missing store is reported as access not being supported. Done is reached only when the read
  // succeeds.
  if (!store) {
    throw EDeviceOpError(OpMsg::kNotSupportAccess, EDeviceOpError::TCause::Refused);
  }
  progress.Done();
  return std::move(*store);
}

QJsonObject StoreJson(const TCardStore& store) {
  QJsonArray cards;
  for (int i = 0; i < store.Cards.Count(); ++i) {
    cards.append(QJsonObject{{QStringLiteral("CardNo"), store.Cards.Object(i)->CardNo()},
                             {QStringLiteral("UserCode"), store.Cards.Object(i)->UserCode()}});
  }
  return {{QStringLiteral("CardCount"), store.Cards.Count()},
          {QStringLiteral("Partial"), store.Partial()},
          {QStringLiteral("MCard_Add"), store.MCard_Add},
          {QStringLiteral("MCard_Del"), store.MCard_Del},
          {QStringLiteral("Cards"), cards}};
}

// A read that ended before the station's count is no success, whatever it printed.
int CheckComplete(TCardsRun& run, const TCardStore& store) {
  // For example, a station that reports 120 cards while 118 are read makes the command fail after
  // the list was already printed.
  if (!store.Partial()) {
    return kCtlOk;
  }
  run.Err << "vkd27ctl: the station reported " << store.Reported << " cards, but only "
          << store.Cards.Count() << " could be read\n";
  return kCtlFailure;
}

void PrintMasters(QTextStream& out, const QString& add, const QString& del) {
  out << "master card for adding: " << add << '\n' << "master card for deleting: " << del << '\n';
}

// Both output forms end in CheckComplete, so a partial read is printed and still fails.
int List(TCardsRun& run) {
  const TCardStore store = ReadStore(run, "cards list");
  if (run.Options.Json) {
    run.Out << QString::fromUtf8(QJsonDocument(StoreJson(store)).toJson(QJsonDocument::Indented));
    return CheckComplete(run, store);
  }
  run.Out << "cards: " << store.Cards.Count() << '\n';
  PrintMasters(run.Out, store.MCard_Add, store.MCard_Del);
  for (int i = 0; i < store.Cards.Count(); ++i) {
    run.Out << store.Cards.Object(i)->CardNo() << ' ' << store.Cards.Object(i)->UserCode() << '\n';
  }
  return CheckComplete(run, store);
}

int Backup(TCardsRun& run) {
  // CheckValues has ensured that -o is present and not empty.
  const QString file = run.Options.Values.value(kOutput);
  const TCardStore store = ReadStore(run, "cards backup");
  // Even a partial list is saved; the shortfall is then reported and makes the command fail.
  TDevice_VKD27S::SaveCardList(store.Cards, store.MCard_Add, store.MCard_Del, file);
  run.Out << "saved " << store.Cards.Count() << " cards and both master cards to " << file << '\n';
  if (store.Partial()) {
    run.Err << "vkd27ctl: "
            << EDeviceOpArgsError::Fill(
                   QString::fromUtf8(OpMsg::kCardBackupPartial.Text),
                   {file, QString::number(store.Reported), QString::number(store.Cards.Count())})
            << '\n';
    return kCtlFailure;
  }
  return kCtlOk;
}

int Restore(TCardsRun& run) {
  const QString file = run.Options.Args.at(1);
  QString add, del;
  // The file is loaded before the station is touched, so an unreadable list changes nothing.
  const TCardList cards = TDevice_VKD27S::LoadCardList(file, add, del);
  // With --no-backup an empty folder is passed; a backup path comes back only when one was
  // written.
  const QString folder = run.Options.Flags.contains(kNoBackup) ? QString() : CardBackupFolder();
  QString backup;
  {
    TCtlProgress progress(run.Err, QStringLiteral("cards restore"));
    TSameStationLink same(run.Station);
    backup = RestoreCardList(same, cards, folder, run.Model, progress.Progress());
    progress.Done();
  }
  run.Out << "restored " << cards.Count() << " cards from " << file << '\n';
  if (!backup.isEmpty()) {
    run.Out << "the station's previous cards are in " << backup << '\n';
  }
  // --verify reads the cards back and compares them with what was written; a mismatch has its own
  // exit status, kCtlDiffers.
  if (run.Options.Flags.contains(kVerify)) {
    const TCardStore held = ReadStore(run, "cards verify");
    const std::vector<TDifference> differences = CompareCardLists(cards, held.Cards);
    if (!differences.empty()) {
      run.Err << "vkd27ctl: the station holds other cards than were written:\n";
      PrintDifferences(differences, run.Err);
      return kCtlDiffers;
    }
    run.Out << "verified: the station holds the " << cards.Count() << " cards written\n";
  }
  return kCtlOk;
}

int Add(TCardsRun& run) {
  const QString cardNo = run.Options.Args.at(1);
  // The dereference holds because CheckValues refused a bad --user-code; without the option the
  // user code is "00".
  const QString userCode = *UserCodeOf(run.Options.Values.value(kUserCode, QStringLiteral("00")));
  CheckAccessSupport(run.Station);
  const auto info = ReadAccessInfo(run.Station);
  // Here the number is also checked against the station's current master cards, which could not be
  // done before connecting.
  if (const TOpMessage* m = CheckEnteredCardNo(cardNo, info->MCard_Add(), info->MCard_Del())) {
    throw EDeviceOpError(*m, EDeviceOpError::TCause::Refused);
  }
  AddDeviceCard(run.Station, cardNo, userCode);
  run.Out << "added " << cardNo << " with user code " << userCode << '\n';
  return kCtlOk;
}

int Delete(TCardsRun& run) {
  CheckAccessSupport(run.Station);
  // Cards are deleted in argument order; an exception stops at the failing card, and the cards
  // before it stay deleted.
  for (const QString& cardNo : run.Options.Args.mid(1)) {
    DeleteDeviceCard(run.Station, cardNo);
    run.Out << "deleted " << cardNo << '\n';
  }
  return kCtlOk;
}

int Clear(TCardsRun& run) {
  CheckAccessSupport(run.Station);
  QString backup;
  // The backup comes before the erase, so a failed backup throws before any card is erased.
  if (!run.Options.Flags.contains(kNoBackup)) {
    TCtlProgress progress(run.Err, QStringLiteral("cards clear"));
    backup = BackUpStationCards(run.Station, CardBackupFolder(), run.Model, progress.Progress());
    progress.Done();
  }
  ClearDeviceCards(run.Station);
  run.Out << "erased every user card\n";
  if (!backup.isEmpty()) {
    run.Out << "the station's previous cards are in " << backup << '\n';
  }
  return kCtlOk;
}

int Master(TCardsRun& run) {
  const auto info = ReadAccessInfo(run.Station);
  if (!info->HavAccess()) {
    throw EDeviceOpError(OpMsg::kNotSupportAccess, EDeviceOpError::TCause::Refused);
  }
  // An option that is not given keeps the station's current value. For example, --add X alone sets
  // X and keeps the current master card for deleting.
  const QString add = run.Options.Values.value(kAdd, info->MCard_Add());
  const QString del = run.Options.Values.value(kDel, info->MCard_Del());
  // Without --add or --del nothing is written and the current master cards are only printed.
  if (run.Options.Values.contains(kAdd) || run.Options.Values.contains(kDel)) {
    SetMasterCards(run.Station, add, del);
    run.Out << "set\n";
  }
  PrintMasters(run.Out, add, del);
  return kCtlOk;
}

int Scan(TCardsRun& run) {
  // 0 means no limit; CheckValues refuses --count of 0 or less, so 0 arises only when the option
  // is absent.
  const int count = run.Options.Values.value(kCount, QStringLiteral("0")).toInt();
  if (!StartCardScan(run.Station)) {
    throw EDeviceOpError(OpMsg::kCommError, EDeviceOpError::TCause::Link);
  }
  run.Err << "hold cards to the station's reader" << (count > 0 ? "" : "; Ctrl+C ends") << '\n';
  run.Err.flush();
  // With no limit the loop never ends by itself; only a signal stops it.
  for (int read = 0; count == 0 || read < count;) {
    const QString cardNo = PollCardReader(run.Station);
    if (cardNo.isEmpty()) {
      QThread::msleep(kPollGapMs);
      continue;
    }
    // The scan is started again after each card, so the reader accepts the next one.
    StartCardScan(run.Station);
    run.Out << cardNo << '\n';
    run.Out.flush();
    ++read;
  }
  return kCtlOk;
}

using THandler = std::function<int(TCardsRun&)>;

// The map is built once, on the first call.
const QMap<QString, THandler>& Handlers() {
  static const QMap<QString, THandler> handlers{
      {QStringLiteral("list"), List},       {QStringLiteral("backup"), Backup},
      {QStringLiteral("restore"), Restore}, {QStringLiteral("add"), Add},
      {QStringLiteral("delete"), Delete},   {QStringLiteral("clear"), Clear},
      {QStringLiteral("master"), Master},   {QStringLiteral("scan"), Scan},
  };
  return handlers;
}

// Returns false so callers can return its result directly.
bool Fail(QTextStream& err, const QString& message) {
  err << "vkd27ctl: " << message << '\n';
  return false;
}

bool CheckValues(const TCtlOptions& options, const QString& sub, QTextStream& err) {
  if (sub == QLatin1String("backup") && options.Values.value(kOutput).isEmpty()) {
    return Fail(err, QStringLiteral("cards backup needs the card list file to write: -o FILE.acd"));
  }
  if (options.Values.contains(kUserCode) && !UserCodeOf(options.Values.value(kUserCode))) {
    return Fail(err, QStringLiteral("--user-code must be 00 to 32"));
  }
  // A count that does not parse, such as "abc", converts to 0 and is refused here.
  if (options.Values.contains(kCount) && options.Values.value(kCount).toInt() <= 0) {
    return Fail(err, QStringLiteral("--count must be a number above 0"));
  }
  // Card numbers to check come from the arguments of add and delete and from the --add and --del
  // values; the first problem found is reported.
  QStringList numbers;
  if (sub == QLatin1String("add") || sub == QLatin1String("delete")) {
    numbers = options.Args.mid(1);
  }
  for (const QString& option : {kAdd, kDel}) {
    if (options.Values.contains(option)) {
      numbers << options.Values.value(option);
    }
  }
  for (const QString& cardNo : numbers) {
    if (const QString problem = CardNoProblem(cardNo); !problem.isEmpty()) {
      return Fail(err, problem);
    }
  }
  return true;
}

}  // namespace

bool CheckCardsArguments(const TCtlOptions& options, QTextStream& err) {
  // Args[0] is the subcommand, so "cards delete" with no card has 0 arguments, fewer than the
  // minimum of 1.
  const QString sub = options.Args.value(0);
  const TSub* s = FindSub(sub);
  if (s == nullptr) {
    return Fail(err, QStringLiteral("unknown cards command '%1'").arg(sub));
  }
  const qsizetype args = options.Args.size() - 1;
  if (args < s->MinArgs || (s->MaxArgs >= 0 && args > s->MaxArgs)) {
    return Fail(err, QStringLiteral("wrong number of arguments for cards %1").arg(sub));
  }
  return CheckValues(options, sub, err);
}

int RunCardsCommand(TCtlLink& link, const TCtlOptions& options, QTextStream& out,
                    QTextStream& err) {
  const QString sub = options.Args.at(0);
  if (sub == QLatin1String("restore")) {
    // The file is checked before the confirmation, so the user is never asked about a file that
    // cannot be read.
    if (const QString problem = InputFileProblem(options.Args.at(1)); !problem.isEmpty()) {
      err << "vkd27ctl: " << problem << ": " << options.Args.at(1) << '\n';
      return kCtlFailure;
    }
  }
  int status = kCtlOk;
  // Only restore and clear erase cards and ask first; the other commands go straight to
  // connecting.
  if (sub == QLatin1String("restore")) {
    status = Confirm(options,
                     QStringLiteral("Erase every user card on the station and write those of %1?")
                         .arg(options.Args.at(1)),
                     err);
  } else if (sub == QLatin1String("clear")) {
    status = Confirm(options, QStringLiteral("Erase every user card on the station?"), err);
  }
  if (status != kCtlOk) {
    return status;
  }
  TCommThreadLink station(link.Thread());
  TCardsRun run{station, options, out, err, {}};
  // Connect also stores the station's model in run.Model for the backups.
  if (status = Connect(link, options, station, err, &run.Model); status != kCtlOk) {
    return status;
  }
  try {
    // CheckCardsArguments has matched sub against kSubs, so the handler is found.
    return Handlers().value(sub)(run);
  } catch (const EVkdError& e) {
    return Report(e, err);
  }
}
