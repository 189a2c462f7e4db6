#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "raster/Bitmap.h"

namespace vemlo {

// Frames made on a thread of their own and taken on the caller's, through a
// queue of at most Capacity frames: the maker waits while it is full, the
// taker while it is empty. What the maker raises comes out of Next on the
// taker's thread. Going away (also by an exception on the taker's side)
// stops the maker at its next Push and joins it.
class TFrameProducer {
 public:
  // make is called on the new thread with a push function; push returns
  // false once the taker has gone, and make should then return.
  using TPush = std::function<bool(TBitmap&&)>;
  using TMake = std::function<void(const TPush&)>;

  TFrameProducer(std::size_t capacity, TMake make)
      : FCapacity(capacity), FThread([this, make = std::move(make)] { Run(make); }) {}
  TFrameProducer(const TFrameProducer&) = delete;
  TFrameProducer& operator=(const TFrameProducer&) = delete;
  ~TFrameProducer() {
    {
      std::lock_guard lock(FMutex);
      FGone = true;
    }
    FChanged.notify_all();
    FThread.join();
  }

  // The next frame, or none once the maker has made its last; rethrows
  // what the maker raised.
  std::optional<TBitmap> Next() {
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [this] { return !FFrames.empty() || FDone; });
    if (!FFrames.empty()) {
      TBitmap frame = std::move(FFrames.front());
      FFrames.pop_front();
      lock.unlock();
      FChanged.notify_all();
      return frame;
    }
    if (FError) std::rethrow_exception(FError);
    return std::nullopt;
  }

 private:
  void Run(const TMake& make) {
    std::exception_ptr error;
    try {
      make([this](TBitmap&& frame) { return Push(std::move(frame)); });
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard lock(FMutex);
      FDone = true;
      FError = error;
    }
    FChanged.notify_all();
  }

  bool Push(TBitmap&& frame) {
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [this] { return FFrames.size() < FCapacity || FGone; });
    if (FGone) return false;
    FFrames.push_back(std::move(frame));
    lock.unlock();
    FChanged.notify_all();
    return true;
  }

  const std::size_t FCapacity;
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::deque<TBitmap> FFrames;
  bool FDone = false, FGone = false;
  std::exception_ptr FError;
  // Last: it starts once everything above is ready.
  std::thread FThread;
};

}  // namespace vemlo
