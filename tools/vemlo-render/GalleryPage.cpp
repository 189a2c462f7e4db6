/*
 * Builds the HTML page that shows the animations of a gallery folder. GalleryPageHtml joins fixed
 * markup with the given facts and one figure per style, linking each picture by the name from
 * StyleFileName. Free text passes through HtmlEscaped on its way in, while numbers go in directly.
 * Nothing here touches the disk: the result is a string, and the facts are taken as told.
 */
#include "tools/vemlo-render/GalleryPage.h"

#include <cstdio>

#include "effects/EffectTable.h"

namespace vemlo {

// Works in one pass over the input, so the & of a reference just written is not escaped again:
// "a<b & c" becomes "a&lt;b &amp; c". Other bytes, those of UTF-8 sequences included, are copied
// unchanged.
std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Three digits with leading zeros make the files sort in style order. The buffer holds the name
// for any int, sign included.
std::string StyleFileName(int style) {
  char name[32];
  std::snprintf(name, sizeof name, "style-%03d.webp", style);
  return name;
}

std::string GalleryPageHtml(const TGalleryPageFacts& facts) {
  const std::string width = std::to_string(facts.Width), height = std::to_string(facts.Height);
  // A grid column is at least one picture wide, but min() with 100% keeps it from growing wider
  // than a narrow screen.
  std::string page =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>vemlo: the " +
      std::to_string(EffectCount) +
      " transition styles</title>\n"
      "<style>\n"
      "body { margin: 0 auto; padding: 1rem; max-width: 120rem; font-family: sans-serif;\n"
      "       background: #202024; color: #e1e1e6; }\n"
      ".grid { display: grid; gap: 1rem;\n"
      "        grid-template-columns: repeat(auto-fill, minmax(min(" +
      width +
      "px, 100%), 1fr)); }\n"
      "figure { margin: 0; }\n"
      "img { display: block; width: 100%; height: auto; background: #000; }\n"
      "figcaption { margin-top: 0.3rem; font-size: 0.85rem; }\n"
      "</style>\n"
      "</head>\n"
      "<body>\n"
      "<h1>The " +
      std::to_string(EffectCount) +
      " transition styles of vemlo</h1>\n"
      "<p>Made by <code>vemlo-render --gallery DIR --animated</code>: every style runs from " +
      HtmlEscaped(facts.Pictures) + ", composed at " + width + " &times; " + height +
      " pixels, step " + std::to_string(facts.Step) + " (" + std::to_string(facts.Frames) +
      " frames of " + std::to_string(facts.DelayMs) + " ms, the last held " +
      std::to_string(facts.HoldMs) + " ms), seed " + std::to_string(facts.Seed) + ", " +
      (facts.Lossless ? "lossless" : "lossy") + " WebP.</p>\n<div class=\"grid\">\n";
  // The width and height attributes let the browser reserve each picture's space before it has
  // loaded, which matters because lazy loading fetches pictures only as they come near the view.
  for (int style = 1; style <= EffectCount; ++style)
    page += "<figure><img src=\"" + StyleFileName(style) + "\" width=\"" + width + "\" height=\"" +
            height + "\" loading=\"lazy\"><figcaption>" + std::to_string(style) + " " +
            HtmlEscaped(StyleName(style)) + "</figcaption></figure>\n";
  page += "</div>\n</body>\n</html>\n";
  return page;
}

}  // namespace vemlo
