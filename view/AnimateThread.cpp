/*
 * Runs the view's steps on a thread, pausing between them on an event that RequestStop can set.
 */
#include "view/AnimateThread.h"

#include <chrono>

#include "framework/MessageQueue.h"
#include "framework/TickCount.h"
#include "view/TransitionView.h"

namespace vemlo {

TAnimateThread::~TAnimateThread() {
  RequestStop();
  WaitFor();
}

void TAnimateThread::RequestStop() {
  // The flag goes first, so the woken loop finds it set.
  Terminate();
  FWakeup.SetEvent();
}

void TAnimateThread::Execute() {
  FStarted = true;
  struct TPostDone {
    THandle View;
    ~TPostDone() { PostMessage(View, WM_ANIMATEDONE, 0, 0); }
  } done{FView.Handle()};
  while (!Terminated()) {
    const uint32_t t0 = GetTickCount();
    FView.StepFrame(*this);
    if (!Terminated()) {
      // A step of 55 ms under a Delay of 40 gives -15: no wait.
      const int32_t w = int32_t(FView.Delay() - (GetTickCount() - t0));
      if (w >= 0) FWakeup.WaitFor(std::chrono::milliseconds(w));
    }
  }
}

}  // namespace vemlo
