/*
 * Translates SDL key codes to virtual-key codes: ranges that map by a fixed offset come first,
 * then a table of named keys, then a fallback that passes the code on.
 */
#include "framework/Keys.h"

namespace vemlo {

TWParam VirtualKeyOf(SDL_Keycode key) {
  // SDL reports letters in lower case: 'c' gives 99 - 97 + 65 = 67, which is 'C'.
  if (key >= 'a' && key <= 'z') return TWParam(key - 'a' + 'A');
  if (key >= '0' && key <= '9') return TWParam(key);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + TWParam(key - SDLK_F1);
  // clang-format off
  switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    // Keeps the low 16 bits, so ';' stays 59, while higher bits are dropped.
    default: return TWParam(key & 0xFFFF);
  }
  // clang-format on
}

}  // namespace vemlo
