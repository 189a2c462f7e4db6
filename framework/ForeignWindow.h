#pragma once

// Another program's X11 window, drawn into by one of our forms: the window a
// screensaver hands the program it starts, or the root window.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace vemlo {

// An X11 window id (an XID).
using TWindowId = uint64_t;

// Raised when a foreign window cannot be drawn into.
class EForeignWindow : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "0x" and the id in hexadecimal, as X11 tools write window ids.
std::string WindowIdText(TWindowId id);

// The root window of the display's default screen. Needs SDL's video on
// X11; raises EForeignWindow otherwise.
TWindowId RootWindowId();

// Makes an SDL window of window id, which stays the other program's: SDL
// draws into it but neither maps, moves, renames nor destroys it. SDL then
// also reports the window's size changes and exposures. Raises
// EForeignWindow when SDL's video is not on X11 or no such window exists.
//
// Should the window be destroyed under us (its program ended first), the X
// errors that drawing into it raises call onGone, once, instead of ending the
// process as Xlib's default handler would; onGone should only post a message.
SDL_Window* AdoptForeignWindow(TWindowId id, std::function<void()> onGone);

// Forgets an adopted window before its SDL window is destroyed: its errors
// call nobody from then on.
void ReleaseForeignWindow(TWindowId id);

}  // namespace vemlo
