#include "framework/ForeignWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace vemlo {
namespace {

// Xlib's error handler is one for the whole process. Ours takes the errors
// that name an adopted window (it is gone) or come from the display a check
// opened, and hands every other error to the handler it replaced.
struct TErrorTrap {
  std::mutex Lock;
  XErrorHandler Previous = nullptr;
  std::map<TWindowId, std::function<void()>> Adopted;  // and whom to tell when it goes
  Display* Probe = nullptr;                            // a check's own connection
  bool ProbeFailed = false;
};

TErrorTrap& Trap() {
  static TErrorTrap trap;
  return trap;
}

int OnXError(Display* display, XErrorEvent* error) {
  TErrorTrap& trap = Trap();
  std::function<void()> onGone;
  XErrorHandler previous;
  {
    std::lock_guard lock(trap.Lock);
    if (display == trap.Probe) {
      trap.ProbeFailed = true;
      return 0;
    }
    const bool missing = error->error_code == BadWindow || error->error_code == BadDrawable;
    const auto it = trap.Adopted.find(error->resourceid);
    if (missing && it != trap.Adopted.end()) {
      onGone = std::exchange(it->second, nullptr);  // told once
      if (!onGone) return 0;
    }
    previous = trap.Previous;
  }
  if (onGone) {
    onGone();
    return 0;
  }
  return previous ? previous(display, error) : 0;
}

void InstallErrorTrap() {
  TErrorTrap& trap = Trap();
  std::lock_guard lock(trap.Lock);
  const XErrorHandler previous = XSetErrorHandler(OnXError);
  // SDL puts back the handler it found when it quits; ours then comes again.
  if (previous != OnXError) trap.Previous = previous;
}

struct TDisplayClose {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using TDisplay = std::unique_ptr<Display, TDisplayClose>;

void RequireX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) return;
  throw EForeignWindow(std::string("Drawing into another program's window needs an X11 display; "
                                   "the video driver is ") +
                       (driver ? driver : "none"));
}

// A connection of our own to the display SDL uses, for questions whose X
// errors must not reach SDL's.
TDisplay OpenOwnDisplay() {
  TDisplay display(XOpenDisplay(nullptr));
  if (!display) throw EForeignWindow("Cannot open the X11 display");
  return display;
}

bool WindowExists(TWindowId id) {
  InstallErrorTrap();
  TDisplay display = OpenOwnDisplay();
  TErrorTrap& trap = Trap();
  {
    std::lock_guard lock(trap.Lock);
    trap.Probe = display.get();
    trap.ProbeFailed = false;
  }
  XWindowAttributes attributes;
  const Status status = XGetWindowAttributes(display.get(), Window(id), &attributes);
  XSync(display.get(), False);
  std::lock_guard lock(trap.Lock);
  trap.Probe = nullptr;
  return status != 0 && !trap.ProbeFailed;
}

}  // namespace

std::string WindowIdText(TWindowId id) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(id));
  return text;
}

TWindowId RootWindowId() {
  RequireX11();
  const TDisplay display = OpenOwnDisplay();
  return DefaultRootWindow(display.get());
}

SDL_Window* AdoptForeignWindow(TWindowId id, std::function<void()> onGone) {
  RequireX11();
  if (!WindowExists(id)) throw EForeignWindow("There is no X11 window " + WindowIdText(id));
  // Known before SDL first asks of it: should the window go even now, its
  // errors tell onGone rather than end the process.
  InstallErrorTrap();
  TErrorTrap& trap = Trap();
  {
    std::lock_guard lock(trap.Lock);
    trap.Adopted[id] = std::move(onGone);
  }
  SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(uintptr_t(id)));
  if (!window) {
    ReleaseForeignWindow(id);
    throw EForeignWindow("Cannot draw into X11 window " + WindowIdText(id) + ": " + SDL_GetError());
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    // SDL asks for no events of a window it adopts. Its size changes and
    // exposures are what it needs to follow; input stays with the owner.
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    long mask = StructureNotifyMask | ExposureMask;
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes))
      mask |= attributes.your_event_mask;
    XSelectInput(display, info.info.x11.window, mask);
    XFlush(display);
  }
  return window;
}

void ReleaseForeignWindow(TWindowId id) {
  TErrorTrap& trap = Trap();
  std::lock_guard lock(trap.Lock);
  trap.Adopted.erase(id);
}

}  // namespace vemlo
