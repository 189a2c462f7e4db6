#pragma once

// The slideshow's memory bound: with any picture in its folder the process
// stays below MemoryLimit. A picture that would take it above is refused
// before it is decoded, from the facts its file's header gives: the
// slideshow's LoadNextPicture raises EPictureTooLarge, naming the file and
// its size, and passes over that picture from then on. Only the codecs'
// facts are needed here: no window, no display.

#include <cstdint>
#include <stdexcept>

#include "framework/Graphics.h"
#include "raster/Rect.h"

namespace vemlo {

inline constexpr uint64_t MemoryLimit = uint64_t{1536} << 20;  // 1.5 GiB

class EPictureTooLarge : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most memory the process takes at once while it loads and shows the
// picture, counted as PictureMemory.cpp explains. With a fit screen (not
// empty) every picture is shown as a picture of the screen's size.
uint64_t PictureMemoryNeed(const TGraphicFacts& facts, TRect fitScreen = {});
// Raises EPictureTooLarge when PictureMemoryNeed(facts, fitScreen) is above
// MemoryLimit.
void CheckPictureMemory(const TGraphicFacts& facts, TRect fitScreen = {});

}  // namespace vemlo
