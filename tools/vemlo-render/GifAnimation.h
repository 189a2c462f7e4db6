#pragma once

#include <memory>

#include "tools/vemlo-render/AnimationWriter.h"
#include "tools/vemlo-render/Palette.h"

namespace vemlo {

// An animated GIF through giflib, looping forever (the NETSCAPE2.0
// extension): every frame whole, with a colour table of its own (see
// IndexFrame) and its time in a graphic control extension, in hundredths of
// a second (rounded, at least one).
class TGifAnimationWriter : public TAnimationWriter {
 public:
  // Raises ECodecError for a side outside 1 to 65535 pixels.
  TGifAnimationWriter(int width, int height, TDither dither);
  ~TGifAnimationWriter() override;

  void Add(const TBitmap& frame, int durationMs) override;
  std::vector<uint8_t> Finish() override;

 private:
  struct TEncoder;
  std::unique_ptr<TEncoder> FEncoder;
};

}  // namespace vemlo
