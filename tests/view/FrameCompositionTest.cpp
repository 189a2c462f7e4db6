#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "effects/Random.h"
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

// Every style may compose without copying the whole snapshot first (drawing
// first onto whatever the frame holds, or composing from the snapshot
// itself); the frame must be exactly the one the copy and the style's
// procedure give, which a BeforeNewFrame hook asks for. The frames start
// from leftovers, and the two pictures differ in every byte, so a pixel the
// drawing neither wrote nor left to the snapshot shows. Widths of 4n + 1
// pixels reach both the four-at-a-time and the single-pixel paths.
TEST(ComposeFrame, EveryStyleComposesTheFrameOfTheSnapshotCopyAndItsDrawing) {
  const auto picture = [](int w, int h, int tag) {
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        b.At(x, y) = TPixel(tag << 24) | TPixel((y * 7 + tag * 50) & 0xFF) << 16 |
                     TPixel((x * 13 + tag * 90) & 0xFF) << 8 | TPixel(((x ^ y) + tag * 30) & 0xFF);
    return b;
  };
  const struct { int w, h, progressStep; } sizes[] = {{9, 5, 1}, {40, 30, 1}, {101, 67, 3}};
  TFrameHooks copyFirst;
  copyFirst.BeforeNewFrame = [](TBitmap&, TBitmap&) {};
  for (int style = 1; style <= EffectCount; ++style) {
    int differing = 0;
    for (const auto& size : sizes)
      for (int step : {1, 4, 7})
        for (int progress = 1; progress < 100; progress += size.progressStep) {
          const TBitmap snapshot = picture(size.w, size.h, 1);
          TBitmap image = picture(size.w, size.h, 2);
          TBitmap direct = test::FilledPicture(size.w, size.h, 0xDEADBEEF);
          TBitmap copied = test::FilledPicture(size.w, size.h, 0x12345678);
          RandomSeed = 7;
          ComposeFrame(direct, snapshot, image, style, step, progress);
          RandomSeed = 7;
          ComposeFrame(copied, snapshot, image, style, step, progress, copyFirst);
          if (!test::SameBitmap(direct, copied) && differing++ == 0)
            ADD_FAILURE() << "style " << style << ", " << size.w << " x " << size.h << ", step "
                          << step << ", progress " << progress;
        }
  }
}

// Of other sizes, a style that composes from the snapshot itself leaves it
// to the copy and its procedure.
TEST(ComposeFrame, BitmapsOfOtherSizesAreComposedByTheCopyAndTheProcedure) {
  for (const char* name : {"Fade", "Push right", "Push and sqeeze up"}) {
    const TShowStyle style = *StyleOfName(name);
    ASSERT_TRUE(EffectTable[size_t(style)].ComposeInto) << name;
    TRun small;
    small.image = CoordinatePicture(4, 3, 2);
    TRun copied = small;
    ComposeFrame(small.frame, small.snapshot, small.image, style, 4, 50);
    TFrameHooks copyFirst;
    copyFirst.BeforeNewFrame = [](TBitmap&, TBitmap&) {};
    ComposeFrame(copied.frame, copied.snapshot, copied.image, style, 4, 50, copyFirst);
    EXPECT_TRUE(test::SameBitmap(small.frame, copied.frame)) << name;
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
