#include "CtlProgress.h"

#include <unistd.h>

#include <cstdio>

namespace {
constexpr int kBarWidth = 30;
// Most lines a bar gives without a terminal: a thousand cards do not make a thousand lines.
constexpr int kMaxLines = 50;

int LineTick(int position, int max) {
  return max > kMaxLines ? position * kMaxLines / max : position;
}
}  // namespace

TCtlProgress::TCtlProgress(QTextStream& err, QString command)
    : FErr(err),
      FCommand(std::move(command)),
      FTerminal(isatty(fileno(stderr)) != 0),
      FProgress([this](const TProgressState& state) { Show(state); }) {}

TCtlProgress::~TCtlProgress() {
  if (FBarDrawn) {
    FErr << '\n';
    FErr.flush();
  }
}

void TCtlProgress::Done() {
  if (FTerminal) {
    TProgressState state = FProgress.State();
    state.Position = state.Max;
    state.TipText = QStringLiteral("done");
    DrawBar(state);
  }
}

void TCtlProgress::Show(const TProgressState& state) {
  if (FTerminal) {
    DrawBar(state);
    return;
  }
  // A line per step; once the bar would be full, a line per record read.
  const bool stepped = LineTick(state.Position, state.Max) != LineTick(FLastPosition, state.Max) ||
                       (state.Position == state.Max && FLastPosition != state.Max);
  const bool nextRecordAtEnd = state.Position == state.Max && state.Record != FLastRecord;
  if (stepped || nextRecordAtEnd) {
    PrintLine(state);
  }
  FLastPosition = state.Position;
  FLastRecord = state.Record;
}

void TCtlProgress::DrawBar(const TProgressState& state) {
  const int filled = state.Max > 0 ? kBarWidth * state.Position / state.Max : 0;
  const QString line = QStringLiteral("%1 [%2%3] %4/%5 %6")
                           .arg(FCommand, QString(filled, QLatin1Char('#')),
                                QString(kBarWidth - filled, QLatin1Char('.')))
                           .arg(state.Position)
                           .arg(state.Max)
                           .arg(state.TipText);
  // Blanks over the rest of a longer previous line.
  FErr << '\r' << line.leftJustified(FLastWidth);
  FErr.flush();
  FLastWidth = static_cast<int>(line.size());
  FBarDrawn = true;
}

void TCtlProgress::PrintLine(const TProgressState& state) {
  FErr << FCommand << ": " << state.Position << '/' << state.Max;
  if (!state.TipText.isEmpty()) {
    FErr << ' ' << state.TipText;
  }
  FErr << '\n';
  FErr.flush();
}
