/*
 * Records the latest SIGINT or SIGTERM in one process-wide atomic, which the render polls.
 */
#include "tools/vemlo-render/StopSignals.h"

#include <atomic>

namespace vemlo {
namespace {

std::atomic<int> Signal{0};
// A signal handler may touch only lock-free atomics.
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteSignal(int signal) {
  Signal.store(signal);
}

void Catch(int signal, struct sigaction& old) {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  sigaction(signal, nullptr, &old);
  if (old.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
}

}  // namespace

TStopSignals::TStopSignals() {
  // Cleared before the handlers go in, so that a signal arriving right after is not lost.
  Signal.store(0);
  Catch(SIGINT, FOldInt);
  Catch(SIGTERM, FOldTerm);
}

TStopSignals::~TStopSignals() {
  sigaction(SIGINT, &FOldInt, nullptr);
  sigaction(SIGTERM, &FOldTerm, nullptr);
}

int TStopSignals::Received() {
  return Signal.load();
}

void TStopSignals::ThrowIfReceived() {
  if (const int signal = Signal.load()) throw EInterrupted(signal);
}

}  // namespace vemlo
