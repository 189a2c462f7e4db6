// Runs interrupted from the inside and from the outside: stops from the
// view's own events, runs that end without painting, and resizes between and
// during runs. Each of these once hung the user-interface thread, freed what
// a frame was being composed from, or lost what the screen showed.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/view/ViewFixture.h"

namespace vemlo {
namespace {

using test::CoordinatePicture;
using test::View;

enum class TStepping { Threaded, Unthreaded, Manual };

const char* NameOf(TStepping s) {
  return s == TStepping::Threaded     ? "threaded"
         : s == TStepping::Unthreaded ? "unthreaded"
                                      : "manual";
}

// A stop from OnStart ends the run before it steps; the next run must then
// step to its end (a worker left waiting for a paint once hung it for good).
TEST_F(View, StopFromOnStartEndsTheRunAndTheNextRunSteps) {
  for (TStepping stepping : {TStepping::Threaded, TStepping::Unthreaded}) {
    SCOPED_TRACE(NameOf(stepping));
    NewView();
    view->SetThreaded(stepping == TStepping::Threaded);
    view->SetDelay(0);
    bool stopAtStart = true;
    view->OnStart = [&](TObject*, TBitmap*, TBitmap*) {
      Log("start");
      if (stopAtStart) view->StopTransition();
    };
    SetPicture(40, 24, 2);
    view->StartTransition();
    EXPECT_FALSE(view->Running());
    EXPECT_EQ(Events(), (std::vector<std::string>{"start", "stop"}));
    RunFor(20);
    EXPECT_TRUE(Progress().empty());

    stopAtStart = false;
    SetPicture(40, 24, 3);
    view->StartTransition();
    ASSERT_TRUE(RunUntil([&] { return !view->Running(); }, 3000));
    EXPECT_EQ(Progress().back(), 100);
    EXPECT_EQ(Events(), (std::vector<std::string>{"start", "stop", "start", "complete", "stop"}));
    EXPECT_TRUE(test::SameBitmap(view->Frame(), CoordinatePicture(40, 24, 3)));
  }
}

// Manual and unthreaded runs fire their frame events on the user-interface
// thread, where a stop is allowed. The stop ends the run at once; the frame
// in composition finishes from bitmaps that stay alive until it is done
// (AddressSanitizer reports the reads of freed pixels this once made).
TEST_F(View, StopFromAFrameEventEndsTheRunAfterTheFrame) {
  struct TCase {
    const char* Event;
    TCustomDrawEvent TCustomTransitionView::*Member;
  };
  const TCase cases[] = {{"OnBeforeNewFrame", &TCustomTransitionView::OnBeforeNewFrame},
                         {"OnCustomDraw", &TCustomTransitionView::OnCustomDraw},
                         {"OnAfterNewFrame", &TCustomTransitionView::OnAfterNewFrame}};
  for (TStepping stepping : {TStepping::Manual, TStepping::Unthreaded}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(NameOf(stepping)) + ", " + c.Event);
      NewView();
      view->OnStart = nullptr;
      view->SetStyle(0);  // OnCustomDraw draws; the others see every frame
      view->SetThreaded(false);
      view->SetDelay(0);
      view->SetManual(stepping == TStepping::Manual);
      int framesAfterStop = 0;
      (*view).*c.Member = [&](TObject*, TBitmap* picture, TBitmap* screen) {
        if (!view->Running()) ++framesAfterStop;
        if (view->Running() && view->Progress() >= 8) view->StopTransition();
        // The bitmaps are still whole once the run has ended.
        EXPECT_EQ(picture->Width(), 40);
        EXPECT_EQ(screen->Width(), 40);
        screen->At(39, 23) = picture->At(0, 0);
      };
      SetPicture(40, 24, 5);
      view->StartTransition();
      if (stepping == TStepping::Manual)
        for (unsigned p : {4u, 8u, 12u}) view->SetProgress(p);
      EXPECT_FALSE(view->Running());
      EXPECT_EQ(view->Progress(), 8u);
      EXPECT_EQ(framesAfterStop, 0);
      EXPECT_EQ(Events(), (std::vector<std::string>{"stop"}));
      EXPECT_EQ(view->Frame().At(39, 23), test::Coded(0, 0, 5));
    }
  }
}

// While a frame is being composed the frame bitmap must keep its size, so a
// frame event may not start a run or clear the display: it gets an error.
TEST_F(View, StartOrClearFromAFrameEventIsRefused) {
  const std::function<void()> operations[] = {[&] { view->StartTransition(); },
                                              [&] { view->ClearDisplay(); }};
  for (const auto& operation : operations) {
    view->SetManual(true);
    view->OnAfterNewFrame = [&](TObject*, TBitmap*, TBitmap*) {
      view->StopTransition();
      operation();
    };
    SetPicture(40, 24, 2);
    view->StartTransition();
    EXPECT_THROW(view->SetProgress(50), EInvalidOperation);
    EXPECT_FALSE(view->Running());
    EXPECT_EQ(view->Frame().Width(), 40);
    view->OnAfterNewFrame = nullptr;
    // Outside a frame both work again.
    view->ClearDisplay();
    EXPECT_TRUE(view->Frame().Empty());
  }
}

// A step that paints nothing (the same progress again, or an error) must
// still release the worker's paint handshake, or the next threaded run waits
// at its first step until something else repaints the view.
TEST_F(View, RunThatEndsWithoutPaintingDoesNotStallTheNextRun) {
  struct TCase {
    const char* Name;
    std::function<void()> Run;  // one run that ends without a last paint
  };
  const TCase cases[] = {
      {"manual run written to 100, then Manual off",
       [&] {
         view->SetManual(true);
         view->StartTransition();
         view->SetProgress(100);
         view->SetManual(false);
       }},
      {"error in a worker frame",
       [&] {
         view->SetStyle(0);
         view->OnCustomDraw = [](TObject*, TBitmap*, TBitmap*) { throw std::runtime_error("no"); };
         view->StartTransition();
       }},
      {"Reverse switched on at progress 0",
       [&] {
         view->SetManual(true);
         view->StartTransition();
         view->SetReverse(true);
         view->SetManual(false);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    NewView();
    view->SetDelay(0);
    SetPicture(40, 24, 2);
    c.Run();
    ASSERT_TRUE(RunUntil([&] { return !view->Running() && !view->GetUpdateRect(nullptr); }));
    view->OnCustomDraw = nullptr;
    view->SetStyle(51);
    view->SetReverse(false);
    SetPicture(40, 24, 3);
    view->StartTransition();
    EXPECT_TRUE(RunUntil([&] { return !view->Running(); }, 3000));
    EXPECT_TRUE(test::SameBitmap(view->Frame(), CoordinatePicture(40, 24, 3)));
  }
}

// A picture of another size resizes the view before the next run takes its
// snapshot from what the view shows: the part still on screen is kept (the
// old picture, cut or with background around it), not blanked.
TEST_F(View, ResizeKeepsWhatIsShownForTheNextSnapshot) {
  form->SetColor(0x305030);  // the same as a pixel and as a colour
  const std::pair<int, int> sizes[] = {{60, 30}, {30, 20}, {40, 24}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    NewView();
    SetPicture(40, 24, 2);
    view->SetStep(100);
    view->StartTransition();
    ASSERT_TRUE(RunUntil([&] { return !view->Running() && !view->GetUpdateRect(nullptr); }));
    SetPicture(w, h, 3);
    view->SetManual(true);
    view->StartTransition();
    TBitmap expected(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        expected.At(x, y) = x < 40 && y < 24 ? test::Coded(x, y, 2) : TPixel(0x305030);
    EXPECT_TRUE(test::SameBitmap(snapshot, expected));
    // A paint before the first step shows that snapshot, not a blank frame.
    view->Invalidate();
    ASSERT_TRUE(RunUntil([&] { return !view->GetUpdateRect(nullptr); }));
    EXPECT_EQ(view->Surface().At(w - 1, h - 1) & 0xFFFFFF, expected.At(w - 1, h - 1) & 0xFFFFFF);
    EXPECT_EQ(view->Surface().At(5, 7) & 0xFFFFFF, test::Coded(5, 7, 2) & 0xFFFFFF);
    view->StopTransition();
  }
}

// Loading pictures of other sizes during a threaded run resizes the view on
// the user-interface thread while the worker invalidates what it drew
// (ThreadSanitizer watches the client size both use).
TEST_F(View, PicturesOfOtherSizesDuringAThreadedRun) {
  view->SetDelay(0);
  view->SetStep(1);
  SetPicture(40, 24, 2);
  view->StartTransition();
  int lastWidth = 40;
  for (int i = 0; view->Running() && i < 1000; ++i) {
    // Several sizes while the worker composes the frame that follows a paint.
    for (int j = 0; j < 4; ++j) {
      lastWidth = 20 + (i + j) % 50;
      SetPicture(lastWidth, 10 + (i + j) % 30, 3);
    }
    app->HandleMessage(false);
  }
  ASSERT_TRUE(RunUntil([&] { return !view->Running(); }));
  EXPECT_EQ(Events(), (std::vector<std::string>{"start", "complete", "stop"}));
  EXPECT_EQ(view->Width(), lastWidth);
}

}  // namespace
}  // namespace vemlo
