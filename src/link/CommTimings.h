#pragma once

// Timing of the communication thread, in milliseconds, measured with the wrapping tick.
struct TCommTimings {
  int DefaultReplyWait = 1000;  // reply wait when a command gives none; model reply wait
  int SendAttempts = 3;
  int RetrySpacing = 100;       // least time after an unacknowledged attempt
  int LinkCheckInterval = 500;  // least time between link checks (and after a send)
  int LinkCheckAttempts = 5;    // probes per link check
  int ProbeAnswerWait = 50;
  int ProbePause = 10;  // after an unanswered probe
  int ReceiveFirstByteWait = 50;
  int CommandAckWait = 200;
  int ModelAckWait = 500;
  int FrameTotalWait = 500;
  int InterByteGap = 50;       // a frame ends when no byte came for this long
  int CallerExtraWait = 2000;  // added to a command's time-out for its caller's own limit
  int IdlePause = 1;
  int ErrorPause = 10;
  int ClosedPortRetry = 50;  // between attempts to open a missing port
};
inline constexpr TCommTimings kCommTimings{};
