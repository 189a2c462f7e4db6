/*
 * Runs Execute on a std::thread, with Body around it to apply the priority and catch what it
 * throws. Body stores the exception before it sets FFinished, so whoever sees Finished() true can
 * read FatalException.
 */
#include "framework/Thread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "framework/MessageQueue.h"

namespace vemlo {
namespace {

int NiceOf(TThreadPriority p) {
  switch (p) {
    case TThreadPriority::tpIdle:
      return 19;
    case TThreadPriority::tpLowest:
      return 10;
    case TThreadPriority::tpLower:
      return 5;
    default:
      return 0;
  }
}

}  // namespace

TThread::TThread() = default;

TThread::~TThread() {
  Terminate();
  WaitFor();
}

void TThread::Start() {
  // A second Start does nothing, whether the body is still running or has ended.
  if (FThread.joinable() || FFinished) return;
  FThread = std::thread([this] { Body(); });
}

void TThread::WaitFor() {
  // A thread cannot join itself, so a call from the body returns at once.
  if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
}

void TThread::Body() {
  FStarted = true;
  if (const int nice = NiceOf(FPriority); nice != 0)
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), nice);  // best effort
  try {
    Execute();
  } catch (...) {
    FFatal = std::current_exception();
  }
  FFinished = true;
  // A user-interface thread may be waiting for this thread to end.
  TMessageQueue::WakeWaiters();
}

}  // namespace vemlo
