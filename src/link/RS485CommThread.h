#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>

#include "link/CmdExecuteResult.h"
#include "link/CommLog.h"
#include "link/CommTimings.h"
#include "link/CommandSlot.h"
#include "link/My485Comm.h"
#include "link/TraceQueue.h"
#include "link/WakeUp.h"
#include "protocol/ParamCommands.h"

using TModelReply = std::shared_ptr<TDeviceCmd_37_R>;
Q_DECLARE_METATYPE(TModelReply)

enum TRunningState { tsDataTrans, tsSpyMainBus };
enum TWantDataReturnType { wdrNone, wdrCommand, wdrDevType };

// The only code that touches the serial port. Its loop keeps the port open, checks for a
// station on the link, asks a newly linked station for its model, sends the one command
// the user interface placed (probe, frame, acknowledgement, up to three attempts), collects
// its reply, queues bus trace records while tracing, and logs every byte string.
//
// Set the port and bit rate before start(); ExecuteCommand, the Take and Clear operations
// and the flag setters may be called from any other thread, one command at a time.
class TRS485CommThread : public QThread {
  Q_OBJECT

 public:
  // The thread writes its log lines into log; by default into one of its own.
  explicit TRS485CommThread(std::shared_ptr<TCommLog> log = std::make_shared<TCommLog>());
  ~TRS485CommThread() override;

  void SetComPort(int comNumber) { FRS485Comm.SetComPort(comNumber); }
  int ComPort() const { return FRS485Comm.ComPort(); }
  // A COM number or a device path.
  void SetPortName(const QString& port) { FRS485Comm.SetPortName(port); }
  QString PortName() const { return FRS485Comm.PortName(); }
  void SetBaud(quint32 baud) { FRS485Comm.SetBaud(baud); }
  quint32 Baud() const { return FRS485Comm.Baud(); }

  bool IsRunning() const { return FIsRunning; }
  TRunningState RunningState() const { return FRunningState; }
  void SetRunningState(TRunningState state) { FRunningState = state; }
  bool Connected() const { return FRS485Comm.Opened(); }
  // Why the port could not be opened last time; empty (None) while it is open.
  QString PortErrorText() const;
  EPortError PortError() const { return FPortErrorKind; }
  bool DeviceLinked() const { return FDeviceLinked; }
  // How often a station has come onto the link since the thread was made: an operation
  // that sees it change knows the station was away in between.
  quint64 LinkCount() const { return FLinkCount; }
  QString DeviceType() const;
  quint8 DeviceParamVer() const { return FDeviceParamVer; }
  bool WriteLog() const { return FWriteLog; }
  void SetWriteLog(bool on) { FWriteLog = on; }
  bool Tracing() const { return FTracing; }
  void SetTracing(bool on) { FTracing = on; }
  bool DetectDev() const { return FDetectDev; }
  void SetDetectDev(bool on) { FDetectDev = on; }

  // Places cmd (packed) and blocks until the thread reports its outcome, or until
  // its time-out plus 2000 ms when the thread never does (for example, not running).
  // forLink other than 0: sent only to the station of that LinkCount, else it fails unsent
  // with LinkChanged. Throws EEncodeError when the payload is too long for a frame.
  TCmdExecuteResult ExecuteCommand(const TBaseDeviceCmd& cmd, quint64 forLink = 0);

  // Log lines gathered since the last take, oldest first; dropped receives how many
  // older lines were pushed out meanwhile.
  QStringList TakeLogLines(qint64* dropped = nullptr) { return FLog->Take(dropped); }
  TTraceItems TakeTraceItems() { return FTraceQueue.Take(); }
  void ClearTraceItems() { FTraceQueue.Clear(); }

 signals:
  // A newly linked station answered the model query. Emitted on the communication thread;
  // a receiver in another thread gets it queued. The receiver may keep the reply.
  void NewDevice(TModelReply modelReply);

 protected:
  void run() override;

 private:
  struct TReadResult {
    QByteArray Frame;
    QByteArray Raw;
  };

  void RunCycle();
  void ReceiveAndDispatch();
  void CheckLink();
  bool IsCommandReady();
  void SendPendingCommand();
  bool ProbeBeforeSend();
  bool SendProbe(int waitMs);
  void QueryDeviceModel();
  bool WaitForDeviceAck(int firstByteWait);
  // Reads frames until the acknowledgement of the model query, passing over valid frames of
  // other codes before it.
  bool WaitForModelAck();
  TReadResult ReadFrame(int firstByteWait, int totalWait, const TWakeUp* wake);
  void DeliverCommandReply(const QByteArray& frame);
  void DeliverDeviceModel(const QByteArray& frame);
  void DeliverTraceRecord(const QByteArray& frame);
  void SuperviseTimeouts();
  void Send(const QByteArray& bytes);
  void WriteLogLine(const QByteArray& bytes, TLogDirection direction, quint32 tick = 0);
  void SetDeviceType(const QString& type);
  void OpenPort();

  TMy485Comm FRS485Comm;
  TWakeUp FWake;
  TCommandSlot FSlot;
  const std::shared_ptr<TCommLog> FLog;
  TTraceQueue FTraceQueue;

  std::atomic<bool> FIsRunning{false};
  std::atomic<TRunningState> FRunningState{tsDataTrans};
  std::atomic<bool> FDeviceLinked{false};
  std::atomic<quint64> FLinkCount{0};
  std::atomic<quint8> FDeviceParamVer{'0'};
  std::atomic<bool> FWriteLog{true};
  std::atomic<bool> FTracing{false};
  std::atomic<bool> FDetectDev{true};
  mutable std::mutex FTextMutex;  // guards the two texts the user interface reads
  QString FDeviceType;
  QString FPortError;
  std::atomic<EPortError> FPortErrorKind{EPortError::None};

  // Touched by the communication thread only.
  bool FLinkChecked = false;
  quint32 FLastLinkCheckTick = 0;
  bool FIsNewDeviceLink = false;
  // The last model query was acknowledged but no valid model reply came; the next link
  // check asks again.
  bool FModelUnanswered = false;
  TWantDataReturnType FWantDataReturnType = wdrNone;
  quint8 FWantDataReturnCode = 0;
  quint32 FReadReturnCmdStartTime = 0;
  quint32 FCmdExecuteTimeOut = 0;
  quint64 FSendingCommandId = 0;
};
