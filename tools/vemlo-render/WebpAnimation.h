#pragma once

#include <memory>

#include "tools/vemlo-render/AnimationWriter.h"

namespace vemlo {

// An animated WebP through libwebp's animation encoder, looping forever:
// lossy at quality 80, or lossless. The encoder stores only what changes
// from one frame to the next; a frame that changes nothing lengthens the one
// before it.
class TWebpAnimationWriter : public TAnimationWriter {
 public:
  // Raises ECodecError for a side outside 1 to 16383 pixels.
  TWebpAnimationWriter(int width, int height, bool lossless);
  ~TWebpAnimationWriter() override;

  void Add(const TBitmap& frame, int durationMs) override;
  std::vector<uint8_t> Finish() override;

 private:
  struct TEncoder;
  std::unique_ptr<TEncoder> FEncoder;
};

}  // namespace vemlo
