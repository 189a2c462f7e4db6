/*
 * Keeps the pixels in one vector and the size in two fields, which must agree: the vector holds
 * width times height pixels. SetSize and copy assignment get their memory from ResizeStore, which
 * zeroes the size whenever it takes new memory, so both set the size last. Copies, moves and
 * assignments transfer pixels and size but no canvas, since a canvas points back at its own
 * bitmap.
 */
#include "raster/Bitmap.h"

#include <algorithm>
#include <string>

namespace vemlo {

TBitmap::TBitmap() : FCanvas(std::make_unique<TCanvas>(*this)) {}

TBitmap::TBitmap(int width, int height) : TBitmap() {
  SetSize(width, height);
}

TBitmap::TBitmap(const TBitmap& other)
    : FWidth(other.FWidth),
      FHeight(other.FHeight),
      FPixels(other.FPixels),
      FCanvas(std::make_unique<TCanvas>(*this)) {}

TBitmap::TBitmap(TBitmap&& other) noexcept
    : FWidth(other.FWidth),
      FHeight(other.FHeight),
      FPixels(std::move(other.FPixels)),
      FCanvas(std::make_unique<TCanvas>(*this)) {
  other.FWidth = other.FHeight = 0;
  other.FPixels.clear();
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this != &other) {
    ResizeStore(other.FPixels.size());
    std::copy(other.FPixels.begin(), other.FPixels.end(), FPixels.begin());
    FWidth = other.FWidth;
    FHeight = other.FHeight;
  }
  return *this;
}

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
  if (this != &other) {
    FPixels = std::move(other.FPixels);
    FWidth = other.FWidth;
    FHeight = other.FHeight;
    other.FWidth = other.FHeight = 0;
    other.FPixels.clear();
  }
  return *this;
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
  // Dividing the limit avoids an overflowing product: at width 1000 it allows 536870912 / 1000 =
  // 536870 rows. Width 0 skips the division.
  if (width < 0 || height < 0 ||
      (width > 0 && size_t(height) > MaxBytes / sizeof(TPixel) / size_t(width))) {
    throw ERasterError("Invalid bitmap size " + std::to_string(width) + " x " +
                       std::to_string(height));
  }
  // Fresh memory comes zeroed, that is black, already.
  if (!ResizeStore(size_t(width) * size_t(height)))
    std::fill(FPixels.begin(), FPixels.end(), TPixel{0});
  FWidth = width;
  FHeight = height;
}

bool TBitmap::ResizeStore(size_t count) {
  const size_t capacity = FPixels.capacity();
  // With room for 1000 pixels, counts from 500 to 1000 reuse the memory, old pixels included; 499
  // or 1001 takes new.
  if (count <= capacity && count >= capacity / 2) {
    FPixels.resize(count);
    return false;
  }
  // Let go of the old memory first: with it the bitmap is empty, so a failed
  // allocation below leaves a consistent 0 x 0 bitmap.
  std::vector<TPixel>().swap(FPixels);
  FWidth = FHeight = 0;
  FPixels.resize(count);
  return true;
}

TPixel* TBitmap::RowPixels(int y) {
  if (y < 0 || y >= FHeight) throw ERasterError("Scan line index out of range");
  return FPixels.data() + size_t(y) * size_t(FWidth);
}

const TPixel* TBitmap::RowPixels(int y) const {
  if (y < 0 || y >= FHeight) throw ERasterError("Scan line index out of range");
  return FPixels.data() + size_t(y) * size_t(FWidth);
}

}  // namespace vemlo
