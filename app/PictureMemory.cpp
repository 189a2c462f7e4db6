#include "app/PictureMemory.h"

#include <algorithm>
#include <string>

namespace vemlo {

namespace {

// What the process takes besides the pictures: code, SDL and the display's
// buffers, the window's surface, the sixteen embedded pictures. About 40 MiB
// at 1280 x 1024 (the peak of a run under Xvfb); the rest leaves room for a
// larger screen, whose surfaces take 32 MiB each at 3840 x 2160.
constexpr uint64_t BaseMemory = uint64_t{160} << 20;

std::string InMiB(uint64_t bytes) {
  return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB";
}

}  // namespace

// A picture of P bytes of 32-bit pixels, shown by a view that takes its size
// (AutoSize), is held six times while its transition runs: the decoded
// picture, the view's frame, snapshot, new image and buffer, and the
// control's surface; drawing an icon or a metafile onto the new image takes
// one P more for a moment. The next picture is decoded while those six are
// still held: its file's bytes, the decoder's own memory and its P come on
// top of them.
//
// Any two pictures must fit together, so each may take an eighth of what
// the process has beside BaseMemory, S = (MemoryLimit - BaseMemory) / 8: P
// up to S and its decoding (P, file, decoder) up to 2 S. Then the worst
// moment, six times one picture's S next to the other's decoding, is 8 S.
//
// Fitted to a screen of F bytes, every picture the view holds is F: six for
// the picture shown, one for the next one, ready, and one it is being drawn
// into while its decoding is still held. The worst moment is 8 F and one
// decoding.
uint64_t PictureMemoryNeed(const TGraphicFacts& facts, TRect fitScreen) {
  // Headers can claim anything; capped far above the limit, nothing below
  // can overflow.
  const auto side = [](int64_t n) { return uint64_t(std::clamp<int64_t>(n, 0, int64_t{1} << 24)); };
  const auto amount = [](uint64_t n) { return std::min(n, uint64_t{1} << 50); };
  const uint64_t picture = side(facts.Width) * side(facts.Height) * sizeof(TPixel);
  const uint64_t decoding = picture + amount(facts.FileBytes) + amount(facts.DecoderBytes);
  if (!IsRectEmpty(fitScreen)) {
    const uint64_t screen = uint64_t(fitScreen.Width()) * uint64_t(fitScreen.Height()) * 4;
    return BaseMemory + 8 * screen + decoding;
  }
  return BaseMemory + std::max(8 * picture, 4 * decoding);
}

void CheckPictureMemory(const TGraphicFacts& facts, TRect fitScreen) {
  const uint64_t need = PictureMemoryNeed(facts, fitScreen);
  if (need <= MemoryLimit) return;
  throw EPictureTooLarge("Picture \"" + facts.Path.string() +
                         "\" is too large to show: " + std::to_string(facts.Width) + " x " +
                         std::to_string(facts.Height) + " pixels would take the slideshow to " +
                         InMiB(need) + " of memory, above its limit of " + InMiB(MemoryLimit));
}

}  // namespace vemlo
