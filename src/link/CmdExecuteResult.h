#pragma once

#include <QByteArray>
#include <memory>

#include "protocol/DeviceCmd.h"

// Outcome of TRS485CommThread::ExecuteCommand.
struct TCmdExecuteResult {
  // The parsed data reply, owned by the caller; null when no reply was wanted or the
  // reply could not be turned into an object.
  std::unique_ptr<TBaseDeviceCmd> ReturnCmd;
  // Acknowledged and, when a reply was wanted, answered.
  bool ExecuteSucc = false;
  // Failed or timed out.
  bool ExecuteTimeOut = false;
  // Failed unsent: a station came onto the link after the one the command was meant for.
  bool LinkChanged = false;
  // Empty in every outcome; callers show their own messages.
  QByteArray ErrorStr;
  // The data reply frame as received (unescaped, valid), for callers that want its bytes.
  QByteArray ReplyFrame;
};
