/*
 * Turns picture files, or bytes in memory, into bitmaps without transparency. The file's extension
 * or the given format picks an entry of the codec table, that entry's decoder runs, and OverBlack
 * flattens the result. The overload with a check looks at the size between reading and decoding,
 * so a throwing check stops the decoder from running.
 */
#include "codecs/PictureFile.h"

#include <string>
#include <vector>

#include "codecs/CodecError.h"
#include "codecs/FileBytes.h"
#include "codecs/metafile/Metafile.h"

namespace vemlo {

TBitmap OverBlack(TDecodedPicture picture) {
  TBitmap& pixels = picture.Pixels;
  // pixels is a reference, so returning it without the move would copy the bitmap.
  if (!picture.Transparent) return std::move(pixels);
  for (int y = 0; y < pixels.Height(); ++y) {
    TPixel* row = pixels.RowPixels(y);
    for (int x = 0; x < pixels.Width(); ++x) {
      const unsigned a = row[x] >> 24;
      // Adding 127 rounds to nearest: c = 100 at a = 130 gives 13127 / 255 = 51, not 50.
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

namespace {

const TPictureCodec& CodecOfFile(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  const TPictureCodec* codec = PictureCodecOfExtension(extension);
  if (!codec) throw ECodecError("Unknown picture file extension '" + extension + "'");
  return *codec;
}

}  // namespace

TBitmap ReadPictureFile(const std::filesystem::path& path, const TDecodeHints& hints) {
  // The temporary bytes live until the full expression ends, so the decoder's span stays valid.
  return OverBlack(CodecOfFile(path).Decode(ReadFileBytes(path), hints));
}

TBitmap ReadPictureFile(const std::filesystem::path& path, const TDecodeHints& hints,
                        const TPictureFileCheck& check) {
  const TPictureCodec& codec = CodecOfFile(path);
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  std::optional<TPictureHeader> header = ReadDecodedHeader(codec, bytes, hints);
  if (codec.Format == TPictureFormat::Metafile) {
    // Its size is known once it is parsed, which takes no pixels.
    const TMetafile metafile = ParseMetafile(bytes);
    header = TPictureHeader{metafile.Width, metafile.Height, 0};
  }
  // Calling an empty std::function would throw, hence the test of check.
  if (check && header) check({header->Width, header->Height, bytes.size(), header->DecoderBytes});
  return OverBlack(codec.Decode(bytes, hints));
}

}  // namespace vemlo
