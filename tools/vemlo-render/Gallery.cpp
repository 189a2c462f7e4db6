/*
 * Draws the gallery picture, a grid that shows one moment of every transition style side by side.
 * MakeGallery takes a snapshot of the old picture, composes one frame per style from it and the
 * new picture, shrinks the frame into its cell and writes the label beneath. The two built-in
 * pictures are computed pixel by pixel, so they need no image files.
 */
#include "tools/vemlo-render/Gallery.h"

#include <cmath>
#include <string>
#include <vector>

#include "effects/EffectTable.h"
#include "effects/Random.h"
#include "tools/vemlo-render/Render.h"
#include "tools/vemlo-render/TinyFont.h"
#include "view/FrameComposition.h"

namespace vemlo {
namespace {

constexpr int Columns = 10;
constexpr int ThumbWidth = 180, ThumbHeight = 140;
constexpr int LabelLines = 3;
constexpr int Gap = 10;
constexpr int CellWidth = ThumbWidth + Gap;
// The 4 is the space between thumbnail and label. MakeGallery adds the same 4 when it places the
// text, so the two must change together.
constexpr int CellHeight = ThumbHeight + 4 + LabelLines * GlyphLineHeight + Gap;
constexpr int GalleryWidth = 387, GalleryHeight = 300;
constexpr TPixel Backdrop = PixelFromRGB(32, 32, 36);
constexpr TPixel NumberColour = PixelFromRGB(255, 210, 90);
constexpr TPixel NameColour = PixelFromRGB(225, 225, 230);

// Expects t from 0 to 1, which keeps the result between a and b. The fraction is cut off: Mix(30,
// 20, 0.25) is 27.
uint8_t Mix(int a, int b, double t) {
  return uint8_t(a + (b - a) * t);
}

// The style's name in lines of at most width characters, broken at blanks;
// what does not fit in the label is cut.
std::vector<std::string> Wrap(const std::string& text, size_t width) {
  std::vector<std::string> lines(1);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // With width 10, "Slide from left" gives "Slide from" (5 + 1 + 4 just fits) and then "left". A
    // word longer than a whole line starts a line of its own and is cut to width below.
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width)
      lines.emplace_back();
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word.substr(0, width);
    start = end + 1;
  }
  return lines;
}

}  // namespace

TBitmap GalleryOldPicture() {
  TBitmap b(GalleryWidth, GalleryHeight);
  for (int y = 0; y < GalleryHeight; ++y)
    for (int x = 0; x < GalleryWidth; ++x) {
      const double t = double(x) / (GalleryWidth - 1);
      const bool stripe = ((x + y) / 24) % 2 == 0;
      b.At(x, y) = stripe ? PixelFromRGB(Mix(30, 20, t), Mix(60, 150, t), Mix(140, 160, t))
                          : PixelFromRGB(Mix(40, 30, t), Mix(80, 175, t), Mix(170, 190, t));
    }
  return b;
}

TBitmap GalleryNewPicture() {
  TBitmap b(GalleryWidth, GalleryHeight);
  const double cx = GalleryWidth * 0.38, cy = GalleryHeight * 0.45;
  for (int y = 0; y < GalleryHeight; ++y)
    for (int x = 0; x < GalleryWidth; ++x) {
      // The farthest corner is about 290 pixels from the centre, so r stays below 0.75 and the
      // blend stops short of its second colour.
      const double r = std::hypot(x - cx, y - cy) / GalleryWidth;
      TPixel p = PixelFromRGB(Mix(255, 200, r), Mix(200, 70, r), Mix(60, 40, r));
      if (std::hypot(x - cx, y - cy) < 70) p = PixelFromRGB(250, 250, 240);        // a sun
      if (x > 250 && x < 340 && y > 170 && y < 260) p = PixelFromRGB(60, 30, 70);  // a block
      // Tested last, so the line is drawn over both the sun and the block where it crosses them.
      if (std::abs((y - 20) - (x - 20) * 0.6) < 3) p = PixelFromRGB(20, 20, 20);   // a line
      b.At(x, y) = p;
    }
  return b;
}

TBitmap MakeGallery(const TBitmap& oldPicture, const TBitmap& newPicture, int step, int progress,
                    uint32_t seed) {
  const int rows = (EffectCount + Columns - 1) / Columns;
  TBitmap gallery(Columns * CellWidth + Gap, rows * CellHeight + Gap);
  std::fill(gallery.Pixels(), gallery.Pixels() + size_t(gallery.Width()) * size_t(gallery.Height()),
            Backdrop);

  TBitmap image = newPicture;
  const TBitmap snapshot = MakeSnapshot(oldPicture, image.Width(), image.Height());
  TBitmap frame(image.Width(), image.Height());
  for (int style = 1; style <= EffectCount; ++style) {
    // Set again for each style, so that a thumbnail does not depend on how many random numbers the
    // styles before it used.
    RandomSeed = seed;
    ComposeFrame(frame, snapshot, image, style, step, progress);
    const int x = Gap + (style - 1) % Columns * CellWidth;
    const int y = Gap + (style - 1) / Columns * CellHeight;
    // The whole frame is stretched to the thumbnail whatever its shape; 387 x 300 has nearly the
    // aspect of 180 x 140, other sizes may look squeezed.
    gallery.Canvas().StretchCopy({x, y, x + ThumbWidth, y + ThumbHeight}, frame.Canvas(),
                                 frame.BoundsRect());
    const std::string number = std::to_string(style);
    DrawTinyText(gallery, x, y + ThumbHeight + 4, number, NumberColour);
    // The name starts one blank after the number and its further lines keep that indent: 2
    // characters for style 7, 4 for style 120. The wrapping width shrinks by as much.
    const size_t indent = number.size() + 1;
    const auto lines = Wrap(std::string(StyleName(style)), ThumbWidth / GlyphAdvance - indent);
    for (size_t i = 0; i < lines.size() && i < LabelLines; ++i)
      DrawTinyText(gallery, x + int(indent) * GlyphAdvance,
                   y + ThumbHeight + 4 + int(i) * GlyphLineHeight, lines[i], NameColour);
  }
  return gallery;
}

}  // namespace vemlo
