/*
 * Turns picture data or a file into a plain bitmap over black: the codec table supplies the
 * decoder, and OverBlack flattens whatever opacity the decoder left.
 */
#include "codecs/PictureFile.h"

#include <string>
#include <vector>

#include "codecs/CodecError.h"
#include "codecs/FileBytes.h"

namespace vemlo {

TBitmap OverBlack(TDecodedPicture picture) {
  TBitmap& pixels = picture.Pixels;
  // pixels is a reference into the parameter, so return would not move from it without std::move.
  if (!picture.Transparent) return std::move(pixels);
  for (int y = 0; y < pixels.Height(); ++y) {
    TPixel* row = pixels.RowPixels(y);
    for (int x = 0; x < pixels.Width(); ++x) {
      const unsigned a = row[x] >> 24;
      // Adding 127 rounds to nearest: c = 200 at a = 128 gives 25727 / 255 = 100, and a = 255
      // leaves c unchanged.
      const auto scale = [a](unsigned c) { return uint8_t((c * a + 127) / 255); };
      row[x] = PixelFromRGB(scale(PixelRed(row[x])), scale(PixelGreen(row[x])),
                            scale(PixelBlue(row[x])));
    }
  }
  return std::move(pixels);
}

TBitmap DecodePicture(TPictureFormat format, std::span<const uint8_t> data,
                      const TDecodeHints& hints) {
  return OverBlack(PictureCodecOf(format).Decode(data, hints));
}

TBitmap ReadPictureFile(const std::filesystem::path& path, const TDecodeHints& hints) {
  const std::string extension = path.extension().string();
  const TPictureCodec* codec = PictureCodecOfExtension(extension);
  if (!codec) throw ECodecError("Unknown picture file extension '" + extension + "'");
  return OverBlack(codec->Decode(ReadFileBytes(path), hints));
}

}  // namespace vemlo
