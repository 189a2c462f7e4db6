#include "codecs/ExifOrientation.h"

#include <libexif/exif-data.h>

#include <memory>

#include "codecs/ExifSegment.h"

namespace vemlo {
namespace {

struct TExifDataFree {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

}  // namespace

int JpegExifOrientation(std::span<const uint8_t> jpeg) {
  const std::span<const uint8_t> segment = JpegExifSegment(jpeg);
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
