// Uneven shreds: band geometry, the generator's calls in order and number,
// and frames checked pixel by pixel on coordinate pictures.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "effects/ProgressExtents.h"
#include "effects/Random.h"
#include "effects/Shreds.h"
#include "tests/support/EffectFrames.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

class ShredsTest : public test::SeedKeepingTest {
 protected:
  // r1 - r2 of the next two numbers below J, drawn in that order.
  static int NextJitter(int J) {
    const int r1 = RandomInt(J);
    const int r2 = RandomInt(J);
    return r1 - r2;
  }
};

using test::DefaultStep;
using test::DrawFrame;
using test::FrameShowing;

// Every shred style draws the shreds of its own kinds, from the same draws.
TEST_F(ShredsTest, EachStyleDrawsTheShredsOfItsKinds) {
  using H = THorizontalShreds;
  using V = TVerticalShreds;
  struct TStyleCase {
    int style;
    THorizontalShreds horizontal;
    TVerticalShreds vertical;
  };
  const TStyleCase cases[] = {
      {65, H::FromRight, V::None},
      {66, H::FromLeft, V::None},
      {67, H::OutFromMiddle, V::None},
      {68, H::InToMiddle, V::None},
      {76, H::None, V::FromBottom},
      {77, H::None, V::FromTop},
      {78, H::None, V::FromHorizon},
      {79, H::None, V::InToHorizon},
      {100, H::FromRight, V::FromBottom},
      {101, H::FromRight, V::FromTop},
      {102, H::FromLeft, V::FromBottom},
      {103, H::FromLeft, V::FromTop},
      {104, H::FromRight, V::FromHorizon},
      {105, H::FromLeft, V::FromHorizon},
      {106, H::OutFromMiddle, V::FromBottom},
      {107, H::OutFromMiddle, V::FromTop},
      {108, H::OutFromMiddle, V::FromHorizon},
      {109, H::InToMiddle, V::InToHorizon},
  };
  const int w = 140, h = 90;
  for (const auto& c : cases)
    for (int progress : {20, 70}) {
      SCOPED_TRACE(testing::Message() << "style " << c.style << ", progress " << progress);
      const TProgressExtents e = ProgressExtents({0, 0, w, h}, DefaultStep, progress);
      RandomSeed = 99u;
      const TRegion shreds = CreateShredRegion(e.X, e.Y, w, h, c.horizontal, c.vertical);
      RandomSeed = 99u;
      EXPECT_TRUE(test::SameBitmap(DrawFrame(c.style, w, h, DefaultStep, progress),
                                   FrameShowing(shreds, w, h)));
    }
}

TEST_F(ShredsTest, GeneratorCallsPerFrame) {
  struct TCase {
    int style, w, h, progress, calls;
  };
  const TCase cases[] = {
      {108, 1024, 768, 50, 154 * 4 + 205 * 4},  // 1436
      {108, 1024, 768, 99, 1436},               // jitter still on at 99
      {65, 40, 24, 50, 5 * 2},                  // horizontal bands only
      {67, 40, 24, 50, 5 * 4},
      {76, 40, 24, 50, 8 * 2},  // vertical bands only
      {79, 40, 24, 50, 8 * 4},
      {100, 40, 24, 50, 5 * 2 + 8 * 2},
      {109, 7, 3, 50, 1 * 4 + 2 * 4},
      {106, 1, 1, 1, 4 + 2},
  };
  for (const auto& c : cases) {
    const uint32_t start = 0xC0FFEEu;
    RandomSeed = start;
    DrawFrame(c.style, c.w, c.h, DefaultStep, c.progress);
    EXPECT_EQ(CallsSince(start), c.calls) << "style " << c.style << " " << c.w << "x" << c.h;
  }
}

TEST_F(ShredsTest, FullExtentsDrawStraightEdgesWithTheSameNumberOfCalls) {
  const uint32_t start = 777u;
  for (int kind = 1; kind <= 3; ++kind) {
    RandomSeed = start;
    const TRegion region =
        CreateShredRegion(1024, 768, 1024, 768, THorizontalShreds{kind}, TVerticalShreds{kind});
    EXPECT_EQ(CallsSince(start), kind == 3 ? 1436 : 718) << kind;
    EXPECT_EQ(region & TRegion({0, 0, 1024, 768}), TRegion({0, 0, 1024, 768})) << kind;
  }
}

TEST_F(ShredsTest, BandsStartEveryFiveAndReachTheFarEdge) {
  // Bands are 5 + H mod 5 tall: on 768 rows 8 tall, the last from 765 to 773.
  struct TCase {
    int h, bottom, bands;
  };
  for (const auto& [h, bottom, bands] :
       {TCase{768, 773, 154}, TCase{770, 770, 154}, TCase{766, 771, 154}, TCase{3, 8, 1}}) {
    RandomSeed = 5u;
    const TRegion region =
        CreateShredRegion(1024, 0, 1024, h, THorizontalShreds::FromLeft, TVerticalShreds::None);
    EXPECT_EQ(region, TRegion({0, 0, 1024, bottom})) << h;
    EXPECT_EQ(CallsSince(5u), 2 * bands) << h;
  }
}

TEST_F(ShredsTest, EdgesFollowTheDrawsInOrder) {
  // Each case replays the generator from the same seed and builds its
  // expected bands from the jitters, one band after the other.
  struct TCase {
    const char* what;
    int style, w, h, progress, J;
    // The pieces of the band starting at a, with its two jitters.
    std::function<std::vector<TRect>(int a, int j1, int j2)> band;
    int bandStep, bandCount, drawsPerBand;
  };
  const TCase cases[] = {
      {"from the left; 8 rows tall bands overlapping by 3", 66, 70, 8, 50, 10,
       [](int a, int j1, int) {
         return std::vector<TRect>{{0, a, 35 + j1, a + 8}};
       },
       5, 2, 2},
      {"out from the middle; a jitter beyond the extent turns a piece round", 67, 700, 100, 1, 100,
       [](int a, int j1, int j2) {
         return std::vector<TRect>{NormalizedRect({(700 - 7 + j1) / 2, a, 350, a + 5}),
                                   NormalizedRect({350, a, (700 + 7 + j2) / 2, a + 5})};
       },
       5, 20, 4},
      {"vertical bands in from top and bottom", 79, 12, 70, 30, 10,
       [](int a, int j1, int j2) {
         return std::vector<TRect>{NormalizedRect({a, 70 - (21 + j1) / 2, a + 7, 70}),
                                   NormalizedRect({a, 0, a + 7, (21 + j2) / 2})};
       },
       5, 3, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t start = 4242u;
    RandomSeed = start;
    std::vector<TRect> expected;
    bool turnedRound = false;
    for (int k = 0; k < c.bandCount; ++k) {
      const int j1 = NextJitter(c.J);
      const int j2 = c.drawsPerBand == 4 ? NextJitter(c.J) : 0;
      for (const TRect& r : c.band(k * c.bandStep, j1, j2)) expected.push_back(r);
      // Style 67 at X = 7: the left piece's moving edge (693 + j1) / 2 passes
      // the middle line 350 when j1 > 8, the right piece's (707 + j2) / 2 when j2 < -7.
      turnedRound = turnedRound || j1 > 8 || j2 < -7;
    }
    if (c.style == 67) {
      EXPECT_TRUE(turnedRound) << "the case should turn a piece round";
    }
    RandomSeed = start;
    EXPECT_TRUE(test::SameBitmap(DrawFrame(c.style, c.w, c.h, DefaultStep, c.progress),
                                 FrameShowing(TRegion::FromRects(expected), c.w, c.h)));
    EXPECT_EQ(CallsSince(start), c.bandCount * c.drawsPerBand);
  }
}

TEST_F(ShredsTest, NarrowPicturesHaveStraightEdges) {
  // A side below 14 pixels gives J = 0 or 1: every draw is 0.
  struct TCase {
    int style, w, h;
    TRect shown;  // at progress 50
  };
  const TCase cases[] = {
      {66, 13, 30, {0, 0, 7, 30}},   // J = 1; X = 6.5 rounded up
      {66, 6, 30, {0, 0, 3, 30}},    // J = 0
      {65, 13, 30, {6, 0, 13, 30}},  // from the right
      {77, 30, 13, {0, 0, 30, 7}},   // vertical bands: J = 13 / 7
      {76, 30, 6, {0, 3, 30, 6}},
  };
  for (const auto& c : cases) {
    RandomSeed = 0x12345678u;
    EXPECT_TRUE(test::SameBitmap(DrawFrame(c.style, c.w, c.h, DefaultStep, 50),
                                 FrameShowing(TRegion(c.shown), c.w, c.h)))
        << "style " << c.style << " " << c.w << "x" << c.h;
  }
}

TEST_F(ShredsTest, SameProgressDiffersUnlessTheSeedIsReset) {
  RandomSeed = 99u;
  const TBitmap first = DrawFrame(108, 200, 100, DefaultStep, 50);
  const TBitmap second = DrawFrame(108, 200, 100, DefaultStep, 50);
  EXPECT_FALSE(test::SamePixels(first, second));
  RandomSeed = 99u;
  EXPECT_TRUE(test::SameBitmap(DrawFrame(108, 200, 100, DefaultStep, 50), first));
}

}  // namespace
}  // namespace vemlo
