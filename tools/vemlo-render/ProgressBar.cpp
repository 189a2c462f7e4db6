/*
 * Shows progress as one terminal line that is redrawn in place. Advance counts the work and, on a
 * live bar, redraws it with the text from ProgressLine; Note and Finish first wipe the bar so that
 * their text gets a clean line. FShown records whether a bar is on screen, which decides if there
 * is anything to wipe.
 */
#include "tools/vemlo-render/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vemlo {
namespace {

constexpr int BarWidth = 24;
constexpr auto RedrawInterval = std::chrono::milliseconds(100);

}  // namespace

// Rounds up, so time left reads 0:00 only when none remains: 59.2 gives "1:00", 3725 gives
// "1:02:05". Negative input counts as 0.
std::string ClockText(double seconds) {
  const long long whole = std::max(0LL, (long long)std::ceil(seconds));
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

std::string ProgressLine(int64_t done, int64_t total, double seconds, const std::string& unit) {
  done = std::clamp<int64_t>(done, 0, std::max<int64_t>(total, 0));
  // Rounds down, so the bar is full only when all is done: 50 of 200 fills 6 of 24. A total of 0
  // counts as full, which also avoids dividing by it.
  const int filled = total > 0 ? int(done * BarWidth / total) : BarWidth;
  std::string line = "[" + std::string(size_t(filled), '#') +
                     std::string(size_t(BarWidth - filled), '.') + "]  " + std::to_string(done) +
                     "/" + std::to_string(total) + " " + unit;
  // Without work done or time passed there is no pace to estimate from. 50 of 200 in 10 seconds is
  // 5 a second, so 150 / 5 leaves "0:30".
  if (done > 0 && seconds > 0) {
    const double fps = double(done) / seconds;
    char pace[64];
    if (unit == "frames")
      std::snprintf(pace, sizeof pace, "  %.1f fps  ", fps);
    else
      std::snprintf(pace, sizeof pace, "  %.1f a second  ", fps);
    line += pace + ClockText(double(total - done) / fps) + " left";
  }
  return line;
}

TProgressBar::TProgressBar(int64_t total, std::ostream& out, bool live, std::string unit)
    : FTotal(total), FOut(out), FLive(live), FUnit(std::move(unit)), FStart(TClock::now()) {}

TProgressBar::~TProgressBar() {
  Clear();
}

bool TProgressBar::StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

double TProgressBar::Elapsed() const {
  return std::chrono::duration<double>(TClock::now() - FStart).count();
}

void TProgressBar::Advance(int64_t frames) {
  FDone += frames;
  if (!FLive) return;
  const TClock::time_point now = TClock::now();
  // Limits redraws to one per interval, except for the first, which appears at once, and the last,
  // so that the bar does not stop short of the total.
  if (FShown && now - FLastDraw < RedrawInterval && FDone < FTotal) return;
  FLastDraw = now;
  // The trailing spaces cover what a longer line before left.
  FOut << '\r' << ProgressLine(FDone, FTotal, Elapsed(), FUnit) << "   " << std::flush;
  FShown = true;
}

// The bar stays away until the next Advance, which redraws it without waiting, since Clear has
// reset FShown.
void TProgressBar::Note(const std::string& line) {
  Clear();
  FOut << line << '\n' << std::flush;
}

void TProgressBar::Finish(const std::string& summary) {
  Clear();
  FOut << summary << '\n' << std::flush;
}

void TProgressBar::Clear() {
  if (!FShown) return;
  // Returns to the start of the line and erases to its end with a terminal control sequence. The
  // test above keeps this sequence out of output where no bar was drawn.
  FOut << "\r\033[K" << std::flush;
  FShown = false;
}

}  // namespace vemlo
