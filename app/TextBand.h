#pragma once

// A line of white text on a translucent dark band, legible over light and
// dark pictures alike: the slideshow's captions and notes. The font is the
// system's sans-serif, found through fontconfig and drawn with cairo.

#include <memory>
#include <string>

#include "raster/Bitmap.h"

namespace vemlo {

enum class TBandCorner { LowerLeft, UpperLeft };

class TTextBand {
 public:
  TTextBand();
  ~TTextBand();
  TTextBand(const TTextBand&) = delete;
  TTextBand& operator=(const TTextBand&) = delete;

  // The text's height in pixels for a screen of the given height: a
  // fortieth of it, at least 12.
  static int TextHeightFor(int screenHeight);

  // Where the band for text at textHeight goes in area: in the corner, a
  // margin away from both of its edges. Empty for empty text.
  TRect Place(const std::string& text, int textHeight, const TRect& area, TBandCorner corner);
  // Darkens target's pixels inside band and writes text over them, white,
  // at textHeight; band as Place gave it.
  void Draw(TBitmap& target, const TRect& band, const std::string& text, int textHeight);

 private:
  struct TFont;
  TFont& Font();
  std::unique_ptr<TFont> FFont;
};

}  // namespace vemlo
