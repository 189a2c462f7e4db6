#pragma once

namespace vemlo {

// The progress after one step of a run: forward p + step while that stays
// below 100, then 100; in reverse p - step while p is above step, then 0.
// With step 4 a forward run passes 4, 8, ... 96 and ends at 100.
inline int NextProgress(int progress, int step, bool reverse) {
  if (reverse) return progress > step ? progress - step : 0;
  return 100 - step > progress ? progress + step : 100;
}

// True when a run has reached its end: 100 forward, 0 in reverse.
inline bool RunEnded(int progress, bool reverse) {
  return progress == (reverse ? 0 : 100);
}

}  // namespace vemlo
