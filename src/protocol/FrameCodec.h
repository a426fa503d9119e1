#pragma once

#include <QByteArray>
#include <memory>

#include "protocol/DeviceCmd.h"

// Frame: 02, code, length (packed decimal, 2 bytes), payload with 02 and 03 doubled,
// checksum, 03. All operations are stateless and safe on any thread.
namespace Proto {
constexpr quint8 kStartMarker = 0x02;
constexpr quint8 kEndMarker = 0x03;
constexpr quint8 kLinkProbe = 0x0A;
constexpr quint8 kLinkAnswer = 0x0B;
constexpr quint8 kDeviceAckCode = 0xB0;
constexpr quint8 kPcAckCode = 0xB1;
constexpr quint8 kTraceRecordCode = 0x91;
constexpr int kReceiveBufferLimit = 256;
constexpr int kMaxReceivedPayload = 255;
constexpr int kMinReceivedFrame = 7;

// 0x37 with payload "0": asks a newly linked station for its model.
inline const QByteArray kModelQueryFrame = QByteArray::fromHex("02373031 30CA03");
// The PC's acknowledgement of every valid received frame but acknowledgements and traces.
inline const QByteArray kPcAckFrame = QByteArray::fromHex("02B13031 304403");
}  // namespace Proto

QByteArray BuildFrame(quint8 code, const QByteArray& payload);
QByteArray BuildFrame(const TBaseDeviceCmd& cmd);

// Sum of the bytes modulo 256, lifted by 0x30 when below 0x30: never a marker.
quint8 FrameChecksum(const QByteArray& bytes);

QByteArray EscapeMarker(const QByteArray& bytes, quint8 marker);
// Collapses doubled markers of a whole received buffer, lowering its checksum byte (the
// second last) by the marker for each pair collapsed.
QByteArray UnescapeMarker(const QByteArray& bytes, quint8 marker);
// Both markers: 0x02 first, then 0x03.
QByteArray UnescapeFrame(const QByteArray& raw);

// On an unescaped frame: start and end marker, length and checksum agree. Throws
// EDecodeError when the length bytes are not packed decimal.
bool CheckFrame(const QByteArray& frame);
// On a raw receive buffer: the unescaped frame when it is complete and valid, else empty.
// Throws EDecodeError like CheckFrame.
QByteArray TryCompleteFrame(const QByteArray& raw);
// On a raw receive buffer: true when it can no longer become a valid frame.
// Throws EDecodeError like CheckFrame.
bool ShouldAbandonFrame(const QByteArray& raw);

// On a frame that passed CheckFrame: the reply object registered for its code, parsed;
// null when no reply class is registered or the payload does not parse. Never throws.
std::unique_ptr<TBaseDeviceCmd> ParseReplyFrame(const QByteArray& frame);

// A device acknowledgement: a valid frame with code 0xB0 whose first payload byte is "0".
bool IsDeviceAck(const QByteArray& frame);

// Payload of an unescaped frame: bytes 5 to n-2.
inline QByteArray FramePayload(const QByteArray& frame) {
  return frame.size() >= 6 ? frame.mid(4, frame.size() - 6) : QByteArray();
}
