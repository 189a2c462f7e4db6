#include "tests/support/Pictures.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "codecs/PngEncoder.h"

namespace vemlo::test {
namespace {

constexpr TPixel Red = 0x00FF0000;

// The running test's name as a file name: suite, test and any parameter,
// with every character other than a letter, digit, '.' or '-' as '_'.
std::string TestFileStem() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string stem = info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
  std::replace_if(
      stem.begin(), stem.end(),
      [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-'; },
      '_');
  return stem;
}

std::filesystem::path OutputFolder() {
  const char* folder = std::getenv("VEMLO_TEST_OUTPUT_DIR");
  return std::filesystem::absolute(folder && *folder ? folder : ".").lexically_normal();
}

// The expected picture darkened to a quarter, with the pixels where actual
// differs from it in pure red, over the part both pictures cover.
TBitmap Differences(const TBitmap& actual, const TBitmap& expected) {
  TBitmap marked(std::min(actual.Width(), expected.Width()),
                 std::min(actual.Height(), expected.Height()));
  for (int y = 0; y < marked.Height(); ++y)
    for (int x = 0; x < marked.Width(); ++x)
      marked.At(x, y) =
          actual.At(x, y) == expected.At(x, y) ? (expected.At(x, y) >> 2) & 0x003F3F3F : Red;
  return marked;
}

// Writes the pictures of a failed comparison and says where they are. A
// picture with no pixels cannot be a PNG file and is left out.
std::string WritePictures(const TBitmap& actual, const TBitmap& expected) {
  static std::atomic<int> failures{0};
  const std::filesystem::path folder = OutputFolder();
  const std::string stem = TestFileStem() + "-" + std::to_string(++failures);
  std::string written;
  const auto write = [&](const TBitmap& picture, const char* what) {
    if (picture.Empty()) return;
    const std::filesystem::path path = folder / (stem + "-" + what + ".png");
    WritePng(picture, path);
    written += std::string(written.empty() ? "" : ", ") + what + " " + path.string();
  };
  try {
    std::filesystem::create_directories(folder);
    write(actual, "actual");
    write(expected, "expected");
    write(Differences(actual, expected), "differences");
  } catch (const std::exception& e) {
    return std::string("; the pictures could not be written (") + e.what() + ")" +
           (written.empty() ? "" : "; written: " + written);
  }
  return written.empty() ? "; neither picture has pixels to write" : "; pictures: " + written;
}

}  // namespace

bool SamePixels(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

::testing::AssertionResult SameBitmap(const TBitmap& actual, const TBitmap& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return ::testing::AssertionFailure()
           << "size " << actual.Width() << "x" << actual.Height() << ", expected "
           << expected.Width() << "x" << expected.Height() << WritePictures(actual, expected);
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x)
      if (actual.At(x, y) != expected.At(x, y))
        return ::testing::AssertionFailure()
               << "first difference at (" << x << ", " << y
               << "): " << DescribePixel(actual.At(x, y)) << ", expected "
               << DescribePixel(expected.At(x, y)) << WritePictures(actual, expected);
  return ::testing::AssertionSuccess();
}

}  // namespace vemlo::test
