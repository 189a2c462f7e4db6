#pragma once

#include <cstdint>
#include <filesystem>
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

// Reads the arguments after the program name. Raises EUsageError.
TRenderOptions ParseRenderOptions(const std::vector<std::string>& args);

extern const char* const RenderUsage;

}  // namespace vemlo
