#pragma once

#include <QString>

class TRS485CommThread;

// What the work frame needs of the window that holds it: the link to the door station and
// the window's caption. The main window implements it and hands it to the frame at creation,
// so the frame knows nothing of the main window itself.
class IWorkFrameHost {
 public:
  // A door station of the supported model answers on the link.
  virtual bool DeviceLinked() const = 0;
  // The linked station's parameter-version byte, "0" when none is linked.
  virtual quint8 ParamVer() const = 0;
  // The running communication thread, or null while there is none.
  virtual TRS485CommThread* CommThread() const = 0;
  // Makes title the application title and the window's caption.
  virtual void ShowTitle(const QString& title) = 0;

 protected:
  ~IWorkFrameHost() = default;
};
