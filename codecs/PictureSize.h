#pragma once

#include <cstdint>
#include <string_view>

namespace vemlo {

// The largest picture any decoder accepts: at most this many pixels a side...
inline constexpr int64_t MaxPictureSide = 32767;
// ...and at most this many bytes of 32-bit pixels.
inline constexpr int64_t MaxPictureBytes = int64_t{512} << 20;

// Whether a format can hold a picture with no pixels (BMP can, JPEG and PNG
// cannot).
enum class TEmptyPicture { Refused, Allowed };

// Every decoder calls this with the size a picture claims before it allocates
// anything for it. Raises ECodecError, naming format and dimensions, when a
// side is negative, larger than MaxPictureSide or (unless empty is Allowed)
// zero, or when the 32-bit pixels would need more than MaxPictureBytes.
void CheckPictureSize(std::string_view format, int64_t width, int64_t height,
                      TEmptyPicture empty = TEmptyPicture::Refused);

}  // namespace vemlo
