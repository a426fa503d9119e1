/*
 * Builds outgoing frames and checks, unescapes and parses incoming ones. BuildFrame sums the start
 * marker, code, length and unescaped payload into the checksum, then doubles markers in the
 * payload alone. A growing receive buffer is tested with TryCompleteFrame for a finished frame and
 * with ShouldAbandonFrame for one that cannot finish. A checked frame goes to ParseReplyFrame,
 * which builds the reply class registered under "R" for its code.
 */
#include "protocol/FrameCodec.h"

#include "common/Errors.h"
#include "common/PackedDecimal.h"

namespace {

quint8 At(const QByteArray& bytes, int index) {
  return static_cast<quint8>(bytes[index]);
}

}  // namespace

quint8 FrameChecksum(const QByteArray& bytes) {
  quint8 sum = 0;
  for (const char c : bytes) {
    sum = static_cast<quint8>(sum + static_cast<quint8>(c));
  }
  // Example: a byte sum of 0x12 becomes 0x42.
  return sum < 0x30 ? static_cast<quint8>(sum + 0x30) : sum;
}

QByteArray EscapeMarker(const QByteArray& bytes, quint8 marker) {
  QByteArray out;
  out.reserve(bytes.size() + 8);
  for (const char c : bytes) {
    out.append(c);
    if (static_cast<quint8>(c) == marker) {
      out.append(c);
    }
  }
  return out;
}

QByteArray UnescapeMarker(const QByteArray& bytes, quint8 marker) {
  QByteArray in = bytes;  // the checksum byte is corrected in place as pairs collapse
  const int n = in.size();
  QByteArray out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    out.append(in[i]);
    if (At(in, i) == marker && i + 1 < n && At(in, i + 1) == marker) {
      ++i;
      if (n >= 2) {
        // Lowers the second-last input byte, the checksum, once per collapsed pair; that byte is
        // copied to the output after the earlier collapses, so the lowered value is what comes
        // out.
        in[n - 2] = static_cast<char>(At(in, n - 2) - marker);
      }
    }
  }
  return out;
}

QByteArray UnescapeFrame(const QByteArray& raw) {
  return UnescapeMarker(UnescapeMarker(raw, Proto::kStartMarker), Proto::kEndMarker);
}

QByteArray BuildFrame(quint8 code, const QByteArray& payload) {
  // The two packed length bytes hold at most four decimal digits.
  if (payload.size() > 9999) {
    throw EEncodeError(QStringLiteral("Payload of %1 bytes is too long").arg(payload.size()));
  }
  QByteArray header;
  header.append(static_cast<char>(Proto::kStartMarker));
  header.append(static_cast<char>(code));
  header.append(IntToPackedDec(payload.size(), 2));
  const quint8 checksum = FrameChecksum(header + payload);
  QByteArray frame = header;
  frame.append(EscapeMarker(EscapeMarker(payload, Proto::kStartMarker), Proto::kEndMarker));
  frame.append(static_cast<char>(checksum));
  frame.append(static_cast<char>(Proto::kEndMarker));
  return frame;
}

QByteArray BuildFrame(const TBaseDeviceCmd& cmd) {
  return BuildFrame(cmd.CmdCode(), cmd.CmdData());
}

bool CheckFrame(const QByteArray& frame) {
  const int n = frame.size();
  if (n < Proto::kMinReceivedFrame || At(frame, n - 1) != Proto::kEndMarker) {
    return false;
  }
  if (At(frame, 2) < 0x30 || At(frame, 3) < 0x30) {
    return false;
  }
  const QByteArray body = frame.left(n - 2);
  const qint64 length = PackedDecToInt(frame.mid(2, 2));
  // The body is the start marker, code, two length bytes and payload, so a 1-byte payload makes a
  // 7-byte frame.
  if (body.size() != length + 4) {
    return false;
  }
  return FrameChecksum(body) == At(frame, n - 2);
}

QByteArray TryCompleteFrame(const QByteArray& raw) {
  if (raw.size() < 6) {
    return {};
  }
  const QByteArray frame = UnescapeFrame(raw);
  if (CheckFrame(frame)) {
    return frame;
  }
  return {};
}

bool ShouldAbandonFrame(const QByteArray& raw) {
  if (raw.size() < Proto::kMinReceivedFrame) {
    return false;
  }
  if (At(raw, 2) < 0x30 || At(raw, 3) < 0x30) {
    return true;
  }
  const QByteArray frame = UnescapeFrame(raw);
  const qint64 length = PackedDecToInt(frame.mid(2, 2));
  // A complete frame is length + 6 bytes, so anything longer, or a length over 255, cannot
  // recover.
  if (frame.size() > length + 6 || length > Proto::kMaxReceivedPayload) {
    return true;
  }
  // At exactly that size a failed check is final, while shorter buffers keep waiting.
  return frame.size() == length + 6 && !CheckFrame(frame);
}

std::unique_ptr<TBaseDeviceCmd> ParseReplyFrame(const QByteArray& frame) {
  if (frame.size() < 6) {
    return nullptr;
  }
  const quint8 code = At(frame, 1);
  const TDeviceCmdClass cls = TDeviceCmdManager::Instance().GetCmdClass(QStringLiteral("R"), code);
  if (cls == nullptr || cls->Create == nullptr) {
    return nullptr;
  }
  try {
    std::unique_ptr<TBaseDeviceCmd> reply = cls->Create();
    // Takes the code from the frame, replacing the one the constructor read from the registry.
    reply->SetCmdCode(code);
    reply->SetCmdData(FramePayload(frame));
    reply->DoParse();
    return reply;
  } catch (...) {
    return nullptr;
  }
}

bool IsDeviceAck(const QByteArray& frame) {
  return frame.size() >= Proto::kMinReceivedFrame && At(frame, 1) == Proto::kDeviceAckCode &&
         At(frame, 4) == '0';
}
