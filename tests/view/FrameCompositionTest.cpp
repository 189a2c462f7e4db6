#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Pictures.h"
#include "view/FrameComposition.h"

namespace vemlo {
namespace {

using test::CoordinatePicture;

struct TRun {
  TBitmap snapshot = CoordinatePicture(9, 5, 1);
  TBitmap image = CoordinatePicture(9, 5, 2);
  TBitmap frame = test::FilledPicture(9, 5, 0xDEADBEEF);  // leftovers of an earlier frame
};

TEST(ComposeFrame, ProgressZeroIsTheSnapshotAndHundredTheNewPicture) {
  for (int style : {0, 1, 77, 150}) {
    TRun run;
    ComposeFrame(run.frame, run.snapshot, run.image, style, 4, 0);
    EXPECT_TRUE(test::SameBitmap(run.frame, run.snapshot)) << style;
    ComposeFrame(run.frame, run.snapshot, run.image, style, 4, 100);
    EXPECT_TRUE(test::SameBitmap(run.frame, run.image)) << style;
  }
}

TEST(ComposeFrame, HooksRunInOrderAndCustomDrawOnlyBetweenTheEnds) {
  for (int progress : {0, 1, 50, 99, 100}) {
    TRun run;
    std::vector<std::string> calls;
    TFrameHooks hooks;
    hooks.BeforeNewFrame = [&](TBitmap& picture, TBitmap& screen) {
      EXPECT_EQ(&picture, &run.image);
      EXPECT_EQ(&screen, &run.frame);
      EXPECT_TRUE(test::SameBitmap(screen, run.snapshot));  // the snapshot is already drawn
      calls.push_back("before");
    };
    hooks.CustomDraw = [&](TBitmap&, TBitmap& screen) {
      screen.At(0, 0) = 42;
      calls.push_back("custom");
    };
    hooks.AfterNewFrame = [&](TBitmap&, TBitmap&) { calls.push_back("after"); };
    ComposeFrame(run.frame, run.snapshot, run.image, 0, 4, progress, hooks);
    const bool between = progress > 0 && progress < 100;
    const std::vector<std::string> expected =
        between ? std::vector<std::string>{"before", "custom", "after"}
                : std::vector<std::string>{"before", "after"};
    EXPECT_EQ(calls, expected) << progress;
    EXPECT_EQ(run.frame.At(0, 0) == 42, between);
  }
}

TEST(ComposeFrame, HoldsTheCanvasLocksWhileComposingAndReleasesThemOnAnError) {
  TRun run;
  const auto lockedElsewhere = [](const TBitmap& b) {
    bool got = false;
    std::thread([&] {
      got = b.Canvas().TryLock();
      if (got) b.Canvas().Unlock();
    }).join();
    return !got;
  };
  TFrameHooks hooks;
  hooks.CustomDraw = [&](TBitmap&, TBitmap&) {
    EXPECT_TRUE(lockedElsewhere(run.image));
    EXPECT_TRUE(lockedElsewhere(run.frame));
    EXPECT_FALSE(lockedElsewhere(run.snapshot));  // held only while it is drawn
    throw std::runtime_error("drawing failed");
  };
  EXPECT_THROW(ComposeFrame(run.frame, run.snapshot, run.image, 0, 4, 50, hooks),
               std::runtime_error);
  EXPECT_FALSE(lockedElsewhere(run.image));
  EXPECT_FALSE(lockedElsewhere(run.frame));
}

TEST(ComposeFrame, RefusesStylesAndProgressOutsideTheirRanges) {
  TRun run;
  EXPECT_THROW(ComposeFrame(run.frame, run.snapshot, run.image, 151, 4, 50), std::out_of_range);
  EXPECT_THROW(ComposeFrame(run.frame, run.snapshot, run.image, -1, 4, 50), std::out_of_range);
  EXPECT_THROW(ComposeFrame(run.frame, run.snapshot, run.image, 1, 4, 101), std::out_of_range);
}

}  // namespace
}  // namespace vemlo
