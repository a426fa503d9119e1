/*
 * Builds the station's frames and reads the PC's. A frame holds the start marker, the code, a
 * two-byte packed length of the unescaped payload, the payload with marker bytes escaped, a
 * checksum and the end marker. TStationReader walks these parts one byte at a time and resets
 * after each frame, good or bad.
 */
#include "StationFrame.h"

#include "common/Errors.h"
#include "common/PackedDecimal.h"
#include "protocol/FrameCodec.h"

QByteArray BuildStationFrame(quint8 code, const QByteArray& payload) {
  QByteArray frame;
  frame.append(static_cast<char>(Proto::kStartMarker));
  frame.append(static_cast<char>(code));
  frame.append(IntToPackedDec(payload.size(), 2));
  frame.append(EscapeMarker(EscapeMarker(payload, Proto::kStartMarker), Proto::kEndMarker));
  // The checksum covers the frame built so far, including the escaped payload.
  frame.append(static_cast<char>(FrameChecksum(frame)));
  frame.append(static_cast<char>(Proto::kEndMarker));
  return frame;
}

QByteArray StationAckFrame() {
  return BuildStationFrame(Proto::kDeviceAckCode, "0");
}

void TStationReader::Reset() {
  FState = EState::Idle;
  FHeader.clear();
  FPayload.clear();
  FPendingMarker = false;
}

std::optional<TStationInput> TStationReader::Fail() {
  Reset();
  return TStationInput{TStationInput::BadFrame, 0, {}};
}

std::optional<TStationInput> TStationReader::Feed(quint8 byte) {
  switch (FState) {
    case EState::Idle:
      if (byte == Proto::kLinkProbe) {
        return TStationInput{TStationInput::Probe, 0, {}};
      }
      if (byte == Proto::kStartMarker) {
        FHeader = QByteArray(1, static_cast<char>(byte));
        FState = EState::Header;
      }
      return std::nullopt;
    case EState::Header:
      FHeader.append(static_cast<char>(byte));
      if (FHeader.size() == 4) {
        try {
          // A length that is not valid packed decimal ends the frame as BadFrame.
          FLength = static_cast<int>(PackedDecToInt(FHeader.mid(2, 2)));
        } catch (const EDecodeError&) {
          return Fail();
        }
        FState = FLength == 0 ? EState::Checksum : EState::Payload;
      }
      return std::nullopt;
    case EState::Payload:
      if (FPendingMarker) {
        FPendingMarker = false;
        // back() is the marker just appended; its second copy is checked and dropped.
        if (byte != static_cast<quint8>(FPayload.back())) {
          return Fail();  // a marker must stand doubled inside the payload
        }
      } else {
        FPayload.append(static_cast<char>(byte));
        if (byte == Proto::kStartMarker || byte == Proto::kEndMarker) {
          FPendingMarker = true;
          return std::nullopt;
        }
      }
      // FLength counts unescaped bytes, so a doubled marker counts once.
      if (FPayload.size() == FLength) {
        FState = EState::Checksum;
      }
      return std::nullopt;
    case EState::Checksum:
      FChecksum = byte;
      FState = EState::End;
      return std::nullopt;
    case EState::End: {
      const bool valid =
          byte == Proto::kEndMarker && FChecksum == FrameChecksum(FHeader + FPayload);
      TStationInput input{valid ? TStationInput::Frame : TStationInput::BadFrame,
                          static_cast<quint8>(FHeader.at(1)), FPayload};
      Reset();
      return input;
    }
  }
  return std::nullopt;
}
