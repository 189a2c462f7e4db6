#include "codecs/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "codecs/CodecError.h"
#include "codecs/PictureSize.h"

namespace vemlo {
namespace {

constexpr size_t ScreenDescriptorEnd = 13;  // signature, size, flags, background, aspect

bool HasGifSignature(std::span<const uint8_t> data) {
  static constexpr uint8_t Gif87[] = {'G', 'I', 'F', '8', '7', 'a'};
  static constexpr uint8_t Gif89[] = {'G', 'I', 'F', '8', '9', 'a'};
  return data.size() >= 6 && (std::equal(data.begin(), data.begin() + 6, Gif87) ||
                              std::equal(data.begin(), data.begin() + 6, Gif89));
}

int LittleEndian16(std::span<const uint8_t> data, size_t at) {
  return data[at] | data[at + 1] << 8;
}

// Where giflib's input comes from: the caller's bytes, front to back.
struct TGifSource {
  std::span<const uint8_t> Data;
  size_t Position = 0;
  bool CutShort = false;  // giflib asked for more than there was
};

extern "C" {

static int OnGifRead(GifFileType* gif, GifByteType* out, int length) {
  auto* source = static_cast<TGifSource*>(gif->UserData);
  const size_t wanted = size_t(std::max(length, 0));
  const size_t given = std::min(wanted, source->Data.size() - source->Position);
  std::copy_n(source->Data.begin() + long(source->Position), given, out);
  source->Position += given;
  if (given < wanted) source->CutShort = true;
  return int(given);
}

}  // extern "C"

struct TGifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using TGifFile = std::unique_ptr<GifFileType, TGifCloser>;

[[noreturn]] void RaiseGifError(int code, const TGifSource& source) {
  if (source.CutShort) throw ECodecError("GIF error: the data is cut short");
  const char* text = GifErrorString(code);
  throw ECodecError(std::string("GIF error: ") +
                    (text != nullptr ? text : "error " + std::to_string(code)));
}

// Reads the records before the first frame, up to and including its image
// descriptor (and local colour table). Returns the transparent colour index
// its graphic control extension gives, or NO_TRANSPARENT_COLOR.
int ReadUpToFirstFrame(GifFileType* gif, const TGifSource& source) {
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) RaiseGifError(gif->Error, source);
    switch (type) {
      case IMAGE_DESC_RECORD_TYPE:
        // The header only: DGifGetImageDesc would also keep a copy of it.
        if (DGifGetImageHeader(gif) == GIF_ERROR) RaiseGifError(gif->Error, source);
        return transparent;
      case EXTENSION_RECORD_TYPE: {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) RaiseGifError(gif->Error, source);
        GraphicsControlBlock control;
        // A block starts with its length; a graphic control block has 4 bytes.
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 &&
            DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
          transparent = control.TransparentColor;
        }
        while (block != nullptr) {
          if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) RaiseGifError(gif->Error, source);
        }
        break;
      }
      case TERMINATE_RECORD_TYPE:
        throw ECodecError("GIF file holds no picture: it ends before its first frame");
      default:
        throw ECodecError("GIF error: unknown record type " + std::to_string(int(type)));
    }
  }
}

// The most pixels one byte of a frame's LZW data can stand for. A code of c
// bits (2 to 12) stands for one string of the table, which holds fewer than
// 2^c entries while codes are that wide, each string at most one pixel
// longer than one before it: at most 2^c + 1 pixels for c bits, most of all
// at 12 bits, 4097 pixels for 12 bits, some 2731 pixels a byte.
constexpr uint64_t MaxLzwPixelsPerByte = 2732;

// Refuses a first frame whose data, all that is left of the file, cannot
// hold its pixels: a picture of the screen's size is allocated only after.
void CheckFrameData(const GifImageDesc& frame, int width, int height, size_t dataBytes) {
  const uint64_t pixels = uint64_t(std::max(frame.Width, 0)) * uint64_t(std::max(frame.Height, 0));
  const uint64_t leastBytes = (pixels + MaxLzwPixelsPerByte - 1) / MaxLzwPixelsPerByte;
  if (dataBytes >= leastBytes) return;
  throw ECodecError("GIF picture size " + std::to_string(width) + " x " + std::to_string(height) +
                    " is more than the file can hold: its first frame of " +
                    std::to_string(frame.Width) + " x " + std::to_string(frame.Height) +
                    " pixels needs at least " + std::to_string(leastBytes) +
                    " bytes of compressed data, the file has " + std::to_string(dataBytes));
}

// Every byte value to the pixel it stands for.
std::array<TPixel, 256> PixelsOfIndexes(const ColorMapObject& colours, int transparent) {
  std::array<TPixel, 256> pixels;
  pixels.fill(TPixel(0xFF) << 24);  // past the table: opaque black
  const int count = std::clamp(colours.ColorCount, 0, 256);
  for (int i = 0; i < count; ++i) {
    const GifColorType& c = colours.Colors[i];
    pixels[size_t(i)] = PixelFromRGB(c.Red, c.Green, c.Blue) | TPixel(0xFF) << 24;
  }
  if (transparent >= 0 && transparent < 256) pixels[size_t(transparent)] = 0;
  return pixels;
}

// The frame's rows in the order they are stored: top to bottom, or in the
// four passes of an interlaced frame.
std::vector<int> StoredRowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(size_t(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  static constexpr int Start[] = {0, 4, 2, 1};
  static constexpr int Step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = Start[pass]; y < height; y += Step[pass]) rows.push_back(y);
  }
  return rows;
}

}  // namespace

std::optional<TPictureHeader> ReadGifHeader(std::span<const uint8_t> data) {
  if (data.size() < 10 || !HasGifSignature(data)) return std::nullopt;
  return TPictureHeader{LittleEndian16(data, 6), LittleEndian16(data, 8), 0};
}

TBitmap DecodeGif(std::span<const uint8_t> data) {
  if (!HasGifSignature(data)) {
    throw ECodecError("Not a GIF file: it does not start with GIF87a or GIF89a");
  }
  if (data.size() < ScreenDescriptorEnd) throw ECodecError("GIF error: the data is cut short");
  const int width = LittleEndian16(data, 6);
  const int height = LittleEndian16(data, 8);
  CheckPictureSize("GIF", width, height);

  TGifSource source{data};
  int openError = 0;
  const TGifFile gif(DGifOpen(&source, OnGifRead, &openError));
  if (!gif) RaiseGifError(openError, source);
  const int transparent = ReadUpToFirstFrame(gif.get(), source);

  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
  if (colours == nullptr) {
    throw ECodecError(
        "GIF file has no colour table for its first frame, neither its own nor a "
        "global one");
  }
  const std::array<TPixel, 256> pixels = PixelsOfIndexes(*colours, transparent);
  CheckFrameData(frame, width, height, data.size() - source.Position);

  // A new bitmap is all zeros: transparent where the frame does not reach.
  TBitmap bitmap(width, height);
  // Sides are 16-bit: a row fits an int, and frame positions cannot overflow.
  std::vector<GifPixelType> row(size_t(std::max(frame.Width, 1)));
  const int left = frame.Left;
  const int visibleLeft = std::clamp(left, 0, width);
  const int visibleRight = std::clamp(left + frame.Width, 0, width);
  const std::vector<int> rows =
      frame.Width > 0 ? StoredRowOrder(frame.Height, frame.Interlace) : std::vector<int>{};
  for (const int frameY : rows) {
    if (DGifGetLine(gif.get(), row.data(), frame.Width) == GIF_ERROR) {
      RaiseGifError(gif->Error, source);
    }
    const int y = frame.Top + frameY;
    if (y < 0 || y >= height) continue;
    TPixel* out = bitmap.RowPixels(y);
    for (int x = visibleLeft; x < visibleRight; ++x) out[x] = pixels[row[size_t(x - left)]];
  }
  return bitmap;
}

}  // namespace vemlo
