/*
 * Integer arithmetic on rectangle edges, with no state kept between calls.
 */
#include "raster/Rect.h"

#include <algorithm>
#include <utility>

namespace vemlo {

void SetRect(TRect& r, int left, int top, int right, int bottom) {
  r = {left, top, right, bottom};
}

void OffsetRect(TRect& r, int dx, int dy) {
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
}

bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
  // Built apart from dst, so dst may be a or b. For (0, 0, 10, 10) and (10, 0, 20, 10) it is (10,
  // 0, 10, 10), which is empty.
  const TRect common{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                     std::min(a.Bottom, b.Bottom)};
  if (IsRectEmpty(common)) {
    dst = {};
    return false;
  }
  dst = common;
  return true;
}

TRect NormalizedRect(const TRect& r) {
  TRect n = r;
  if (n.Left > n.Right) std::swap(n.Left, n.Right);
  if (n.Top > n.Bottom) std::swap(n.Top, n.Bottom);
  return n;
}

}  // namespace vemlo
