#pragma once

#include <QString>
#include <functional>

#include "ops/OpMessages.h"

// Where a long operation stands, as its progress bar and tip show it.
struct TProgressState {
  int Position = 0;
  int Max = 0;
  QString TipKey;       // language key of the tip; empty: no tip
  QString TipText;      // its English text, with the record number in place of a "%d"
  int Record = 0;       // the record being read (from 1) for a tip with a number, else 0
  int RecordCount = 0;  // how many records there are, with Record
};

// The progress of a long operation. Every change is reported at once, so a window can
// repaint between two exchanges; the cancel check runs at the same moments and stops the
// operation with EDeviceOpCancelled.
class TOpProgress {
 public:
  using TReport = std::function<void(const TProgressState&)>;
  using TCancelled = std::function<bool()>;

  explicit TOpProgress(TReport report = {}, TCancelled cancelled = {})
      : FReport(std::move(report)), FCancelled(std::move(cancelled)) {}

  // A new maximum, position 0.
  void Start(int max);
  // One step on; a position past the maximum stays at the maximum (the bar stays full).
  void Step();
  // Straight to position (within 0 and the maximum).
  void StepTo(int position);
  void SetTip(const TOpMessage& tip, int record = 0, int recordCount = 0);

  const TProgressState& State() const { return FState; }

 private:
  void Report();

  TReport FReport;
  TCancelled FCancelled;
  TProgressState FState;
};
