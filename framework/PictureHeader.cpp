/*
 * Each function fixes one format and hands the bytes to ReadPictureHeader, whose result, an empty
 * optional included, goes back to the caller unchanged.
 */
#include "framework/PictureHeader.h"

namespace vemlo {

std::optional<TPictureHeader> ReadJpegHeader(std::span<const uint8_t> data) {
  return ReadPictureHeader(TPictureFormat::Jpeg, data);
}

std::optional<TPictureHeader> ReadBmpHeader(std::span<const uint8_t> data) {
  return ReadPictureHeader(TPictureFormat::Bmp, data);
}

std::optional<TPictureHeader> ReadIcoHeader(std::span<const uint8_t> data) {
  return ReadPictureHeader(TPictureFormat::Ico, data);
}

}  // namespace vemlo
