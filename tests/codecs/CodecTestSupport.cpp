/*
 * Supplies the codec tests with inputs and checks: files from two folders, pictures computed pixel
 * by pixel, BMP files laid out field by field, JPEGs made by libjpeg, and helpers for comparing,
 * temporary folders, memory peaks and checksums. A file that cannot be read is recorded as a test
 * failure and yields no bytes, while WriteTestFile, TTempDir and TJpegMaker throw. libjpeg reports
 * errors by a long jump, so JPEG making is split: Make owns what needs a destructor, and Compress
 * makes the calls that may jump.
 */
#include "CodecTestSupport.h"

#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace vemlo::test {

std::filesystem::path SamplesDir() {
  const char* dir = std::getenv("VEMLO_CODEC_SAMPLES");
  if (dir == nullptr || *dir == '\0') {
    ADD_FAILURE() << "VEMLO_CODEC_SAMPLES is not set: run the tests through ctest, whose "
                     "codecs_samples fixture makes the samples";
    // ADD_FAILURE does not end the function, so a path is still needed. An empty one would make
    // sample names relative to the working directory.
    return "/nonexistent-codec-samples";
  }
  return dir;
}

std::filesystem::path DataDir() {
  return VEMLO_CODEC_DATA_DIR;
}

std::vector<uint8_t> ReadTestFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The test goes on after this failure with an empty vector, so callers that index the result
  // must check its size first.
  if (!in) {
    ADD_FAILURE() << "cannot read test file " << path;
    return {};
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Sample(std::string_view name) {
  return ReadTestFile(SamplesDir() / name);
}
std::vector<uint8_t> DataFile(std::string_view name) {
  return ReadTestFile(DataDir() / name);
}

namespace {

TPixel QuadPixel(int x, int y) {
  static const TPixel Colours[4] = {PixelFromRGB(255, 0, 0), PixelFromRGB(0, 255, 0),
                                    PixelFromRGB(0, 0, 255), PixelFromRGB(255, 255, 255)};
  // The right half adds 1 and the bottom half adds 2: (20, 5) gives index 1, green, and (5, 20)
  // gives index 2, blue.
  return Colours[(y >= 16 ? 2 : 0) + (x >= 16 ? 1 : 0)];
}

TPixel GraysPixel(int x, int y) {
  // The same quadrant index times 0x55 gives 0, 85, 170 and 255, so the last quadrant is exactly
  // white.
  const uint8_t v = uint8_t(0x55 * ((y >= 16 ? 2 : 0) + (x >= 16 ? 1 : 0)));
  return PixelFromRGB(v, v, v);
}

TPixel RampPixel(int x, int y) {
  // The casts would wrap on a larger picture. At 21 x 3 the extremes are 12 * 20 = 240 and 100 * 2
  // = 200, so the ramps stay monotonic.
  return PixelFromRGB(uint8_t(12 * x), uint8_t(100 * y), uint8_t(255 - 12 * x));
}

TPixel Tiny4Pixel(int x, int y) {
  static const TPixel Colours[5] = {PixelFromRGB(0, 0, 0), PixelFromRGB(255, 0, 0),
                                    PixelFromRGB(0, 255, 0), PixelFromRGB(0, 0, 255),
                                    PixelFromRGB(255, 255, 0)};
  return Colours[(x + y) % 5];
}

TPixel BitsPixel(int x, int y) {
  return (x + 2 * y) % 3 == 0 ? PixelFromRGB(255, 255, 255) : PixelFromRGB(0, 0, 0);
}

}  // namespace

// The extern declarations in the header give these constants external linkage; without them a
// const at namespace scope would be local to its source file.
const TPattern Quad{"quad", 32, 32, QuadPixel};
const TPattern Grays{"grays", 32, 32, GraysPixel};
const TPattern Ramp{"ramp", 21, 3, RampPixel};
const TPattern Tiny4{"tiny4", 7, 3, Tiny4Pixel};
const TPattern Bits{"bits", 9, 5, BitsPixel};

TBitmap MakeBitmap(const TPattern& pattern) {
  TBitmap bitmap(pattern.Width, pattern.Height);
  for (int y = 0; y < pattern.Height; ++y) {
    for (int x = 0; x < pattern.Width; ++x) bitmap.At(x, y) = pattern.Pixel(x, y);
  }
  return bitmap;
}

std::string PixelText(TPixel pixel) {
  char text[48];
  std::snprintf(text, sizeof text, "(%d, %d, %d; %d)", PixelRed(pixel), PixelGreen(pixel),
                PixelBlue(pixel), int(pixel >> 24));
  return text;
}

testing::AssertionResult SamePixels(const TBitmap& actual, const TBitmap& expected) {
  // Sizes are compared first because the loops below use the same coordinates in both bitmaps.
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return testing::AssertionFailure()
           << "size " << actual.Width() << " x " << actual.Height() << ", expected "
           << expected.Width() << " x " << expected.Height();
  }
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      if (actual.At(x, y) != expected.At(x, y)) {
        return testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << PixelText(actual.At(x, y))
               << ", expected " << PixelText(expected.At(x, y));
      }
    }
  }
  return testing::AssertionSuccess();
}

TTempDir::TTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vemlo-codecs-XXXXXX").string();
  // mkdtemp replaces the X characters in place and creates the folder, so the string must be
  // writable and holds the real name only after the call.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  FPath = pattern;
}

TTempDir::~TTempDir() {
  // The overloads taking an error code keep the destructor from throwing, which would end the
  // program. A folder that cannot be removed is left behind silently.
  std::error_code ignored;
  // A test may have taken the write permission away.
  std::filesystem::permissions(FPath, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(FPath, ignored);
}

std::vector<std::string> TTempDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FPath)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives entries in no fixed order, so tests could not compare the list
  // without sorting.
  std::sort(names.begin(), names.end());
  return names;
}

void WriteTestFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write test file " + path.string());
}

namespace {

// Writes the low byte first on any host and drops the bits above 16, which lets Put32 pass its
// value unmasked.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> TBmpBuilder::Build() const {
  std::vector<uint8_t> header;
  // The core header stores 16-bit sizes and ends after the bit count, so Compression, ColorsUsed
  // and Masks have no effect here.
  if (HeaderSize == 12) {
    Put32(header, 12);
    Put16(header, uint32_t(Width));
    Put16(header, uint32_t(Height));
    Put16(header, 1);
    Put16(header, BitCount);
  } else {
    Put32(header, HeaderSize);
    Put32(header, uint32_t(Width));
    // A negative height keeps its two's complement bits, which is how BMP marks top-down rows: -2
    // is written as 0xFFFFFFFE.
    Put32(header, uint32_t(Height));
    Put16(header, 1);
    Put16(header, BitCount);
    Put32(header, Compression);
    Put32(header, uint32_t(Pixels.size()));
    Put32(header, 0);
    Put32(header, 0);
    Put32(header, ColorsUsed);
    Put32(header, 0);
    if (HeaderSize > 40) {
      // Masks stop at the declared header size: 52 bytes leave room for three after the first 40,
      // 56 for four, and further ones are dropped.
      for (size_t i = 0; i < Masks.size() && header.size() + 4 <= HeaderSize; ++i) {
        Put32(header, Masks[i]);
      }
    } else {
      // These masks lie beyond HeaderSize but count in header.size(), so three of them move the
      // default pixel offset from 54 to 66 when there is no palette.
      for (uint32_t mask : Masks) Put32(header, mask);
    }
    // The rest of a large header: colour space and the like, all 0.
    while (header.size() < HeaderSize) header.push_back(0);
  }
  std::vector<uint8_t> palette;
  // Entries go out as blue, green, red, with a fourth zero byte except after the core header.
  for (const auto& entry : Palette) {
    palette.push_back(entry[2]);
    palette.push_back(entry[1]);
    palette.push_back(entry[0]);
    if (HeaderSize != 12) palette.push_back(0);
  }
  // An explicit PixelOffset changes only the written field. The pixels still follow the palette,
  // so a test can make the two disagree.
  const uint32_t offset = PixelOffset.value_or(uint32_t(14 + header.size() + palette.size()));
  std::vector<uint8_t> file = {'B', 'M'};
  Put32(file, uint32_t(14 + header.size() + palette.size() + Pixels.size()));
  Put32(file, 0);
  Put32(file, offset);
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), palette.begin(), palette.end());
  file.insert(file.end(), Pixels.begin(), Pixels.end());
  return file;
}

std::vector<uint8_t> PaddedRows(const std::vector<std::vector<uint8_t>>& rows) {
  std::vector<uint8_t> out;
  for (const auto& row : rows) {
    out.insert(out.end(), row.begin(), row.end());
    // Counts on from the row's own length: 9 bytes get 3 zeros, while 8 bytes or an empty row get
    // none.
    for (size_t i = row.size(); i % 4 != 0; ++i) out.push_back(0);
  }
  return out;
}

namespace {

// Pub must stay the first member: libjpeg holds a pointer to it, and MakerErrorExit casts that
// pointer back to the whole struct.
struct TMakerErrors {
  jpeg_error_mgr Pub;
  std::jmp_buf Jump;
};

// libjpeg does not expect error_exit to return, and its default one ends the process. The jump
// lands at the setjmp in Compress, which then returns false.
extern "C" void MakerErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<TMakerErrors*>(info->err)->Jump, 1);
}

struct TCompressor {
  jpeg_compress_struct Info{};
  TMakerErrors Errors{};
  unsigned char* Buffer = nullptr;
  unsigned long Size = 0;
  ~TCompressor() {
    jpeg_destroy_compress(&Info);
    std::free(Buffer);
  }
};

// As in the decoder: only this frame and libjpeg's between setjmp and longjmp,
// and nothing here with a destructor.
bool Compress(TCompressor& c, const TJpegMaker& m, jpeg_scan_info* scans) {
  // Has to come before the first libjpeg call, since any of them may jump here.
  if (setjmp(c.Errors.Jump) != 0) return false;
  jpeg_create_compress(&c.Info);
  jpeg_mem_dest(&c.Info, &c.Buffer, &c.Size);
  c.Info.image_width = JDIMENSION(m.Width);
  c.Info.image_height = JDIMENSION(m.Height);
  c.Info.input_components = m.Components;
  c.Info.in_color_space = m.InColorSpace != 0 ? J_COLOR_SPACE(m.InColorSpace) : JCS_RGB;
  // Picks defaults from in_color_space and overwrites earlier settings, so the input fields are
  // set before it and the overrides after it.
  jpeg_set_defaults(&c.Info);
  if (m.JpegColorSpace != 0) jpeg_set_colorspace(&c.Info, J_COLOR_SPACE(m.JpegColorSpace));
  // jpeg_set_colorspace sets this flag too, so the assignment must follow it.
  c.Info.write_Adobe_marker = m.AdobeMarker ? TRUE : FALSE;
  jpeg_set_quality(&c.Info, m.Quality, TRUE);
  c.Info.arith_code = m.Arithmetic ? TRUE : FALSE;
  if (scans != nullptr) {
    c.Info.scan_info = scans;
    c.Info.num_scans = int(m.Scans.size());
  }
  jpeg_start_compress(&c.Info, TRUE);
  while (c.Info.next_scanline < c.Info.image_height) {
    // libjpeg advances next_scanline with each row written, so it serves as both loop counter and
    // row index. The const_cast is needed because JSAMPROW is not const; the samples are only
    // read.
    JSAMPROW row = const_cast<JSAMPLE*>(m.Samples.data()) +
                   size_t(c.Info.next_scanline) * size_t(m.Width) * size_t(m.Components);
    jpeg_write_scanlines(&c.Info, &row, 1);
  }
  jpeg_finish_compress(&c.Info);
  return true;
}

}  // namespace

std::vector<uint8_t> TJpegMaker::Make() const {
  // Compress computes row pointers without a bounds check, so the count must match exactly: 8 x 8
  // with 3 components needs 192 samples.
  if (Samples.size() != size_t(Width) * size_t(Height) * size_t(Components)) {
    throw std::runtime_error("TJpegMaker: wrong number of samples");
  }
  std::vector<jpeg_scan_info> scans;
  for (const auto& s : Scans) {
    jpeg_scan_info scan{};
    scan.comps_in_scan = s[0];
    // A scan takes the first s[0] components in order. component_index has four slots, so s[0]
    // must not be larger.
    for (int i = 0; i < s[0]; ++i) scan.component_index[i] = i;
    scan.Ss = s[1];
    scan.Se = s[2];
    scan.Ah = s[3];
    scan.Al = s[4];
    scans.push_back(scan);
  }
  TCompressor c;
  jpeg_std_error(&c.Errors.Pub);
  // Comes after jpeg_std_error, which fills in every handler and would overwrite this one.
  c.Errors.Pub.error_exit = MakerErrorExit;
  c.Info.err = &c.Errors.Pub;
  if (!Compress(c, *this, scans.empty() ? nullptr : scans.data())) {
    char message[JMSG_LENGTH_MAX];
    c.Errors.Pub.format_message(reinterpret_cast<j_common_ptr>(&c.Info), message);
    throw std::runtime_error(std::string("TJpegMaker: ") + message);
  }
  // The bytes are copied into the result before c is destroyed and frees the buffer.
  return {c.Buffer, c.Buffer + c.Size};
}

namespace {

// A field of /proc/self/status in kilobytes, -1 when it is missing.
int64_t StatusKiB(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The name must begin the line and be followed by a colon, so a longer name with the same
    // start does not match. stoll then skips the blanks and stops before the unit.
    if (line.rfind(field, 0) == 0 && line.size() > field.size() && line[field.size()] == ':') {
      return std::stoll(line.substr(field.size() + 1));
    }
  }
  return -1;
}

}  // namespace

std::optional<int64_t> PeakMemoryGrowthKiB(const std::function<void()>& work) {
  // Writing 5 to clear_refs sets the peak back to what the process holds now.
  {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // Pushes the write to the kernel now, so that a refusal shows in the check below and the reset
    // happens before the first reading.
    clear.flush();
    if (!clear) return std::nullopt;
  }
  const int64_t before = StatusKiB("VmRSS");
  work();
  const int64_t peak = StatusKiB("VmHWM");
  if (before < 0 || peak < 0) return std::nullopt;
  // Both figures are for the whole process, so memory taken by other threads during work counts as
  // well.
  return peak - before;
}

uint32_t PngCrc(const uint8_t* data, size_t length) {
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, which applies the
    // polynomial without a branch. With length 0 the function returns 0.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

}  // namespace vemlo::test
