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

// Pictures of different tags differ in every byte of every pixel.
TBitmap DistinctPicture(int w, int h, int tag) {
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.At(x, y) = TPixel(tag << 24) | TPixel((y * 7 + tag * 50) & 0xFF) << 16 |
                   TPixel((x * 13 + tag * 90) & 0xFF) << 8 | TPixel(((x ^ y) + tag * 30) & 0xFF);
  return b;
}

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
// pixels reach both the four-at-a-time and the single-pixel paths. Both
// compositions draw as many numbers from the shared generator.
TEST(ComposeFrame, EveryStyleComposesTheFrameOfTheSnapshotCopyAndItsDrawing) {
  const auto picture = DistinctPicture;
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
          const auto drawn = RandomSeed;  // both draw as many random numbers
          RandomSeed = 7;
          ComposeFrame(copied, snapshot, image, style, step, progress, copyFirst);
          if ((!test::SameBitmap(direct, copied) || RandomSeed != drawn) && differing++ == 0)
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

// Runs composed one frame after another with a history give every frame
// the composition without one gives: forward and back, with the style
// switched and the step changed within a run, and through the ends.
TEST(ComposeFrame, AHistoryChangesNoFrameOfAnyStyle) {
  struct TStep {
    int StyleOffset, Step, Progress;
  };
  std::vector<TStep> run;
  for (int p = 4; p <= 100; p += 4) run.push_back({0, 4, p});
  for (int p = 97; p >= 0; p -= 3) run.push_back({p < 50 ? 1 : 0, 3, p});
  for (int p = 1; p < 100; p += 7) run.push_back({p % 2, 7, p});
  for (const auto& [w, h] : {std::pair{9, 5}, std::pair{101, 67}}) {
    const TBitmap snapshot = DistinctPicture(w, h, 1);
    TBitmap image = DistinctPicture(w, h, 2);
    for (int style = 1; style <= EffectCount; ++style) {
      TBitmap kept = test::FilledPicture(w, h, 0xDEADBEEF), whole(w, h);
      TFrameHistory history;
      uint32_t seed = 3;
      for (const TStep& s : run) {
        const int shown = (style - 1 + s.StyleOffset) % EffectCount + 1;
        RandomSeed = seed;
        ComposeFrame(kept, snapshot, image, shown, s.Step, s.Progress, {}, &history);
        RandomSeed = seed;
        ComposeFrame(whole, snapshot, image, shown, s.Step, s.Progress);
        seed = RandomSeed;
        if (!test::SameBitmap(kept, whole)) {
          ADD_FAILURE() << "style " << shown << ", " << w << " x " << h << ", step " << s.Step
                        << ", progress " << s.Progress;
          break;
        }
      }
    }
  }
}

// A pixel that stays on its side between two frames is not written again
// when the history knows the frame; without it, or with other pictures, or
// once forgotten, the whole frame is composed anew.
TEST(ComposeFrame, AHistoryRedrawsOnlyWhatChanges) {
  const TShowStyle reveal = *StyleOfName("Reveal from left");
  const TBitmap snapshot = DistinctPicture(40, 20, 1), otherSnapshot = DistinctPicture(40, 20, 3);
  TBitmap image = DistinctPicture(40, 20, 2);
  const TPixel marker = 0x5A5A5A5A;
  const auto composeOverMarks = [&](TFrameHistory* history, const TBitmap& secondSnapshot) {
    TBitmap frame(40, 20);
    ComposeFrame(frame, snapshot, image, reveal, 4, 20, {}, history);
    frame.At(0, 0) = marker;    // new picture at 20 and at 40
    frame.At(39, 19) = marker;  // old picture at both
    ComposeFrame(frame, secondSnapshot, image, reveal, 4, 40, {}, history);
    return frame;
  };
  TFrameHistory history;
  const TBitmap kept = composeOverMarks(&history, snapshot);
  EXPECT_EQ(kept.At(0, 0), marker);
  EXPECT_EQ(kept.At(39, 19), marker);
  EXPECT_EQ(kept.At(15, 10), image.At(15, 10));  // the strip revealed since

  TFrameHistory forgotten;
  TBitmap frame(40, 20);
  ComposeFrame(frame, snapshot, image, reveal, 4, 20, {}, &forgotten);
  frame.At(0, 0) = marker;
  forgotten.Forget();
  ComposeFrame(frame, snapshot, image, reveal, 4, 40, {}, &forgotten);
  EXPECT_EQ(frame.At(0, 0), image.At(0, 0));

  TFrameHistory other;
  const TBitmap withOtherSnapshot = composeOverMarks(&other, otherSnapshot);
  EXPECT_EQ(withOtherSnapshot.At(0, 0), image.At(0, 0));
  EXPECT_EQ(withOtherSnapshot.At(39, 19), otherSnapshot.At(39, 19));
  const TBitmap withoutHistory = composeOverMarks(nullptr, snapshot);
  EXPECT_EQ(withoutHistory.At(0, 0), image.At(0, 0));
  EXPECT_EQ(withoutHistory.At(39, 19), snapshot.At(39, 19));
}

}  // namespace
}  // namespace vemlo
