/*
 * Keeps a timer's next due time as a wrapping tick count, and starts the wait afresh whenever the
 * interval or enabled state changes.
 */
#include "framework/Timer.h"

#include "framework/Application.h"
#include "framework/TickCount.h"

namespace vemlo {

TTimer::TTimer() {
  Restart();
  if (Application) Application->AddTimer(this);
}

TTimer::~TTimer() {
  if (Application) Application->RemoveTimer(this);
}

void TTimer::SetEnabled(bool v) {
  if (v == FEnabled) return;
  FEnabled = v;
  Restart();
}

void TTimer::SetInterval(uint32_t ms) {
  if (ms == FInterval) return;
  FInterval = ms;
  Restart();
}

void TTimer::Restart() {
  FNextDue = GetTickCount() + Wait();
}

bool TTimer::Due(uint32_t now) const {
  // The signed difference survives the wrap: due at 0xFFFFFFF0 and now at 0x10 gives 32, so the
  // timer is due.
  return FEnabled && FInterval > 0 && int32_t(now - FNextDue) >= 0;
}

int64_t TTimer::Remaining(uint32_t now) const {
  if (!FEnabled || FInterval == 0) return -1;
  const int32_t left = int32_t(FNextDue - now);
  return left > 0 ? left : 0;
}

void TTimer::WndProc(TMessage& message) {
  if (message.Msg == WM_TIMER && FEnabled && OnTimer) OnTimer(this);
}

}  // namespace vemlo
