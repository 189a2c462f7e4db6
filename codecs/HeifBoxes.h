#pragma once

// What the HEIF decoder reads from a file's boxes itself, for the checks it
// makes before libheif decodes: libheif hands the HEVC parameter sets to
// libde265 unchecked, and allocates a grid's or overlay's canvas at the size
// the item's own data gives, whatever the image's size says. Used only
// inside codecs/.
//
// The boxes are read as libheif reads them: the first meta box, and in it
// the first iinf, iloc, idat and iprp. A box that runs past its parent
// ends the walk there; nothing is read outside data.

#include <cstdint>
#include <span>
#include <vector>

namespace vemlo {

// The payload, after its box header, of every hvcC property (meta, iprp,
// ipco).
std::vector<std::span<const uint8_t>> HeifHevcConfigs(std::span<const uint8_t> data);

struct THeifCanvas {
  int64_t Width = 0;
  int64_t Height = 0;
};

// The canvas of every grid and overlay (iovl) item whose data can be read:
// its output size, from the item's data as iloc places it (in the file, or
// in idat).
std::vector<THeifCanvas> HeifDerivedCanvases(std::span<const uint8_t> data);

}  // namespace vemlo
