#include "tools/make-pictures/JpegWriter.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <string>

// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "codecs/CodecError.h"

// How libjpeg's errors reach C++
//
// libjpeg reports a fatal error by calling error_exit, which must not return.
// A C++ exception thrown there would unwind through libjpeg's C frames, which
// nothing promises to survive, so error_exit longjmps back to the setjmp in
// RunJpegStep instead. longjmp is sound only while no frame it skips holds an
// object with a destructor: the frames skipped are libjpeg's and the step
// lambdas of EncodeJpeg, which hold only references. The compressor, the
// row buffer and the output all live in EncodeJpeg's own frame and are
// released by their destructors however the steps end; EncodeJpeg raises the
// exception once it is back outside libjpeg.

namespace vemlo::pictures {
namespace {

// libjpeg sees only Pub; the callbacks reach the rest through it.
struct TJpegErrors {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
  int Code;
};

// The compressed bytes go to Bytes in chunks of the size of Chunk.
struct TJpegOutput {
  jpeg_destination_mgr Pub;
  std::vector<uint8_t>* Bytes;
  std::vector<JOCTET>* Chunk;
};

TJpegOutput& OutputOf(j_compress_ptr info) {
  // Pub is the first member of a standard-layout struct.
  return *reinterpret_cast<TJpegOutput*>(info->dest);
}

// Appends the first count bytes of the chunk; false when memory runs out.
bool SaveChunk(TJpegOutput& output, size_t count) {
  try {
    output.Bytes->insert(output.Bytes->end(), output.Chunk->begin(),
                         output.Chunk->begin() + std::ptrdiff_t(count));
    return true;
  } catch (...) {
    return false;
  }
}

extern "C" {

static void JpegErrorExit(j_common_ptr info) {
  TJpegErrors& errors = *reinterpret_cast<TJpegErrors*>(info->err);
  errors.Code = errors.Pub.msg_code;
  std::longjmp(errors.Jump, 1);
}

static void JpegOutputMessage(j_common_ptr) {}

static void StartOutput(j_compress_ptr info) {
  TJpegOutput& output = OutputOf(info);
  output.Pub.next_output_byte = output.Chunk->data();
  output.Pub.free_in_buffer = output.Chunk->size();
}

// libjpeg calls this with the whole chunk full.
static boolean FlushChunk(j_compress_ptr info) {
  TJpegOutput& output = OutputOf(info);
  if (!SaveChunk(output, output.Chunk->size())) ERREXIT(info, JERR_OUT_OF_MEMORY);
  StartOutput(info);
  return TRUE;
}

static void FinishOutput(j_compress_ptr info) {
  TJpegOutput& output = OutputOf(info);
  if (!SaveChunk(output, output.Chunk->size() - output.Pub.free_in_buffer)) {
    ERREXIT(info, JERR_OUT_OF_MEMORY);
  }
}

}  // extern "C"

// Owns one libjpeg compressor from construction to destruction.
class TJpegCompressor {
 public:
  TJpegCompressor() {
    jpeg_std_error(&Errors.Pub);
    Errors.Pub.error_exit = JpegErrorExit;
    Errors.Pub.output_message = JpegOutputMessage;
    Info.err = &Errors.Pub;
  }
  // Releases whatever jpeg_create_compress got, and nothing when it got
  // nothing (Info.mem still null).
  ~TJpegCompressor() { jpeg_destroy_compress(&Info); }
  TJpegCompressor(const TJpegCompressor&) = delete;
  TJpegCompressor& operator=(const TJpegCompressor&) = delete;

  [[noreturn]] void RaiseError() const {
    throw ECodecError("JPEG error #" + std::to_string(Errors.Code));
  }

  jpeg_compress_struct Info{};
  TJpegErrors Errors{};
};

// Runs step, which calls into libjpeg, with error_exit's longjmp target set.
// Returns false when libjpeg gave up. Neither this frame nor step may hold an
// object with a destructor (see the top).
template <typename TStep>
bool RunJpegStep(TJpegErrors& errors, const TStep& step) {
  if (setjmp(errors.Jump) != 0) return false;
  step();
  return true;
}

constexpr size_t ChunkSize = 64 * 1024;

}  // namespace

std::vector<uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality) {
  TJpegCompressor jpeg;
  jpeg_compress_struct& info = jpeg.Info;
  std::vector<uint8_t> bytes;
  std::vector<JOCTET> chunk(ChunkSize);
  TJpegOutput output{{}, &bytes, &chunk};
  output.Pub.init_destination = StartOutput;
  output.Pub.empty_output_buffer = FlushChunk;
  output.Pub.term_destination = FinishOutput;
  std::vector<JSAMPLE> row(size_t(bitmap.Width()) * 3);

  const auto start = [&] {
    jpeg_create_compress(&info);
    info.dest = &output.Pub;
    info.image_width = JDIMENSION(bitmap.Width());
    info.image_height = JDIMENSION(bitmap.Height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quantisation values stay within 8 bits, as baseline requires.
    jpeg_set_quality(&info, quality, TRUE);
    for (int c = 0; c < info.num_components; ++c) {
      info.comp_info[c].h_samp_factor = 1;
      info.comp_info[c].v_samp_factor = 1;
    }
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
  };
  if (!RunJpegStep(jpeg.Errors, start)) jpeg.RaiseError();

  const auto writePixels = [&] {
    JSAMPROW rowPointer = row.data();
    while (info.next_scanline < info.image_height) {
      const TPixel* in = bitmap.RowPixels(int(info.next_scanline));
      for (size_t x = 0; x < size_t(bitmap.Width()); ++x) {
        row[3 * x] = PixelRed(in[x]);
        row[3 * x + 1] = PixelGreen(in[x]);
        row[3 * x + 2] = PixelBlue(in[x]);
      }
      jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
  };
  if (!RunJpegStep(jpeg.Errors, writePixels)) jpeg.RaiseError();
  return bytes;
}

}  // namespace vemlo::pictures
