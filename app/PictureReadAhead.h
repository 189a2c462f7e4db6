#pragma once

// Reads and decodes the next picture on a thread of its own while the
// current one shows, so that the timer tick only swaps in a picture that is
// ready.

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "framework/Graphics.h"

namespace vemlo {

class TPictureReadAhead {
 public:
  using TLoad = std::function<std::unique_ptr<TGraphic>()>;

  TPictureReadAhead() = default;
  ~TPictureReadAhead();  // waits for a load still under way
  TPictureReadAhead(const TPictureReadAhead&) = delete;
  TPictureReadAhead& operator=(const TPictureReadAhead&) = delete;

  // Starts load for the picture named name on a new thread, after waiting
  // for any load still under way and dropping its result. onDone runs on
  // that thread once the load has finished, whether it succeeded or raised.
  void Start(std::string name, TLoad load, std::function<void()> onDone);

  // The name of the picture started last and not yet taken; "" when none.
  const std::string& Name() const { return FName; }
  // A load was started and has not finished yet.
  bool Loading() const;
  // The loaded picture, waiting for the load to finish; raises what the load
  // raised. Afterwards Name() is "".
  std::unique_ptr<TGraphic> Take();

 private:
  void Join();

  std::string FName;
  std::future<std::unique_ptr<TGraphic>> FResult;
  std::thread FThread;
};

}  // namespace vemlo
