/*
 * Draws, copies and loads pictures of several kinds behind one interface. Loading picks a codec by
 * the file's extension, reads the whole file, shows the picture's facts to the caller's check,
 * then wraps the result in the class that suits its format and transparency. Plain bitmaps are
 * drawn by a stretched copy, pictures with opacity are blended, and metafiles are played anew at
 * each drawing. TPicture owns one such graphic and reports each replacement through OnChange.
 */
#include "framework/Graphics.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "codecs/CodecError.h"
#include "codecs/FileBytes.h"
#include "codecs/metafile/Metafile.h"

namespace vemlo {

TBitmap TGraphic::ToBitmap() const {
  throw EConvertError("Cannot assign a " + ClassName() + " to a TBitmap");
}

void TBitmapGraphic::Draw(TCanvas& canvas, const TRect& rect) const {
  canvas.StretchCopy(rect, FBitmap.Canvas(), FBitmap.BoundsRect());
}

std::unique_ptr<TGraphic> TBitmapGraphic::Clone() const {
  return std::make_unique<TBitmapGraphic>(FBitmap);
}

std::unique_ptr<TGraphic> TJpegImage::Clone() const {
  return std::make_unique<TJpegImage>(FBitmap);
}

std::unique_ptr<TGraphic> TIcon::Clone() const {
  return std::make_unique<TIcon>(FPixels);
}

std::unique_ptr<TGraphic> TTransparentImage::Clone() const {
  return std::make_unique<TTransparentImage>(FPixels);
}

void TAlphaGraphic::Draw(TCanvas& canvas, const TRect& rect) const {
  // Scale first, then blend each pixel by its opacity within the clip.
  const TRect area = NormalizedRect(rect);
  // Ends here before a scaled bitmap of no size is made.
  if (IsRectEmpty(area)) return;
  TBitmap scaled(area.Width(), area.Height());
  scaled.Canvas().StretchCopy({0, 0, area.Width(), area.Height()}, FPixels.Canvas(),
                              FPixels.BoundsRect());
  TBitmap& dest = canvas.Bitmap();
  // Pixels are written only where rect, the destination bitmap and the clip region (if set)
  // overlap, which keeps both At calls below in range.
  TRegion where(area);
  where &= TRegion(dest.BoundsRect());
  if (canvas.ClipRegion()) where &= *canvas.ClipRegion();
  where.ForEachRect([&](const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        // The scaled bitmap starts at area's corner: with area.Left = 10, canvas column 12 reads
        // scaled column 2.
        const TPixel s = scaled.At(x - area.Left, y - area.Top);
        const unsigned a = s >> 24;
        if (a == 0) continue;
        TPixel& d = dest.At(x, y);
        if (a == 255) {
          // An opaque pixel replaces the old one; the mask leaves 0 in its top byte instead of the
          // opacity.
          d = s & 0xFFFFFF;
          continue;
        }
        // Weighted mean of source and destination; the 127 rounds to nearest. With a = 128, sc =
        // 200 and dc = 100 it gives (25600 + 12700 + 127) / 255 = 150.
        const auto mix = [a](unsigned sc, unsigned dc) {
          return (sc * a + dc * (255 - a) + 127) / 255;
        };
        d = PixelFromRGB(uint8_t(mix(PixelRed(s), PixelRed(d))),
                         uint8_t(mix(PixelGreen(s), PixelGreen(d))),
                         uint8_t(mix(PixelBlue(s), PixelBlue(d))));
      }
  });
}

int TMetafileGraphic::Width() const {
  return FMetafile->Width;
}
int TMetafileGraphic::Height() const {
  return FMetafile->Height;
}

void TMetafileGraphic::Draw(TCanvas& canvas, const TRect& rect) const {
  const auto& clip = canvas.ClipRegion();
  PlayMetafile(*FMetafile, canvas.Bitmap(), rect, clip ? &*clip : nullptr);
}

std::unique_ptr<TGraphic> TMetafileGraphic::Clone() const {
  // Copies only the shared pointer, so a clone adds no second copy of the records.
  return std::make_unique<TMetafileGraphic>(FMetafile);
}

namespace {

// Plays a parsed metafile once onto a single pixel, so that a file whose
// records are damaged fails when it is loaded rather than when drawn.
std::unique_ptr<TGraphic> ProbedMetafile(std::shared_ptr<TMetafile> metafile) {
  TBitmap probe(1, 1);
  PlayMetafile(*metafile, probe, {0, 0, 1, 1});
  return std::make_unique<TMetafileGraphic>(std::move(metafile));
}

// The graphic that shows a decoded picture of the format.
std::unique_ptr<TGraphic> GraphicOf(TPictureFormat format, TDecodedPicture picture) {
  // The order matters: an icon stays a TIcon even when fully opaque, and transparency is tested
  // before the kinds that convert to plain bitmaps.
  if (format == TPictureFormat::Ico) return std::make_unique<TIcon>(std::move(picture.Pixels));
  if (picture.Transparent) return std::make_unique<TTransparentImage>(std::move(picture.Pixels));
  if (format == TPictureFormat::Jpeg)
    return std::make_unique<TJpegImage>(std::move(picture.Pixels));
  return std::make_unique<TBitmapGraphic>(std::move(picture.Pixels));
}

}  // namespace

std::string GraphicFileMask() {
  return PictureFileMask();
}

std::unique_ptr<TGraphic> LoadGraphicFromFile(const std::filesystem::path& path,
                                              const TGraphicCheck& check,
                                              const TDecodeHints& hints) {
  const std::string ext = path.extension().string();
  const TPictureCodec* codec = PictureCodecOfExtension(ext);
  if (!codec) throw ECodecError("Unknown picture file extension '" + ext + "'");
  const std::vector<uint8_t> bytes = ReadFileBytes(path);  // its errors name the path
  // Without a check, or when the header could not be read, nothing is tested and decoding goes
  // ahead.
  const auto checkHeader = [&](const std::optional<TPictureHeader>& header) {
    if (check && header)
      check({path, header->Width, header->Height, bytes.size(), header->DecoderBytes});
  };
  try {
    if (codec->Format == TPictureFormat::Metafile) {
      // Parsing takes no pixels; its size is known only after it.
      auto metafile = std::make_shared<TMetafile>(ParseMetafile(bytes));
      checkHeader(TPictureHeader{metafile->Width, metafile->Height, 0});
      return ProbedMetafile(std::move(metafile));
    }
    checkHeader(codec->ReadHeader(bytes));
    return GraphicOf(codec->Format, codec->Decode(bytes, hints));
  } catch (const ECodecError& e) {
    // Only codec errors gain the file name; other exceptions, such as a check's own type, pass
    // through as they are.
    throw ECodecError(std::string(e.what()) + " (file \"" + path.string() + "\")");
  }
}

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
  // The new graphic is in place before OnChange runs, so the handler already sees it.
  FGraphic = std::move(graphic);
  Changed();
}

void TPicture::Assign(const TPicture* other) {
  // The clone is made before the old graphic is released, so assigning a picture to itself works.
  SetGraphic(other && other->FGraphic ? other->FGraphic->Clone() : nullptr);
}

void TPicture::LoadFromFile(const std::filesystem::path& path) {
  SetGraphic(LoadGraphicFromFile(path));
}

}  // namespace vemlo
