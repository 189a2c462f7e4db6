#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "raster/Bitmap.h"

namespace vemlo {

// The largest picture --from or --to may give for one use: a run is
// composed at the new picture's own size, each picture held at that size
// several times over, so the limit keeps the renderer below some 300 MB.
// The slideshow video fits pictures of any size into its frames instead.
struct TStillLimit {
  int Width = 0;  // the limit is Width x Height pixels, in any shape
  int Height = 0;
  std::string_view Use;  // for the text: "a frame", ...
  int64_t Pixels() const { return int64_t(Width) * Height; }
};

// A frame or the frames of a run (--out FILE.png, --frames): the new
// picture, the snapshot and the frame are held, the old picture too while
// the snapshot is made, 64 MiB each at 16.8 megapixels.
inline constexpr TStillLimit FrameStillLimit = {4096, 4096, "a frame"};
// An animation or a gallery: their encoders and thumbnails hold several
// frames more.
inline constexpr TStillLimit PreviewStillLimit = {3840, 2160, "an animation or a gallery"};

// The most a still's decoding may take, by its header: its pixels, the
// file's bytes and the decoder's own memory (a progressive JPEG's
// coefficients: 96 MiB for 16.8 megapixels of full colour). The other
// picture is held while one decodes.
inline constexpr uint64_t MaxStillDecodeBytes = uint64_t{176} << 20;

// Reads a picture a run is composed from, given by option ("--from" or
// "--to"). Its size is checked from its header, before it is decoded: more
// pixels than limit raises ECodecError "--to PATH: the picture is W x H
// pixels (N megapixels), more than the 16.8 megapixels (4096 x 4096) a
// picture given by --to may have for a frame: ...", a decoding above
// MaxStillDecodeBytes "--to PATH: decoding the picture, W x H pixels, would
// take N MiB, more than ...". A file that cannot be read raises "--to:
// Cannot read 'PATH': reason", any other fault of it "--to PATH: " and the
// codec's text (ECodecError).
TBitmap ReadStill(const std::filesystem::path& path, std::string_view option,
                  const TStillLimit& limit);

}  // namespace vemlo
