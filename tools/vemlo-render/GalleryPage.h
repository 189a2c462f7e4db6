#pragma once

#include <string>
#include <string_view>

namespace vemlo {

// Text with &, <, >, " and ' written as character references, fit for HTML
// content and attribute values.
std::string HtmlEscaped(std::string_view text);

// The file of one style's animation in a gallery folder: "style-001.webp".
std::string StyleFileName(int style);

// What the page says about how its animations were made.
struct TGalleryPageFacts {
  int Width = 0, Height = 0;
  int Step = 4, Frames = 25;
  int DelayMs = 40, HoldMs = 1000;
  unsigned Seed = 0;
  bool Lossless = false;
  std::string Pictures;  // where the two pictures came from, in words
};

// index.html of a gallery folder: a title, a line on how it was made, and a
// grid of every style from 1 to 150, each a figure of its animation and a
// caption of its number and name.
std::string GalleryPageHtml(const TGalleryPageFacts& facts);

}  // namespace vemlo
