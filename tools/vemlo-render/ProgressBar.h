#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace vemlo {

// The line a long render shows while it works, redrawn in place with '\r':
//   [##########..........]  120/330 frames  31.2 fps  0:07 left
// done out of total, the pace since the start, and the time left at it.
// Other things than frames are counted as "12/150 animations  3.1 a second".
std::string ProgressLine(int64_t done, int64_t total, double seconds,
                         const std::string& unit = "frames");

// "0:07", "12:34", "1:02:03": a duration in whole seconds, rounded up.
std::string ClockText(double seconds);

// Shows the progress of a render of a known number of frames on a stream
// (standard error). Live, the line is redrawn at most ten times a second
// and replaced by the summary at the end; otherwise (the stream is a file
// or a pipe) only the summary is written. A bar that ends without Finish
// (an error, an interruption) clears its line.
class TProgressBar {
 public:
  TProgressBar(int64_t total, std::ostream& out, bool live, std::string unit = "frames");
  TProgressBar(const TProgressBar&) = delete;
  TProgressBar& operator=(const TProgressBar&) = delete;
  ~TProgressBar();

  // Whether standard error is a terminal: the usual choice of live.
  static bool StandardErrorIsTerminal();

  // Counts frames more as done.
  void Advance(int64_t frames = 1);

  // A new count of all frames, when it turns out fewer or more.
  void SetTotal(int64_t total) { FTotal = total; }

  // Writes a line of its own above the bar, which the next Advance redraws.
  void Note(const std::string& line);

  // Replaces the line with summary and a line end.
  void Finish(const std::string& summary);

  int64_t Done() const { return FDone; }
  // Seconds since the bar was made.
  double Elapsed() const;

 private:
  using TClock = std::chrono::steady_clock;

  void Clear();

  int64_t FTotal, FDone = 0;
  std::ostream& FOut;
  bool FLive;
  std::string FUnit;
  bool FShown = false;
  TClock::time_point FStart, FLastDraw;
};

}  // namespace vemlo
