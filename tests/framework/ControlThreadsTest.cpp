// What other threads may do with a control while the user-interface thread
// moves and resizes it: invalidate it and read its update region. Run under
// ThreadSanitizer, this is where an unguarded client size shows.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/Control.h"

namespace vemlo {
namespace {

TEST(ControlThreads, InvalidateFromAnotherThreadWhileTheControlIsResized) {
  TCustomControl control(nullptr);
  control.SetBounds(0, 0, 64, 48);
  std::atomic<bool> done{false};
  std::thread invalidator([&] {
    const TRect r{10, 10, 50, 40};
    while (!done) {
      control.InvalidateRect(&r);
      control.GetUpdateRect(nullptr);
    }
  });
  for (int i = 0; i < 20000; ++i) control.SetBounds(i % 7, 0, 20 + i % 90, 10 + i % 70);
  done = true;
  invalidator.join();
  control.SetBounds(0, 0, 30, 20);
  control.InvalidateRect(nullptr);
  TRect bounds;
  ASSERT_TRUE(control.GetUpdateRect(&bounds));
  EXPECT_EQ(bounds, (TRect{0, 0, 30, 20}));  // never beyond the client area
}

}  // namespace
}  // namespace vemlo
