#include "raster/Bitmap.h"

#include <string>

namespace vemlo {

TBitmap::TBitmap() : FCanvas(std::make_unique<TCanvas>(*this)) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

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
    FPixels = other.FPixels;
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
  if (width < 0 || height < 0 ||
      (width > 0 && size_t(height) > MaxBytes / sizeof(TPixel) / size_t(width))) {
    throw ERasterError("Invalid bitmap size " + std::to_string(width) + " x " +
                       std::to_string(height));
  }
  FPixels.assign(size_t(width) * size_t(height), TPixel{0});
  FWidth = width;
  FHeight = height;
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
