#pragma once

// libde265, the HEVC decoder under libheif, checks a sequence parameter set
// (SPS) once it has read it, and prints to stderr what it finds wrong before
// it gives up. The HEIF decoder makes the same checks first, on the
// parameter sets of a file's hvcC properties, so that a damaged file is
// refused without a word on the terminal. Used only inside codecs/.

#include <cstdint>
#include <span>
#include <string>

namespace vemlo {

// What is wrong with an SPS of the hvcC property's payload (after its box
// header), in libde265's terms: a picture side that is not a whole number
// of the smallest coding blocks, transform blocks that do not fit the coding
// blocks, a transform depth too large for them, a bit depth outside 8 to 16;
// and a picture larger than CheckPictureSize allows, which libde265 would
// allocate frames for. "" when every SPS passes, and when an SPS cannot be
// read as far as those fields (libde265 gives up on it before its checks,
// silently). SPS units of a layer other than 0, which libde265 passes over,
// are not checked.
std::string HevcConfigFault(std::span<const uint8_t> hvcC);

}  // namespace vemlo
