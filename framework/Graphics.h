#pragma once

// Graphics: pictures of any kind the loader knows, and the holder that the
// view and the forms keep them in.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "codecs/PictureCodecs.h"
#include "framework/Errors.h"
#include "raster/Bitmap.h"

namespace vemlo {

struct TMetafile;

class TGraphic {
 public:
  virtual ~TGraphic() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  bool Empty() const { return Width() == 0 || Height() == 0; }
  // Draws the graphic into rect of canvas, scaled to it by nearest pixel;
  // respects the canvas's clip region.
  virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;
  // The graphic as a bitmap. Bitmaps and JPEG images convert; other kinds
  // raise EConvertError and must be drawn onto a bitmap instead.
  virtual TBitmap ToBitmap() const;
  // The same into a bitmap that exists: its memory is reused when it is
  // large enough. Raises EConvertError as ToBitmap does.
  virtual void AssignTo(TBitmap& bitmap) const { bitmap = ToBitmap(); }
  virtual std::unique_ptr<TGraphic> Clone() const = 0;
  virtual std::string ClassName() const = 0;
};

// A graphic that is a bitmap already.
class TBitmapGraphic : public TGraphic {
 public:
  explicit TBitmapGraphic(TBitmap bitmap) : FBitmap(std::move(bitmap)) {}
  int Width() const override { return FBitmap.Width(); }
  int Height() const override { return FBitmap.Height(); }
  void Draw(TCanvas& canvas, const TRect& rect) const override;
  TBitmap ToBitmap() const override { return FBitmap; }
  void AssignTo(TBitmap& bitmap) const override { bitmap = FBitmap; }
  std::unique_ptr<TGraphic> Clone() const override;
  std::string ClassName() const override { return "TBitmap"; }
  const TBitmap& Bitmap() const { return FBitmap; }

 protected:
  TBitmap FBitmap;
};

// A JPEG image, decoded when loaded.
class TJpegImage : public TBitmapGraphic {
 public:
  using TBitmapGraphic::TBitmapGraphic;
  std::unique_ptr<TGraphic> Clone() const override;
  std::string ClassName() const override { return "TJPEGImage"; }
};

// A picture whose pixels carry their opacity in the fourth byte (255
// opaque, straight colour). It does not convert to a bitmap; drawing blends
// it over what is there.
class TAlphaGraphic : public TGraphic {
 public:
  explicit TAlphaGraphic(TBitmap pixels) : FPixels(std::move(pixels)) {}
  int Width() const override { return FPixels.Width(); }
  int Height() const override { return FPixels.Height(); }
  void Draw(TCanvas& canvas, const TRect& rect) const override;

 protected:
  TBitmap FPixels;
};

// An icon: the largest image of an icon file, with its transparency.
class TIcon : public TAlphaGraphic {
 public:
  using TAlphaGraphic::TAlphaGraphic;
  std::unique_ptr<TGraphic> Clone() const override;
  std::string ClassName() const override { return "TIcon"; }
};

// A picture of another format (PNG, WebP, GIF, TIFF, HEIF) that has
// transparent pixels; drawn as icons are.
class TTransparentImage : public TAlphaGraphic {
 public:
  using TAlphaGraphic::TAlphaGraphic;
  std::unique_ptr<TGraphic> Clone() const override;
  std::string ClassName() const override { return "TTransparentImage"; }
};

// A metafile picture (EMF or WMF), played each time it is drawn. It does not
// convert to a bitmap; drawing plays it over what is there.
class TMetafileGraphic : public TGraphic {
 public:
  explicit TMetafileGraphic(std::shared_ptr<const TMetafile> metafile)
      : FMetafile(std::move(metafile)) {}
  int Width() const override;
  int Height() const override;
  void Draw(TCanvas& canvas, const TRect& rect) const override;
  std::unique_ptr<TGraphic> Clone() const override;
  std::string ClassName() const override { return "TMetafile"; }

 private:
  std::shared_ptr<const TMetafile> FMetafile;  // shared by clones: never changed
};

// What the loader knows of a picture file once it has read it, before it
// decodes it.
struct TGraphicFacts {
  std::filesystem::path Path;
  int64_t Width = 0;  // as the file's header says
  int64_t Height = 0;
  uint64_t FileBytes = 0;     // held in memory while the picture is decoded
  uint64_t DecoderBytes = 0;  // taken by the decoder besides the picture
};

// Called by the loader before it decodes; raises to refuse the picture.
using TGraphicCheck = std::function<void(const TGraphicFacts&)>;

// Picks the decoder from the file's extension, without regard to case, by
// the codecs' picture-format table (PictureCodecs.h): jpg and jpeg JPEG
// images (shown upright by their EXIF orientation), ico icons, emf and wmf
// metafiles, and bitmaps of the other formats (bmp, png, webp, gif, tif,
// tiff, heic, heif, avif), or transparent images where they have
// transparent pixels. hints pass on to the decoder.
// Raises the codecs' errors (ECodecError) for a file that cannot be read or
// decoded, and for a kind that cannot be loaded; a decoder's text is followed
// by ' (file "<path>")'. A file that cannot be read raises the reader's
// EFileError, which names the path itself. When check is given it sees the
// picture's facts before decoding, for each file whose header can be read,
// and what it raises passes unchanged.
std::unique_ptr<TGraphic> LoadGraphicFromFile(const std::filesystem::path& path,
                                              const TGraphicCheck& check = nullptr,
                                              const TDecodeHints& hints = {});

// The picture-file mask: "*." and each registered extension, the most
// recently registered first, joined by ";" (PictureFileMask).
std::string GraphicFileMask();

// Holds one graphic of any kind, or none, and tells OnChange when that
// changes.
class TPicture {
 public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(std::unique_ptr<TGraphic> graphic);
  // Copies other's graphic; nullptr (or an empty picture) clears this one.
  void Assign(const TPicture* other);
  // Replaces the graphic by the file's; on an error the picture is unchanged.
  void LoadFromFile(const std::filesystem::path& path);
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  std::function<void(TPicture* Sender)> OnChange;

 private:
  void Changed();
  std::unique_ptr<TGraphic> FGraphic;
};

}  // namespace vemlo
