// The pieces of a slideshow video: timing curves, timeline, fitting,
// motion and the queue between the composing and the encoding thread.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "tests/support/Pictures.h"
#include "tools/vemlo-render/Easing.h"
#include "tools/vemlo-render/FrameQueue.h"
#include "tools/vemlo-render/PictureFit.h"
#include "tools/vemlo-render/SlideshowMotion.h"
#include "tools/vemlo-render/SlideshowTimeline.h"

namespace vemlo {
namespace {

// Each curve is checked through its ends, one point away from them and a fine sweep. The point
// comes from the curve's own parameter form, so Ease, which takes x and has to find the parameter
// itself, is compared with a value reached another way.
TEST(Easing, CurvesMeetTheirEndsAndKnownPointsAndNeverFall) {
  // Midpoints: ease-in-out is symmetric, so 0.5; for ease-in and ease-out
  // the curve's own point at t = 0.5, x = 0.5 * 0.75 + 0.125 * ... worked
  // out from the control points.
  const auto pointAtHalf = [](double x1, double y1, double x2, double y2) {
    const double t = 0.5, u = 0.5;
    // The weights at one half are 0.375, 0.375 and 0.125. For ease-in that gives x = 0.375 * 0.42
    // + 0.375 + 0.125 = 0.6575 and y = 0.5; for ease-out x = 0.3425 and y = 0.5.
    return std::pair{3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t,
                     3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t};
  };
  const struct {
    TEasing easing;
    const char* name;
    double x1, y1, x2, y2;
  } cases[] = {{TEasing::Linear, "linear", 1 / 3.0, 1 / 3.0, 2 / 3.0, 2 / 3.0},
               {TEasing::EaseIn, "ease-in", 0.42, 0, 1, 1},
               {TEasing::EaseOut, "ease-out", 0, 0, 0.58, 1},
               {TEasing::EaseInOut, "ease-in-out", 0.42, 0, 0.58, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EasingOfName(c.name), c.easing);
    EXPECT_EQ(EasingName(c.easing), c.name);
    EXPECT_NEAR(Ease(c.easing, 0), 0, 1e-9);
    EXPECT_NEAR(Ease(c.easing, 1), 1, 1e-9);
    const auto [x, y] = pointAtHalf(c.x1, c.y1, c.x2, c.y2);
    EXPECT_NEAR(Ease(c.easing, x), y, 1e-6);
    double last = 0;
    for (int i = 1; i <= 1000; ++i) {
      const double now = Ease(c.easing, i / 1000.0);
      // The slack of 1e-12 forgives rounding where neighbouring values are almost equal, but not a
      // real step back.
      EXPECT_GE(now, last - 1e-12) << i;
      last = now;
    }
  }
  EXPECT_NEAR(Ease(TEasing::EaseInOut, 0.5), 0.5, 1e-9);
  EXPECT_LT(Ease(TEasing::EaseIn, 0.5), 0.5);
  EXPECT_GT(Ease(TEasing::EaseOut, 0.5), 0.5);
  EXPECT_FALSE(EasingOfName("ease"));
}

TEST(SlideshowTimeline, FramesOfHoldsAndTransitions) {
  const struct {
    double seconds, transition;
    int fps;
    int64_t pictures, total;
  } cases[] = {{3, 1, 30, 4, 4 * 90 + 3 * 30},
               {1, 1, 4, 3, 20},
               {2.5, 0.5, 24, 1, 60},
               {1, 0, 10, 5, 50},
               {0.1, 0.04, 25, 2, 2 * 3 + 1}};
  for (const auto& c : cases) {
    const TSlideshowTimeline t = TSlideshowTimeline::Of(c.seconds, c.transition, c.fps);
    EXPECT_EQ(t.TotalFrames(c.pictures), c.total) << c.seconds << " " << c.fps;
  }
}

// Progress 0 and 100 are the two held pictures themselves, so a transition frame at either would
// only lengthen a hold. Long transitions have more frames than there are percentages, so a value
// may repeat but not fall, with each easing.
TEST(SlideshowTimeline, TransitionFramesLieStrictlyBetweenTheHolds) {
  for (const TEasing easing :
       {TEasing::Linear, TEasing::EaseIn, TEasing::EaseOut, TEasing::EaseInOut})
    for (const int frames : {1, 2, 4, 30, 120, 600}) {
      int last = 0;
      for (int i = 0; i < frames; ++i) {
        const int p = TransitionProgress(i, frames, easing);
        EXPECT_GE(p, std::max(last, 1));
        EXPECT_LE(p, 99);
        last = p;
      }
    }
  // Linear: 100 (i + 1) / (T + 1), rounded.
  EXPECT_EQ(TransitionProgress(0, 4, TEasing::Linear), 20);
  EXPECT_EQ(TransitionProgress(3, 4, TEasing::Linear), 80);
  EXPECT_EQ(TransitionProgress(0, 1, TEasing::Linear), 50);
  // 100 / 601 rounds to 0 and is raised to 1; at the other end 60000 / 601 rounds to 100 and is
  // lowered to 99.
  EXPECT_EQ(TransitionProgress(0, 600, TEasing::Linear), 1);
  EXPECT_EQ(TransitionProgress(599, 600, TEasing::Linear), 99);
  // The step is about 100 / (frames + 1): 100 / 5 = 20 and 100 / 31 = 3. For 600 frames it would
  // round to 0, and 1 is the least.
  EXPECT_EQ(TransitionStep(4), 20);
  EXPECT_EQ(TransitionStep(30), 3);
  EXPECT_EQ(TransitionStep(600), 1);
}

// The tighter side decides the scale: 300 x 600 in 320 x 240 is limited by its height, giving 120
// x 240. Small pictures are enlarged too. The 4000 x 1 strip would come out 0.08 pixels high, and
// a side has to stay at least 1.
TEST(PictureFit, SizesKeepTheAspect) {
  const struct {
    int w, h, fw, fh, ew, eh;
  } cases[] = {{640, 480, 320, 240, 320, 240},
               {640, 240, 320, 240, 320, 120},
               {300, 600, 320, 240, 120, 240},
               {10, 10, 1920, 1080, 1080, 1080},
               {4000, 1, 320, 240, 320, 1}};
  for (const auto& c : cases) {
    int w = 0, h = 0;
    FittedSize(c.w, c.h, c.fw, c.fh, w, h);
    EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
  }
}

TEST(PictureFit, ShrinkingAveragesTheAreaEachPixelCovers) {
  // Columns of black and white, 2 pixels a column: halved, each new pixel
  // covers one black and one white column; thirded, rows keep their colour.
  TBitmap stripes(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) stripes.At(x, y) = x % 2 ? 0xFFFFFF : 0;
  const TBitmap half = ResampleBitmap(stripes, 4, 3);
  // The mean of 0 and 255 is 127.5, which has to round up to 0x80.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(half.At(x, y), 0x808080u) << x << "," << y;
  // 90 to 31 and 50 to 17 are no whole ratios, so new pixels cover parts of old ones. Their
  // weights still have to add up to exactly one, or the flat colour would drift.
  const TBitmap flat = ResampleBitmap(test::FilledPicture(90, 50, 0x123456), 31, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 31; ++x) EXPECT_EQ(flat.At(x, y), 0x123456u);
}

// 100 x 50 fits into 40 x 40 as 40 x 20, so the picture takes rows 10 to 29. The four samples sit
// on both sides of its top and bottom edges.
TEST(PictureFit, FitsCentredOverBlack) {
  const TBitmap frame = FitPicture(test::FilledPicture(100, 50, 0xFFFFFF), 40, 40);
  EXPECT_EQ(frame.At(20, 9), 0u);
  EXPECT_EQ(frame.At(20, 10), 0xFFFFFFu);
  EXPECT_EQ(frame.At(20, 29), 0xFFFFFFu);
  EXPECT_EQ(frame.At(20, 30), 0u);
}

TEST(SlideshowMotion, StartsStillAndGrowsWithoutShowingAnEdge) {
  const TBitmap source = test::RandomPicture(64, 48, 5);
  TBitmap frame(64, 48);
  // At time 0 the zoomed drawing has to give back the source pixel for pixel, so that the motion
  // starts without a jump. The top byte is masked out, as it is no part of the colour.
  const TMotion start = MotionAt(7, 0, 0, 64, 48);
  DrawZoomed(frame, source, start.Zoom, start.CenterX, start.CenterY);
  for (int i = 0; i < 64 * 48; ++i)
    ASSERT_EQ(frame.Pixels()[i] & 0xFFFFFF, source.Pixels()[i] & 0xFFFFFF);
  for (int picture = 0; picture < 16; ++picture) {
    const TMotion end = MotionAt(7, picture, 1, 64, 48);
    // At zoom 1.06 the frame shows 64 / 1.06 = 60.4 columns, so the centre may lie between 30.2
    // and 33.8; the checks below hold it to that, and likewise for the rows.
    EXPECT_NEAR(end.Zoom, 1.06, 1e-12);
    // The frame's corners map inside the picture.
    EXPECT_GE(end.CenterX - 32 / end.Zoom, -1e-9);
    EXPECT_LE(end.CenterX + 32 / end.Zoom, 64 + 1e-9);
    EXPECT_GE(end.CenterY - 24 / end.Zoom, -1e-9);
    EXPECT_LE(end.CenterY + 24 / end.Zoom, 48 + 1e-9);
  }
  // The seed chooses the direction.
  int differ = 0;
  // Two seeds may well choose the same direction, so one differing pair among the eight is enough.
  for (uint32_t seed = 0; seed < 8; ++seed) {
    const TMotion a = MotionAt(seed, 0, 1, 64, 48), b = MotionAt(seed + 100, 0, 1, 64, 48);
    differ += a.CenterX != b.CenterX || a.CenterY != b.CenterY;
  }
  EXPECT_GT(differ, 0);
}

TEST(FrameProducer, HandsOverEveryFrameInOrder) {
  // Ten frames pass through a queue of two, so the maker has to wait for room along the way. Once
  // it has returned and the queue is drained, Next gives an empty optional.
  TFrameProducer producer(2, [](const TFrameProducer::TPush& push) {
    for (int i = 0; i < 10; ++i)
      if (!push(test::FilledPicture(1, 1, TPixel(i)))) return;
  });
  for (int i = 0; i < 10; ++i) {
    const std::optional<TBitmap> frame = producer.Next();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->At(0, 0), TPixel(i));
  }
  EXPECT_FALSE(producer.Next());
}

TEST(FrameProducer, WhatTheMakerRaisesComesOutOfNext) {
  TFrameProducer producer(4, [](const TFrameProducer::TPush& push) {
    push(TBitmap(1, 1));
    throw std::runtime_error("no more pictures");
  });
  // The frame pushed before the throw still comes out first; the error follows on the next call.
  EXPECT_TRUE(producer.Next());
  EXPECT_THROW(
      {
        try {
          producer.Next();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "no more pictures");
          // Thrown on so that EXPECT_THROW sees the type as well; the catch is there to check the
          // message.
          throw;
        }
      },
      std::runtime_error);
}

TEST(FrameProducer, ATakerThatGoesStopsAMakerWaitingOnAFullQueue) {
  std::atomic<int> pushed{0};
  std::atomic<bool> refused{false};
  {
    // This maker has no end of its own: it stops when push returns false. The counters are
    // declared outside the block because its thread writes to them until the producer is gone.
    TFrameProducer producer(1, [&](const TFrameProducer::TPush& push) {
      for (;;) {
        if (!push(TBitmap(1, 1))) {
          refused = true;
          return;
        }
        ++pushed;
      }
    });
    ASSERT_TRUE(producer.Next());
  }
  // Read straight after the block, so the producer's destructor has to refuse the waiting push and
  // let the maker finish before it returns.
  EXPECT_TRUE(refused);
  EXPECT_GE(pushed.load(), 1);
}

}  // namespace
}  // namespace vemlo
