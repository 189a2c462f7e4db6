#include "framework/DisplayLoss.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

namespace vemlo {
namespace {

// The process that installed the handler. A message box is a child process
// of ours with a connection of its own, which it loses with ours: it goes
// without a word, so that the line comes once.
pid_t Installer = 0;
std::atomic<bool> Said{false};

int OnDisplayLoss(Display*) {
  // Only what is safe here: one write, then _exit.
  if (::getpid() == Installer && !Said.exchange(true)) {
    const std::string line =
        std::string(program_invocation_short_name) + ": lost the X11 display\n";
    const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    (void)written;
  }
  ::_exit(1);
}

}  // namespace

void EndAtOnceOnDisplayLoss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  Installer = ::getpid();
  XSetIOErrorHandler(OnDisplayLoss);
}

}  // namespace vemlo
