#pragma once

#include <memory>

#include "link/TcpTransport.h"

struct telnet_t;
union telnet_event_t;

// A serial server that takes the line settings over Telnet (the COM port option of
// RFC 2217). The Telnet layer is libtelnet's: it negotiates, escapes the byte 0xFF in what
// is sent and takes its own bytes out of what is received, so the link above sees the
// station's bytes only. The settings are sent once the server agrees to the option, never
// waited for: a server that accepts and then stays silent costs no more than a silent line.
class TRfc2217Transport : public TTcpTransport {
 public:
  explicit TRfc2217Transport(const TPortAddress& address);
  ~TRfc2217Transport() override;

  bool Read(QByteArray& into) override;
  bool Write(const QByteArray& bytes, int waitMs) override;

 protected:
  void Connected(quint32 baud) override;

 private:
  struct TTelnetFree {
    void operator()(telnet_t* telnet) const;
  };
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void Handle(const telnet_event_t& event);
  void SendLineSettings();
  bool Flush(int waitMs);

  std::unique_ptr<telnet_t, TTelnetFree> FTelnet;
  quint32 FBaud = 0;
  QByteArray FOut;              // Telnet output not yet written
  QByteArray* FData = nullptr;  // where received data goes while the layer reads
  bool FBroken = false;         // a protocol error or a lost connection
};
