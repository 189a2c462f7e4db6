#include "codecs/JpegEncoder.h"

#include <jerror.h>

#include <cstddef>
#include <vector>

#include "codecs/CodecError.h"
#include "codecs/JpegErrors.h"

// libjpeg's errors come back through JpegErrors.h's longjmp; the step
// lambdas in EncodeJpeg hold only references, and the compressor, the row
// buffer and the output all live in EncodeJpeg's own frame.

namespace vemlo {
namespace {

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
    InitJpegErrors(Errors);
    Info.err = &Errors.Pub;
  }
  // Releases whatever jpeg_create_compress got, and nothing when it got
  // nothing (Info.mem still null).
  ~TJpegCompressor() { jpeg_destroy_compress(&Info); }
  TJpegCompressor(const TJpegCompressor&) = delete;
  TJpegCompressor& operator=(const TJpegCompressor&) = delete;

  [[noreturn]] void RaiseError() const { throw ECodecError(JpegErrorMessage(Errors)); }

  jpeg_compress_struct Info{};
  TJpegErrors Errors{};
};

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

}  // namespace vemlo
