#pragma once

// What the HEIF decoder reads from a file's boxes itself, for the checks it
// makes before libheif decodes: libheif hands the HEVC parameter sets to
// libde265 unchecked, and allocates a grid's or overlay's canvas at the size
// the item's own data gives, whatever the image's size says. Used only
// inside codecs/.
//
// libheif reads one top-level meta box (the last, in the version built
// against) and one of each box in it. So that a check covers whichever
// it reads, every reading is made here: every top-level meta box, and in each
// every iinf, iloc, idat, iprp and ipco, and every iloc entry of an item. A
// well-formed file has one of each, and one reading. A box that runs past its
// parent ends the walk there; nothing is read outside data.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vemlo {

// The payload, after its box header, of every hvcC property (in meta, iprp,
// ipco).
std::vector<std::span<const uint8_t>> HeifHevcConfigs(std::span<const uint8_t> data);

struct THeifCanvas {
  int64_t Width = 0;
  int64_t Height = 0;
};

// The canvas of every grid and overlay (iovl) item: its output size, from
// the item's data as iloc places it (in the file, or in idat), once for each
// reading. nullopt where a reading cannot be made (extents outside the file
// or the idat, data too short for the sides) and for an item with no iloc
// entry: libheif may still read something there, so the caller cannot know
// the canvas.
std::vector<std::optional<THeifCanvas>> HeifDerivedCanvases(std::span<const uint8_t> data);

}  // namespace vemlo
