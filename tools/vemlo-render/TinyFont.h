#pragma once

#include <string_view>

#include "raster/Bitmap.h"

namespace vemlo {

// A 5 x 7 pixel font of capitals, digits and a few signs, for labels in
// pictures the tools write. Lower-case letters are drawn as capitals; a
// character the font lacks is left blank. Each character takes 6 x 9 pixels.
constexpr int GlyphAdvance = 6;
constexpr int GlyphLineHeight = 9;

// Draws text with its top-left corner at (x, y); pixels outside the bitmap
// are skipped.
void DrawTinyText(TBitmap& target, int x, int y, std::string_view text, TPixel colour);

}  // namespace vemlo
