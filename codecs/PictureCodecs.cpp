#include "codecs/PictureCodecs.h"

#include <algorithm>

#include "codecs/BmpDecoder.h"
#include "codecs/CodecError.h"
#include "codecs/ExifOrientation.h"
#include "codecs/GifDecoder.h"
#include "codecs/HeifDecoder.h"
#include "codecs/IcoDecoder.h"
#include "codecs/JpegDecoder.h"
#include "codecs/PngDecoder.h"
#include "codecs/TiffDecoder.h"
#include "codecs/WebpDecoder.h"
#include "codecs/metafile/Metafile.h"
#include "raster/AsciiCase.h"
#include "raster/Orientation.h"

namespace vemlo {
namespace {

TDecodedPicture Opaque(TBitmap pixels) {
  return {std::move(pixels), false};
}

// Pixels with their opacity in the fourth byte: transparent only when some
// pixel is not fully opaque, so that an opaque picture is drawn as a plain
// bitmap.
TDecodedPicture WithOpacity(TBitmap pixels) {
  for (int y = 0; y < pixels.Height(); ++y) {
    const TPixel* row = pixels.RowPixels(y);
    if (std::any_of(row, row + pixels.Width(), [](TPixel p) { return p >> 24 != 255; }))
      return {std::move(pixels), true};
  }
  for (int y = 0; y < pixels.Height(); ++y) {
    TPixel* row = pixels.RowPixels(y);
    std::transform(row, row + pixels.Width(), row, [](TPixel p) { return p & 0xFFFFFF; });
  }
  return {std::move(pixels), false};
}

// The eighths a JPEG of the header's size, turned by its EXIF orientation,
// is decoded at for the hints: the smallest that still covers the box
// upright, 8 when no box is given.
int JpegEighthsFor(const TPictureHeader& header, int orientation, const TDecodeHints& hints) {
  if (hints.FitWidth <= 0 || hints.FitHeight <= 0) return 8;
  // Orientations 5 to 8 turn the picture a quarter: it fits the box turned
  // the other way before.
  const bool quarter = orientation >= 5 && orientation <= 8;
  return JpegEighthsToCover(header.Width, header.Height, quarter ? hints.FitHeight : hints.FitWidth,
                            quarter ? hints.FitWidth : hints.FitHeight);
}

// Upright as its EXIF orientation says; fitted into a box, at the smallest
// scale that still covers the box upright.
TDecodedPicture JpegPicture(std::span<const uint8_t> data, const TDecodeHints& hints) {
  const int orientation = JpegExifOrientation(data);
  int eighths = 8;
  if (const std::optional<TPictureHeader> header = ReadJpegHeader(data))
    eighths = JpegEighthsFor(*header, orientation, hints);
  TBitmap pixels = eighths == 8 ? DecodeJpeg(data) : DecodeJpegScaled(data, eighths);
  if (orientation == 1) return Opaque(std::move(pixels));
  return Opaque(OrientedBitmap(pixels, orientation));
}

// A JPEG's header at the size JpegPicture decodes it: each side times
// eighths/8, rounded up as libjpeg rounds it; libjpeg's coefficients are
// kept at full size, the turned copy is one of the decoded size.
std::optional<TPictureHeader> JpegDecodedHeader(std::span<const uint8_t> data,
                                                const TDecodeHints& hints) {
  std::optional<TPictureHeader> header = ReadJpegHeader(data);
  if (!header) return header;
  const int orientation = JpegExifOrientation(data);
  const int64_t eighths = JpegEighthsFor(*header, orientation, hints);
  header->Width = (header->Width * eighths + 7) / 8;
  header->Height = (header->Height * eighths + 7) / 8;
  if (orientation != 1)
    header->DecoderBytes += uint64_t(header->Width) * uint64_t(header->Height) * sizeof(TPixel);
  return header;
}

// A JPEG turned or mirrored by its EXIF orientation holds its picture twice
// for a moment: the turned copy counts as the decoder's.
std::optional<TPictureHeader> JpegPictureHeader(std::span<const uint8_t> data) {
  return JpegDecodedHeader(data, {});
}

TDecodedPicture BmpPicture(std::span<const uint8_t> data, const TDecodeHints&) {
  return Opaque(DecodeBmp(data));
}

TDecodedPicture PngPicture(std::span<const uint8_t> data, const TDecodeHints&) {
  return WithOpacity(DecodePngWithAlpha(data, "PNG"));
}

// An icon keeps its opacity even where every pixel is opaque: it is drawn
// as icons are.
TDecodedPicture IcoPicture(std::span<const uint8_t> data, const TDecodeHints&) {
  return {DecodeIco(data), true};
}

TDecodedPicture WebpPicture(std::span<const uint8_t> data, const TDecodeHints&) {
  return WithOpacity(DecodeWebp(data));
}

TDecodedPicture GifPicture(std::span<const uint8_t> data, const TDecodeHints&) {
  return WithOpacity(DecodeGif(data));
}

TDecodedPicture TiffPicture(std::span<const uint8_t> data, const TDecodeHints&) {
  return WithOpacity(DecodeTiff(data));
}

// libheif applies the file's own rotation, mirror and crop.
TDecodedPicture HeifPicture(std::span<const uint8_t> data, const TDecodeHints&) {
  return WithOpacity(DecodeHeif(data));
}

TDecodedPicture MetafilePicture(std::span<const uint8_t> data, const TDecodeHints&) {
  const TMetafile metafile = ParseMetafile(data);
  TBitmap bitmap(metafile.Width, metafile.Height);
  PlayMetafile(metafile, bitmap, {0, 0, metafile.Width, metafile.Height});
  return Opaque(std::move(bitmap));
}

using F = TPictureFormat;

// clang-format off
constexpr TPictureCodec Codecs[] = {
    {"wmf",  F::Metafile, "metafile", nullptr,           MetafilePicture},
    {"emf",  F::Metafile, "metafile", nullptr,           MetafilePicture},
    {"ico",  F::Ico,      "icon",     ReadIcoHeader,     IcoPicture},
    {"bmp",  F::Bmp,      "bitmap",   ReadBmpHeader,     BmpPicture},
    {"jpeg", F::Jpeg,     "JPEG",     JpegPictureHeader, JpegPicture},
    {"jpg",  F::Jpeg,     "JPEG",     JpegPictureHeader, JpegPicture},
    {"png",  F::Png,      "PNG",      ReadPngHeader,     PngPicture},
    {"webp", F::Webp,     "WebP",     ReadWebpHeader,    WebpPicture},
    {"gif",  F::Gif,      "GIF",      ReadGifHeader,     GifPicture},
    {"tif",  F::Tiff,     "TIFF",     ReadTiffHeader,    TiffPicture},
    {"tiff", F::Tiff,     "TIFF",     ReadTiffHeader,    TiffPicture},
    {"heic", F::Heif,     "HEIF",     ReadHeifHeader,    HeifPicture},
    {"heif", F::Heif,     "HEIF",     ReadHeifHeader,    HeifPicture},
    {"avif", F::Heif,     "HEIF",     ReadHeifHeader,    HeifPicture},
};
// clang-format on

}  // namespace

std::span<const TPictureCodec> PictureCodecs() {
  return Codecs;
}

const TPictureCodec* PictureCodecOfExtension(std::string_view extension) {
  if (extension.starts_with('.')) extension.remove_prefix(1);
  for (const TPictureCodec& codec : Codecs)
    if (EqualsIgnoringAsciiCase(extension, codec.Extension)) return &codec;
  return nullptr;
}

std::optional<TPictureFormat> PictureFormatOfExtension(std::string_view extension) {
  const TPictureCodec* codec = PictureCodecOfExtension(extension);
  return codec ? std::optional(codec->Format) : std::nullopt;
}

std::optional<TPictureHeader> ReadDecodedHeader(const TPictureCodec& codec,
                                                std::span<const uint8_t> data,
                                                const TDecodeHints& hints) {
  if (codec.Format == TPictureFormat::Jpeg) return JpegDecodedHeader(data, hints);
  return codec.ReadHeader ? codec.ReadHeader(data) : std::nullopt;
}

const TPictureCodec& PictureCodecOf(TPictureFormat format) {
  for (const TPictureCodec& codec : Codecs)
    if (codec.Format == format) return codec;
  throw ECodecError("No decoder for picture format " + std::to_string(int(format)));
}

std::string PictureFileMask() {
  std::string mask;
  for (auto it = std::rbegin(Codecs); it != std::rend(Codecs); ++it) {
    if (!mask.empty()) mask += ";";
    mask += "*.";
    mask += it->Extension;
  }
  return mask;
}

}  // namespace vemlo
