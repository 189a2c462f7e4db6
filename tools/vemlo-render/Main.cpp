// vemlo-render: composes transition frames exactly as the view does, without
// a window. See RenderOptions.cpp for the command line.

#include <exception>
#include <iostream>

#include "tools/vemlo-render/Render.h"
#include "tools/vemlo-render/RenderOptions.h"
#include "tools/vemlo-render/StaleTemporaries.h"
#include "tools/vemlo-render/StopSignals.h"

int main(int argc, char** argv) {
  try {
    // The arguments without argv[0], the program's name.
    const vemlo::TRenderCommandLine commandLine =
        vemlo::ParseRenderCommandLine({argv + 1, argv + argc});
    // Without options there is nothing to render: the parser's texts go to the two streams and its
    // exit code ends the program.
    if (!commandLine.Options) {
      std::cout << commandLine.Out;
      std::cerr << commandLine.Err;
      return commandLine.ExitCode;
    }
    vemlo::RemoveStaleTemporaries(*commandLine.Options);
    vemlo::Render(*commandLine.Options, std::cout);
    return 0;
  } catch (const vemlo::EUsageError& e) {
    std::cerr << vemlo::RenderUsageErrorText(e.what());
    return 2;
  } catch (const vemlo::EInterrupted& e) {
    std::cerr << "vemlo-render: stopped by " << vemlo::StopSignalName(e.Signal)
              << "; nothing written\n";
    // The shell's convention for a program ended by a signal: SIGINT, number 2, gives 130.
    return 128 + e.Signal;
  } catch (const std::exception& e) {
    // Handlers are tried in order, so this general one comes last and takes only what the two
    // above did not.
    std::cerr << "vemlo-render: " << e.what() << '\n';
    return 1;
  }
}
