/*
 * Signal handlers store the number of the first stop signal in one process-wide atomic, which a
 * render polls through Received or ThrowIfReceived. The destructor restores the handlers but
 * leaves the number, so it can still be read afterwards.
 */
#include "tools/vemlo-render/StopSignals.h"

#include <atomic>
#include <iterator>

namespace vemlo {
namespace {

// Names runs parallel to this list: StopSignalName pairs them by index.
const int Stops[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
const char* const Names[] = {"SIGINT", "SIGTERM", "SIGHUP", "SIGQUIT"};

// Written inside a signal handler, where an atomic that takes a lock could deadlock.
std::atomic<int> Signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Keeps the first: the one that stopped the render.
extern "C" void NoteSignal(int signal) {
  int none = 0;
  Signal.compare_exchange_strong(none, signal);
}

void Catch(int signal, struct sigaction& old) {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  // Asks for the old action first, without changing it, so that an ignored signal is never caught
  // even briefly.
  sigaction(signal, nullptr, &old);
  if (old.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
}

}  // namespace

TStopSignals::TStopSignals() {
  static_assert(std::size(Stops) == Count && std::size(Names) == Count);
  // Cleared before the handlers go in: clearing later could lose a signal that had just come.
  Signal.store(0);
  for (int i = 0; i < Count; ++i) Catch(Stops[i], FOld[i]);
}

TStopSignals::~TStopSignals() {
  for (int i = 0; i < Count; ++i) sigaction(Stops[i], &FOld[i], nullptr);
}

int TStopSignals::Received() {
  return Signal.load();
}

void TStopSignals::ThrowIfReceived() {
  if (const int signal = Signal.load()) throw EInterrupted(signal);
}

const char* StopSignalName(int signal) {
  for (size_t i = 0; i < std::size(Stops); ++i)
    if (Stops[i] == signal) return Names[i];
  return "a signal";
}

}  // namespace vemlo
