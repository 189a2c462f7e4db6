/*
 * Carries signals to an ordinary callback through a pipe. SignalHandler finds the write end in
 * SignalPipe, the one variable it shares with the watcher, while Watch polls the read end beside a
 * second pipe that the destructor uses to stop it. The constructor publishes the pipe before it
 * installs a handler, and the destructor puts the old handlers back before it withdraws the pipe.
 */
#include "framework/SignalWatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vemlo {
namespace {

// The write end of the watcher's pipe, for the handler; -1 with no watcher.
std::atomic<int> SignalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads it");

void SignalHandler(int signal) {
  const int savedErrno = errno;
  const int fd = SignalPipe.load();
  if (fd >= 0) {
    const auto byte = static_cast<unsigned char>(signal);
    // Non-blocking: with the pipe full the signal is already on its way.
    (void)!::write(fd, &byte, 1);
  }
  // The write may change errno, which the interrupted code may be about to read.
  errno = savedErrno;
}

void CloseBoth(int (&fds)[2]) {
  for (int& fd : fds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace

TSignalWatcher::TSignalWatcher(std::initializer_list<int> signals,
                               std::function<void(int signal)> onSignal)
    : FOnSignal(std::move(onSignal)) {
  if (::pipe2(FPipe, O_CLOEXEC | O_NONBLOCK) != 0 || ::pipe2(FStop, O_CLOEXEC) != 0) {
    const std::string reason = std::strerror(errno);
    CloseBoth(FPipe);
    CloseBoth(FStop);
    throw std::runtime_error("Cannot watch signals: " + reason);
  }
  int none = -1;
  // Succeeds only while the slot holds -1, so of two watchers built at once one gets it and the
  // other throws.
  if (!SignalPipe.compare_exchange_strong(none, FPipe[1])) {
    CloseBoth(FPipe);
    CloseBoth(FStop);
    throw std::logic_error("There is already a signal watcher");
  }
  FThread = std::thread([this] { Watch(); });
  for (int s : signals) {
    struct sigaction old {};
    // This call only reads the current action, so an ignored signal is never handled, not even for
    // a moment.
    if (::sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = SignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(s, &action, &old) == 0) FSaved.push_back({s, old});
  }
}

TSignalWatcher::~TSignalWatcher() {
  for (const TSaved& saved : FSaved) ::sigaction(saved.Signal, &saved.Action, nullptr);
  SignalPipe.store(-1);
  (void)!::write(FStop[1], "x", 1);
  FThread.join();
  CloseBoth(FPipe);
  CloseBoth(FStop);
}

std::vector<int> TSignalWatcher::Watched() const {
  std::vector<int> signals;
  for (const TSaved& saved : FSaved) signals.push_back(saved.Signal);
  return signals;
}

void TSignalWatcher::Watch() {
  for (;;) {
    pollfd p[2] = {{FPipe[0], POLLIN, 0}, {FStop[0], POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (p[1].revents) return;
    unsigned char signals[16];
    const ssize_t n = ::read(FPipe[0], signals, sizeof signals);
    // One byte is one signal; a failed read gives -1, which skips the loop and goes back to poll.
    for (ssize_t i = 0; i < n; ++i) {
      try {
        FOnSignal(signals[i]);
      } catch (...) {
        // Nothing to tell it to on this thread; the next signal tries again.
      }
    }
  }
}

}  // namespace vemlo
