/*
 * Turns SDL's position and size for display 0 into edges: x 100 with width 800 gives a right edge
 * of 900.
 */
#include "framework/Screen.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace vemlo {

TRect ScreenRect() {
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(0, &bounds) != 0)
    throw std::runtime_error(std::string("Cannot read the screen's size: ") + SDL_GetError());
  return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

}  // namespace vemlo
