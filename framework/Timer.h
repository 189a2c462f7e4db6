#pragma once

#include <cstdint>
#include <functional>

#include "framework/Control.h"

namespace vemlo {

// Fires OnTimer on the user-interface thread every Interval milliseconds
// while Enabled. An interval of 0 never fires. Ticks do not pile up: a
// timer that is late fires once, and the next tick is one interval later.
class TTimer : public TObject, public TMessageTarget {
 public:
  TTimer();
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t ms);

  TNotifyEvent OnTimer;

  void WndProc(TMessage& message) override;

  // For the message loop: true when the timer is due at tick now.
  bool Due(uint32_t now) const;
  // Milliseconds from now until the timer is due (0 when due); -1 when it
  // never fires.
  int64_t Remaining(uint32_t now) const;
  void Fired(uint32_t now) { FNextDue = now + FInterval; }

 private:
  void Restart();

  bool FEnabled = true;
  uint32_t FInterval = 1000;
  uint32_t FNextDue = 0;
};

}  // namespace vemlo
