// What reaches the screen during a run: each frame as composed, whether the
// view shows it unscaled (straight from the frame) or stretched (through the
// view's buffer); the view's surface agrees with the screen whenever it is
// read, and the next run starts from what the screen showed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "effects/Random.h"
#include "tests/view/ViewFixture.h"
#include "view/FrameComposition.h"

namespace vemlo {
namespace {

using test::CoordinatePicture;
using test::View;

// The window's pixels over the view's client area.
TBitmap ScreenOfView(TForm& form, TTransitionView& view) {
  SDL_Surface* s = SDL_GetWindowSurface(form.Window());
  TBitmap shown(view.Width(), view.Height());
  if (!s) return shown;
  const TPoint o = view.OriginInForm();
  for (int y = 0; y < view.Height(); ++y)
    for (int x = 0; x < view.Width(); ++x) {
      uint32_t v;
      std::memcpy(&v, static_cast<uint8_t*>(s->pixels) + (o.Y + y) * s->pitch + (o.X + x) * 4, 4);
      uint8_t r, g, b;
      SDL_GetRGB(v, s->format, &r, &g, &b);
      shown.At(x, y) = PixelFromRGB(r, g, b);
    }
  return shown;
}

// Pixels of a and b in the rectangle of a at (ax, ay) and of b at (0, 0)
// that differ, with their colour bits only.
int Differences(const TBitmap& a, int ax, int ay, const TBitmap& b) {
  int count = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      count += (a.At(ax + x, ay + y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF);
  return count;
}

class ScreenPath : public View, public testing::WithParamInterface<bool> {};

TEST_P(ScreenPath, EveryFrameReachesTheScreenAndTheSurfaceAgreesWithIt) {
  const bool stretched = GetParam();
  SetPicture(40, 24, 2);
  if (stretched) {
    view->SetAutoSize(false);
    view->SetBounds(176, 96, 70, 50);
    view->SetStretch(true);
  }
  view->SetManual(true);
  view->SetStyle(118);  // every pixel changes from step to step
  view->StartTransition();
  for (const int progress : {20, 52, 76}) {
    view->SetProgress(progress);
    ASSERT_TRUE(RunUntil([&] { return !view->GetUpdateRect(nullptr); }));
    const TBitmap screen = ScreenOfView(*form, *view);
    if (!stretched) {
      EXPECT_EQ(Differences(screen, 0, 0, view->Frame()), 0) << progress;
    }
    EXPECT_EQ(Differences(view->Surface(), 0, 0, screen), 0) << progress;
  }
  // The next run starts from what the screen shows once this one stops.
  view->StopTransition();
  ASSERT_TRUE(RunUntil([&] { return !view->GetUpdateRect(nullptr); }));
  const TBitmap screen = ScreenOfView(*form, *view);
  SetPicture(40, 24, 5);
  view->StartTransition();
  const TRect source = stretched ? TRect{0, 0, 70, 50} : TRect{0, 0, 40, 24};
  TBitmap expected(40, 24);
  expected.Canvas().StretchCopy(expected.BoundsRect(), screen.Canvas(), source);
  EXPECT_EQ(Differences(snapshot, 0, 0, expected), 0);
}

// The view composes each frame of a run from the frame before; each must be
// the frame composed whole from the run's two pictures: through changes of
// style, steps back, and a handler that draws on the frame.
TEST_F(View, EachFrameOfARunIsTheFrameComposedWhole) {
  SetPicture(40, 24, 2);
  TBitmap picture;
  view->OnStart = [&](TObject*, TBitmap* p, TBitmap* screen) {
    picture = *p;
    snapshot = *screen;
  };
  view->SetManual(true);
  view->StartTransition();
  const struct {
    const char* Style;
    unsigned Progress;
    bool Mark;  // a handler draws on the frame after it is composed
  } steps[] = {{"Reveal from left", 8, false},
               {"Reveal from left", 20, false},
               {"Uneven shred from horiz and right", 24, false},
               {"Uneven shred from horiz and right", 28, false},
               {"Speckle appear from right", 40, false},
               {"Speckle appear from right", 36, false},
               {"Reveal from left", 44, true},
               {"Reveal from left", 48, false}};
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.Style) + " at " + std::to_string(s.Progress));
    const TShowStyle style = *StyleOfName(s.Style);
    view->SetStyle(style);
    view->OnAfterNewFrame = nullptr;
    if (s.Mark)
      view->OnAfterNewFrame = [](TObject*, TBitmap*, TBitmap* screen) {
        screen->At(0, 0) = test::Coded(1, 2, 3);  // on the new picture at 44 and 48
      };
    RandomSeed = 9;
    view->SetProgress(s.Progress);
    if (s.Mark) continue;
    TBitmap whole(40, 24);
    RandomSeed = 9;
    ComposeFrame(whole, snapshot, picture, style, int(view->Step()), int(s.Progress));
    EXPECT_EQ(Differences(view->Frame(), 0, 0, whole), 0);
  }
  // The next run, in the bitmaps of this one, starts from nothing.
  view->StopTransition();
  SetPicture(40, 24, 5);
  view->StartTransition();
  view->SetProgress(48);
  TBitmap whole(40, 24);
  ComposeFrame(whole, snapshot, picture, view->Style(), int(view->Step()), 48);
  EXPECT_EQ(Differences(view->Frame(), 0, 0, whole), 0);
}

// Runs one after another in one view, each of another kind of picture: each
// starts from its own picture (a transparent one over black) and from what
// the screen showed.
TEST_F(View, EachRunAfterAnotherStartsFromItsOwnPictureAndTheScreen) {
  struct TCase {
    int Width, Height;
    bool Transparent;
  };
  TBitmap picture;
  view->OnStart = [&](TObject*, TBitmap* p, TBitmap* screen) {
    picture = *p;
    snapshot = *screen;
  };
  int tag = 2;
  for (const TCase c : {TCase{40, 24, false}, TCase{40, 24, false}, TCase{30, 20, false},
                        TCase{30, 20, true}, TCase{40, 24, false}}) {
    SCOPED_TRACE(tag);
    const TBitmap before = ScreenOfView(*form, *view);
    TBitmap pixels = CoordinatePicture(c.Width, c.Height, ++tag);
    if (c.Transparent) {
      for (int y = 0; y < c.Height; ++y)
        for (int x = 0; x < c.Width; ++x) pixels.At(x, y) &= 0xFFFFFF;  // alpha 0
      view->Picture().SetGraphic(std::make_unique<TTransparentImage>(pixels));
    } else {
      view->Picture().SetGraphic(std::make_unique<TBitmapGraphic>(pixels));
    }
    view->SetStep(50);
    view->StartTransition();
    ASSERT_TRUE(RunUntil([&] { return !view->Running() && !view->GetUpdateRect(nullptr); }));
    ASSERT_EQ(picture.Width(), c.Width);
    ASSERT_EQ(picture.Height(), c.Height);
    TBitmap expected = c.Transparent ? TBitmap(c.Width, c.Height) : pixels;
    EXPECT_EQ(Differences(picture, 0, 0, expected), 0);
    // The view takes the picture's size; what it showed before, at its old
    // size, is the snapshot's top left, black beyond.
    TBitmap shown(c.Width, c.Height);
    shown.Canvas().DrawBitmap(0, 0, before);
    EXPECT_EQ(Differences(snapshot, 0, 0, shown), 0);
  }
}

// A picture larger than a view of fixed size: what the view does not show is
// black in the snapshot, also after runs whose view showed it all.
TEST_F(View, WhatTheViewDoesNotShowIsBlackInTheSnapshot) {
  for (int tag = 2; tag < 6; ++tag) {
    SCOPED_TRACE(tag);
    if (tag == 4) {
      view->SetAutoSize(false);
      view->SetBounds(176, 96, 30, 20);
    }
    const TBitmap before = ScreenOfView(*form, *view);
    SetPicture(40, 24, tag);
    view->SetStep(50);
    view->StartTransition();
    ASSERT_TRUE(RunUntil([&] { return !view->Running() && !view->GetUpdateRect(nullptr); }));
    TBitmap shown(40, 24);
    shown.Canvas().DrawBitmap(0, 0, before);
    EXPECT_EQ(Differences(snapshot, 0, 0, shown), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Unscaled, ScreenPath, testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Stretched, ScreenPath, testing::Values(true));

}  // namespace
}  // namespace vemlo
