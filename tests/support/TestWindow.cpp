// vemlo-test-window X Y WIDTH HEIGHT: a plain X11 window of another program,
// as a screensaver hands one to the program it starts. Its background is
// magenta, so that what nobody drew over shows. Prints the window's id
// ("0x...") once the window is on the screen and runs until killed; the
// window goes with it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: vemlo-test-window X Y WIDTH HEIGHT\n");
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  const unsigned width = unsigned(std::atoi(argv[3])), height = unsigned(std::atoi(argv[4]));
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "vemlo-test-window: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  XColor magenta{};
  magenta.red = magenta.blue = 0xFFFF;
  XAllocColor(display, DefaultColormap(display, screen), &magenta);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width,
                                            height, 0, 0, magenta.pixel);
  // Placed where asked even under a window manager.
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = x;
  hints.y = y;
  hints.width = int(width);
  hints.height = int(height);
  XSetWMNormalHints(display, window, &hints);
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }
  std::printf("0x%lx\n", window);
  std::fflush(stdout);
  for (XEvent event;;) XNextEvent(display, &event);
}
