#include "raster/Orientation.h"

#include <algorithm>
#include <cstddef>

namespace vemlo {
namespace {

// Where the result's pixel (x, y) comes from, as an index into the source's
// pixels: Origin + x * StepX + y * StepY.
struct TWalk {
  ptrdiff_t Origin, StepX, StepY;
  bool Swaps;  // the result is the source's height wide
};

TWalk WalkFor(int orientation, ptrdiff_t w, ptrdiff_t h) {
  const ptrdiff_t last = w * h - 1, lastRow = (h - 1) * w;
  switch (orientation) {
    case 2:
      return {w - 1, -1, w, false};
    case 3:
      return {last, -1, -w, false};
    case 4:
      return {lastRow, 1, -w, false};
    case 5:
      return {0, w, 1, true};
    case 6:
      return {lastRow, -w, 1, true};
    case 7:
      return {last, -w, -1, true};
    case 8:
      return {w - 1, w, -1, true};
  }
  return {0, 1, w, false};
}

// A result row walks a source column when the picture turns, so the result
// is filled in square tiles: the source rows a tile reads stay in cache
// until the tile is done.
constexpr int Tile = 64;

void CopyTiles(const TPixel* source, TBitmap& result, const TWalk& walk) {
  const int width = result.Width(), height = result.Height();
  for (int top = 0; top < height; top += Tile) {
    const int bottom = std::min(height, top + Tile);
    for (int left = 0; left < width; left += Tile) {
      const int right = std::min(width, left + Tile);
      for (int y = top; y < bottom; ++y) {
        TPixel* out = result.RowPixels(y);
        const TPixel* in = source + walk.Origin + ptrdiff_t(y) * walk.StepY;
        for (int x = left; x < right; ++x) out[x] = in[ptrdiff_t(x) * walk.StepX];
      }
    }
  }
}

// Rows stay rows: each result row is one source row, forwards or backwards.
void CopyRows(const TPixel* source, TBitmap& result, const TWalk& walk) {
  const int width = result.Width();
  for (int y = 0; y < result.Height(); ++y) {
    const TPixel* in = source + walk.Origin + ptrdiff_t(y) * walk.StepY;
    TPixel* out = result.RowPixels(y);
    if (walk.StepX == 1) {
      std::copy(in, in + width, out);
    } else {
      std::reverse_copy(in - (width - 1), in + 1, out);
    }
  }
}

}  // namespace

TBitmap OrientedBitmap(const TBitmap& picture, int orientation) {
  if (orientation < 2 || orientation > 8) return picture;
  const TWalk walk = WalkFor(orientation, picture.Width(), picture.Height());
  TBitmap result(walk.Swaps ? picture.Height() : picture.Width(),
                 walk.Swaps ? picture.Width() : picture.Height());
  if (result.Empty()) return result;
  if (walk.Swaps) {
    CopyTiles(picture.Pixels(), result, walk);
  } else {
    CopyRows(picture.Pixels(), result, walk);
  }
  return result;
}

}  // namespace vemlo
