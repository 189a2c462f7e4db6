#pragma once

#include <SDL_keycode.h>

#include "framework/Messages.h"

namespace vemlo {

// The virtual-key code of an SDL key: letters as their capitals, digits as
// themselves, the named keys as their VK_ codes; other keys as their
// character's code, so every key gives some code.
TWParam VirtualKeyOf(SDL_Keycode key);

}  // namespace vemlo
