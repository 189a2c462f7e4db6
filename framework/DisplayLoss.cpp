#include "framework/DisplayLoss.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace vemlo {
namespace {

int OnDisplayLoss(Display*) {
  // Only what is safe here: one write, then _exit.
  std::string line = std::string(program_invocation_short_name) + ": lost the X11 display\n";
  const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  (void)written;
  ::_exit(1);
}

}  // namespace

void EndAtOnceOnDisplayLoss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(OnDisplayLoss);
}

}  // namespace vemlo
