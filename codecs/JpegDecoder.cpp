#include "codecs/JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "codecs/CodecError.h"
#include "codecs/PictureSize.h"

// How libjpeg's errors reach C++
//
// libjpeg reports a fatal error by calling error_exit, which must not return.
// Throwing a C++ exception from there would unwind through libjpeg-turbo's C
// frames; that happens to work where the C library was built with unwind
// tables, but nothing promises it, and a frame without them ends the process.
// So error_exit longjmps instead, back to the setjmp in RunJpegStep.
//
// longjmp is sound in C++ only when no skipped frame holds an object with a
// non-trivial destructor. The frames it skips are libjpeg's own (C) and the
// small step lambdas in DecodeJpeg, which hold only pointers and integers.
// Everything that owns something (libjpeg's decompressor, the bitmap, the row
// buffer) lives in DecodeJpeg's frame above the setjmp and is released by its
// destructor however the steps end. A failed step leaves the message code
// behind, and DecodeJpeg raises the ECodecError outside every C frame.

namespace vemlo {
namespace {

// libjpeg sees only Pub; the callbacks below reach the rest through it.
struct TJpegErrors {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  int Code;
  // libjpeg's own words for Code, with its parameters filled in; kept in a
  // plain buffer, because the error callback must not allocate.
  char Text[JMSG_LENGTH_MAX];
  int ScanLimit;
  bool TooManyScans;
};

TJpegErrors& ErrorsOf(j_common_ptr info) {
  // Pub is the first member of a standard-layout struct, so the pointers
  // convert both ways.
  return *reinterpret_cast<TJpegErrors*>(info->err);
}

[[noreturn]] void Abandon(j_common_ptr info) {
  TJpegErrors& errors = ErrorsOf(info);
  errors.Code = errors.Pub.msg_code;
  errors.Pub.format_message(info, errors.Text);
  std::longjmp(errors.Jump, 1);
}

extern "C" {

static void JpegErrorExit(j_common_ptr info) {
  Abandon(info);
}

// Level -1 is a corrupt-data warning, 0 and up are trace messages. Nothing is
// printed. libjpeg's memory source reports data that ends early as the
// warning JWRN_JPEG_EOF and goes on as if the file ended there; a picture
// made up from a cut file is not what the user asked for, so that warning
// ends decoding like an error.
static void JpegEmitMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  ++info->err->num_warnings;
  if (info->err->msg_code == JWRN_JPEG_EOF) Abandon(info);
}

static void JpegOutputMessage(j_common_ptr) {}

static void JpegProgress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > ErrorsOf(info).ScanLimit) {
    ErrorsOf(info).TooManyScans = true;
    std::longjmp(ErrorsOf(info).Jump, 1);
  }
}

}  // extern "C"

// Owns one libjpeg decompressor from construction to destruction.
class TJpegDecompressor {
 public:
  TJpegDecompressor() {
    jpeg_std_error(&Errors.Pub);
    Errors.Pub.error_exit = JpegErrorExit;
    Errors.Pub.emit_message = JpegEmitMessage;
    Errors.Pub.output_message = JpegOutputMessage;
    Errors.Code = 0;
    Errors.Text[0] = '\0';
    Errors.ScanLimit = MaxJpegScans;
    Errors.TooManyScans = false;
    Info.err = &Errors.Pub;
    Progress.progress_monitor = JpegProgress;
  }
  // jpeg_destroy_decompress releases whatever jpeg_create_decompress got, and
  // nothing when it got nothing (Info.mem still null).
  ~TJpegDecompressor() { jpeg_destroy_decompress(&Info); }
  TJpegDecompressor(const TJpegDecompressor&) = delete;
  TJpegDecompressor& operator=(const TJpegDecompressor&) = delete;

  [[noreturn]] void RaiseError() const {
    if (Errors.TooManyScans) {
      throw ECodecError("JPEG picture of " + std::to_string(Info.image_width) + " x " +
                        std::to_string(Info.image_height) + " pixels has more than " +
                        std::to_string(Errors.ScanLimit) + " scans");
    }
    throw ECodecError("JPEG error #" + std::to_string(Errors.Code) + ": " + Errors.Text);
  }

  jpeg_decompress_struct Info{};
  TJpegErrors Errors{};
  jpeg_progress_mgr Progress{};
};

// Runs step, which calls into libjpeg, with error_exit's longjmp target set.
// Returns false when libjpeg gave up; the reason is in errors. Neither this
// frame nor step may hold an object with a destructor (see the top).
template <typename TStep>
bool RunJpegStep(TJpegErrors& errors, const TStep& step) {
  if (setjmp(errors.Jump) != 0) return false;
  step();
  return true;
}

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

}  // namespace

int JpegScanLimit(int64_t width, int64_t height) {
  const int64_t pixels = std::max<int64_t>(width * height, 1);
  return int(std::clamp<int64_t>(MaxJpegScanPixels / pixels, 1, MaxJpegScans));
}

TBitmap DecodeJpeg(std::span<const uint8_t> data) {
  TJpegDecompressor jpeg;
  jpeg_decompress_struct& info = jpeg.Info;

  const auto readHeader = [&] {
    jpeg_create_decompress(&info);
    info.progress = &jpeg.Progress;  // set after create, which clears it
    // An empty buffer is refused here as "Empty input file".
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
  };
  if (!RunJpegStep(jpeg.Errors, readHeader)) jpeg.RaiseError();

  CheckPictureSize("JPEG", info.image_width, info.image_height);
  CheckCodedData(info, data.size());
  jpeg.Errors.ScanLimit = JpegScanLimit(info.image_width, info.image_height);

  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  const bool inverted = info.saw_Adobe_marker;
  // libjpeg turns YCCK into CMYK and grayscale or YCbCr into RGB itself; any
  // other colour space (an unknown 2-channel one) fails in start_decompress.
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;

  if (!RunJpegStep(jpeg.Errors, [&] { jpeg_start_decompress(&info); })) jpeg.RaiseError();
  const int channels = cmyk ? 4 : 3;
  if (info.output_width != info.image_width || info.output_height != info.image_height ||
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

}  // namespace vemlo
