#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vemlo {

// A manual-reset event: once set it stays set, releasing every waiter, until
// it is reset.
class TEvent {
 public:
  explicit TEvent(bool initiallySet = false) : FSet(initiallySet) {}

  void SetEvent() {
    {
      std::lock_guard lock(FMutex);
      FSet = true;
    }
    FChanged.notify_all();
  }
  void ResetEvent() {
    std::lock_guard lock(FMutex);
    FSet = false;
  }
  bool IsSet() const {
    std::lock_guard lock(FMutex);
    return FSet;
  }
  void WaitFor() {
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [&] { return FSet; });
  }
  // True when the event was set within the time.
  bool WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(FMutex);
    return FChanged.wait_for(lock, timeout, [&] { return FSet; });
  }

 private:
  mutable std::mutex FMutex;
  std::condition_variable FChanged;
  bool FSet;
};

}  // namespace vemlo
