#pragma once

#include <csignal>
#include <stdexcept>

namespace vemlo {

// Raised when a render stops because SIGINT or SIGTERM came; the program
// ends with 128 + Signal.
class EInterrupted : public std::runtime_error {
 public:
  explicit EInterrupted(int signal) : std::runtime_error("interrupted"), Signal(signal) {}
  int Signal;
};

// While it lives, SIGINT (Ctrl+C) and SIGTERM only note that they came, for
// a long render to stop at its next frame; a signal ignored at the start
// (nohup) stays ignored. The handlers before are put back at the end.
class TStopSignals {
 public:
  TStopSignals();
  TStopSignals(const TStopSignals&) = delete;
  TStopSignals& operator=(const TStopSignals&) = delete;
  ~TStopSignals();

  // The signal that came, or 0.
  static int Received();
  // Raises EInterrupted once a signal has come.
  static void ThrowIfReceived();

 private:
  struct sigaction FOldInt, FOldTerm;
};

}  // namespace vemlo
