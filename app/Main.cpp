// vemlo-slideshow: the program entry. The command line is read before any
// window exists, so that --help and --version need no display.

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
    vemlo::TApplication application;
    vemlo::TSlideshowSetup setup = vemlo::TSlideshowSetup::Defaults();
    setup.Options = *commandLine.Options;
    application.CreateForm<vemlo::TForm1>(std::move(setup));
    application.Run();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "vemlo-slideshow: " << e.what() << '\n';
    return 1;
  }
}
