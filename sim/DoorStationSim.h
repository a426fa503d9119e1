#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "SimPort.h"
#include "SimStation.h"
#include "StationFrame.h"

struct TSimOptions {
  QString DevicePath;  // empty: a new pseudo-terminal
  QString LinkPath;    // pseudo-terminal only: a link kept pointing at the current slave
  quint32 Baud = 9615;
  int TurnaroundMs = 0;  // the station's delay before it answers
  QByteArray Model = "VKD27S";
  quint8 ParamVer = '0';
  // Stations served one after another on the same line, as an installer connects them in
  // turn: once a station has been sent a frame other than the model query and the line
  // has then been quiet for NextStationQuietMs (probes aside), it goes silent for
  // NextStationAwayMs and a fresh station with the next serial number answers instead.
  int NextStations = 0;
  int NextStationQuietMs = 1000;
  int NextStationAwayMs = 2000;
  double TraceRate = 2.0;       // trace records a second while tracing
  int CorruptModelReplies = 0;  // the first model replies carry a wrong checksum
  // The first model replies are held back until the next frame arrives and come just before
  // its acknowledgement, as replies still on their way when the PC asked again.
  int LateModelReplies = 0;
  bool Echo = false;  // hand every byte received straight back, as many adapters do
};

// What the station received, for tests to look at.
struct TSimReceived {
  std::chrono::steady_clock::time_point At;
  TStationInput::EKind Kind = TStationInput::Frame;
  quint8 Code = 0;
  QByteArray Payload;
};

// How the next data replies are spoilt on the line.
enum class TReplyFault {
  Truncated,        // the last two bytes (checksum and end marker) never come
  LengthNotPacked,  // the length bytes are not packed decimal
  LengthOversized,  // the length claims 9999 payload bytes
  EscapeAtEnd,      // a lone marker byte takes the end marker's place
  VanishMidway,     // half the reply, then the line closes as an unplugged adapter's
};

// A door station on its own thread behind a serial line. It answers probes and frames as
// the real one does, at the real line speed, from the in-memory TSimStation; faults can be
// switched on from any thread.
class TDoorStationSim {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TDoorStationSim(TSimOptions options = {});
  ~TDoorStationSim();
  TDoorStationSim(const TDoorStationSim&) = delete;
  TDoorStationSim& operator=(const TDoorStationSim&) = delete;

  bool Start(QString* error = nullptr);
  void Stop();
  // The path the PC opens.
  QString PortPath() const;

  // Faults.
  void DropAcks(int frames);          // the next frames are ignored: no acknowledgement
  void CorruptChecksums(int frames);  // the next frames sent carry a wrong checksum
  void SendGarbageBefore(int frames, const QByteArray& garbage = "\x55\xAA\x0B");
  void ReplyWithOtherCode(int replies);  // the next replies come first with another code
  void SetReplyDelay(int ms);            // extra wait before every data reply
  void SpoilReplies(int replies, TReplyFault fault);
  void SetRefuse(bool refuse);    // success code "0" and nothing changes
  void RefuseNext(int requests);  // as SetRefuse, for the next requests only
  // The faults armed wait for the first request with this code and strike from it on, so a
  // fault can meet an operation in its middle; 0: they strike at once.
  void HoldFaultsUntil(quint8 code);
  void SetAnswerProbes(bool answer);
  void SetTraceRate(double perSecond);
  void Vanish();                          // closes the line as an unplugged adapter would
  bool Return(QString* error = nullptr);  // back on the same link path
  // Back on the same link path as another station: the memory becomes next's.
  bool ReturnAs(const TSimStation& next, QString* error = nullptr);
  // A station of the same model, layout and firmware in factory state, whose serial number
  // differs within the digits its identity reply carries.
  TSimStation AnotherStation();
  bool Present();                         // the line is open

  // Station-side events.
  void PresentCard(quint32 cardNo);
  void SendFrame(quint8 code, const QByteArray& payload);  // unrequested
  void SendRaw(const QByteArray& bytes);

  template <class F>
  auto WithStation(F&& f) {
    std::lock_guard lock(FMutex);
    return f(FStation);
  }

  std::vector<TSimReceived> Received() const;
  int ProbeCount() const;
  void ClearHistory();

 private:
  struct TFaults {
    int DropAcks = 0, Corrupt = 0, GarbageFrames = 0, OtherCode = 0, ReplyDelayMs = 0;
    int SpoilReplies = 0;
    TReplyFault ReplyFault = TReplyFault::Truncated;
    QByteArray Garbage;
    int Refuse = 0;  // requests; kRefuseAlways: all
  };
  static constexpr int kRefuseAlways = -1;

  struct TPending {
    Clock::time_point Due;
    QByteArray Bytes;
    bool VanishAfter = false;
  };

  void Run();
  void ReadInput();
  void Respond(const TStationInput& input, Clock::time_point at);
  void RespondToFrame(const TStationInput& input, Clock::time_point at);
  // False while no station is on the line; swaps in the next station when it is time.
  bool StationPresent(const TStationInput& input, Clock::time_point at);
  QByteArray OutgoingFrame(quint8 code, const QByteArray& payload);
  void Schedule(Clock::time_point due, const QByteArray& bytes, bool vanishAfter = false);
  void ScheduleReply(Clock::time_point due, QByteArray frame);
  void SendDue();
  void SendPaced(const QByteArray& bytes, Clock::time_point start);
  void MaybeTrace();
  // The faults that strike now: none while they are held.
  TFaults& Live();
  int NextWaitMs() const;
  void RunOnSimThread(const std::function<void()>& fn);
  Clock::duration ByteTime(int bytes) const;

  TSimOptions FOptions;
  TSimPort FPort;
  TStationReader FReader;
  std::thread FThread;
  int FWakeFd = -1;
  bool FStop = false;

  mutable std::mutex FMutex;  // everything below
  std::condition_variable FDone;
  std::vector<std::function<void()>> FTasks;
  quint64 FTasksDone = 0, FTasksQueued = 0;
  TSimStation FStation;
  std::deque<TPending> FSchedule;
  std::vector<TSimReceived> FReceived;
  int FProbes = 0;
  TFaults FFaults, FNoFaults;
  quint8 FHeldFor = 0;  // the faults wait for a request with this code
  int FCorruptModel = 0;
  int FLateModel = 0;
  QByteArray FHeldReply;  // a late model reply waiting for the next frame
  bool FAnswerProbes = true;
  double FTraceRate = 0;
  Clock::time_point FNextTrace{};
  Clock::time_point FInClock{}, FOutClock{}, FLastByte{};
  int FTraceSeq = 0;
  int FNextStations = 0;
  bool FServed = false;  // the present station was sent a frame other than the model query
  Clock::time_point FLastFrame{}, FAwayUntil{};
};
