// The transition view's runs, driven headless: threaded, unthreaded and
// manual stepping, reverse runs, stops, and what reaches the screen.

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "tests/view/ViewFixture.h"

namespace vemlo {
namespace {

using test::CoordinatePicture;
using test::View;

// With the step at its default, 4, the worker writes 4, 8 up to 96 and then 100, 25 values in all.
// OnProgress fires on the worker, while OnStart, OnComplete and OnStop stay on this thread, which
// the fixture's Log checks at each call.
TEST_F(View, ThreadedRunStepsToTheEndAndCompletesOnTheUserInterfaceThread) {
  SetPicture(40, 24, 2);
  view->SetDelay(1);
  view->StartTransition();
  EXPECT_TRUE(view->Running());
  ASSERT_TRUE(RunUntil([&] { return !view->Running(); }));
  std::vector<int> expected = Sequence(4, 96, 4);
  expected.push_back(100);
  EXPECT_EQ(Progress(), expected);
  EXPECT_EQ(Events(), (std::vector<std::string>{"start", "complete", "stop"}));
  for (auto id : progressThreads) EXPECT_NE(id, uiThread);
  EXPECT_TRUE(test::SameBitmap(view->Frame(), CoordinatePicture(40, 24, 2)));
}

// A reverse run counts down from 100: its first frame is already 96, and the closing 0 must give
// back exactly the bitmap OnStart received.
TEST_F(View, ReverseRunEndsShowingTheSnapshot) {
  SetPicture(40, 24, 2);
  view->SetReverse(true);
  view->SetDelay(0);
  view->StartTransition();
  ASSERT_TRUE(RunUntil([&] { return !view->Running(); }));
  std::vector<int> expected = Sequence(96, 4, -4);
  expected.push_back(0);
  EXPECT_EQ(Progress(), expected);
  EXPECT_TRUE(test::SameBitmap(view->Frame(), snapshot));
}

// Style 0 draws through OnCustomDraw, so a count of zero shows that the single step to 100
// bypasses the style altogether.
TEST_F(View, StepOfHundredIsOneStepWithoutTheEffect) {
  SetPicture(40, 24, 2);
  view->SetStyle(0);
  int customDraws = 0;
  view->OnCustomDraw = [&](TObject*, TBitmap*, TBitmap*) { ++customDraws; };
  view->SetStep(100);
  view->StartTransition();
  ASSERT_TRUE(RunUntil([&] { return !view->Running(); }));
  EXPECT_EQ(Progress(), (std::vector<int>{100}));
  EXPECT_EQ(customDraws, 0);
}

// Out-of-range and unknown values are absorbed without an error, so each write is checked by
// reading the property back.
TEST_F(View, PropertyWriteRules) {
  // Pairs of written and stored step: the value is held within 1 to 100, so 0 becomes 1 and 65535
  // becomes 100.
  const std::pair<unsigned, unsigned> steps[] = {
      {0, 1}, {1, 1}, {100, 100}, {101, 100}, {65535, 100}};
  for (auto [written, stored] : steps) {
    view->SetStep(written);
    EXPECT_EQ(view->Step(), stored) << written;
  }
  view->SetStyle(151);
  EXPECT_EQ(view->Style(), 51);
  view->SetStyleName("expand from bottom");
  EXPECT_EQ(view->Style(), 18);
  view->SetStyleName("CUSTOM");
  EXPECT_EQ(view->Style(), 0);
  view->SetStyleName("no such style");
  EXPECT_EQ(view->Style(), 0);
  // Styles 18 and 33 share this name, and writing the name selects 18. A style number therefore
  // does not survive a round trip through StyleName.
  view->SetStyle(33);
  EXPECT_EQ(view->StyleName(), "Expand from bottom");
  view->SetProgress(50);  // not running: nothing
  EXPECT_EQ(view->Progress(), 0u);
  EXPECT_TRUE(Progress().empty());
}

// Neither a start without a picture nor a stop without a run may fire an event. Manual keeps the
// later run open, so the second start surely meets a running view.
TEST_F(View, StartWithoutPictureOrWhileRunningDoesNothing) {
  view->StartTransition();
  view->StopTransition();
  EXPECT_FALSE(view->Running());
  EXPECT_TRUE(Events().empty());
  SetPicture(40, 24, 2);
  view->SetManual(true);
  view->StartTransition();
  view->StartTransition();
  EXPECT_EQ(Events(), (std::vector<std::string>{"start"}));
}

TEST_F(View, ManualRunMovesOnlyWhenTheOwnerWritesProgress) {
  SetPicture(40, 24, 2);
  view->SetManual(true);
  view->StartTransition();
  EXPECT_EQ(Events(), (std::vector<std::string>{"start"}));
  RunFor(30);
  EXPECT_TRUE(Progress().empty());
  view->SetProgress(30);
  view->SetProgress(30);   // unchanged: no frame, no event
  view->SetProgress(250);  // taken as 100
  EXPECT_EQ(Progress(), (std::vector<int>{30, 100}));
  EXPECT_TRUE(view->Running());  // 100 does not complete a manual run
  view->StopTransition();
  EXPECT_FALSE(view->Running());
  EXPECT_EQ(Events(), (std::vector<std::string>{"start", "stop"}));
}

// Stepping resumes from the progress written by hand, not from 0, and the run now ends by itself
// with OnComplete. From 50 in steps of 4 it reaches 98; another 4 would pass the end, so the last
// step is cut to 100.
TEST_F(View, SwitchingManualOffFinishesTheRun) {
  SetPicture(40, 24, 2);
  view->SetManual(true);
  view->StartTransition();
  view->SetProgress(50);
  view->SetDelay(0);
  view->SetManual(false);
  ASSERT_TRUE(RunUntil([&] { return !view->Running(); }));
  std::vector<int> expected = {50};
  for (int p : Sequence(54, 98, 4)) expected.push_back(p);  // 98: 96 is still above 94
  expected.push_back(100);
  EXPECT_EQ(Progress(), expected);
  EXPECT_EQ(Events(), (std::vector<std::string>{"start", "complete", "stop"}));
}

TEST_F(View, ManualOnDuringAThreadedRunHoldsItAndOffResumes) {
  SetPicture(40, 24, 2);
  view->SetDelay(5);
  view->StartTransition();
  // Three frames put the switch in the middle of the run, with most of its 25 steps still to come.
  ASSERT_TRUE(RunUntil([&] { return Progress().size() >= 3; }));
  view->SetManual(true);
  // Read straight after SetManual returns, so the test also demands that no worker frame is logged
  // later than that call.
  const std::vector<int> held = Progress();
  RunFor(50);
  EXPECT_EQ(Progress(), held);
  EXPECT_TRUE(view->Running());
  EXPECT_EQ(unsigned(held.back()), view->Progress());
  view->SetManual(false);
  ASSERT_TRUE(RunUntil([&] { return !view->Running(); }));
  EXPECT_EQ(Progress().back(), 100);
  EXPECT_EQ(Events(), (std::vector<std::string>{"start", "complete", "stop"}));
}

TEST_F(View, StopWhileTheWorkerWaitsForAPaintDoesNotDeadlock) {
  SetPicture(40, 24, 2);
  view->SetDelay(0);
  view->StartTransition();
  // The loop is not run: the worker's first frame waits for a paint that
  // only this thread can do, and the stop must serve it.
  Sleep(50);
  view->StopTransition();
  EXPECT_FALSE(view->Running());
  EXPECT_EQ(Events(), (std::vector<std::string>{"start", "stop"}));
  // At least one frame was composed before the stop, and the missing "complete" above shows that
  // the run was cut short rather than finished.
  EXPECT_FALSE(Progress().empty());
  EXPECT_LT(Progress().back(), 100);
}

TEST_F(View, StartFromAnOnStopHandlerPreparesWithoutStepping) {
  SetPicture(40, 24, 2);
  view->SetDelay(20);
  int stops = 0;
  view->OnStop = [&](TObject*) {
    Log("stop");
    // Only the first OnStop starts a run again; otherwise each stop would open another run.
    if (++stops == 1) {
      view->StopTransition();  // already stopping: nothing
      view->StartTransition();
    }
  };
  view->StartTransition();
  ASSERT_TRUE(RunUntil([&] { return !Progress().empty(); }));
  view->StopTransition();
  // StopTransition has returned, yet the view is running: the nested start fired its own OnStart,
  // hence the second "start" in the log.
  EXPECT_TRUE(view->Running());  // the run started from the handler
  const size_t frames = Progress().size();
  RunFor(60);
  EXPECT_EQ(Progress().size(), frames);  // prepared, not stepping
  EXPECT_EQ(Events(), (std::vector<std::string>{"start", "stop", "start"}));
}

TEST_F(View, FirstRunStartsFromTheBareBackground) {
  // Pure green reads the same in either byte order, so the colour and the pixel expected below
  // cannot differ by a red and blue swap.
  form->SetColor(0x00FF00);  // the view takes its parent's colour
  SetPicture(40, 24, 2);
  view->SetManual(true);
  view->StartTransition();
  EXPECT_TRUE(test::SameBitmap(snapshot, test::FilledPicture(40, 24, PixelFromRGB(0, 255, 0))));
}

TEST_F(View, OverDrawStartsFromWhatIsShownAndOffFromTheBackground) {
  SetPicture(40, 24, 2);
  view->SetStep(100);
  view->StartTransition();
  // The last paint is awaited as well as the end of the run, because the next snapshot is taken
  // from what the view shows.
  ASSERT_TRUE(RunUntil([&] { return !view->Running() && !view->GetUpdateRect(nullptr); }));
  SetPicture(40, 24, 3);
  view->SetManual(true);
  view->StartTransition();
  EXPECT_TRUE(test::SameBitmap(snapshot, CoordinatePicture(40, 24, 2)));
  view->StopTransition();
  // With OverDraw off the snapshot ignores picture 2, still on display, and is plain background,
  // here pixel value 0.
  view->SetOverDraw(false);
  view->StartTransition();
  EXPECT_TRUE(test::SameBitmap(snapshot, test::FilledPicture(40, 24, 0)));
}

// StartTransition itself makes all 25 steps here, so no RunUntil is needed and every progress
// event comes from the calling thread.
TEST_F(View, UnthreadedRunReturnsWhenDone) {
  SetPicture(40, 24, 2);
  view->SetThreaded(false);
  view->SetDelay(0);
  view->StartTransition();
  EXPECT_FALSE(view->Running());
  EXPECT_EQ(Progress().size(), 25u);
  for (auto id : progressThreads) EXPECT_EQ(id, uiThread);
  EXPECT_EQ(Events(), (std::vector<std::string>{"start", "complete", "stop"}));
}

// A window that stops the view when it gets a message.
class TStopper : public TMessageTarget {
 public:
  explicit TStopper(TCustomTransitionView& v) : FView(v) {}
  void WndProc(TMessage&) override { FView.StopTransition(); }

 private:
  TCustomTransitionView& FView;
};

// PostMessage only queues the stop, so the step to 12 finishes first; the run's own message
// handling then delivers it before 16 is reached. A stopped run fires OnStop once and no
// OnComplete.
TEST_F(View, StopFromAMessageOfTheUnthreadedLoopEndsItOnce) {
  SetPicture(40, 24, 2);
  view->SetThreaded(false);
  view->SetDelay(10);
  TStopper stopper(*view);
  // This replaces the fixture's handler and needs no lock, since an unthreaded run fires
  // OnProgress on this thread.
  view->OnProgress = [&](TObject*) {
    progress.push_back(int(view->Progress()));
    if (view->Progress() == 12) PostMessage(stopper.Handle(), WM_USER + 9);
  };
  view->StartTransition();
  EXPECT_FALSE(view->Running());
  EXPECT_EQ(progress.back(), 12);
  EXPECT_EQ(Events(), (std::vector<std::string>{"start", "stop"}));
}

// The exception leaves the handler on the worker thread, yet the run must still end on this one,
// with the same events as a run that reached 100.
TEST_F(View, ErrorInAWorkerFrameEndsTheRunWithCompletion) {
  SetPicture(40, 24, 2);
  view->SetStyle(0);
  view->OnCustomDraw = [](TObject*, TBitmap*, TBitmap*) {
    throw std::runtime_error("draw failed");
  };
  view->StartTransition();
  ASSERT_TRUE(RunUntil([&] { return !view->Running(); }));
  EXPECT_EQ(Events(), (std::vector<std::string>{"start", "complete", "stop"}));
  EXPECT_TRUE(boxes.empty());  // not reported
}

TEST_F(View, CompletedRunReachesTheWindowSurface) {
  SetPicture(40, 24, 2);
  view->SetDelay(0);
  view->StartTransition();
  ASSERT_TRUE(RunUntil([&] { return !view->Running() && !view->GetUpdateRect(nullptr); }));
  SDL_Surface* s = SDL_GetWindowSurface(form->Window());
  ASSERT_NE(s, nullptr);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{39, 23}, std::pair{17, 5}}) {
    uint32_t v;
    // The view sits at (176, 96) in the form, with 4 bytes to a pixel: (17, 5) is read from row
    // 101, byte 772 of that row.
    std::memcpy(&v, static_cast<uint8_t*>(s->pixels) + (96 + y) * s->pitch + (176 + x) * 4, 4);
    uint8_t r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    EXPECT_EQ(PixelFromRGB(r, g, b), test::Coded(x, y, 2) & 0xFFFFFF) << x << ", " << y;
  }
}

TEST_F(View, ClearDisplayShowsOnlyTheBackground) {
  SetPicture(40, 24, 2);
  view->SetStep(100);
  view->StartTransition();
  ASSERT_TRUE(RunUntil([&] { return !view->Running(); }));
  view->ClearDisplay();
  EXPECT_TRUE(view->Frame().Empty());
  // The clear reaches the surface only with the next paint, so the pending update is served before
  // the pixel is read.
  ASSERT_TRUE(RunUntil([&] { return !view->GetUpdateRect(nullptr); }));
  EXPECT_EQ(view->Surface().At(5, 5), PixelFromRGB(0, 0, 0));
}

// A view that counts its finished paints.
class TCountingView : public TTransitionView {
 public:
  using TTransitionView::TTransitionView;
  // Atomic because paints count it up on the user-interface thread while the worker reads it in
  // OnBeforeNewFrame.
  std::atomic<int> Paints{0};

 protected:
  void Paint() override {
    TTransitionView::Paint();
    // Counted after the inherited paint returns, so the count can lag by one while a paint is
    // still finishing.
    ++Paints;
  }
};

TEST_F(View, TheWorkerComposesAFrameOnlyOnceThePreviousOneIsPainted) {
  TCountingView counted(form);
  counted.Picture().SetGraphic(std::make_unique<TBitmapGraphic>(CoordinatePicture(40, 24, 2)));
  // Serves the paint due for the new picture before the run, so that it is not mistaken for the
  // paint of a frame.
  RunUntil([&] { return !counted.GetUpdateRect(nullptr); });
  counted.SetDelay(0);
  std::atomic<int> composed{0}, paintsAtStart{0}, ahead{0};
  counted.OnStart = [&](TObject*, TBitmap*, TBitmap*) { paintsAtStart = counted.Paints.load(); };
  counted.OnBeforeNewFrame = [&](TObject*, TBitmap*, TBitmap*) {
    // Frame k (from 1) may start once frames 1 to k - 2 are painted and
    // frame k - 1 has been read by its paint, which may still be finishing.
    const int painted = counted.Paints - paintsAtStart;
    // The old value of composed is k - 1 for frame k. Frame 3 compares 2 with painted + 1: one
    // finished paint is enough, none counts as ahead.
    if (composed++ > painted + 1) ++ahead;
  };
  counted.StartTransition();
  Sleep(100);  // the user-interface thread is busy: the worker must wait
  // Frame 1 needs no earlier paint, but frame 2 must wait for one, and this thread has handled no
  // messages since the start.
  EXPECT_EQ(composed, 1);
  ASSERT_TRUE(RunUntil([&] { return !counted.Running(); }));
  EXPECT_EQ(composed, 25);
  EXPECT_EQ(ahead, 0);
}

}  // namespace
}  // namespace vemlo
