#include "link/RS485CommThread.h"

#include <utility>

#include "common/Errors.h"
#include "common/Tick.h"
#include "link/FrameAssembler.h"
#include "protocol/FrameCodec.h"

namespace {

constexpr const TCommTimings& T = kCommTimings;

quint8 CodeOf(const QByteArray& frame) {
  return static_cast<quint8>(frame.at(1));
}

// A frame whose length bytes are not packed decimal is simply not a valid frame here:
// dropping it keeps a pending command on its normal retry path.
bool IsValidFrame(const QByteArray& frame) {
  try {
    return CheckFrame(frame);
  } catch (const EDecodeError&) {
    return false;
  }
}

// The reply as its expected class, or null when it is another one.
template <class T>
std::unique_ptr<T> ReplyAs(std::unique_ptr<TBaseDeviceCmd> reply) {
  if (dynamic_cast<T*>(reply.get()) == nullptr) {
    return nullptr;
  }
  return std::unique_ptr<T>(static_cast<T*>(reply.release()));
}

}  // namespace

TRS485CommThread::TRS485CommThread(std::shared_ptr<TCommLog> log) : FLog(std::move(log)) {
  qRegisterMetaType<TModelReply>();
}

TRS485CommThread::~TRS485CommThread() {
  requestInterruption();
  FWake.Raise();
  wait();
}

QString TRS485CommThread::DeviceType() const {
  std::lock_guard lock(FTextMutex);
  return FDeviceType;
}

void TRS485CommThread::SetDeviceType(const QString& type) {
  std::lock_guard lock(FTextMutex);
  FDeviceType = type;
}

QString TRS485CommThread::PortErrorText() const {
  std::lock_guard lock(FTextMutex);
  return FPortError;
}

void TRS485CommThread::run() {
  FRunningState = tsDataTrans;
  FDeviceLinked = false;
  SetDeviceType({});
  FLinkChecked = false;
  FIsNewDeviceLink = false;
  FModelUnanswered = false;
  FWantDataReturnType = wdrNone;
  FIsRunning = true;
  while (!isInterruptionRequested()) {
    bool failed = false;
    try {
      if (!FRS485Comm.Opened()) {
        OpenPort();
      }
      if (FRS485Comm.Opened()) {
        RunCycle();
      } else {
        SuperviseTimeouts();
        // Nothing to do until the device appears or a command needs its time-out. A
        // connection on its way has waited in OpenPort already.
        if (!FRS485Comm.Connecting()) {
          FWake.Wait(T.ClosedPortRetry);
        }
      }
    } catch (...) {
      failed = true;  // the cycle ends; the next one starts afresh
    }
    if (!FRS485Comm.Opened()) {
      // A vanished device: whatever answers when it comes back is a new link. A reply
      // wait in progress runs out through SuperviseTimeouts, which reports it.
      FDeviceLinked = false;
    }
    msleep(failed ? T.ErrorPause : T.IdlePause);
  }
  FRS485Comm.Close();
  FIsRunning = false;
}

void TRS485CommThread::OpenPort() {
  // A serial server's connection is waited for in slices, so commands keep their time-outs
  // and a stop request is heard while it is on its way.
  const bool opened = FRS485Comm.Open(T.ClosedPortRetry, &FWake);
  if (!opened && FRS485Comm.Connecting()) {
    return;  // the reason of the last failure stands until this attempt ends
  }
  std::lock_guard lock(FTextMutex);
  FPortError = opened ? QString() : FRS485Comm.LastErrorText();
  FPortErrorKind = opened ? EPortError::None : FRS485Comm.LastError();
}

void TRS485CommThread::RunCycle() {
  ReceiveAndDispatch();
  if (FDeviceLinked) {
    if (IsCommandReady()) {
      SendPendingCommand();
    } else if (FIsNewDeviceLink && FDetectDev && FWantDataReturnType == wdrNone) {
      // Not while a command's reply is on its way: the query's acknowledgement and reply
      // would cross it, and the command would lose its reply and its wait.
      QueryDeviceModel();
    }
  }
  CheckLink();
  SuperviseTimeouts();
}

TRS485CommThread::TReadResult TRS485CommThread::ReadFrame(int firstByteWait, int totalWait,
                                                          const TWakeUp* wake) {
  TReadResult r;
  if (FRS485Comm.WaitForByte(firstByteWait, wake) != EWaitResult::Ready) {
    return r;
  }
  TFrameAssembler assembler;
  // A network may hold bytes back for a moment in the middle of a frame.
  const int gap = T.InterByteGap + FRS485Comm.DelaySlackMs();
  const quint32 start = GetTickCount32();
  quint32 lastByte = start;
  for (;;) {
    const int gapLeft = gap - static_cast<int>(TickElapsed(lastByte));
    const int totalLeft = totalWait - static_cast<int>(TickElapsed(start));
    const std::optional<quint8> byte = FRS485Comm.ReadChar(qMax(0, qMin(gapLeft, totalLeft)) + 1);
    if (byte) {
      lastByte = GetTickCount32();
      if (assembler.Feed(*byte)) {
        break;
      }
    } else if (!FRS485Comm.Opened()) {
      break;
    }
    if (TickElapsed(lastByte) > static_cast<quint32>(gap) ||
        TickElapsed(start) > static_cast<quint32>(totalWait)) {
      break;
    }
  }
  r.Frame = assembler.Frame();
  r.Raw = assembler.Raw();
  return r;
}

void TRS485CommThread::ReceiveAndDispatch() {
  const quint32 tick = GetTickCount32();
  const TReadResult r = ReadFrame(T.ReceiveFirstByteWait, T.FrameTotalWait, &FWake);
  WriteLogLine(r.Raw, TLogDirection::Received, tick);
  if (r.Frame.isEmpty() || !IsValidFrame(r.Frame)) {
    return;
  }
  const quint8 code = CodeOf(r.Frame);
  if (code != Proto::kDeviceAckCode && code != Proto::kTraceRecordCode) {
    Send(Proto::kPcAckFrame);
  }
  if (code == Proto::kDeviceAckCode) {
    return;
  }
  if (code == Proto::kTraceRecordCode) {
    DeliverTraceRecord(r.Frame);
    return;
  }
  if (FWantDataReturnType == wdrNone || code != FWantDataReturnCode) {
    return;
  }
  if (FWantDataReturnType == wdrCommand) {
    DeliverCommandReply(r.Frame);
  } else {
    DeliverDeviceModel(r.Frame);
  }
  FWantDataReturnType = wdrNone;
}

bool TRS485CommThread::SendProbe(int waitMs) {
  Send(QByteArray(1, static_cast<char>(Proto::kLinkProbe)));
  if (FRS485Comm.WaitForByte(waitMs) != EWaitResult::Ready) {
    return false;
  }
  const std::optional<quint8> answer = FRS485Comm.ReadChar(0);
  if (!answer) {
    return false;
  }
  WriteLogLine(QByteArray(1, static_cast<char>(*answer)), TLogDirection::Received);
  return *answer == Proto::kLinkAnswer;
}

void TRS485CommThread::CheckLink() {
  // While tracing, a linked station is left to its records; one that went is looked for, so
  // that it is linked again when it comes back.
  if ((FTracing && FDeviceLinked) || FWantDataReturnType != wdrNone || !FDetectDev) {
    return;
  }
  if (FLinkChecked &&
      TickElapsed(FLastLinkCheckTick) <= static_cast<quint32>(T.LinkCheckInterval)) {
    return;
  }
  bool present = false;
  for (int i = 0; i < T.LinkCheckAttempts && FRS485Comm.Opened(); ++i) {
    if (SendProbe(T.ProbeAnswerWait + FRS485Comm.DelaySlackMs())) {
      present = true;
      break;
    }
    msleep(T.ProbePause);
  }
  if (present && !FDeviceLinked) {
    SetDeviceType({});
    ++FLinkCount;
  }
  // A station whose model reply was lost is asked again, or it would never be identified.
  FIsNewDeviceLink = present && (!FDeviceLinked || FModelUnanswered);
  FModelUnanswered = false;
  FDeviceLinked = present;
  FLinkChecked = true;
  FLastLinkCheckTick = GetTickCount32();
}

bool TRS485CommThread::IsCommandReady() {
  if (FWantDataReturnType != wdrNone) {
    return false;
  }
  return FSlot.Update([](TCommandCache& c) {
    if (c.CacheState != ccsPlaced || c.TryCount >= T.SendAttempts) {
      return false;
    }
    return c.TryCount == 0 || TickElapsed(c.SendTick) >= static_cast<quint32>(T.RetrySpacing);
  });
}

bool TRS485CommThread::ProbeBeforeSend() {
  return SendProbe(T.ProbeAnswerWait + FRS485Comm.DelaySlackMs());
}

void TRS485CommThread::SendPendingCommand() {
  if (!ProbeBeforeSend()) {
    return;
  }
  QByteArray frame;
  bool wantReturn = false;
  const bool taken = FSlot.Update([&](TCommandCache& c) {
    if (c.CacheState != ccsPlaced) {
      return false;  // the caller gave up meanwhile
    }
    if (c.ForLink != 0 && c.ForLink != FLinkCount) {
      c.CacheState = ccsTimeOut;
      c.LinkChanged = true;
      return false;
    }
    frame = c.CommandStr;
    FCmdExecuteTimeOut = c.CommandTimeout > 0 ? c.CommandTimeout : T.DefaultReplyWait;
    c.CacheState = ccsSending;
    ++c.TryCount;
    wantReturn = c.WantReturn;
    FSendingCommandId = c.CommandId;
    return true;
  });
  if (!taken) {
    return;
  }
  Send(frame);
  const bool acked = WaitForDeviceAck(T.CommandAckWait + FRS485Comm.DelaySlackMs());
  if (!acked) {
    FSlot.Update([&](TCommandCache& c) {
      if (c.CommandId == FSendingCommandId && c.CacheState == ccsSending) {
        c.CacheState = ccsPlaced;
        c.SendTick = GetTickCount32();
      }
    });
  } else if (wantReturn) {
    FWantDataReturnType = wdrCommand;
    FWantDataReturnCode = CodeOf(frame);
    FReadReturnCmdStartTime = GetTickCount32();
  } else {
    FSlot.Update([&](TCommandCache& c) {
      if (c.CommandId == FSendingCommandId && c.CacheState == ccsSending) {
        c.CacheState = ccsReturn;
      }
    });
  }
  FLastLinkCheckTick = GetTickCount32();
}

bool TRS485CommThread::WaitForDeviceAck(int firstByteWait) {
  const TReadResult r = ReadFrame(firstByteWait, T.FrameTotalWait, nullptr);
  if (r.Frame.isEmpty()) {
    return false;
  }
  WriteLogLine(r.Raw, TLogDirection::Received);
  return IsValidFrame(r.Frame) && IsDeviceAck(r.Frame);
}

bool TRS485CommThread::WaitForModelAck() {
  const quint32 start = GetTickCount32();
  for (;;) {
    const int left =
        T.ModelAckWait + FRS485Comm.DelaySlackMs() - static_cast<int>(TickElapsed(start));
    if (left <= 0) {
      return false;
    }
    const TReadResult r = ReadFrame(left, T.FrameTotalWait, nullptr);
    if (r.Frame.isEmpty()) {
      return false;
    }
    WriteLogLine(r.Raw, TLogDirection::Received);
    if (!IsValidFrame(r.Frame)) {
      return false;
    }
    if (IsDeviceAck(r.Frame)) {
      return true;
    }
    // A valid frame before the acknowledgement is the reply to an earlier query, still on
    // its way when this one was sent. Ending the wait on it would leave this query's
    // acknowledgement to be dropped as unsolicited and every later query one frame out of
    // step for good: a returning station would never be identified. Passed over or not, the
    // station is told it arrived, as for any reply.
    if (CodeOf(r.Frame) != Proto::kTraceRecordCode) {
      Send(Proto::kPcAckFrame);
    }
  }
}

void TRS485CommThread::QueryDeviceModel() {
  Send(Proto::kModelQueryFrame);
  if (WaitForModelAck()) {
    FWantDataReturnType = wdrDevType;
    FWantDataReturnCode = 0x37;
    FReadReturnCmdStartTime = GetTickCount32();
    FCmdExecuteTimeOut = T.DefaultReplyWait;
    FIsNewDeviceLink = false;
  }
  FLastLinkCheckTick = GetTickCount32();
}

void TRS485CommThread::DeliverCommandReply(const QByteArray& frame) {
  FSlot.Update([&](TCommandCache& c) {
    if (c.CommandId == FSendingCommandId && c.CacheState == ccsSending) {
      c.CacheState = ccsReturn;
      c.ResultStr = frame;
    }
  });
}

void TRS485CommThread::DeliverDeviceModel(const QByteArray& frame) {
  TModelReply model = ReplyAs<TDeviceCmd_37_R>(ParseReplyFrame(frame));
  if (!model) {
    FModelUnanswered = true;
    return;
  }
  SetDeviceType(model->Modal());
  FDeviceParamVer = model->ParamVer();
  emit NewDevice(std::move(model));
}

void TRS485CommThread::DeliverTraceRecord(const QByteArray& frame) {
  if (!FTracing) {
    return;
  }
  if (std::unique_ptr<TDeviceCmd_91_R> record = ReplyAs<TDeviceCmd_91_R>(ParseReplyFrame(frame))) {
    FTraceQueue.Append(std::move(record));
  }
}

void TRS485CommThread::SuperviseTimeouts() {
  switch (FWantDataReturnType) {
    case wdrCommand: {
      // The reply wait runs its full time even when the acknowledged attempt was the
      // last one; it ends at once when the caller gave up on the command.
      const bool over = FSlot.Update([&](TCommandCache& c) {
        if (c.CommandId != FSendingCommandId || c.CacheState != ccsSending) {
          return true;
        }
        if (TickElapsed(FReadReturnCmdStartTime) < FCmdExecuteTimeOut) {
          return false;
        }
        c.CacheState = ccsTimeOut;
        c.ResultStr.clear();
        return true;
      });
      if (over) {
        FWantDataReturnType = wdrNone;
      }
      break;
    }
    case wdrDevType:
      if (TickElapsed(FReadReturnCmdStartTime) >= FCmdExecuteTimeOut) {
        FWantDataReturnType = wdrNone;
        FModelUnanswered = true;
      }
      break;
    case wdrNone:
      FSlot.Update([](TCommandCache& c) {
        if (c.CacheState == ccsPlaced &&
            (c.TryCount >= T.SendAttempts ||
             TickElapsed(c.PlaceTick) > static_cast<quint32>(c.CommandTimeout))) {
          c.CacheState = ccsTimeOut;
          c.ResultStr.clear();
        }
      });
      break;
  }
}

TCmdExecuteResult TRS485CommThread::ExecuteCommand(const TBaseDeviceCmd& cmd, quint64 forLink) {
  const QByteArray frame = BuildFrame(cmd);
  const int timeout = cmd.TimeOutLen();
  const quint64 id = FSlot.Place(frame, timeout, cmd.WantReturnData(), forLink);
  FWake.Raise();  // start on it now rather than after the current receive wait
  const TSlotOutcome outcome = FSlot.WaitOutcome(id, qMax(0, timeout) + T.CallerExtraWait);
  TCmdExecuteResult result;
  if (outcome.State == ccsReturn) {
    result.ExecuteSucc = true;
    result.ReplyFrame = outcome.ResultStr;
    if (cmd.WantReturnData() && !outcome.ResultStr.isEmpty()) {
      result.ReturnCmd = ParseReplyFrame(outcome.ResultStr);
    }
  } else {
    result.ExecuteTimeOut = true;
    result.LinkChanged = outcome.LinkChanged;
  }
  return result;
}

void TRS485CommThread::Send(const QByteArray& bytes) {
  FRS485Comm.PutString(bytes);
  WriteLogLine(bytes, TLogDirection::Sent);
}

void TRS485CommThread::WriteLogLine(const QByteArray& bytes, TLogDirection direction,
                                    quint32 tick) {
  if (!FWriteLog || bytes.isEmpty()) {
    return;
  }
  FLog->Append(tick == 0 ? GetTickCount32() : tick, bytes, direction);
}
