#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "framework/Timer.h"
#include "tests/support/HeadlessApp.h"

namespace vemlo {
namespace {

// A window procedure that records what it gets.
class TRecorder : public TMessageTarget {
 public:
  void WndProc(TMessage& m) override {
    seen.push_back(m.Msg);
    thread = std::this_thread::get_id();
    if (m.Msg == WM_USER + 7) throw std::runtime_error("handler failed");
    m.Result = TLResult(m.WParam * 2);
  }
  std::vector<uint32_t> seen;
  std::thread::id thread;
};

using MessageLoop = test::HeadlessApp;

TEST(ApplicationTitle, ExecutableNameUpToItsFirstDotFirstLetterKept) {
  EXPECT_EQ(TApplication::TitleFromExecutable("/opt/x/Vemlo-Slideshow.bin.exe"), "Vemlo-slideshow");
  EXPECT_EQ(TApplication::TitleFromExecutable("/usr/bin/vemlo-slideshow"), "vemlo-slideshow");
  EXPECT_EQ(TApplication::TitleFromExecutable("ABC"), "Abc");
}

TEST_F(MessageLoop, PostedMessagesPassTheHookBeforeDispatch) {
  TRecorder target;
  std::vector<uint32_t> hooked;
  app->OnMessage = [&](TMessage& m, bool& handled) {
    if (m.Window != target.Handle()) return;
    hooked.push_back(m.Msg);
    handled = m.Msg == WM_USER + 2;  // the hook keeps this one from its window
  };
  std::thread([&] {
    PostMessage(target.Handle(), WM_USER + 1);
    PostMessage(target.Handle(), WM_USER + 2);
  }).join();
  ASSERT_TRUE(RunUntil([&] { return hooked.size() == 2; }));
  EXPECT_EQ(hooked, (std::vector<uint32_t>{WM_USER + 1, WM_USER + 2}));
  EXPECT_EQ(target.seen, (std::vector<uint32_t>{WM_USER + 1}));
}

TEST_F(MessageLoop, SentFromAnotherThreadRunsOnTheUserInterfaceThreadAndBlocksTheSender) {
  TRecorder target;
  std::atomic<TLResult> result{-1};
  std::thread sender([&] { result = SendMessage(target.Handle(), WM_USER + 3, 21); });
  ASSERT_TRUE(RunUntil([&] { return result != -1; }));
  sender.join();
  EXPECT_EQ(result, 42);
  EXPECT_EQ(target.thread, std::this_thread::get_id());
}

TEST_F(MessageLoop, WaitServingSentAnswersSendsWhileWaiting) {
  TRecorder target;
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    SendMessage(target.Handle(), WM_USER + 4, 1);  // would deadlock if the wait served nothing
    finished = true;
    TMessageQueue::WakeWaiters();
  });
  TMessageQueue::Instance().WaitServingSent([&] { return finished.load(); });
  worker.join();
  EXPECT_EQ(target.seen, (std::vector<uint32_t>{WM_USER + 4}));
}

TEST_F(MessageLoop, PeekTakesOnlyTheAskedRangeAndWindow) {
  TRecorder a, b;
  PostMessage(a.Handle(), WM_USER + 1);
  PostMessage(b.Handle(), WM_USER + 1);
  PostMessage(a.Handle(), WM_USER + 5);
  TMessage m;
  ASSERT_TRUE(PeekMessage(m, a.Handle(), WM_USER + 5, WM_USER + 5, PM_REMOVE));
  EXPECT_EQ(m.Msg, WM_USER + 5);
  EXPECT_FALSE(PeekMessage(m, a.Handle(), WM_USER + 5, WM_USER + 5, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(m, b.Handle(), 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.Window, b.Handle());
  ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.Window, a.Handle());  // the queue keeps its order
}

TEST_F(MessageLoop, AnErrorInAHandlerIsShownAndTheLoopCarriesOn) {
  TRecorder target;
  PostMessage(target.Handle(), WM_USER + 7);
  PostMessage(target.Handle(), WM_USER + 1);
  ASSERT_TRUE(RunUntil([&] { return target.seen.size() == 2; }));
  EXPECT_EQ(boxes, (std::vector<std::string>{"handler failed"}));
}

TEST_F(MessageLoop, QuitRequestEndsTheLoopWhenTaken) {
  app->Terminate();
  EXPECT_FALSE(app->Terminated());  // a request, not an interruption
  ASSERT_TRUE(RunUntil([&] { return app->Terminated(); }));
}

TEST_F(MessageLoop, TimersFireOnTheirIntervalAndNeverAtZero) {
  TTimer fast, never;
  fast.SetInterval(20);
  never.SetInterval(0);
  int fastTicks = 0, neverTicks = 0;
  fast.OnTimer = [&](TObject*) {
    if (++fastTicks == 2) throw std::runtime_error("tick failed");
  };
  never.OnTimer = [&](TObject*) { ++neverTicks; };
  ASSERT_TRUE(RunUntil([&] { return fastTicks >= 4; }));
  EXPECT_EQ(neverTicks, 0);
  EXPECT_EQ(boxes, (std::vector<std::string>{"tick failed"}));
  fast.SetEnabled(false);
  const int before = fastTicks;
  RunFor(60);
  EXPECT_EQ(fastTicks, before);
}

TEST_F(MessageLoop, CreateFormShowsAnErrorFromOnCreateAndKeepsTheForm) {
  struct TFailing : TForm {
    TFailing() {
      OnCreate = [](TObject*) { throw std::runtime_error("'8s' is not a valid integer value"); };
    }
  };
  TFailing* f = app->CreateForm<TFailing>();
  EXPECT_NE(f, nullptr);
  EXPECT_EQ(boxes, (std::vector<std::string>{"'8s' is not a valid integer value"}));
  EXPECT_EQ(app->MainForm(), form);  // the first form stays the main one
}

TEST_F(MessageLoop, ClosingTheMainFormAsksTheApplicationToTerminate) {
  int closes = 0;
  form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  form->Close();
  EXPECT_EQ(closes, 1);
  ASSERT_TRUE(RunUntil([&] { return app->Terminated(); }));
}

}  // namespace
}  // namespace vemlo
