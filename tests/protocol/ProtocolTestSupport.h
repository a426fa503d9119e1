#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <memory>

#include "common/CodePage.h"
#include "common/PackedDecimal.h"
#include "protocol/DeviceCmd.h"
#include "protocol/FrameCodec.h"

// Bytes from hexadecimal text; spaces are skipped.
inline QByteArray Hex(const char* text) {
  return QByteArray::fromHex(text);
}

// A frame as the door station sends it: its checksum covers the payload as sent, escape
// bytes included.
inline QByteArray StationFrame(quint8 code, const QByteArray& payload) {
  QByteArray frame;
  frame += char(Proto::kStartMarker);
  frame += char(code);
  frame += IntToPackedDec(payload.size(), 2);
  frame += EscapeMarker(EscapeMarker(payload, Proto::kStartMarker), Proto::kEndMarker);
  frame += char(FrameChecksum(frame));
  frame += char(Proto::kEndMarker);
  return frame;
}

// The whole receiving side: the station's frame completed, checked and parsed into a reply
// of class R; null when any step refuses it.
template <class R>
std::unique_ptr<R> ReceiveAs(quint8 code, const QByteArray& payload) {
  const QByteArray frame = TryCompleteFrame(StationFrame(code, payload));
  if (frame.isEmpty() || !CheckFrame(frame)) {
    return nullptr;
  }
  std::unique_ptr<TBaseDeviceCmd> reply = ParseReplyFrame(frame);
  if (dynamic_cast<R*>(reply.get()) == nullptr) {
    return nullptr;
  }
  return std::unique_ptr<R>(static_cast<R*>(reply.release()));
}

// A request packed with its payload.
template <class S, class Fill>
QByteArray Packed(Fill fill) {
  S cmd;
  fill(cmd);
  cmd.DoPacking();
  return cmd.CmdData();
}

// Holds the station's code page for one test and restores the locale's afterwards.
class CodePageScope {
 public:
  explicit CodePageScope(const QByteArray& name) { SetCodePage(name); }
  ~CodePageScope() { SetCodePage({}); }
  CodePageScope(const CodePageScope&) = delete;
  CodePageScope& operator=(const CodePageScope&) = delete;
};
