// The date a photo was taken, from its EXIF DateTimeOriginal.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "codecs/ExifDateTaken.h"
#include "codecs/JpegEncoder.h"
#include "tests/support/ExifBytes.h"
#include "tests/support/Pictures.h"

namespace vemlo {
namespace {

const std::vector<uint8_t>& PlainJpeg() {
  // Encoded on the first call and then shared by the tests, which get it by const reference.
  static const std::vector<uint8_t> jpeg =
      EncodeJpeg(test::FilledPicture(16, 8, PixelFromRGB(200, 100, 50)), 90);
  return jpeg;
}

TEST(ExifDateTaken, ReadsTheDateAndTimeToTheMinute) {
  // Seconds are dropped, not rounded: 18:02:59 gives 18:02, and the leap second 23:59:60 stays at
  // 23:59. Out of range fields, a day the month lacks, other separators and short text must each
  // give no date instead of a partial one.
  const struct {
    std::string text;
    std::optional<TDateTaken> date;
  } cases[] = {
      {"2026:12:14 18:02:59", TDateTaken{2026, 12, 14, 18, 2}},
      {"1999:01:01 00:00:00", TDateTaken{1999, 1, 1, 0, 0}},
      {"2024:02:29 23:59:60", TDateTaken{2024, 2, 29, 23, 59}},  // a leap day, a leap second
      {"    :  :     :  :  ", std::nullopt},                     // unknown, as cameras write it
      {"0000:00:00 00:00:00", std::nullopt},
      {"2023:02:29 12:00:00", std::nullopt},
      {"2026:13:01 12:00:00", std::nullopt},
      {"2026:12:14 24:00:00", std::nullopt},
      {"2026:12:14 18:60:00", std::nullopt},
      {"2026-12-14 18:02:59", std::nullopt},
      {"2026:12:14", std::nullopt},
      {"", std::nullopt},
  };
  // The text is printed on failure because all cases share one expectation.
  for (const auto& c : cases)
    EXPECT_EQ(JpegExifDateTaken(test::WithSegment(PlainJpeg(), test::ExifDateSegment(c.text))),
              c.date)
        << c.text;
}

TEST(ExifDateTaken, NothingWithoutExifOrFromDamagedBytes) {
  EXPECT_EQ(JpegExifDateTaken(PlainJpeg()), std::nullopt);
  EXPECT_EQ(JpegExifDateTaken({}), std::nullopt);
  // The same picture and text give a date in the first case of the table above, so a missing date
  // below comes from the cut alone.
  const std::vector<uint8_t> full =
      test::WithSegment(PlainJpeg(), test::ExifDateSegment("2026:12:14 18:02:59"));
  // Cut inside the segment: no complete segment, nothing read.
  for (const size_t size : {size_t{2}, size_t{10}, size_t{40}, size_t{70}})
    EXPECT_EQ(JpegExifDateTaken(std::span(full).first(size)), std::nullopt) << size;
}

}  // namespace
}  // namespace vemlo
