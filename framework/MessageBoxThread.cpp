#include "framework/MessageBoxThread.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <fstream>
#include <iostream>
#include <mutex>

namespace vemlo {
namespace {

// Set on the helper threads, whose forked children show boxes.
thread_local bool ShowsBoxes = false;
pid_t ForkingProcess = 0;

// A box's process holds copies of all our descriptors, the socket that
// marks the running slideshow among them. Left behind by a process that
// ended at once (its display lost, a crash), it would keep that socket and
// the box for good: it goes with the thread that showed it instead.
void EndWithTheHelperThread() {
  if (!ShowsBoxes) return;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != ForkingProcess) ::_exit(1);  // gone already
}

void BoxesEndWithTheirThread() {
  static std::once_flag once;
  std::call_once(once, [] {
    ForkingProcess = ::getpid();
    ::pthread_atfork(nullptr, nullptr, EndWithTheHelperThread);
  });
}

}  // namespace

struct TMessageBoxThread::TState {
  struct TBox {
    std::string Key;
    std::function<void()> Show;
  };
  std::mutex Mutex;
  std::condition_variable Changed;
  std::deque<TBox> Waiting;
  std::string OpenKey;
  bool Open = false;
  bool Stopping = false;
  pid_t HelperId = 0;  // the helper thread's id, whose children show boxes
  std::function<void()> OnThreadEnd;
};

TMessageBoxThread::TMessageBoxThread(std::function<void()> onThreadEnd)
    : FState(std::make_shared<TState>()) {
  BoxesEndWithTheirThread();
  FState->OnThreadEnd = std::move(onThreadEnd);
}

TMessageBoxThread::~TMessageBoxThread() {
  {
    std::lock_guard lock(FState->Mutex);
    FState->Stopping = true;
    FState->Waiting.clear();
  }
  FState->Changed.notify_all();
  if (!FThread.joinable()) return;
  EndOpenBox(*FState);
  std::unique_lock lock(FState->Mutex);
  const bool open = FState->Open;
  lock.unlock();
  // A box that is not in a child process of its own cannot be ended; it goes
  // with the process.
  if (open)
    FThread.detach();
  else
    FThread.join();
}

void TMessageBoxThread::EndOpenBox(TState& state) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  std::unique_lock lock(state.Mutex);
  while (state.Open && std::chrono::steady_clock::now() < deadline) {
    const std::string children = "/proc/self/task/" + std::to_string(state.HelperId) + "/children";
    lock.unlock();
    // SIGKILL: a forked box shares our handlers, which turn SIGTERM into a
    // request to close the main form.
    std::ifstream list(children);
    for (pid_t child; list >> child;) ::kill(child, SIGKILL);
    lock.lock();
    // A box that was about to open when we looked is found on the next round.
    state.Changed.wait_for(lock, 50ms, [&] { return !state.Open; });
  }
}

bool TMessageBoxThread::Post(const std::string& key, std::function<void()> show) {
  {
    std::lock_guard lock(FState->Mutex);
    if (FState->Stopping || (FState->Open && FState->OpenKey == key)) return false;
    for (const TState::TBox& box : FState->Waiting)
      if (box.Key == key) return false;
    FState->Waiting.push_back({key, std::move(show)});
    if (!FThread.joinable()) FThread = std::thread(Serve, FState);
  }
  FState->Changed.notify_all();
  return true;
}

bool TMessageBoxThread::Busy() const {
  std::lock_guard lock(FState->Mutex);
  return FState->Open || !FState->Waiting.empty();
}

void TMessageBoxThread::Serve(const std::shared_ptr<TState>& state) {
  ShowsBoxes = true;
  std::unique_lock lock(state->Mutex);
  state->HelperId = ::gettid();
  for (;;) {
    state->Changed.wait(lock, [&] { return state->Stopping || !state->Waiting.empty(); });
    if (state->Stopping) {
      lock.unlock();
      if (state->OnThreadEnd) state->OnThreadEnd();
      return;
    }
    TState::TBox box = std::move(state->Waiting.front());
    state->Waiting.pop_front();
    state->Open = true;
    state->OpenKey = box.Key;
    lock.unlock();
    std::string failure;
    try {
      box.Show();
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "the message box could not be shown";
    }
    box.Show = nullptr;  // what it holds goes outside the lock
    lock.lock();
    // A box closed on purpose as we stop is no failure worth a word.
    if (!failure.empty() && !state->Stopping) std::cerr << "(" << failure << ")" << std::endl;
    state->Open = false;
    state->OpenKey.clear();
    state->Changed.notify_all();
  }
}

}  // namespace vemlo
