#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "tools/vemlo-render/Palette.h"
#include "tools/vemlo-render/SlideshowSettings.h"

namespace vemlo {

struct TRenderOptions {
  enum class TMode { List, Frame, Frames, Gallery, Animation, AnimatedGallery, Slideshow };
  TMode Mode = TMode::Frame;
  std::filesystem::path From, To;
  int Style = -1;
  int Step = 4;
  int Progress = 50;
  uint32_t Seed = 0;
  bool Reverse = false;
  std::filesystem::path Out;      // one frame: .png or .bmp; a run: .webp or .gif
  std::filesystem::path Frames;   // every frame of a run, into this folder
  std::filesystem::path Gallery;  // every style at one progress, in one picture
  // Animations: the times of a frame and of the last, in ms; lossless WebP;
  // how GIF frames spread the colours they lack.
  int Delay = 40, Hold = 1000;
  bool Lossless = false;
  TDither Dither = TDither::None;
  bool Animated = false;                        // Gallery is a folder of one animation per style
  int GalleryWidth = 160, GalleryHeight = 120;  // of the animated gallery
  std::string SizeText;                         // --size, read by the mode that takes it
  TSlideshowSettings Slideshow;                 // a video of pictures, written to Out
};

// Options to render with, or the exit --help, --version or a command line
// that makes no sense asks for.
using TRenderCommandLine = TCommandLine<TRenderOptions>;

// Reads the arguments after the program name.
TRenderCommandLine ParseRenderCommandLine(const std::vector<std::string>& args);

// The two lines a usage error prints on standard error: what is wrong, and
// where to read more.
std::string RenderUsageErrorText(const std::string& what);

}  // namespace vemlo
