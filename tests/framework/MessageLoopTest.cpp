/*
 * Drives an application's loop inside a test: messages are posted or sent, timers set and signals
 * raised, then the loop turns until a condition holds and the records are checked. Window
 * procedures, timer handlers and hooks run on the test's own thread, so plain counters do for
 * them, while whatever a box's thread or a sending thread shares with the test is atomic or kept
 * under a mutex. Most tests use the fixture's app, form and list of box texts. Those of Run make
 * their own application, because they must act before its loop starts.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "framework/MessageBoxThread.h"
#include "framework/SignalWatcher.h"
#include "framework/Timer.h"
#include "tests/support/HeadlessApp.h"

namespace vemlo {
namespace {

// A window procedure that records what it gets.
class TRecorder : public TMessageTarget {
 public:
  void WndProc(TMessage& m) override {
    // Recorded before the throw below, so a message whose handler fails still counts in seen.
    seen.push_back(m.Msg);
    thread = std::this_thread::get_id();
    if (m.Msg == WM_USER + 7) throw std::runtime_error("handler failed");
    // Twice WParam, so that a sender can tell a real reply: 21 comes back as 42.
    m.Result = TLResult(m.WParam * 2);
  }
  std::vector<uint32_t> seen;
  std::thread::id thread;
};

using MessageLoop = test::HeadlessApp;

// A stand-in for the system's message box: open until released. Shared with
// the thread that shows it, which a failing test may leave behind.
class TFakeBox {
 public:
  // Blocks, as the system's box does, until Release (or five seconds).
  void Show(const std::string& text) {
    std::unique_lock lock(FMutex);
    FShown.push_back(text);
    FOpen = true;
    FChanged.notify_all();
    // The wait gives up the mutex, so Open, Shown and Release can be called while the box is up.
    // The time limit keeps a box that nobody releases from holding its thread for ever.
    FChanged.wait_for(lock, std::chrono::seconds(5), [&] { return FReleased; });
    FOpen = false;
    // One Release closes one box. Left set, the flag would let the next Show return at once.
    FReleased = false;
    FChanged.notify_all();
  }
  void Release() {
    std::lock_guard lock(FMutex);
    FReleased = true;
    FChanged.notify_all();
  }
  bool Open() {
    std::lock_guard lock(FMutex);
    return FOpen;
  }
  std::vector<std::string> Shown() {
    std::lock_guard lock(FMutex);
    return FShown;
  }
  // Waits until a box is open having shown count boxes in all.
  bool WaitForOpen(size_t count) {
    // The count tells the awaited box from the one before it. Just after Release the old box may
    // still be marked open, but with one text in FShown a wait for 2 goes on.
    std::unique_lock lock(FMutex);
    return FChanged.wait_for(lock, std::chrono::seconds(5),
                             [&] { return FOpen && FShown.size() == count; });
  }

 private:
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::vector<std::string> FShown;
  bool FOpen = false;
  bool FReleased = false;
};

TEST(ApplicationTitle, ExecutableNameUpToItsFirstDotFirstLetterKept) {
  // The folder goes first, then everything from the first dot: "Vemlo-Slideshow" is left, and all
  // but its first letter is put in lower case.
  EXPECT_EQ(TApplication::TitleFromExecutable("/opt/x/Vemlo-Slideshow.bin.exe"), "Vemlo-slideshow");
  EXPECT_EQ(TApplication::TitleFromExecutable("/usr/bin/vemlo-slideshow"), "vemlo-slideshow");
  EXPECT_EQ(TApplication::TitleFromExecutable("ABC"), "Abc");
}

TEST_F(MessageLoop, PostedMessagesPassTheHookBeforeDispatch) {
  TRecorder target;
  std::vector<uint32_t> hooked;
  app->OnMessage = [&](TMessage& m, bool& handled) {
    // The hook also sees messages for other windows, which would upset the count.
    if (m.Window != target.Handle()) return;
    hooked.push_back(m.Msg);
    handled = m.Msg == WM_USER + 2;  // the hook keeps this one from its window
  };
  // Joined before the loop turns, so both messages already wait in the queue in the order they
  // were posted.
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
  // No reply has come while this is -1; the recorder's answer to 21 cannot be mistaken for it.
  std::atomic<TLResult> result{-1};
  std::thread sender([&] { result = SendMessage(target.Handle(), WM_USER + 3, 21); });
  // The loop has to turn before the join: the sender is blocked until this thread answers, so
  // joining first would wait for ever.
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
    // The awaited flag lies outside the queue, so the thread that sets it must also wake the
    // waiter, and only after setting it.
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
  // The range passes over the two messages posted earlier and takes the third, leaving the others
  // where they are.
  ASSERT_TRUE(PeekMessage(m, a.Handle(), WM_USER + 5, WM_USER + 5, PM_REMOVE));
  EXPECT_EQ(m.Msg, WM_USER + 5);
  EXPECT_FALSE(PeekMessage(m, a.Handle(), WM_USER + 5, WM_USER + 5, PM_REMOVE));
  // A range of 0 to 0 lets every message through, and PM_NOREMOVE leaves the one found in the
  // queue.
  ASSERT_TRUE(PeekMessage(m, b.Handle(), 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.Window, b.Handle());
  ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.Window, a.Handle());  // the queue keeps its order
}

TEST_F(MessageLoop, AnErrorInAHandlerIsShownAndTheLoopCarriesOn) {
  TRecorder target;
  PostMessage(target.Handle(), WM_USER + 7);
  PostMessage(target.Handle(), WM_USER + 1);
  // The second entry can only come from a loop that went on after the throw.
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
    // Thrown on the second of at least four ticks, so the timer must outlive an error in its own
    // handler.
    if (++fastTicks == 2) throw std::runtime_error("tick failed");
  };
  never.OnTimer = [&](TObject*) { ++neverTicks; };
  ASSERT_TRUE(RunUntil([&] { return fastTicks >= 4; }));
  EXPECT_EQ(neverTicks, 0);
  EXPECT_EQ(boxes, (std::vector<std::string>{"tick failed"}));
  fast.SetEnabled(false);
  const int before = fastTicks;
  // Three intervals of the stopped timer, time enough for a tick that should not come.
  RunFor(60);
  EXPECT_EQ(fastTicks, before);
}

TEST_F(MessageLoop, CreateFormShowsAnErrorFromOnCreateAndKeepsTheForm) {
  struct TFailing : TForm {
    TFailing() {
      // Set in the constructor, so the handler is in place by the time CreateForm calls it.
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

TEST_F(MessageLoop, IntervalsOfTwoToTheThirtyFirstAndMoreWaitTheLongestWait) {
  // As unsigned milliseconds: -1 and -2 seconds, 2147484 seconds, 2^31, the
  // largest.
  const uint32_t intervals[] = {uint32_t(-1000), uint32_t(-2000), 2147484000u, 0x80000000u,
                                0xFFFFFFFFu};
  std::vector<std::unique_ptr<TTimer>> timers;
  int longTicks = 0;
  for (const uint32_t interval : intervals) {
    // The timer starts at some tick from before to after. It therefore cannot be due at before +
    // MaxWait - 1 and must be due at after + MaxWait, however long the lines between them take.
    const uint32_t before = GetTickCount();
    auto timer = std::make_unique<TTimer>();
    timer->SetInterval(interval);
    const uint32_t after = GetTickCount();
    // The interval reads back as it was set; only the wait made from it is cut to MaxWait.
    EXPECT_EQ(timer->Interval(), interval);
    EXPECT_EQ(timer->Wait(), TTimer::MaxWait) << interval;
    EXPECT_FALSE(timer->Due(before + TTimer::MaxWait - 1)) << interval;
    EXPECT_TRUE(timer->Due(after + TTimer::MaxWait)) << interval;
    timer->OnTimer = [&](TObject*) { ++longTicks; };
    timers.push_back(std::move(timer));
  }
  TTimer fast;
  fast.SetInterval(20);
  int fastTicks = 0;
  fast.OnTimer = [&](TObject*) { ++fastTicks; };
  ASSERT_TRUE(RunUntil([&] { return fastTicks >= 3; }));
  // An interval taken as a negative number would be due at once and tick long before the third
  // fast tick.
  EXPECT_EQ(longTicks, 0);
}

TEST(ApplicationRun, AQuitRequestedBeforeTheLoopShowsNoWindow) {
  // SDL reads this when its video starts, so it must be set before the application is made. No
  // display is needed then.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  for (const bool quitFirst : {true, false}) {
    TApplication app;
    app.OnMessageBox = [](const std::string& text, const std::string&, TApplication::TBoxKind) {
      ADD_FAILURE() << text;
    };
    TForm* form = app.CreateForm<TForm>();
    int shows = 0;
    // Ends the second pass, in which nothing else asks the loop to stop.
    form->OnShow = [&](TObject*) {
      ++shows;
      app.Terminate();
    };
    if (quitFirst) app.Terminate();
    app.Run();
    EXPECT_EQ(form->Window() != nullptr, !quitFirst) << quitFirst;
    EXPECT_EQ(shows, quitFirst ? 0 : 1) << quitFirst;
  }
}

// A form whose creation fails, as the slideshow's does on a settings file it
// cannot read.
class TFailingForm : public TForm {
 public:
  TFailingForm() {
    OnCreate = [](TObject*) { throw std::runtime_error("settings broken"); };
  }
};

TEST(ApplicationRun, ABoxOfTheMainFormsCreationWaitsForItsWindowAndNoSignalWaitsForTheBox) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // A watcher leaves an ignored signal alone, so SIGTERM must be at its default before the
  // application starts. The old handler returns only after the block has destroyed the
  // application.
  const auto savedTerm = std::signal(SIGTERM, SIG_DFL);
  const auto box = std::make_shared<TFakeBox>();
  auto parent = std::make_shared<std::atomic<SDL_Window*>>(nullptr);
  {
    TApplication app;
    // The box and the parent are captured by value: the showing thread keeps them alive even if it
    // outlasts the test.
    app.ShowBox = [box, parent](const TApplication::TBox& b) {
      *parent = b.Parent;
      box->Show(b.Text);
    };
    TForm* form = app.CreateForm<TFailingForm>();
    // The creation is over and nothing has been shown yet.
    EXPECT_TRUE(box->Shown().empty());
    // A box that still waits for the window counts as open.
    EXPECT_TRUE(app.BoxOpen());
    int closes = 0;
    form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    TTimer timer;
    timer.SetInterval(10);
    bool raised = false;
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
      // Raised once, and only while the box is up, since the point is that the signal gets through
      // an open box.
      if (!raised && box->Open()) raised = std::raise(SIGTERM) == 0;
      if (++ticks == 1000) app.Terminate();  // no box came: the test has failed
    };
    app.Run();  // ends once the signal has closed the form
    EXPECT_TRUE(raised);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(box->Shown(), std::vector<std::string>{"settings broken"});
    // During the form's creation there was no window yet that the box could have had as its
    // parent.
    EXPECT_EQ(parent->load(), form->Window());
    box->Release();
  }
  std::signal(SIGTERM, savedTerm);
}

// The shell that started the tests may have left SIGINT or SIGHUP ignored;
// here they start at their default.
class SignalClose : public test::HeadlessApp, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    // Before the base class's SetUp, because a watcher skips the signals it finds ignored when it
    // starts. TearDown goes the other way round, so the saved handlers are put back last.
    for (int s : {SIGTERM, SIGINT, SIGHUP}) saved.push_back({s, std::signal(s, SIG_DFL)});
    HeadlessApp::SetUp();
  }
  void TearDown() override {
    HeadlessApp::TearDown();
    for (const auto& [s, handler] : saved) std::signal(s, handler);
  }
  std::vector<std::pair<int, void (*)(int)>> saved;
};

TEST_P(SignalClose, ClosesTheMainFormAsInputWould) {
  int closes = 0;
  form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  ASSERT_EQ(std::raise(GetParam()), 0);
  ASSERT_TRUE(RunUntil([&] { return app->Terminated(); }));
  EXPECT_EQ(closes, 1);
}

INSTANTIATE_TEST_SUITE_P(TerminationSignals, SignalClose,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Gives "TERM" for SIGTERM. Test names may hold only letters, digits
                           // and underscores.
                           return std::string(sigabbrev_np(info.param));
                         });

TEST(SignalWatcher, LeavesASignalIgnoredAtItsStartIgnoredAndRestoresTheRest) {
  const auto savedHup = std::signal(SIGHUP, SIG_IGN);
  const auto savedTerm = std::signal(SIGTERM, SIG_DFL);
  {
    TSignalWatcher watcher({SIGHUP, SIGTERM}, [](int) {});
    EXPECT_EQ(watcher.Watched(), std::vector<int>{SIGTERM});
    // std::signal returns the handler it replaces, so setting SIG_IGN again reads the present one
    // without changing it.
    EXPECT_EQ(std::signal(SIGHUP, SIG_IGN), SIG_IGN);
  }
  // Puts back the handler from before the test and, in the same call, checks that the watcher had
  // restored SIG_DFL.
  EXPECT_EQ(std::signal(SIGTERM, savedTerm), SIG_DFL);
  std::signal(SIGHUP, savedHup);
}

TEST_F(MessageLoop, TimersAndPaintsGoOnWhileAnErrorBoxIsOpen) {
  const auto box = std::make_shared<TFakeBox>();
  // Without the fixture's replacement, which only collects texts, the error takes the way through
  // ShowBox.
  app->OnMessageBox = nullptr;
  app->ShowBox = [box](const TApplication::TBox& b) { box->Show(b.Text); };
  TTimer timer;
  timer.SetInterval(20);
  int ticks = 0, ticksWhileOpen = 0;
  timer.OnTimer = [&](TObject*) {
    // Counted before the throw, so the tick that causes the box is never one of those seen while
    // it is open.
    if (box->Open()) ++ticksWhileOpen;
    if (++ticks == 1) throw std::runtime_error("tick failed");
  };
  ASSERT_TRUE(RunUntil([&] { return ticksWhileOpen >= 3; }));
  form->Invalidate();
  // The update region is empty again once the form has been painted; the next check shows that the
  // box was still open by then.
  ASSERT_TRUE(RunUntil([&] { return !form->GetUpdateRect(nullptr); }));
  EXPECT_TRUE(box->Open());
  box->Release();
  ASSERT_TRUE(RunUntil([&] { return !app->BoxOpen(); }));
  EXPECT_EQ(box->Shown(), std::vector<std::string>{"tick failed"});
}

TEST_F(MessageLoop, EveryBoxAlsoGoesToStandardError) {
  ::testing::internal::CaptureStderr();
  app->MessageBox("/x/vemlo\n\rdoes not contain any supported image file", "Warning",
                  TApplication::TBoxKind::Warning);
  // An exception has no caption of its own, so the application's title stands before its text.
  app->ShowException("JPEG error #53");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Warning: /x/vemlo\n\rdoes not contain any supported image file\n" + app->Title() +
                ": JPEG error #53\n");
  EXPECT_EQ(boxes.size(), 2u);  // a replaced box still gets it
}

TEST(MessageBoxThread, ShowsOneBoxAtATimeInTurnAndNoTextTwice) {
  const auto box = std::make_shared<TFakeBox>();
  TMessageBoxThread boxes;
  const auto show = [&](const std::string& text) { return [box, text] { box->Show(text); }; };
  EXPECT_TRUE(boxes.Post("a", show("a")));
  ASSERT_TRUE(box->WaitForOpen(1));
  EXPECT_FALSE(boxes.Post("a", show("a")));  // open already
  EXPECT_TRUE(boxes.Post("b", show("b")));
  EXPECT_FALSE(boxes.Post("b", show("b")));  // waiting already
  box->Release();
  // Box "b" opens only after "a" was released, and neither refused post has added a text, so the
  // count is exactly 2.
  ASSERT_TRUE(box->WaitForOpen(2));
  box->Release();
  for (int i = 0; i < 500 && boxes.Busy(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(boxes.Busy());
  EXPECT_EQ(box->Shown(), (std::vector<std::string>{"a", "b"}));
}

TEST(MessageBoxThread, ABoxStillOpenIsClosedWhenTheBoxesGo) {
  // As SDL shows one on X11: in a child process of the showing thread.
  std::atomic<pid_t> child{0};
  std::atomic<bool> killed{false};
  {
    TMessageBoxThread boxes;
    boxes.Post("box", [&] {
      // The child only pauses, so nothing but a signal ends it, and the showing thread stays in
      // waitpid until then.
      const pid_t pid = ::fork();
      if (pid == 0)
        for (;;) ::pause();
      child = pid;
      int status = 0;
      ::waitpid(pid, &status, 0);
      killed = WIFSIGNALED(status);
    });
    for (int i = 0; i < 500 && child == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(child, 0);
  }
  // Read after the block: the destructor of boxes must have ended the child and waited for the
  // showing thread to store this.
  EXPECT_TRUE(killed);
  // A zombie would still be found and give 0, so -1 also proves that the child was reaped.
  EXPECT_EQ(::kill(child, 0), -1);  // gone, and reaped
}

// True when the process is gone or a zombie nobody reaps yet.
bool Ended(pid_t pid) {
  // The line reads like "123 (name) S ...", so the third word is the state, provided the name has
  // no blanks. If the process is gone, the file cannot be opened or read and the stream fails.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  for (int i = 0; i < 3 && stat >> field; ++i) {
  }
  return !stat || field == "Z";
}

TEST(MessageBoxThread, ABoxGoesWithAProcessThatEndsAtOnce) {
  // Brings the box's process id from the program to the test, which is not the box's parent and
  // could not learn it otherwise.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t program = ::fork();
  if (program == 0) {
    // A program that shows a box, then ends without closing it (as on a
    // lost display).
    ::close(fds[0]);
    TMessageBoxThread boxes;
    boxes.Post("box", [&] {
      const pid_t box = ::fork();
      if (box == 0)
        for (;;) ::pause();
      (void)!::write(fds[1], &box, sizeof box);
      ::waitpid(box, nullptr, 0);
    });
    ::sleep(5);
    ::_exit(0);  // not reached: the test ends it first
  }
  ::close(fds[1]);
  pid_t box = 0;
  // Blocks until the id arrives. As the test has closed its own writing end, a program that dies
  // before making a box gives 0 bytes here instead of a hang.
  ASSERT_EQ(::read(fds[0], &box, sizeof box), ssize_t(sizeof box));
  ::close(fds[0]);
  ::kill(program, SIGKILL);
  ::waitpid(program, nullptr, 0);
  // SIGKILL lets no destructor run in the program, yet the box must end too. The test cannot wait
  // for a process that is not its child, so it looks every 10 ms for up to about three seconds.
  for (int i = 0; i < 300 && !Ended(box); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(Ended(box));
  ::kill(box, SIGKILL);  // should the test fail
}

}  // namespace
}  // namespace vemlo
