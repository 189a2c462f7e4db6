#pragma once

#include <cstdint>
#include <vector>

#include "raster/Bitmap.h"

namespace vemlo {

// Frames in, the bytes of one looping animated picture out. Every frame has
// the size the writer was made for; Finish ends the animation and no frame
// may follow. Both raise ECodecError when the library fails.
class TAnimationWriter {
 public:
  virtual ~TAnimationWriter() = default;
  virtual void Add(const TBitmap& frame, int durationMs) = 0;
  virtual std::vector<uint8_t> Finish() = 0;
};

}  // namespace vemlo
