/*
 * Takes the EXIF segment out of the JPEG bytes, has libexif parse it and reads the date from fixed
 * positions in the tag's text. A failure at any stage gives an empty result, so a returned date
 * has passed every check.
 */
#include "codecs/ExifDateTaken.h"

#include <libexif/exif-data.h>

#include <chrono>
#include <memory>
#include <string_view>

#include "codecs/ExifSegment.h"

namespace vemlo {
namespace {

struct TExifDataFree {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

// The number in text[at, at + digits), or -1 when those are not all digits.
int Digits(std::string_view text, size_t at, size_t digits) {
  // The caller makes sure the range lies inside text. "08" gives 8, while " 8" gives -1.
  int n = 0;
  for (size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

}  // namespace

std::optional<TDateTaken> JpegExifDateTaken(std::span<const uint8_t> jpeg) {
  const std::span<const uint8_t> segment = JpegExifSegment(jpeg);
  if (segment.empty()) return std::nullopt;
  const std::unique_ptr<ExifData, TExifDataFree> exif(exif_data_new());
  if (!exif) return std::nullopt;
  // Has to come before the load, which is when libexif acts on this option.
  exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(exif.get(), segment.data(), unsigned(segment.size()));

  const ExifEntry* entry =
      exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
  // "YYYY:MM:DD HH:MM:SS" and its terminating zero; some writers leave it out.
  if (entry == nullptr || entry->format != EXIF_FORMAT_ASCII || entry->data == nullptr ||
      entry->size < 19)
    return std::nullopt;
  // Only a view: the characters belong to exif, and the terminating zero is not counted on.
  const std::string_view text(reinterpret_cast<const char*>(entry->data), 19);
  if (text[4] != ':' || text[7] != ':' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  const TDateTaken date{Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2),
                        Digits(text, 11, 2), Digits(text, 14, 2)};
  const std::chrono::year_month_day day{std::chrono::year(date.Year),
                                        std::chrono::month(unsigned(date.Month)),
                                        std::chrono::day(unsigned(date.Day))};
  // The year needs its own test because chrono accepts year 0 and the -1 from Digits; day.ok()
  // turns down dates such as 30 February. Seconds are checked, with 60 allowed for a leap second,
  // but not returned.
  if (date.Year < 1 || date.Month < 1 || date.Day < 1 || !day.ok() || date.Hour < 0 ||
      date.Hour > 23 || date.Minute < 0 || date.Minute > 59 || Digits(text, 17, 2) < 0 ||
      Digits(text, 17, 2) > 60)
    return std::nullopt;
  return date;
}

}  // namespace vemlo
