#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vemlo {

// A command line that makes no sense; the text says what is wrong.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TRenderOptions {
  enum class TMode { List, Frame, Frames, Gallery };
  TMode Mode = TMode::Frame;
  std::filesystem::path From, To;
  int Style = -1;
  int Step = 4;
  int Progress = 50;
  uint32_t Seed = 0;
  bool Reverse = false;
  std::filesystem::path Out;      // one frame: .png or .bmp
  std::filesystem::path Frames;   // every frame of a run, into this folder
  std::filesystem::path Gallery;  // every style at one progress, in one picture
};

// What the command line asks for: either options to render with, or an exit
// with ExitCode after printing Out to standard output and Err to standard
// error (--help and --version: 0; a command line that makes no sense: 2).
struct TRenderCommandLine {
  std::optional<TRenderOptions> Options;
  int ExitCode = 0;
  std::string Out, Err;
};

// Reads the arguments after the program name.
TRenderCommandLine ParseRenderCommandLine(const std::vector<std::string>& args);

// The two lines a usage error prints on standard error: what is wrong, and
// where to read more.
std::string RenderUsageErrorText(const std::string& what);

}  // namespace vemlo
