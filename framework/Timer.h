#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "framework/Control.h"

namespace vemlo {

// Fires OnTimer on the user-interface thread every Interval milliseconds
// while Enabled. Ticks do not pile up: a timer that is late fires once, and
// the next tick is one interval later.
//
// As with the system timer it stands in for, an interval of 0 never fires,
// and an interval above MaxWait (2^31 - 1 ms, about 24.8 days) waits MaxWait:
// the 32-bit tick clock cannot tell a longer wait from one already past.
class TTimer : public TObject, public TMessageTarget {
 public:
  static constexpr uint32_t MaxWait = 0x7FFFFFFF;

  TTimer();
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  // The interval as set; Wait() is what the timer waits.
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t ms);
  uint32_t Wait() const { return std::min(FInterval, MaxWait); }

  TNotifyEvent OnTimer;

  void WndProc(TMessage& message) override;

  // For the message loop: true when the timer is due at tick now.
  bool Due(uint32_t now) const;
  // Milliseconds from now until the timer is due (0 when due); -1 when it
  // never fires.
  int64_t Remaining(uint32_t now) const;
  void Fired(uint32_t now) { FNextDue = now + Wait(); }

 private:
  void Restart();

  bool FEnabled = true;
  uint32_t FInterval = 1000;
  uint32_t FNextDue = 0;
};

}  // namespace vemlo
