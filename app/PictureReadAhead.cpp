#include "app/PictureReadAhead.h"

#include <chrono>

namespace vemlo {

TPictureReadAhead::~TPictureReadAhead() {
  Join();
}

void TPictureReadAhead::Join() {
  if (FThread.joinable()) FThread.join();
}

void TPictureReadAhead::Start(std::string name, TLoad load, std::function<void()> onDone) {
  Join();
  FName.clear();
  std::packaged_task<std::unique_ptr<TGraphic>()> task(std::move(load));
  FResult = task.get_future();
  FThread = std::thread([task = std::move(task), onDone = std::move(onDone)]() mutable {
    task();  // the result, or what load raised, goes to the future
    if (onDone) onDone();
  });
  FName = std::move(name);
}

bool TPictureReadAhead::Loading() const {
  return FResult.valid() && FResult.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

std::unique_ptr<TGraphic> TPictureReadAhead::Take() {
  FName.clear();
  std::future<std::unique_ptr<TGraphic>> result = std::move(FResult);
  // The thread lets go of the task (and with it, maybe, the last reference
  // to the load's error) before the result or error is used here.
  result.wait();
  Join();
  return result.get();  // may raise the load's error
}

}  // namespace vemlo
