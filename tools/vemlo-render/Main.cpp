// vemlo-render: composes transition frames exactly as the view does, without
// a window. See RenderOptions.cpp for the command line.

#include <exception>
#include <iostream>

#include "tools/vemlo-render/Render.h"
#include "tools/vemlo-render/RenderOptions.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    vemlo::Render(vemlo::ParseRenderOptions(args), std::cout);
    return 0;
  } catch (const vemlo::EUsageError& e) {
    std::cerr << "vemlo-render: " << e.what() << '\n' << vemlo::RenderUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "vemlo-render: " << e.what() << '\n';
    return 1;
  }
}
