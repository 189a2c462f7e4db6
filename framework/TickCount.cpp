/*
 * Provides a millisecond clock and a sleep on the standard library; the cast to uint32_t makes the
 * count wrap.
 */
#include "framework/TickCount.h"

#include <chrono>
#include <thread>

namespace vemlo {

uint32_t GetTickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Sleep(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace vemlo
