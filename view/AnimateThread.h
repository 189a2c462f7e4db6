#pragma once

#include <atomic>

#include "framework/Event.h"
#include "framework/Thread.h"

namespace vemlo {

class TCustomTransitionView;

// Steps one view: waits for the last frame to be painted, moves the progress
// one step, sleeps for what is left of Delay, until the run ends or the view
// asks it to stop. It always posts WM_ANIMATEDONE to the view when its body
// ends, also on an error.
class TAnimateThread : public TThread {
 public:
  explicit TAnimateThread(TCustomTransitionView& view) : FView(view) {}
  ~TAnimateThread() override;

  // Asks the body to end and cuts its sleep short.
  void RequestStop();
  bool BodyStarted() const { return FStarted; }

 protected:
  void Execute() override;

 private:
  TCustomTransitionView& FView;
  std::atomic<bool> FStarted{false};
  TEvent FWakeup;
};

}  // namespace vemlo
