#pragma once

#include <QString>
#include <QTextStream>

#include "ops/OpProgress.h"

// Progress of a long command on standard error: a bar redrawn in place when standard error
// is a terminal, otherwise a line per step, so logs of scripted runs stay readable.
class TCtlProgress {
 public:
  TCtlProgress(QTextStream& err, QString command);
  ~TCtlProgress();
  TCtlProgress(const TCtlProgress&) = delete;
  TCtlProgress& operator=(const TCtlProgress&) = delete;

  TOpProgress& Progress() { return FProgress; }
  // Shows a full bar: an operation may end before its estimate (a short room table).
  void Done();

 private:
  void Show(const TProgressState& state);
  void DrawBar(const TProgressState& state);
  void PrintLine(const TProgressState& state);

  QTextStream& FErr;
  QString FCommand;
  bool FTerminal;
  bool FBarDrawn = false;
  int FLastPosition = 0;
  int FLastRecord = 0;
  int FLastWidth = 0;
  TOpProgress FProgress;
};
