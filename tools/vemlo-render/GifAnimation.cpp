/*
 * Encodes bitmaps as an animated GIF in memory. The constructor opens a giflib handle and writes
 * the header and the loop extension, Add appends one frame with its delay and its own colour
 * table, and Finish closes the stream and hands over the bytes. giflib sends its output through
 * OnGifWrite into the encoder's Bytes, so that vector must stay in place while the handle is open.
 * Failures surface as ECodecError.
 */
#include "tools/vemlo-render/GifAnimation.h"

#include <gif_lib.h>

#include <algorithm>
#include <string>

#include "codecs/CodecError.h"

namespace vemlo {
namespace {

constexpr int MaxSide = 65535;

// Closes a handle that Finish has not taken, for instance after an exception in Add. The error
// code is dropped because a deleter has nobody to report it to.
struct TGifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};

struct TColourMapFreer {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

extern "C" {

// Called from giflib's C code, through which no exception may pass, so a failed allocation becomes
// a short count. UserData is the vector given to EGifOpen.
static int OnGifWrite(GifFileType* gif, const GifByteType* data, int length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(gif->UserData);
  try {
    bytes->insert(bytes->end(), data, data + length);
    return length;
  } catch (...) {
    return 0;  // giflib reports a write error
  }
}

}  // extern "C"

[[noreturn]] void RaiseGifError(int code) {
  const char* text = GifErrorString(code);
  throw ECodecError(std::string("GIF error: ") +
                    (text != nullptr ? text : "error " + std::to_string(code)));
}

// The smallest power of two from 2 up that holds count colours, as a bit count.
int TableBits(size_t count) {
  // A colour table in a GIF has 2 to 256 entries, a power of two: 1 colour gives 1 bit, 3 give 2,
  // 200 give 8.
  int bits = 1;
  while ((size_t{1} << bits) < count) ++bits;
  return bits;
}

}  // namespace

struct TGifAnimationWriter::TEncoder {
  std::vector<uint8_t> Bytes;  // before Gif, which writes into it until closed
  std::unique_ptr<GifFileType, TGifCloser> Gif;
  TDither Dither;
  int Width, Height;

  void Check(int result) const {
    if (result == GIF_ERROR) RaiseGifError(Gif->Error);
  }

  // Has to come after the screen descriptor and before the first frame. The name is an array of
  // characters and not a string literal, because sizeof must yield 11, without a closing null.
  void PutLoopForever() {
    static const GifByteType Name[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType Loops[] = {1, 0, 0};  // sub-block 1: a loop count of 0
    Check(EGifPutExtensionLeader(Gif.get(), APPLICATION_EXT_FUNC_CODE));
    Check(EGifPutExtensionBlock(Gif.get(), sizeof Name, Name));
    Check(EGifPutExtensionBlock(Gif.get(), sizeof Loops, Loops));
    Check(EGifPutExtensionTrailer(Gif.get()));
  }
};

TGifAnimationWriter::TGifAnimationWriter(int width, int height, TDither dither) {
  if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
    throw ECodecError("A GIF animation cannot be " + std::to_string(width) + " x " +
                      std::to_string(height) + " pixels: each side must be 1 to " +
                      std::to_string(MaxSide));
  FEncoder = std::make_unique<TEncoder>();
  FEncoder->Dither = dither;
  FEncoder->Width = width;
  FEncoder->Height = height;
  int error = 0;
  FEncoder->Gif.reset(EGifOpen(&FEncoder->Bytes, OnGifWrite, &error));
  if (!FEncoder->Gif) RaiseGifError(error);
  // Selects GIF89a, the version that defines the extension blocks used for looping and for frame
  // delays.
  EGifSetGifVersion(FEncoder->Gif.get(), true);
  // No global colour table: each frame brings its own.
  FEncoder->Check(EGifPutScreenDesc(FEncoder->Gif.get(), width, height, 8, 0, nullptr));
  FEncoder->PutLoopForever();
}

TGifAnimationWriter::~TGifAnimationWriter() = default;

// Writes the delay first, since a graphic control extension applies to the image that follows it,
// then the image descriptor and the rows. Must not be called after Finish, which gives up the
// handle.
void TGifAnimationWriter::Add(const TBitmap& frame, int durationMs) {
  if (frame.Width() != FEncoder->Width || frame.Height() != FEncoder->Height)
    throw ECodecError("GIF error: a frame of another size than the animation");
  GifFileType* gif = FEncoder->Gif.get();
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  // Rounds milliseconds to hundredths of a second: 44 ms gives 4, 45 ms gives 5, and 3 ms is
  // raised from 0 to 1. The upper bound is what the 16-bit field holds.
  control.DelayTime = std::clamp((durationMs + 5) / 10, 1, 65535);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  FEncoder->Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension));

  const TIndexedFrame indexed = IndexFrame(frame, FEncoder->Dither);
  const int bits = TableBits(indexed.Palette.size());
  // The table is filled up with black to a power of two, as GifMakeMapObject demands; no pixel
  // index refers to the filling.
  std::vector<GifColorType> colours(size_t{1} << bits, GifColorType{0, 0, 0});
  for (size_t i = 0; i < indexed.Palette.size(); ++i)
    colours[i] = {PixelRed(indexed.Palette[i]), PixelGreen(indexed.Palette[i]),
                  PixelBlue(indexed.Palette[i])};
  // Owned here until the end of the call; giflib makes its own copy of the map for the image.
  const std::unique_ptr<ColorMapObject, TColourMapFreer> map(
      GifMakeMapObject(int(colours.size()), colours.data()));
  if (!map) throw ECodecError("GIF error: out of memory");
  FEncoder->Check(EGifPutImageDesc(gif, 0, 0, frame.Width(), frame.Height(), false, map.get()));
  // EGifPutLine takes a pointer it may write through, so each row is copied out of the constant
  // frame first.
  std::vector<GifPixelType> row(size_t(frame.Width()));
  for (int y = 0; y < frame.Height(); ++y) {
    const auto begin = indexed.Indices.begin() + long(y) * frame.Width();
    std::copy(begin, begin + frame.Width(), row.begin());
    FEncoder->Check(EGifPutLine(gif, row.data(), frame.Width()));
  }
}

std::vector<uint8_t> TGifAnimationWriter::Finish() {
  // Closing writes the trailer and frees the handle, whatever it returns.
  int error = 0;
  // release() comes first, so that the deleter does not close the handle a second time, even when
  // this line throws.
  if (EGifCloseFile(FEncoder->Gif.release(), &error) == GIF_ERROR) RaiseGifError(error);
  // Only complete now, because closing has just written the trailer into it.
  return std::move(FEncoder->Bytes);
}

}  // namespace vemlo
