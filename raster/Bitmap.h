#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

#include "raster/Canvas.h"
#include "raster/Pixel.h"
#include "raster/Rect.h"

namespace vemlo {

// Raised for misuse of a bitmap: a row outside it, an impossible size.
class ERasterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A picture of Width x Height 32-bit pixels (see Pixel.h), rows top-down and
// packed: a row is exactly Width pixels. Any size is allowed, 0 x 0 included.
// Each bitmap owns one canvas to draw on; copying a bitmap copies the pixels
// and gives the copy a canvas of its own (no clip region, unlocked).
//
// Memory: a bitmap that shrinks to less than half of the pixels its memory
// holds gives that memory back, so a view that once showed a 6000 x 4000
// photo does not keep 96 MB for the 774 x 600 pictures after it; a smaller
// change reuses the memory it has. A bitmap that grows lets go of its old
// memory before it takes the new, so the two are never held at once.
class TBitmap {
 public:
  // The largest pixel store a bitmap accepts: 2 GiB.
  static constexpr size_t MaxBytes = size_t{2} << 30;

  TBitmap();
  TBitmap(int width, int height);
  TBitmap(const TBitmap& other);
  TBitmap(TBitmap&& other) noexcept;
  TBitmap& operator=(const TBitmap& other);
  TBitmap& operator=(TBitmap&& other) noexcept;
  ~TBitmap();

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }

  // Resizes to width x height; every pixel becomes black. Raises ERasterError
  // for a negative size or one above MaxBytes, leaving the bitmap as it was;
  // when the memory for a larger size cannot be had (std::bad_alloc) the
  // bitmap is left empty, 0 x 0.
  void SetSize(int width, int height);

  // The bytes of pixel memory the bitmap holds now: at least Width x Height
  // pixels' worth, and less than twice that once it has shrunk.
  size_t AllocatedBytes() const { return FPixels.capacity() * sizeof(TPixel); }

  // Row y counted from the top; raises "Scan line index out of range" for a
  // row outside 0 to Height - 1.
  TPixel* RowPixels(int y);
  const TPixel* RowPixels(int y) const;

  // All pixels, row after row from the top (nullptr when empty).
  TPixel* Pixels() { return FPixels.data(); }
  const TPixel* Pixels() const { return FPixels.data(); }

  // Unchecked pixel access for code that has already clipped.
  TPixel& At(int x, int y) { return FPixels[size_t(y) * size_t(FWidth) + size_t(x)]; }
  TPixel At(int x, int y) const { return FPixels[size_t(y) * size_t(FWidth) + size_t(x)]; }

  // The canvas is usable on a const bitmap as a source and for its lock.
  TCanvas& Canvas() { return *FCanvas; }
  const TCanvas& Canvas() const { return *FCanvas; }

 private:
  // Makes the pixel store hold count pixels, following the memory rule
  // above; true when it took new memory, whose pixels are then all 0. The
  // size fields are the caller's to set.
  bool ResizeStore(size_t count);

  int FWidth = 0;
  int FHeight = 0;
  std::vector<TPixel> FPixels;
  std::unique_ptr<TCanvas> FCanvas;
};

}  // namespace vemlo
