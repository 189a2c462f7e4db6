// vemlo-slideshow: the program entry. The command line is read before any
// window exists, so that --help and --version need no display; so is the
// window a screensaver hands over in XSCREENSAVER_WINDOW.

#include <cstdlib>
#include <exception>
#include <iostream>
#include <utility>

#include "app/SlideshowOptions.h"
#include "app/Unit1.h"
#include "framework/Application.h"
#include "framework/Timer.h"

static_assert(vemlo::LongestIntervalMs == vemlo::TTimer::MaxWait);

int main(int argc, char** argv) {
  try {
    const vemlo::TSlideshowCommandLine commandLine =
        vemlo::ParseSlideshowCommandLine({argv + 1, argv + argc});
    if (!commandLine.Options) {
      std::cout << commandLine.Out;
      std::cerr << commandLine.Err;
      return commandLine.ExitCode;
    }
    vemlo::TSlideshowOptions options = *commandLine.Options;
    try {
      vemlo::ResolveScreensaverWindow(options, std::getenv("XSCREENSAVER_WINDOW"));
    } catch (const vemlo::EUsageError& e) {
      std::cerr << vemlo::UsageErrorText("vemlo-slideshow", e.what());
      return vemlo::UsageExitCode;
    }
    using TDisplayKind = vemlo::TApplication::TDisplayKind;
    vemlo::TApplication application(options.Screensaver() ? TDisplayKind::X11 : TDisplayKind::Any);
    // Nobody can answer a box over a blanked or locked screen: errors go to
    // standard error alone.
    if (options.Screensaver()) application.ShowBox = nullptr;
    vemlo::TSlideshowSetup setup = vemlo::TSlideshowSetup::Defaults();
    setup.Options = options;
    application.CreateForm<vemlo::TForm1>(std::move(setup));
    application.Run();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "vemlo-slideshow: " << e.what() << '\n';
    return 1;
  }
}
