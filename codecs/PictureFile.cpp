#include "codecs/PictureFile.h"

#include <string>
#include <vector>

#include "codecs/BmpDecoder.h"
#include "codecs/CodecError.h"
#include "codecs/FileBytes.h"
#include "codecs/IcoDecoder.h"
#include "codecs/JpegDecoder.h"
#include "codecs/PngDecoder.h"
#include "codecs/metafile/Metafile.h"

namespace vemlo {
namespace {

// The icon's pixels blended over black by their opacity (the fourth byte),
// rounded as an icon drawn over a bitmap is.
TBitmap IconOverBlack(TBitmap icon) {
  for (int y = 0; y < icon.Height(); ++y) {
    TPixel* row = icon.RowPixels(y);
    for (int x = 0; x < icon.Width(); ++x) {
      const unsigned a = row[x] >> 24;
      const auto scale = [a](unsigned c) { return uint8_t((c * a + 127) / 255); };
      row[x] = PixelFromRGB(scale(PixelRed(row[x])), scale(PixelGreen(row[x])),
                            scale(PixelBlue(row[x])));
    }
  }
  return icon;
}

TBitmap PlayedMetafile(std::span<const uint8_t> data) {
  const TMetafile metafile = ParseMetafile(data);
  TBitmap bitmap(metafile.Width, metafile.Height);
  PlayMetafile(metafile, bitmap, {0, 0, metafile.Width, metafile.Height});
  return bitmap;
}

}  // namespace

TBitmap DecodePicture(TPictureFormat format, std::span<const uint8_t> data) {
  switch (format) {
    case TPictureFormat::Jpeg:
      return DecodeJpeg(data);
    case TPictureFormat::Bmp:
      return DecodeBmp(data);
    case TPictureFormat::Png:
      return DecodePng(data);
    case TPictureFormat::Ico:
      return IconOverBlack(DecodeIco(data));
    case TPictureFormat::Metafile:
      return PlayedMetafile(data);
  }
  throw ECodecError("Unknown picture format");
}

TBitmap ReadPictureFile(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  const std::optional<TPictureFormat> format = PictureFormatOfExtension(extension);
  if (!format) throw ECodecError("Unknown picture file extension '" + extension + "'");
  return DecodePicture(*format, ReadFileBytes(path));
}

}  // namespace vemlo
