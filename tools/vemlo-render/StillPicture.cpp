/*
 * Reads one picture under two limits, its pixel count and the memory its decoding takes, both
 * tested by a callback handed to the reader. Errors from the file, the codec and the callback all
 * leave as ECodecError with the option's name in front.
 */
#include "tools/vemlo-render/StillPicture.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "codecs/CodecError.h"
#include "codecs/FileBytes.h"
#include "codecs/PictureFile.h"

namespace vemlo {
namespace {

std::string Megapixels(int64_t pixels) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f megapixels", double(pixels) / 1e6);
  return text;
}

// Rounds up, so that a need one byte above 176 MiB reads 177 MiB and not the limit itself.
std::string InMiB(uint64_t bytes) {
  return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB";
}

}  // namespace

TBitmap ReadStill(const std::filesystem::path& path, std::string_view option,
                  const TStillLimit& limit) {
  const std::string named = std::string(option) + " " + path.string() + ": ";
  const auto check = [&](const TPictureFileFacts& facts) {
    // Headers can claim anything; capped far above the limit, the product
    // cannot overflow.
    const auto side = [](int64_t n) { return std::clamp<int64_t>(n, 0, int64_t{1} << 24); };
    // A negative side counts as 0, and the product is at most 2^48. The message still shows the
    // sides as the header gave them.
    const int64_t pixels = side(facts.Width) * side(facts.Height);
    if (pixels > limit.Pixels()) {
      throw ECodecError(named + "the picture is " + std::to_string(facts.Width) + " x " +
                        std::to_string(facts.Height) + " pixels (" + Megapixels(pixels) +
                        "), more than the " + Megapixels(limit.Pixels()) + " (" +
                        std::to_string(limit.Width) + " x " + std::to_string(limit.Height) +
                        ") a picture given by " + std::string(option) + " may have for " +
                        std::string(limit.Use) + ": a run is composed at the picture's own size");
    }
    const auto amount = [](uint64_t n) { return std::min(n, uint64_t{1} << 50); };
    // Four bytes a pixel: 4096 x 4096 takes 64 MiB, which leaves 112 of the 176 MiB for the file
    // and the decoder. The caps of 2^50 keep the sum from wrapping round to a small number.
    const uint64_t need =
        uint64_t(pixels) * 4 + amount(facts.FileBytes) + amount(facts.DecoderBytes);
    if (need > MaxStillDecodeBytes) {
      throw ECodecError(named + "decoding the picture, " + std::to_string(facts.Width) + " x " +
                        std::to_string(facts.Height) + " pixels, would take " + InMiB(need) +
                        ", more than the " + InMiB(MaxStillDecodeBytes) + " a picture given by " +
                        std::string(option) + " may take");
    }
  };
  try {
    return ReadPictureFile(path, {}, check);
  } catch (const EFileError& e) {
    throw ECodecError(std::string(option) + ": " + e.what());  // its text names the path
  } catch (const ECodecError& e) {
    // The errors check raises carry the prefix already; adding it again would name the option and
    // path twice.
    if (std::string_view(e.what()).starts_with(named)) throw;
    throw ECodecError(named + e.what());
  }
}

}  // namespace vemlo
