// A picture read as the slideshow reads one, under libFuzzer: the format
// table's entry for an extension, its header reader, its decoder with the
// fit hints the slideshow passes for its screen (a JPEG scaled in the
// decoder, turned upright by its EXIF orientation), the picture over black,
// and the EXIF date its caption shows. Any input may be refused with
// ECodecError; anything else escaping, a crash, a sanitizer report or a hang
// is a bug, and so is a picture that breaks what the table promises:
// - a picture decoded at full size has the size its header gives (turned a
//   quarter for a JPEG's EXIF orientation 5 to 8);
// - a JPEG decoded smaller for a box is never smaller than the box needs:
//   fitting it into the box does not enlarge it;
// - a date taken is a date a calendar has, and its caption text is made.
//
// The input: one byte that picks the extension, two little-endian 16-bit
// numbers for the box (each taken modulo 4097; the hints are given when
// both are above 0), then the file's bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "app/PictureCaption.h"
#include "codecs/CodecError.h"
#include "codecs/ExifDateTaken.h"
#include "codecs/ExifOrientation.h"
#include "codecs/PictureCodecs.h"
#include "codecs/PictureFile.h"

namespace {

using namespace vemlo;

// One extension of each format's entry, and one that has none.
constexpr std::string_view Extensions[] = {"jpg", "png",  "bmp", "ico",  "gif", "webp",
                                           "tif", "heic", "wmf", "JPEG", "txt"};

void Check(bool condition) {
  if (!condition) std::abort();
}

int DaysIn(int year, int month) {
  static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : Days[month - 1];
}

void CheckDateTaken(std::span<const uint8_t> file) {
  const std::optional<TDateTaken> date = JpegExifDateTaken(file);
  if (!date) return;
  Check(date->Month >= 1 && date->Month <= 12);
  Check(date->Day >= 1 && date->Day <= DaysIn(date->Year, date->Month));
  Check(date->Hour >= 0 && date->Hour <= 23 && date->Minute >= 0 && date->Minute <= 59);
  Check(!DateTakenText(*date).empty());
}

// The picture as decoded (upright) against the header's stored size.
void CheckSize(const TPictureCodec& codec, std::span<const uint8_t> file, const TBitmap& picture,
               const std::optional<TPictureHeader>& header, const TDecodeHints& hints) {
  if (!header) return;
  int64_t width = header->Width, height = header->Height;
  if (codec.Format == TPictureFormat::Jpeg) {
    const int orientation = JpegExifOrientation(file);
    if (orientation >= 5 && orientation <= 8) std::swap(width, height);
  }
  if (codec.Format != TPictureFormat::Jpeg && codec.Format != TPictureFormat::Png &&
      codec.Format != TPictureFormat::Bmp)
    return;  // the other readers' sizes are checked by their decoders alone
  if (picture.Width() == width && picture.Height() == height) return;
  // Only a JPEG with a box may come out smaller, and then it still covers
  // the box one way or the other.
  Check(codec.Format == TPictureFormat::Jpeg && hints.FitWidth > 0 && hints.FitHeight > 0);
  Check(picture.Width() <= width && picture.Height() <= height);
  Check(picture.Width() >= hints.FitWidth || picture.Height() >= hints.FitHeight);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const TPictureCodec* codec = PictureCodecOfExtension(Extensions[data[0] % std::size(Extensions)]);
  if (!codec) return 0;
  TDecodeHints hints;
  const int boxWidth = (data[1] | data[2] << 8) % 4097, boxHeight = (data[3] | data[4] << 8) % 4097;
  if (boxWidth > 0 && boxHeight > 0) hints = {boxWidth, boxHeight};
  const std::span<const uint8_t> file(data + 5, size - 5);

  CheckDateTaken(file);
  const std::optional<TPictureHeader> header =
      codec->ReadHeader ? codec->ReadHeader(file) : std::nullopt;
  if (header) Check(header->Width >= 0 && header->Height >= 0);
  try {
    const TBitmap picture = OverBlack(codec->Decode(file, hints));
    CheckSize(*codec, file, picture, header, hints);
    // Touch every pixel, so that a short allocation shows.
    volatile TPixel sum = 0;
    for (int y = 0; y < picture.Height(); ++y) {
      const TPixel* row = picture.RowPixels(y);
      for (int x = 0; x < picture.Width(); ++x) sum = sum + row[x];
    }
  } catch (const ECodecError&) {
  }
  return 0;
}
