#pragma once

// Rectangles and points in pixels. Right and Bottom are exclusive, so a
// rectangle (0, 0, W, H) covers exactly a W x H picture. Rectangles may reach
// beyond a bitmap; only their part inside it has an effect.

namespace vemlo {

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom) {
  return {left, top, right, bottom};
}

// True when the rectangle covers no pixel (zero or negative width or height).
inline bool IsRectEmpty(const TRect& r) {
  return r.Right <= r.Left || r.Bottom <= r.Top;
}

void SetRect(TRect& r, int left, int top, int right, int bottom);
void OffsetRect(TRect& r, int dx, int dy);

// The common part of a and b into dst. When they do not overlap dst becomes
// (0, 0, 0, 0) and the result is false. dst may alias a or b.
bool IntersectRect(TRect& dst, const TRect& a, const TRect& b);

// The rectangle with Left <= Right and Top <= Bottom covering the same span.
TRect NormalizedRect(const TRect& r);

}  // namespace vemlo
