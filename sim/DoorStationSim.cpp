/*
 * Simulates a door station on its own thread behind a serial port: Run polls the port and an
 * eventfd, feeds received bytes to the frame reader, and answers through a time-ordered schedule
 * of outgoing bytes sent paced at the line speed. Incoming and outgoing clocks advance one byte
 * time per byte, so requests are stamped and replies leave when a half-duplex line would allow.
 * Fault counters are armed from any thread under FMutex and used up, one per affected frame, as
 * acknowledgements and replies are built. Other threads touch the port only through
 * RunOnSimThread, which queues a task, wakes the poll and waits until the task has run.
 */
#include "DoorStationSim.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "protocol/FrameCodec.h"

namespace {

// kIdleWaitMs bounds each poll when nothing is due sooner. A half-received frame whose last byte
// is older than kFrameGap is discarded.
constexpr int kIdleWaitMs = 50;
constexpr auto kFrameGap = std::chrono::milliseconds(100);
constexpr int kChunkBytes = 4;  // bytes written together while pacing the output
constexpr quint8 kModelQueryCode = 0x37;

// Alters the byte before the end marker by adding 1, with 0xFF turning into 0xFE instead of
// wrapping, so the result always differs from the original. The frame needs at least two bytes.
void CorruptChecksum(QByteArray& frame) {
  char& checksum = frame[frame.size() - 2];
  checksum = static_cast<char>(static_cast<quint8>(checksum) == 0xFF ? 0xFE : checksum + 1);
}

}  // namespace

// The fault counts are copied out of the options because they are decremented as they strike,
// while FOptions stays as given.
TDoorStationSim::TDoorStationSim(TSimOptions options) : FOptions(std::move(options)) {
  FStation.Model = FOptions.Model;
  FStation.ParamVer = FOptions.ParamVer;
  FTraceRate = FOptions.TraceRate;
  FNextStations = FOptions.NextStations;
  FCorruptModel = FOptions.CorruptModelReplies;
  FLateModel = FOptions.LateModelReplies;
}

TDoorStationSim::~TDoorStationSim() {
  Stop();
}

// The multiplication comes before the division to keep precision. At 9615 baud one byte takes 10 ×
// 10^9 / 9615 = 1,040,041 ns, about 1.04 ms.
TDoorStationSim::Clock::duration TDoorStationSim::ByteTime(int bytes) const {
  // 10 bits a byte: start, 8 data, stop.
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::nanoseconds(static_cast<qint64>(bytes) * 10 * 1000000000LL / FOptions.Baud));
}

// On failure no thread is started and the open's reason is passed back.
bool TDoorStationSim::Start(QString* error) {
  QString reason;
  if (!FPort.Open(FOptions.DevicePath, FOptions.LinkPath, FOptions.Baud, &reason)) {
    if (error != nullptr) {
      *error = reason;
    }
    return false;
  }
  FWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  FStop = false;
  FThread = std::thread([this] { Run(); });
  return true;
}

// FStop is set under the lock, then the eventfd write wakes the poll at once instead of after its
// timeout, and Run returns at the top of its loop. A second call does nothing more, because the
// thread is no longer joinable and FWakeFd is -1.
void TDoorStationSim::Stop() {
  if (FThread.joinable()) {
    {
      std::lock_guard lock(FMutex);
      FStop = true;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(FWakeFd, &one, sizeof one);
    FThread.join();
  }
  FPort.Close();
  if (FWakeFd >= 0) {
    close(FWakeFd);
    FWakeFd = -1;
  }
}

QString TDoorStationSim::PortPath() const {
  std::lock_guard lock(FMutex);
  return FPort.PeerPath();
}

// Without a running thread the task runs inline. Otherwise the ticket is this task's position
// among all tasks ever queued, and Run adds the number of tasks it ran to FTasksDone. The wait
// therefore ends once this task and every earlier one have run. Calling this from the sim thread
// itself would wait forever.
void TDoorStationSim::RunOnSimThread(const std::function<void()>& fn) {
  if (!FThread.joinable()) {
    fn();
    return;
  }
  std::unique_lock lock(FMutex);
  FTasks.push_back(fn);
  const quint64 ticket = ++FTasksQueued;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(FWakeFd, &one, sizeof one);
  FDone.wait(lock, [&] { return FTasksDone >= ticket; });
}

// Queued tasks run outside the lock, so they may take FMutex themselves.
void TDoorStationSim::Run() {
  for (;;) {
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard lock(FMutex);
      if (FStop) {
        return;
      }
      tasks.swap(FTasks);
    }
    for (const auto& task : tasks) {
      task();
    }
    if (!tasks.empty()) {
      std::lock_guard lock(FMutex);
      FTasksDone += tasks.size();
      FDone.notify_all();
    }
    // A closed port gives fd -1, which poll ignores, and the loop then just idles at kIdleWaitMs.
    pollfd fds[2] = {{FPort.IsOpen() ? FPort.Fd() : -1, POLLIN, 0}, {FWakeFd, POLLIN, 0}};
    poll(fds, 2, FPort.IsOpen() ? NextWaitMs() : kIdleWaitMs);
    if ((fds[1].revents & POLLIN) != 0) {
      std::uint64_t value = 0;
      // Reading the eventfd resets its counter, so the next poll blocks again.
      [[maybe_unused]] const ssize_t n = read(FWakeFd, &value, sizeof value);
    }
    if (!FPort.IsOpen()) {
      continue;
    }
    if ((fds[0].revents & (POLLERR | POLLNVAL)) != 0) {
      // Closing the port turns fd 0 into -1 on later iterations, so the loop idles until Return
      // reopens it.
      FPort.Close();  // a served device went away
      continue;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      ReadInput();
    }
    if (FReader.InFrame() && Clock::now() - FLastByte > kFrameGap) {
      FReader.Reset();
    }
    SendDue();
    MaybeTrace();
  }
}

// Returns the time until the earliest of 50 ms from now, the first scheduled item, and the next
// trace record while tracing. Rounding up keeps poll from waking just before the item is due, and
// a past time gives 0. For example, an item due in 2.3 ms gives 3.
int TDoorStationSim::NextWaitMs() const {
  std::lock_guard lock(FMutex);
  auto next = Clock::now() + std::chrono::milliseconds(kIdleWaitMs);
  if (!FSchedule.empty()) {
    next = std::min(next, FSchedule.front().Due);
  }
  if (FStation.Tracing && FTraceRate > 0) {
    next = std::min(next, FNextTrace);
  }
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
  return static_cast<int>(std::max<qint64>(0, wait));
}

void TDoorStationSim::ReadInput() {
  char buffer[512];
  const ssize_t n = read(FPort.Fd(), buffer, sizeof buffer);
  const Clock::time_point now = Clock::now();
  if (FOptions.Echo && n > 0) {
    [[maybe_unused]] const ssize_t echoed = write(FPort.Fd(), buffer, static_cast<size_t>(n));
  }
  for (ssize_t i = 0; i < n; ++i) {
    // The station hears each byte only once it has crossed the line.
    FInClock = std::max({now, FInClock, FOutClock}) + ByteTime(1);
    FLastByte = now;
    if (const std::optional<TStationInput> input = FReader.Feed(static_cast<quint8>(buffer[i]))) {
      Respond(*input, FInClock);
    }
  }
}

// Every input is recorded, even while no station is present. A probe is answered with the single
// link-answer byte one turnaround later, and only while FAnswerProbes is set.
void TDoorStationSim::Respond(const TStationInput& input, Clock::time_point at) {
  std::lock_guard lock(FMutex);
  FReceived.push_back(TSimReceived{at, input.Kind, input.Code, input.Payload});
  if (!StationPresent(input, at)) {
    return;
  }
  const auto turnaround = std::chrono::milliseconds(FOptions.TurnaroundMs);
  if (input.Kind == TStationInput::Probe) {
    ++FProbes;
    if (FAnswerProbes) {
      Schedule(at + turnaround, QByteArray(1, static_cast<char>(Proto::kLinkAnswer)));
    }
    return;
  }
  if (input.Kind == TStationInput::Frame) {
    RespondToFrame(input, at + turnaround);
  }
}

// Only a non-frame input such as a probe can swap stations: the next one starts from a fresh
// TSimStation keeping model, ParamVer and IgnoredField, and its serial is one higher, so "1000"
// becomes "1001". Until FAwayUntil every input is ignored. Frames from the model query (0x37) or
// the PC's acknowledgement do not mark the station as served.
bool TDoorStationSim::StationPresent(const TStationInput& input, Clock::time_point at) {
  if (at < FAwayUntil) {
    return false;
  }
  if (input.Kind != TStationInput::Frame) {
    if (FNextStations > 0 && FServed &&
        at - FLastFrame > std::chrono::milliseconds(FOptions.NextStationQuietMs)) {
      TSimStation next;
      next.Model = FStation.Model;
      next.ParamVer = FStation.ParamVer;
      next.IgnoredField = FStation.IgnoredField;
      next.Serial = QByteArray::number(FStation.Serial.toLongLong() + 1);
      FStation = next;
      --FNextStations;
      FServed = false;
      FAwayUntil = at + std::chrono::milliseconds(FOptions.NextStationAwayMs);
      return false;
    }
    return true;
  }
  FLastFrame = at;
  FServed = FServed || (input.Code != 0x37 && input.Code != Proto::kPcAckCode);
  return true;
}

// Output order is a held late model reply first, then the acknowledgement, then the data reply,
// each starting after the previous one's byte time.
void TDoorStationSim::RespondToFrame(const TStationInput& input, Clock::time_point due) {
  if (input.Code == Proto::kPcAckCode) {
    return;  // the PC's acknowledgement of our reply
  }
  if (!FHeldReply.isEmpty()) {
    const QByteArray late = std::exchange(FHeldReply, {});
    Schedule(due, late);
    due += ByteTime(static_cast<int>(late.size()));
  }
  // The hold is lifted before Live is consulted, so the faults already strike on the request
  // carrying that code.
  if (input.Code == FHeldFor) {
    FHeldFor = 0;
  }
  TFaults& faults = Live();
  // A dropped frame gets neither acknowledgement nor reply, and Handle is not called, so the
  // station's memory is unchanged.
  if (faults.DropAcks > 0) {
    --faults.DropAcks;
    return;
  }
  // kRefuseAlways (-1) is never decremented, so it refuses every request until it is reset.
  const bool refuse = faults.Refuse != 0;
  if (faults.Refuse > 0) {
    --faults.Refuse;
  }
  const std::optional<QByteArray> reply = FStation.Handle(input.Code, input.Payload, refuse);
  // The acknowledgement goes out even when Handle returns no reply. Built through OutgoingFrame,
  // it can itself take a checksum or garbage fault.
  const QByteArray ack = OutgoingFrame(Proto::kDeviceAckCode, "0");
  Schedule(due, ack);
  if (!reply) {
    return;
  }
  const Clock::time_point replyDue =
      due + ByteTime(ack.size()) + std::chrono::milliseconds(faults.ReplyDelayMs);
  if (faults.OtherCode > 0) {
    --faults.OtherCode;
    // The wrong-code copy has the low bit flipped (0x37 becomes 0x36). It shares the true reply's
    // due time, and Schedule keeps it in front of the true reply.
    Schedule(replyDue, OutgoingFrame(input.Code ^ 0x01, *reply));
  }
  QByteArray frame = OutgoingFrame(input.Code, *reply);
  if (input.Code == kModelQueryCode && FCorruptModel > 0) {
    --FCorruptModel;
    CorruptChecksum(frame);
  }
  if (input.Code == kModelQueryCode && FLateModel > 0) {
    --FLateModel;
    // The held frame is not scheduled. It leaves ahead of the acknowledgement for the next frame
    // received.
    FHeldReply = frame;
    return;
  }
  ScheduleReply(replyDue, frame);
}

// Each data reply uses up one count of SpoilReplies, and the spoiling fault is chosen by
// ReplyFault. The length bytes are taken to be frame[2] and frame[3].
void TDoorStationSim::ScheduleReply(Clock::time_point due, QByteArray frame) {
  TFaults& faults = Live();
  if (faults.SpoilReplies <= 0) {
    Schedule(due, frame);
    return;
  }
  --faults.SpoilReplies;
  const qsizetype n = frame.size();
  switch (faults.ReplyFault) {
    case TReplyFault::Truncated:
      frame.chop(2);
      break;
    case TReplyFault::LengthNotPacked:
      frame[2] = frame[3] = '\x3A';
      break;
    case TReplyFault::LengthOversized:
      frame[2] = frame[3] = static_cast<char>(0x30 + 0x99);  // 9999
      break;
    case TReplyFault::EscapeAtEnd:
      frame[n - 1] = static_cast<char>(Proto::kStartMarker);
      break;
    case TReplyFault::VanishMidway:
      // Only the first half is sent (n = 20 sends 10), after which the line closes and the rest of
      // the schedule is dropped.
      Schedule(due, frame.left(n / 2), true);
      return;
  }
  Schedule(due, frame);
}

// Acknowledgements, replies and trace records all pass here, so the Corrupt and GarbageFrames
// counts are used up in the order frames are built. SendFrame bypasses this.
QByteArray TDoorStationSim::OutgoingFrame(quint8 code, const QByteArray& payload) {
  QByteArray frame = BuildStationFrame(code, payload);
  TFaults& faults = Live();
  if (faults.Corrupt > 0) {
    --faults.Corrupt;
    CorruptChecksum(frame);
  }
  if (faults.GarbageFrames > 0) {
    --faults.GarbageFrames;
    frame.prepend(faults.Garbage);
  }
  return frame;
}

// While faults are held, a freshly zeroed copy is returned, so decrements during the hold leave
// the armed counts in FFaults untouched.
TDoorStationSim::TFaults& TDoorStationSim::Live() {
  if (FHeldFor == 0) {
    return FFaults;
  }
  FNoFaults = TFaults{};
  return FNoFaults;
}

// The schedule stays ordered by Due, and upper_bound puts equal times in arrival order. Callers
// hold FMutex.
void TDoorStationSim::Schedule(Clock::time_point due, const QByteArray& bytes, bool vanishAfter) {
  const auto pos = std::upper_bound(FSchedule.begin(), FSchedule.end(), due,
                                    [](const auto& d, const TPending& p) { return d < p.Due; });
  FSchedule.insert(pos, TPending{due, bytes, vanishAfter});
}

// Items are popped under the lock but sent without it, so other threads arming faults are not
// blocked by the pacing sleeps.
void TDoorStationSim::SendDue() {
  for (;;) {
    TPending item;
    {
      std::lock_guard lock(FMutex);
      if (FSchedule.empty() || FSchedule.front().Due > Clock::now()) {
        return;
      }
      item = FSchedule.front();
      FSchedule.pop_front();
    }
    // Never earlier than FOutClock, so back-to-back items do not overlap on the line.
    SendPaced(item.Bytes, std::max(item.Due, FOutClock));
    if (item.VanishAfter) {
      FPort.Close();
      FReader.Reset();
      std::lock_guard lock(FMutex);
      FSchedule.clear();
      return;
    }
  }
}

// Each four-byte chunk is written once its last byte would have left the line: at 9615 baud that
// is start + 4.16 ms, then start + 8.32 ms. A partial write resumes where it stopped, and a full
// buffer is waited on for at most 100 ms.
void TDoorStationSim::SendPaced(const QByteArray& bytes, Clock::time_point start) {
  for (qsizetype done = 0; done < bytes.size() && FPort.IsOpen();) {
    const qsizetype chunk = std::min<qsizetype>(kChunkBytes, bytes.size() - done);
    std::this_thread::sleep_until(start + ByteTime(static_cast<int>(done + chunk)));
    const ssize_t n = write(FPort.Fd(), bytes.constData() + done, chunk);
    if (n > 0) {
      done += n;
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      break;  // the line is gone
    }
    pollfd pfd{FPort.Fd(), POLLOUT, 0};
    if (poll(&pfd, 1, 100) <= 0 || (pfd.revents & POLLOUT) == 0) {
      break;  // nobody reads the line: the bytes are lost, as on a real bus
    }
  }
  // Set to the nominal end even when the write gave up early, so later output and input timing
  // stay consistent.
  FOutClock = start + ByteTime(static_cast<int>(bytes.size()));
}

// A trace record is only produced when no frame is being received and nothing is waiting to be
// sent, so records never interleave with replies. At a rate of 2.0 the next one comes 500,000 µs
// later.
void TDoorStationSim::MaybeTrace() {
  std::lock_guard lock(FMutex);
  const Clock::time_point now = Clock::now();
  if (!FStation.Tracing || FTraceRate <= 0 || FReader.InFrame() || !FSchedule.empty() ||
      now < FNextTrace) {
    return;
  }
  // A transfer between two other bus members: status, source, destination, code, data.
  const int seq = FTraceSeq++;
  QByteArray payload("0");
  payload.append(seq % 5 == 4 ? '1' : '0');
  payload.append(static_cast<char>(0x01 + seq % 8));
  payload.append(static_cast<char>(0x21 + seq % 4));
  payload.append(static_cast<char>(0xA2));
  payload.append(static_cast<char>(0x10 + seq % 16));
  payload.append(static_cast<char>(0x22));
  Schedule(now, OutgoingFrame(Proto::kTraceRecordCode, payload));
  FNextTrace = now + std::chrono::microseconds(static_cast<qint64>(1e6 / FTraceRate));
}

// Each fault setter replaces the armed count under FMutex rather than adding to it.
void TDoorStationSim::DropAcks(int frames) {
  std::lock_guard lock(FMutex);
  FFaults.DropAcks = frames;
}

void TDoorStationSim::CorruptChecksums(int frames) {
  std::lock_guard lock(FMutex);
  FFaults.Corrupt = frames;
}

void TDoorStationSim::SendGarbageBefore(int frames, const QByteArray& garbage) {
  std::lock_guard lock(FMutex);
  FFaults.GarbageFrames = frames;
  FFaults.Garbage = garbage;
}

void TDoorStationSim::ReplyWithOtherCode(int replies) {
  std::lock_guard lock(FMutex);
  FFaults.OtherCode = replies;
}

void TDoorStationSim::SetReplyDelay(int ms) {
  std::lock_guard lock(FMutex);
  FFaults.ReplyDelayMs = ms;
}

void TDoorStationSim::SpoilReplies(int replies, TReplyFault fault) {
  std::lock_guard lock(FMutex);
  FFaults.SpoilReplies = replies;
  FFaults.ReplyFault = fault;
}

void TDoorStationSim::SetRefuse(bool refuse) {
  std::lock_guard lock(FMutex);
  FFaults.Refuse = refuse ? kRefuseAlways : 0;
}

void TDoorStationSim::RefuseNext(int requests) {
  std::lock_guard lock(FMutex);
  FFaults.Refuse = requests;
}

// A code of 0 lifts the hold, and the armed faults strike on the next frame.
void TDoorStationSim::HoldFaultsUntil(quint8 code) {
  std::lock_guard lock(FMutex);
  FHeldFor = code;
}

void TDoorStationSim::SetAnswerProbes(bool answer) {
  std::lock_guard lock(FMutex);
  FAnswerProbes = answer;
}

void TDoorStationSim::SetTraceRate(double perSecond) {
  std::lock_guard lock(FMutex);
  FTraceRate = perSecond;
}

void TDoorStationSim::PresentCard(quint32 cardNo) {
  std::lock_guard lock(FMutex);
  FStation.ReaderCard = cardNo;
}

// Built without OutgoingFrame, so armed faults never touch unrequested frames.
void TDoorStationSim::SendFrame(quint8 code, const QByteArray& payload) {
  SendRaw(BuildStationFrame(code, payload));
}

// Returns once the bytes are scheduled, not once they are sent.
void TDoorStationSim::SendRaw(const QByteArray& bytes) {
  RunOnSimThread([this, bytes] {
    std::lock_guard lock(FMutex);
    Schedule(Clock::now(), bytes);
  });
}

// Anything still scheduled, replies included, is discarded along with the port.
void TDoorStationSim::Vanish() {
  RunOnSimThread([this] {
    FPort.Close();
    FReader.Reset();
    std::lock_guard lock(FMutex);
    FSchedule.clear();
  });
}

// The port is reopened on the sim thread, which keeps running, idle, while the port is closed.
bool TDoorStationSim::Return(QString* error) {
  bool ok = false;
  QString reason;
  RunOnSimThread([&] {
    std::lock_guard lock(FMutex);
    ok = FPort.Open(FOptions.DevicePath, FOptions.LinkPath, FOptions.Baud, &reason);
  });
  if (!ok && error != nullptr) {
    *error = reason;
  }
  return ok;
}

bool TDoorStationSim::ReturnAs(const TSimStation& next, QString* error) {
  // The lambda returns 0 because WithStation returns whatever its function returns.
  WithStation([&](TSimStation& s) {
    s = next;
    return 0;
  });
  return Return(error);
}

// Returns a copy with the serial 100 higher, so "1000" becomes "1100". The present station is left
// unchanged.
TSimStation TDoorStationSim::AnotherStation() {
  return WithStation([](const TSimStation& s) {
    TSimStation other;
    other.Model = s.Model;
    other.ParamVer = s.ParamVer;
    other.HardwareVersion = s.HardwareVersion;
    other.SoftwareVersion = s.SoftwareVersion;
    other.Serial = QByteArray::number(s.Serial.toLongLong() + 100);
    return other;
  });
}

bool TDoorStationSim::Present() {
  bool open = false;
  // Asked on the sim thread, which owns the port's state.
  RunOnSimThread([&] { open = FPort.IsOpen(); });
  return open;
}

std::vector<TSimReceived> TDoorStationSim::Received() const {
  std::lock_guard lock(FMutex);
  return FReceived;
}

int TDoorStationSim::ProbeCount() const {
  std::lock_guard lock(FMutex);
  return FProbes;
}

// Leaves the faults, the schedule and the station as they are.
void TDoorStationSim::ClearHistory() {
  std::lock_guard lock(FMutex);
  FReceived.clear();
  FProbes = 0;
}
