/*
 * Wraps a pixman region as a value that owns its storage: constructors initialise the struct, the
 * destructor finishes it, and moves hand the storage over so that it keeps one owner. The compound
 * set operators write their result into the left operand, and CombineRgn reaches them through the
 * two-operand forms. Queries read pixman's banded rectangles, directly or through ForEachRect.
 */
#include "raster/Region.h"

#include <climits>
#include <cstring>

namespace vemlo {
namespace {

// pixman keeps its coordinates in 32 bits; rectangles reaching further are
// cut at what the type can hold, far beyond any bitmap.
pixman_box32_t ToBox(const TRect& r) {
  return {r.Left, r.Top, r.Right, r.Bottom};
}

}  // namespace

TRegion::TRegion() {
  pixman_region32_init(&FRegion);
}

TRegion::TRegion(const TRect& r) {
  // Past this test Right > Left and Bottom > Top. The unsigned subtraction then gives the right
  // size even where int would overflow: -2000000000 to 2000000000 is 4000000000 wide.
  if (IsRectEmpty(r))
    pixman_region32_init(&FRegion);
  else
    pixman_region32_init_rect(&FRegion, r.Left, r.Top, unsigned(r.Right) - unsigned(r.Left),
                              unsigned(r.Bottom) - unsigned(r.Top));
}

TRegion::TRegion(const TRegion& other) {
  // The copy needs an initialised destination, since it looks at the storage already held there.
  pixman_region32_init(&FRegion);
  pixman_region32_copy(&FRegion, &other.FRegion);
}

TRegion::TRegion(TRegion&& other) noexcept {
  // pixman's region is a plain struct whose data pointer may be taken over.
  std::memcpy(&FRegion, &other.FRegion, sizeof FRegion);
  // Both structs now hold the same data pointer. Resetting other leaves one owner, and an empty
  // region its destructor can finish.
  pixman_region32_init(&other.FRegion);
}

TRegion& TRegion::operator=(const TRegion& other) {
  if (this != &other) pixman_region32_copy(&FRegion, &other.FRegion);
  return *this;
}

TRegion& TRegion::operator=(TRegion&& other) noexcept {
  if (this != &other) {
    // The old storage goes first, because the memcpy overwrites the pointer to it. On
    // self-assignment this would free the very data being taken, hence the test above.
    pixman_region32_fini(&FRegion);
    std::memcpy(&FRegion, &other.FRegion, sizeof FRegion);
    pixman_region32_init(&other.FRegion);
  }
  return *this;
}

TRegion::~TRegion() {
  pixman_region32_fini(&FRegion);
}

TRegion TRegion::FromRects(std::span<const TRect> rects) {
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (const TRect& r : rects)
    if (!IsRectEmpty(r)) boxes.push_back(ToBox(r));
  TRegion result;
  // The next call initialises the struct from scratch, so the empty region is finished before it.
  pixman_region32_fini(&result.FRegion);
  pixman_region32_init_rects(&result.FRegion, boxes.data(), int(boxes.size()));
  return result;
}

bool TRegion::IsEmpty() const {
  return !pixman_region32_not_empty(&FRegion);
}

TRect TRegion::Bounds() const {
  if (IsEmpty()) return {};
  const pixman_box32_t* e = pixman_region32_extents(&FRegion);
  return {e->x1, e->y1, e->x2, e->y2};
}

bool TRegion::Contains(int x, int y) const {
  return pixman_region32_contains_point(&FRegion, x, y, nullptr);
}

long long TRegion::Area() const {
  long long area = 0;
  // The rectangles are disjoint, so no pixel counts twice. The cast makes the product 64-bit:
  // 100000 x 100000 would not fit an int.
  ForEachRect([&](const TRect& r) { area += (long long)r.Width() * r.Height(); });
  return area;
}

TRegion::TRectsInPlace TRegion::RectsInPlace() const {
  int n = 0;
  TRectsInPlace rects;
  rects.FBoxes = pixman_region32_rectangles(&FRegion, &n);
  rects.FCount = size_t(n);
  return rects;
}

std::vector<TRect> TRegion::Rects() const {
  std::vector<TRect> rects;
  ForEachRect([&](const TRect& r) { rects.push_back(r); });
  return rects;
}

void TRegion::Offset(int dx, int dy) {
  pixman_region32_translate(&FRegion, dx, dy);
}

TRegion& TRegion::operator|=(const TRegion& other) {
  pixman_region32_union(&FRegion, &FRegion, &other.FRegion);
  return *this;
}

TRegion& TRegion::operator&=(const TRegion& other) {
  pixman_region32_intersect(&FRegion, &FRegion, &other.FRegion);
  return *this;
}

TRegion& TRegion::operator-=(const TRegion& other) {
  pixman_region32_subtract(&FRegion, &FRegion, &other.FRegion);
  return *this;
}

// The part only in other is taken while *this is still whole. Taken after the subtraction it would
// be all of other, and the result would be the union.
TRegion& TRegion::operator^=(const TRegion& other) {
  // pixman has no exclusive-or: (a - b) | (b - a).
  TRegion otherOnly = other - *this;
  *this -= other;
  return *this |= otherOnly;
}

bool operator==(const TRegion& a, const TRegion& b) {
  return pixman_region32_equal(&a.FRegion, &b.FRegion);
}

bool TRegion::SelfCheck() const {
  if (!pixman_region32_selfcheck(const_cast<pixman_region32_t*>(&FRegion))) return false;
  // Beyond pixman's own check: bands sorted, rectangles in a band sorted and
  // not touching, and every rectangle non-empty.
  int n = 0;
  const pixman_box32_t* b = pixman_region32_rectangles(&FRegion, &n);
  for (int i = 0; i < n; ++i) {
    if (b[i].x1 >= b[i].x2 || b[i].y1 >= b[i].y2) return false;
    if (i == 0) continue;
    const pixman_box32_t& p = b[i - 1];
    if (b[i].y1 == p.y1) {
      // Within a band a gap is required: after (0, 0, 4, 2), a rectangle starting at x 4 fails and
      // one starting at 5 passes.
      if (b[i].y2 != p.y2 || b[i].x1 <= p.x2) return false;
    } else if (b[i].y1 < p.y2) {
      return false;
    }
  }
  return true;
}

TRegion CreateRectRgn(int left, int top, int right, int bottom) {
  return TRegion(NormalizedRect({left, top, right, bottom}));
}

TRegion CreateRectRgnIndirect(const TRect& r) {
  return TRegion(NormalizedRect(r));
}

TRegion CombineRgn(const TRegion& a, const TRegion& b, TCombineMode mode) {
  switch (mode) {
    case TCombineMode::And:
      return a & b;
    case TCombineMode::Or:
      return a | b;
    case TCombineMode::Xor:
      return a ^ b;
    case TCombineMode::Diff:
      return a - b;
  }
  return a;
}

}  // namespace vemlo
