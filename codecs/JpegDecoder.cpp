#include "codecs/JpegDecoder.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "codecs/CodecError.h"
#include "codecs/JpegErrors.h"
#include "codecs/PictureSize.h"

// libjpeg's errors come back through JpegErrors.h's longjmp; the step
// lambdas in DecodeJpegAt hold only pointers and integers, and everything that
// owns something lives in DecodeJpegAt's own frame.

namespace vemlo {
namespace {

// libjpeg sees only Pub; the callback reaches the rest through it.
struct TJpegProgress {
  jpeg_progress_mgr Pub;
  int ScanLimit;
  bool TooManyScans;
};

extern "C" {

static void JpegProgress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  // Pub is the first member of a standard-layout struct.
  TJpegProgress& progress = *reinterpret_cast<TJpegProgress*>(info->progress);
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > progress.ScanLimit) {
    progress.TooManyScans = true;
    std::longjmp(JpegErrorsOf(info).Jump, 1);
  }
}

}  // extern "C"

// Owns one libjpeg decompressor from construction to destruction.
class TJpegDecompressor {
 public:
  TJpegDecompressor() {
    InitJpegErrors(Errors);
    Info.err = &Errors.Pub;
    Progress.Pub.progress_monitor = JpegProgress;
    Progress.ScanLimit = MaxJpegScans;
    Progress.TooManyScans = false;
  }
  // jpeg_destroy_decompress releases whatever jpeg_create_decompress got, and
  // nothing when it got nothing (Info.mem still null).
  ~TJpegDecompressor() { jpeg_destroy_decompress(&Info); }
  TJpegDecompressor(const TJpegDecompressor&) = delete;
  TJpegDecompressor& operator=(const TJpegDecompressor&) = delete;

  [[noreturn]] void RaiseError() const {
    if (Progress.TooManyScans) {
      throw ECodecError("JPEG picture of " + std::to_string(Info.image_width) + " x " +
                        std::to_string(Info.image_height) + " pixels has more than " +
                        std::to_string(Progress.ScanLimit) + " scans");
    }
    throw ECodecError(JpegErrorMessage(Errors));
  }

  jpeg_decompress_struct Info{};
  TJpegErrors Errors{};
  TJpegProgress Progress{};
};

uint8_t Scale255(unsigned a, unsigned b) {
  return uint8_t((a * b + 127) / 255);
}

void StoreRgbRow(const JSAMPLE* in, TPixel* out, size_t width) {
  for (size_t x = 0; x < width; ++x, in += 3) out[x] = PixelFromRGB(in[0], in[1], in[2]);
}

// CMYK as libjpeg hands it over. Adobe's programs store every ink inverted
// (0 = full ink); everyone else stores 0 = no ink.
void StoreCmykRow(const JSAMPLE* in, TPixel* out, size_t width, bool inverted) {
  for (size_t x = 0; x < width; ++x, in += 4) {
    unsigned c = in[0], m = in[1], y = in[2], k = in[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    // Here each value is 255 - ink: the share of light the ink lets through.
    out[x] = PixelFromRGB(Scale255(c, k), Scale255(m, k), Scale255(y, k));
  }
}

// The fewest 8 x 8 blocks a Huffman-coded file must code at one bit each at
// least (no Huffman code is shorter), as far as the headers up to the first
// scan tell:
// - a sequential file codes every block of every component in its scans;
// - a progressive file codes every block of the components of its first
//   scan, which is a DC scan (each component's DC scan comes before its AC
//   scans). Later AC scans do not count: an end-of-band run covers up to
//   32767 blocks in a few bits.
// Arithmetic coding can code a flat block in a small fraction of a bit, so an
// arithmetic-coded file has no such floor: 0.
uint64_t LeastCodedBlocks(const jpeg_decompress_struct& info) {
  if (info.arith_code) return 0;
  const auto blocks = [](const jpeg_component_info& c) {
    return uint64_t(c.width_in_blocks) * uint64_t(c.height_in_blocks);
  };
  uint64_t total = 0;
  if (!info.progressive_mode) {
    for (int i = 0; i < info.num_components; ++i) total += blocks(info.comp_info[i]);
  } else {
    for (int i = 0; i < info.comps_in_scan; ++i) total += blocks(*info.cur_comp_info[i]);
  }
  return total;
}

// Refuses, before anything is allocated for the picture, a file too small to
// hold the picture its header claims.
void CheckCodedData(const jpeg_decompress_struct& info, size_t fileBytes) {
  const std::string sizeText =
      std::to_string(info.image_width) + " x " + std::to_string(info.image_height);
  if (info.progressive_mode && info.Ss != 0) {
    throw ECodecError("JPEG picture of " + sizeText +
                      " pixels is damaged: its first scan codes AC coefficients before any DC "
                      "scan");
  }
  const uint64_t leastBytes = (LeastCodedBlocks(info) + 7) / 8;
  if (fileBytes < leastBytes) {
    throw ECodecError("JPEG picture size " + sizeText + " is more than the file can hold: its " +
                      "blocks need at least " + std::to_string(leastBytes) +
                      " bytes, the file has " + std::to_string(fileBytes));
  }
}

// A side decoded at eighths/8, as jpeg_calc_output_dimensions rounds it.
int64_t ScaledSide(int64_t side, int eighths) {
  return (side * eighths + 7) / 8;
}

// DecodeJpeg and DecodeJpegScaled; at 8 eighths libjpeg's scale is left as
// it comes (1/1).
TBitmap DecodeJpegAt(std::span<const uint8_t> data, int eighths) {
  TJpegDecompressor jpeg;
  jpeg_decompress_struct& info = jpeg.Info;

  const auto readHeader = [&] {
    jpeg_create_decompress(&info);
    info.progress = &jpeg.Progress.Pub;  // set after create, which clears it
    // An empty buffer is refused here as "Empty input file".
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
  };
  if (!RunJpegStep(jpeg.Errors, readHeader)) jpeg.RaiseError();

  CheckPictureSize("JPEG", info.image_width, info.image_height);
  CheckCodedData(info, data.size());
  jpeg.Progress.ScanLimit = JpegScanLimit(info.image_width, info.image_height);

  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  const bool inverted = info.saw_Adobe_marker;
  // libjpeg turns YCCK into CMYK and grayscale or YCbCr into RGB itself; any
  // other colour space (an unknown 2-channel one) fails in start_decompress.
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  if (eighths != 8) {
    info.scale_num = unsigned(eighths);
    info.scale_denom = 8;
  }

  if (!RunJpegStep(jpeg.Errors, [&] { jpeg_start_decompress(&info); })) jpeg.RaiseError();
  const int channels = cmyk ? 4 : 3;
  if (info.output_width != ScaledSide(info.image_width, eighths) ||
      info.output_height != ScaledSide(info.image_height, eighths) ||
      info.output_components != channels) {
    throw ECodecError("JPEG decoder produced " + std::to_string(info.output_width) + " x " +
                      std::to_string(info.output_height) + " pixels of " +
                      std::to_string(info.output_components) + " channels, unexpectedly");
  }

  const int width = int(info.output_width);
  const int height = int(info.output_height);
  TBitmap bitmap(width, height);
  std::vector<JSAMPLE> row(size_t(width) * size_t(channels));
  bool stalled = false;

  const auto readPixels = [&] {
    JSAMPROW rowPointer = row.data();
    while (info.output_scanline < info.output_height) {
      const int y = int(info.output_scanline);
      // The memory source never suspends, so no row is a broken promise;
      // stop rather than loop on it.
      if (jpeg_read_scanlines(&info, &rowPointer, 1) != 1) {
        stalled = true;
        return;
      }
      TPixel* out = bitmap.RowPixels(y);
      if (cmyk) {
        StoreCmykRow(row.data(), out, size_t(width), inverted);
      } else {
        StoreRgbRow(row.data(), out, size_t(width));
      }
    }
    // Reads up to the EOI marker, so a file cut just before it is caught.
    jpeg_finish_decompress(&info);
  };
  if (!RunJpegStep(jpeg.Errors, readPixels)) jpeg.RaiseError();
  if (stalled) throw ECodecError("JPEG decoder returned no pixels for a row");
  return bitmap;
}

}  // namespace

int JpegScanLimit(int64_t width, int64_t height) {
  const int64_t pixels = std::max<int64_t>(width * height, 1);
  return int(std::clamp<int64_t>(MaxJpegScanPixels / pixels, 1, MaxJpegScans));
}

TBitmap DecodeJpeg(std::span<const uint8_t> data) {
  return DecodeJpegAt(data, 8);
}

TBitmap DecodeJpegScaled(std::span<const uint8_t> data, int eighths) {
  if (eighths < 1 || eighths > 8) {
    throw ECodecError("JPEG scale " + std::to_string(eighths) + "/8 is not one of 1/8 to 8/8");
  }
  return DecodeJpegAt(data, eighths);
}

int JpegEighthsToCover(int64_t width, int64_t height, int boxWidth, int boxHeight) {
  if (width <= 0 || height <= 0) return 8;
  const int64_t boxW = std::max(boxWidth, 0), boxH = std::max(boxHeight, 0);
  // The fitted rectangle is min(boxW, width * boxH / height) wide and
  // min(boxH, height * boxW / width) high; compared without dividing.
  for (int eighths = 1; eighths < 8; ++eighths) {
    const int64_t w = ScaledSide(width, eighths), h = ScaledSide(height, eighths);
    const bool wideEnough = w >= boxW || w * height >= width * boxH;
    const bool highEnough = h >= boxH || h * width >= height * boxW;
    if (wideEnough && highEnough) return eighths;
  }
  return 8;
}

}  // namespace vemlo
