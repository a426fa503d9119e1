/*
 * Wraps a TCP connection to a serial server in a libtelnet layer. Connected creates the layer and
 * queues the option requests. Every outgoing byte, whether station data from Write or negotiation
 * the layer produces, arrives in Handle as a send event and collects in FOut until Flush writes
 * it. Read hands the socket's bytes to the layer with FData pointing at the caller's buffer, so
 * data events land there, then flushes whatever the layer answered. Once FBroken is set, by a
 * layer error or a failed write, Read and Write return false.
 */
#include "link/Rfc2217Transport.h"

#include <libtelnet.h>

#include <array>

namespace {

constexpr unsigned char kComPortOption = 44;
// Client to server commands of the COM port option.
constexpr char kSetBaudRate = 1;
constexpr char kSetDataSize = 2;
constexpr char kSetParity = 3;
constexpr char kSetStopSize = 4;
constexpr char kPurgeData = 12;
constexpr char kParityNone = 1;
constexpr char kOneStopBit = 1;
constexpr char kPurgeBoth = 3;
// Also used by Read, whose flush may carry the layer's answers to the server's negotiation.
constexpr int kNegotiationWriteWaitMs = 200;

// Binary both ways (no line-end translation of the station's bytes), no go-ahead, and the
// COM port option from our side only.
const telnet_telopt_t kTelopts[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {kComPortOption, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
};

}  // namespace

void TRfc2217Transport::TTelnetFree::operator()(telnet_t* telnet) const {
  telnet_free(telnet);
}

TRfc2217Transport::TRfc2217Transport(const TPortAddress& address) : TTcpTransport(address) {}

TRfc2217Transport::~TRfc2217Transport() = default;

void TRfc2217Transport::OnEvent(telnet_t* /*telnet*/, telnet_event_t* event, void* self) {
  static_cast<TRfc2217Transport*>(self)->Handle(*event);
}

void TRfc2217Transport::Handle(const telnet_event_t& event) {
  switch (event.type) {
    case TELNET_EV_DATA:
      // FData is set only for the length of telnet_recv in Read; a data event at any other time is
      // discarded.
      if (FData != nullptr) {
        FData->append(event.data.buffer, static_cast<qsizetype>(event.data.size));
      }
      break;
    case TELNET_EV_SEND:
      FOut.append(event.data.buffer, static_cast<qsizetype>(event.data.size));
      break;
    case TELNET_EV_DO:
      // The settings are only queued here, during telnet_recv; the Flush that ends the Read in
      // progress writes them.
      if (event.neg.telopt == kComPortOption) {
        SendLineSettings();
      }
      break;
    case TELNET_EV_ERROR:
      FBroken = true;  // the layer cannot go on; the link reconnects
      break;
    default:
      break;
  }
}

void TRfc2217Transport::Connected(quint32 baud) {
  FBaud = baud;
  // this goes in as the user data, so OnEvent can route each event back to Handle on this object.
  FTelnet.reset(telnet_init(kTelopts, &TRfc2217Transport::OnEvent, 0, this));
  if (!FTelnet) {
    FBroken = true;
    return;
  }
  telnet_negotiate(FTelnet.get(), TELNET_WILL, TELNET_TELOPT_BINARY);
  telnet_negotiate(FTelnet.get(), TELNET_DO, TELNET_TELOPT_BINARY);
  telnet_negotiate(FTelnet.get(), TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(FTelnet.get(), TELNET_DO, TELNET_TELOPT_SGA);
  telnet_negotiate(FTelnet.get(), TELNET_WILL, kComPortOption);
  // telnet_negotiate only fills FOut through send events; this writes the requests. A failed write
  // is left in FBroken, for the next Read or Write to report.
  Flush(kNegotiationWriteWaitMs);
}

void TRfc2217Transport::SendLineSettings() {
  // Most significant byte first after the command byte: 9600 (0x00002580) goes out as 00 00 25 80.
  const std::array<char, 5> baud = {kSetBaudRate, static_cast<char>(FBaud >> 24),
                                    static_cast<char>(FBaud >> 16), static_cast<char>(FBaud >> 8),
                                    static_cast<char>(FBaud)};
  const std::array<char, 2> settings[] = {
      {kSetDataSize, 8},
      {kSetParity, kParityNone},
      {kSetStopSize, kOneStopBit},
      // What the server held from before is not the station's answer to us.
      {kPurgeData, kPurgeBoth}};
  telnet_subnegotiation(FTelnet.get(), kComPortOption, baud.data(), baud.size());
  for (const auto& setting : settings) {
    telnet_subnegotiation(FTelnet.get(), kComPortOption, setting.data(), setting.size());
  }
}

bool TRfc2217Transport::Flush(int waitMs) {
  if (!FOut.isEmpty()) {
    // FOut is emptied before the write, so bytes of a failed write are not written again by a
    // later flush.
    const QByteArray out = std::exchange(FOut, {});
    if (!WriteSocket(out, waitMs)) {
      FBroken = true;
    }
  }
  return !FBroken;
}

bool TRfc2217Transport::Read(QByteArray& into) {
  QByteArray raw;
  if (FBroken || !ReadSocket(raw)) {
    return false;
  }
  if (!raw.isEmpty()) {
    FData = &into;
    telnet_recv(FTelnet.get(), raw.constData(), static_cast<size_t>(raw.size()));
    FData = nullptr;
  }
  return Flush(kNegotiationWriteWaitMs);
}

bool TRfc2217Transport::Write(const QByteArray& bytes, int waitMs) {
  if (FBroken) {
    return false;
  }
  // telnet_send escapes 0xFF and passes the result to Handle as send events, which fill FOut.
  telnet_send(FTelnet.get(), bytes.constData(), static_cast<size_t>(bytes.size()));
  return Flush(waitMs);
}
