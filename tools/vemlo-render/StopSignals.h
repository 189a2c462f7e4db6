#pragma once

#include <csignal>
#include <stdexcept>

namespace vemlo {

// Raised when a render stops because a stop signal came (TStopSignals); the
// program ends with 128 + Signal.
class EInterrupted : public std::runtime_error {
 public:
  explicit EInterrupted(int signal) : std::runtime_error("interrupted"), Signal(signal) {}
  int Signal;
};

// While it lives, the stop signals only note that they came, for a long
// render to stop at its next frame and remove what it had begun: SIGINT
// (Ctrl+C), SIGTERM, SIGHUP (the terminal or ssh session closed) and SIGQUIT
// (Ctrl+\). A signal ignored at the start (nohup) stays ignored. The
// handlers before are put back at the end.
class TStopSignals {
 public:
  TStopSignals();
  TStopSignals(const TStopSignals&) = delete;
  TStopSignals& operator=(const TStopSignals&) = delete;
  ~TStopSignals();

  // The first signal that came, or 0.
  static int Received();
  // Raises EInterrupted once a signal has come.
  static void ThrowIfReceived();

 private:
  static constexpr int Count = 4;
  struct sigaction FOld[Count];
};

// "SIGINT", "SIGTERM", "SIGHUP" or "SIGQUIT"; "a signal" for another.
const char* StopSignalName(int signal);

}  // namespace vemlo
