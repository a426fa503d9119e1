#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "ops/DeviceLink.h"

// A link that answers from a script and records what it was asked to send.
class FakeLink : public IDeviceLink {
 public:
  using TAnswer = std::function<TCmdExecuteResult(const TBaseDeviceCmd&)>;

  TCmdExecuteResult Execute(const TBaseDeviceCmd& cmd) override {
    Sent.push_back(cmd.CmdCode());
    if (Answers.empty()) {
      return {};
    }
    TAnswer answer = std::move(Answers.front());
    Answers.pop_front();
    return answer(cmd);
  }
  bool Linked() const override { return IsLinked; }
  quint8 ParamVer() const override { return '0'; }

  bool IsLinked = true;
  std::deque<TAnswer> Answers;
  std::vector<quint8> Sent;
};

// An acknowledged exchange whose reply is a T parsed from payload.
template <class T>
FakeLink::TAnswer Reply(const QByteArray& payload) {
  return [payload](const TBaseDeviceCmd&) {
    auto reply = std::make_unique<T>();
    reply->SetCmdData(payload);
    reply->DoParse();
    TCmdExecuteResult result;
    result.ExecuteSucc = true;
    result.ReturnCmd = std::move(reply);
    return result;
  };
}

inline FakeLink::TAnswer Acknowledged() {
  return [](const TBaseDeviceCmd&) {
    TCmdExecuteResult result;
    result.ExecuteSucc = true;
    return result;
  };
}
