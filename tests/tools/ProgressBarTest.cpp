// The render's progress line and bar.

#include <gtest/gtest.h>

#include <sstream>

#include "tools/vemlo-render/ProgressBar.h"

namespace vemlo {
namespace {

// Partial seconds round up before the split into minutes and hours, so 59.5 becomes 60 and carries
// into 1:00 instead of showing 0:60. Hours appear only when there are some, as in 3723 = 3600 + 2
// * 60 + 3. Negative time shows as 0:00.
TEST(ProgressBar, ClockTextRoundsUpToWholeSeconds) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0, "0:00"},    {0.2, "0:01"},     {7, "0:07"}, {59.5, "1:00"},
               {754, "12:34"}, {3723, "1:02:03"}, {-3, "0:00"}};
  for (const auto& c : cases) EXPECT_EQ(ClockText(c.seconds), c.text) << c.seconds;
}

// The bar has 24 cells and drops part cells: 30 of 150 is 4.8 cells and draws 4. Time left is the
// remaining count over the pace, so 10 of 40 in 1 second leaves 30 / 10 = 3 seconds. With nothing
// done there is no pace, and both figures are left out.
TEST(ProgressBar, LineShowsBarCountPaceAndTimeLeft) {
  const struct {
    int64_t done, total;
    double seconds;
    const char* line;
  } cases[] = {
      {0, 330, 0, "[........................]  0/330 frames"},
      {120, 240, 4, "[############............]  120/240 frames  30.0 fps  0:04 left"},
      {240, 240, 8, "[########################]  240/240 frames  30.0 fps  0:00 left"},
      {10, 40, 1, "[######..................]  10/40 frames  10.0 fps  0:03 left"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgressLine(c.done, c.total, c.seconds), c.line);
  EXPECT_EQ(ProgressLine(30, 150, 10, "animations"),
            "[####....................]  30/150 animations  3.0 a second  0:40 left");
}

TEST(ProgressBar, NotLiveWritesOnlyTheSummary) {
  std::ostringstream out;
  {
    TProgressBar bar(10, out, false);
    for (int i = 0; i < 10; ++i) bar.Advance();
    EXPECT_EQ(bar.Done(), 10);
    bar.Finish("vemlo-render: wrote x.mp4");
  }
  EXPECT_EQ(out.str(), "vemlo-render: wrote x.mp4\n");
}

TEST(ProgressBar, LiveRedrawsInPlaceAndEndsWithTheSummaryOnAClearedLine) {
  std::ostringstream out;
  TProgressBar bar(4, out, true);
  bar.Advance(4);  // the last frame is always drawn
  bar.Finish("done");
  const std::string text = out.str();
  EXPECT_EQ(text.rfind('\r', 0), 0u) << text;
  EXPECT_NE(text.find("4/4 frames"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\033[Kdone\n"), std::string::npos) << text;
}

TEST(ProgressBar, LiveBarLeftWithoutASummaryClearsItsLine) {
  std::ostringstream out;
  {
    TProgressBar bar(100, out, true);
    bar.Advance();
  }
  const std::string text = out.str();
  // The clearing sequence is four characters long and must be the last thing written, after
  // whatever the bar drew.
  EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K");
}

}  // namespace
}  // namespace vemlo
