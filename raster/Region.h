#pragma once

#include <pixman.h>

#include <span>
#include <vector>

#include "raster/Rect.h"

namespace vemlo {

// A set of pixels, as a value. The representation is pixman's: y-x-banded
// rectangles, disjoint, and within a band sorted and not touching. Every
// operation keeps that invariant (SelfCheck verifies it in tests). Empty and
// one-rectangle regions allocate nothing.
//
// Shapes that are not rectangles (polygons, rounded rectangles) are scan
// converted here: a pixel belongs to the shape when its centre lies inside.
class TRegion {
 public:
  TRegion();                         // empty
  explicit TRegion(const TRect& r);  // r as given; an empty r gives an empty region
  TRegion(const TRegion& other);
  TRegion(TRegion&& other) noexcept;
  TRegion& operator=(const TRegion& other);
  TRegion& operator=(TRegion&& other) noexcept;
  ~TRegion();

  // The union of the rectangles (empty ones are skipped); faster than
  // adding them one by one.
  static TRegion FromRects(std::span<const TRect> rects);
  // The same region, built in one sweep down the rows with a count per
  // column. Faster than FromRects where thousands of rectangles overlap
  // their neighbours; its cost grows with the width they span times the
  // rows on which they begin or end.
  static TRegion FromRectsBySweep(std::span<const TRect> rects);

  bool IsEmpty() const;
  TRect Bounds() const;  // (0, 0, 0, 0) when empty
  bool Contains(int x, int y) const;
  long long Area() const;            // number of pixels
  std::vector<TRect> Rects() const;  // in band order

  // The rectangles in band order, read in place: valid until the region
  // changes or ends.
  class TRectsInPlace {
   public:
    size_t size() const { return FCount; }
    TRect operator[](size_t i) const {
      const pixman_box32_t& b = FBoxes[i];
      return {b.x1, b.y1, b.x2, b.y2};
    }

   private:
    friend class TRegion;
    const pixman_box32_t* FBoxes = nullptr;
    size_t FCount = 0;
  };
  TRectsInPlace RectsInPlace() const;
  void Offset(int dx, int dy);

  TRegion& operator|=(const TRegion& other);
  TRegion& operator&=(const TRegion& other);
  TRegion& operator^=(const TRegion& other);
  TRegion& operator-=(const TRegion& other);
  friend TRegion operator|(TRegion a, const TRegion& b) { return a |= b; }
  friend TRegion operator&(TRegion a, const TRegion& b) { return a &= b; }
  friend TRegion operator^(TRegion a, const TRegion& b) { return a ^= b; }
  friend TRegion operator-(TRegion a, const TRegion& b) { return a -= b; }
  friend bool operator==(const TRegion& a, const TRegion& b);

  // Calls f(const TRect&) for each rectangle, in band order.
  template <typename F>
  void ForEachRect(F&& f) const {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&FRegion, &n);
    for (int i = 0; i < n; ++i) f(TRect{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  }

  // True when the representation keeps its invariant.
  bool SelfCheck() const;

 private:
  pixman_region32_t FRegion;
};

// The shapes by the names the effects use.

// A rectangle; Left greater than Right (or Top greater than Bottom) covers
// the same pixels as the two swapped.
TRegion CreateRectRgn(int left, int top, int right, int bottom);
TRegion CreateRectRgnIndirect(const TRect& r);

// A rectangle with its corners rounded by an ellipse of ellipseWidth x
// ellipseHeight, each limited to the rectangle's own size (so an ellipse at
// least as large as the rectangle gives the ellipse inscribed in it).
TRegion CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                           int ellipseHeight);

// A polygon closed from its last point back to its first, filled by the
// winding rule: a pixel belongs when its centre lies where the outline winds
// a non-zero number of times around it.
TRegion CreatePolygonRgn(std::span<const TPoint> points);

enum class TCombineMode { And, Or, Xor, Diff };
TRegion CombineRgn(const TRegion& a, const TRegion& b, TCombineMode mode);

}  // namespace vemlo
