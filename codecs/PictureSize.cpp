/*
 * Judges a picture by its claimed sides alone, in an order where each check makes the next one
 * sound.
 */
#include "codecs/PictureSize.h"

#include <string>

#include "codecs/CodecError.h"

namespace vemlo {

void CheckPictureSize(std::string_view format, int64_t width, int64_t height, TEmptyPicture empty) {
  // Called only on the way to a throw, so a picture that passes builds no string.
  const auto sizeText = [&] {
    return std::string(format) + " picture size " + std::to_string(width) + " x " +
           std::to_string(height);
  };
  if (width < 0 || height < 0) throw ECodecError(sizeText() + " is invalid");
  if (empty == TEmptyPicture::Refused && (width == 0 || height == 0)) {
    throw ECodecError(sizeText() + " is invalid: a side is 0");
  }
  if (width > MaxPictureSide || height > MaxPictureSide) {
    throw ECodecError(sizeText() + " is too large: a side may be at most " +
                      std::to_string(MaxPictureSide) + " pixels");
  }
  // Both sides are at most 32767 here, so the product cannot overflow.
  if (width * height * 4 > MaxPictureBytes) {
    // The limit itself passes: 16384 x 8192 needs exactly 512 MiB, 16384 x 8193 is refused.
    throw ECodecError(sizeText() + " is too large: its pixels would need more than " +
                      std::to_string(MaxPictureBytes >> 20) + " MiB");
  }
}

}  // namespace vemlo
