/*
 * Compares the gallery page's escaping and file naming with exact strings.
 */
#include <gtest/gtest.h>

#include "tools/vemlo-render/GalleryPage.h"

namespace vemlo {
namespace {

// An ampersand is escaped even where it already begins an entity, and letters outside ASCII pass
// unchanged.
TEST(GalleryPage, EscapesWhatHtmlReads) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"Expand from right", "Expand from right"},
      {"a & b", "a &amp; b"},
      {"<b>", "&lt;b&gt;"},
      {"\"quoted\" 'too'", "&quot;quoted&quot; &#39;too&#39;"},
      {"&amp;", "&amp;amp;"},
      {"grüße", "grüße"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(HtmlEscaped(text), escaped) << text;
}

// Padding to three digits keeps 42 before 150 when names sort as text.
TEST(GalleryPage, FileNamesSortInStyleOrder) {
  EXPECT_EQ(StyleFileName(1), "style-001.webp");
  EXPECT_EQ(StyleFileName(42), "style-042.webp");
  EXPECT_EQ(StyleFileName(150), "style-150.webp");
}

}  // namespace
}  // namespace vemlo
