#include "codecs/ExifOrientation.h"

#include <libexif/exif-data.h>

#include <cstring>
#include <memory>

namespace vemlo {
namespace {

constexpr uint8_t ExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};

// The payload of the first complete APP1 segment that starts with the EXIF
// header ("Exif", two zero bytes), found as libjpeg finds markers; empty when
// the file has none before its first scan.
std::span<const uint8_t> ExifSegment(std::span<const uint8_t> jpeg) {
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return {};
  size_t at = 2;
  for (;;) {
    while (at < jpeg.size() && jpeg[at] != 0xFF) ++at;
    while (at < jpeg.size() && jpeg[at] == 0xFF) ++at;
    if (at >= jpeg.size()) return {};
    const uint8_t marker = jpeg[at++];
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || jpeg.size() - at < 2) return {};
    const size_t length = size_t(jpeg[at]) << 8 | jpeg[at + 1];
    if (length < 2 || jpeg.size() - at < length) return {};
    const std::span<const uint8_t> payload = jpeg.subspan(at + 2, length - 2);
    if (marker == 0xE1 && payload.size() >= sizeof ExifHeader &&
        std::memcmp(payload.data(), ExifHeader, sizeof ExifHeader) == 0) {
      return payload;
    }
    at += length;
  }
}

struct TExifDataFree {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

}  // namespace

int JpegExifOrientation(std::span<const uint8_t> jpeg) {
  const std::span<const uint8_t> segment = ExifSegment(jpeg);
  if (segment.empty()) return 1;
  // No ExifLog is set, so libexif reports nothing. Following the EXIF rules
  // would have it add the tags they require, with default values.
  const std::unique_ptr<ExifData, TExifDataFree> exif(exif_data_new());
  if (!exif) return 1;
  exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(exif.get(), segment.data(), unsigned(segment.size()));

  const ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components != 1 ||
      entry->data == nullptr || entry->size < 2) {
    return 1;
  }
  const int orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif.get()));
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

}  // namespace vemlo
