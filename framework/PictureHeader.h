#pragma once

// The picture loader's look at a file's header before it decodes the file;
// the codecs read the headers (ReadPictureHeader), these name the formats
// the loader asks about.

#include <cstdint>
#include <optional>
#include <span>

#include "codecs/PictureHeader.h"

namespace vemlo {

std::optional<TPictureHeader> ReadJpegHeader(std::span<const uint8_t> data);
std::optional<TPictureHeader> ReadBmpHeader(std::span<const uint8_t> data);
std::optional<TPictureHeader> ReadIcoHeader(std::span<const uint8_t> data);

}  // namespace vemlo
